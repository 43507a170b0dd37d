// Reading 1,000,000 records of 10 result items by name through an item list into a reading view, beside a
// plain loop of cursor reads that copies the same 10 words of each record into rows, and beside plain SQLite
// reading the same rows of the same file in one statement.

#include <qvx/bench/opened_qdb.h>
#include <qvx/bench/plain_sqlite.h>
#include <qvx/bench/scratch_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result.h>
#include <qvx/q/database.h>
#include <qvx/q/databases.h>
#include <qvx/q/status.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int record_count = 1'000'000;
constexpr int item_count = 10;
constexpr int kwh = 100;
// A reading takes a few tenths of a second; the median of this many stays put when a few of them meet a burst
// of other work.
constexpr int rounds = 15;

/// A catalogue head of records (number, 10 floats) in every load case, with one column per float.
void install_catalogue() {
    QVX_DBO_ItemList* catalogue = QVX_DBO_ItemList::getStaticPtList();
    const strcItemId headId = strcItemId::of("tbench");
    auto* head = new QVX_DBO_ItemHead(headId, QString(), "bench", QString(), "bench", 0, 511, -10000013, item_count + 1,
                                      kwh, -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
    catalogue->addItem(head);
    for (int item = 0; item < item_count; ++item) {
        const std::string key = "c" + std::to_string(item);
        catalogue->addItem(new QVX_DBO_ItemBasic(strcItemId::of("tbench", key), QString(), key.c_str(), QString(),
                                                 key.c_str(), 1, 0, 0, 511, -10000000, 1, head, strcItemId{},
                                                 item + 1));
    }
}

QString item_names() {
    QString names = "tbench.c0";
    for (int item = 1; item < item_count; ++item) {
        names += QString(",c%1").arg(item);
    }
    return names;
}

qvx::results::testkit::QdbFixture records_of_one_case() {
    qvx::results::testkit::QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).loadcase(1, "LC 1");
    std::vector<qvx::q::Word> words(item_count + 1);
    for (int record = 1; record <= record_count; ++record) {
        words[0] = record;
        for (int item = 0; item < item_count; ++item) {
            words[static_cast<std::size_t>(item) + 1] = std::bit_cast<qvx::q::Word>(static_cast<float>(record + item));
        }
        fixture.record(kwh, 1, words);
    }
    return fixture;
}

/// Appends the record's 10 value words to `rows` as cells.
void add_row(std::span<const qvx::q::Word> record, std::vector<dboReadVal>& rows) {
    for (int item = 0; item < item_count; ++item) {
        dboReadVal cell;
        cell.i = record[static_cast<std::size_t>(item) + 1];
        rows.push_back(cell);
    }
}

/// Every record's 10 value words copied into rows of 10 cells through the key's cursor.
int copy_rows(qvx::q::Database& database, std::vector<dboReadVal>& rows) {
    std::vector<qvx::q::Word> buffer(item_count + 1);
    rows.clear();
    int count = 0;
    for (int position = 0;; position = 1) {
        const auto read = database.read({kwh, 1}, buffer, position);
        if (!qvx::q::delivered(read.status)) {
            break;
        }
        add_row(buffer, rows);
        ++count;
    }
    database.release({kwh, 1});
    return count;
}

/// The same rows, each record copied out of one plain SQLite statement as a cursor read copies it.
int copy_plain_rows(qvx::bench::PlainSqliteFile& file, std::vector<dboReadVal>& rows) {
    std::vector<qvx::q::Word> buffer(item_count + 1);
    rows.clear();
    const auto count = file.read_key(kwh, 1, [&](std::span<const std::byte> bytes) {
        std::memcpy(buffer.data(), bytes.data(), std::min(bytes.size(), buffer.size() * sizeof(qvx::q::Word)));
        add_row(buffer, rows);
    });
    return static_cast<int>(count);
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder folder("qvx-item-reading-bench");
    if (!folder.made()) {
        qvx::bench::fail("item reading: no temporary folder for the benchmark database");
    }
    const auto path = folder.path() / "records.qdb";
    records_of_one_case().write(path);
    const int index = qvx::bench::opened_qdb(path, qvx::q::Access::read_only, "item reading");
    qvx::q::Database& database = *qvx::q::databases().find(index);
    install_catalogue();
    QVX_DBO_Qdb qdb(QString(), index);
    qdb.setStaticPtList(QVX_DBO_ItemList::getStaticPtList());
    QVX_DBO_ItemList list(&qdb);
    const QString names = item_names();
    std::vector<dboReadVal> rows;
    qvx::bench::PlainSqliteFile plain(path);
    int lines = 0, cursor_rows = 0, plain_rows = 0;
    const auto read_by_name = [&] {
        std::list<QVX_DBO_Result*> views;
        list.read(1, names, nullptr, nullptr, &views, false, 0);
        lines = views.empty() ? 0 : views.front()->sizeLines();
    };
    const auto beside_cursors = qvx::bench::compare(
        "1,000,000 records of 10 items read by name beside a cursor loop copying their words into rows", read_by_name,
        [&] { cursor_rows = copy_rows(database, rows); }, rounds, 0.0);
    const auto beside_sqlite = qvx::bench::compare(
        "1,000,000 records of 10 items read by name beside plain SQLite copying their words into rows", read_by_name,
        [&] { plain_rows = copy_plain_rows(plain, rows); }, rounds, 0.0);
    bool held = qvx::bench::report_produced("item reading: lines read by name", lines, record_count);
    held =
        qvx::bench::report_produced("item reading: rows copied through the cursor", cursor_rows, record_count) && held;
    held = qvx::bench::report_produced("item reading: rows copied by plain SQLite", plain_rows, record_count) && held;
    held = qvx::bench::report(beside_cursors, {.at_most = 2}) && held;
    held = qvx::bench::report(beside_sqlite, {.at_most = 2}) && held;
    qvx::q::databases().close(index);
    return held ? 0 : 1;
}

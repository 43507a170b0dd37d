// Reading 1,000,000 nodes and 1,000,000 quads of a result database through the node and quad readers, beside a
// plain loop of cursor reads that copies the same records' words into a vector, and beside plain SQLite reading
// the same rows of the same file, one statement for each key.

#include <qvx/bench/opened_qdb.h>
#include <qvx/bench/plain_sqlite.h>
#include <qvx/bench/scratch_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/elem_quad.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/database.h>
#include <qvx/q/databases.h>
#include <qvx/q/status.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

namespace records = qvx::results::records;

constexpr int side = 1000;  // nodes on a side: side x side nodes, (side - 1)^2 quads plus a row more
constexpr int quad_count = 1'000'000;
// A reading takes about half a second; the median of this many stays put when a few of them meet a burst of
// other work.
constexpr int rounds = 11;

/// A plate of side x side nodes and a million quads over them in group 1.
qvx::results::testkit::QdbFixture plate() {
    qvx::results::testkit::QdbFixture fixture;
    records::SystemMainRecord system{};
    system.node_count = side * side;
    system.highest_node = side * side;
    fixture.system(system);
    records::GroupRecord group{};
    group.group = 1;
    group.first_element = 1;
    group.last_element = quad_count;
    fixture.group(group);
    for (int n = 1; n <= side * side; ++n) {
        fixture.node(n, {static_cast<double>((n - 1) % side), static_cast<double>((n - 1) / side), 0});
    }
    records::QuadRecord quad{};
    quad.thickness = 0.2F;
    quad.axes[0] = quad.axes[4] = quad.axes[8] = 1;
    for (int q = 1; q <= quad_count; ++q) {
        const int corner = (q - 1) % (side * (side - 1)) + 1;
        quad.number = q;
        quad.nodes[0] = corner;
        quad.nodes[1] = corner % side == 0 ? corner - 1 : corner + 1;
        quad.nodes[2] = quad.nodes[1] + side;
        quad.nodes[3] = corner + side;
        fixture.quad(quad, 1);
    }
    return fixture;
}

/// Every record of a key, copied into one vector of words through the key's cursor.
std::size_t copy_records(qvx::q::Database& database, qvx::q::Key key, std::size_t words,
                         std::vector<qvx::q::Word>& out) {
    std::vector<qvx::q::Word> buffer(words);
    out.clear();
    std::size_t count = 0;
    for (int position = 0;; position = 1) {
        const auto read = database.read(key, buffer, position);
        if (!qvx::q::delivered(read.status)) {
            break;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.delivered));
        ++count;
    }
    database.release(key);
    return count;
}

/// The same records out of one plain SQLite statement, each copied into a buffer of `words` as a cursor read
/// copies it, and from there into `out`.
std::size_t copy_plain_records(qvx::bench::PlainSqliteFile& file, qvx::q::Key key, std::size_t words,
                               std::vector<qvx::q::Word>& out) {
    std::vector<qvx::q::Word> buffer(words);
    out.clear();
    return file.read_key(key.high, key.low, [&](std::span<const std::byte> bytes) {
        const std::size_t delivered = std::min(bytes.size() / sizeof(qvx::q::Word), words);
        std::memcpy(buffer.data(), bytes.data(), delivered * sizeof(qvx::q::Word));
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(delivered));
    });
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder folder("qvx-mesh-readers-bench");
    if (!folder.made()) {
        qvx::bench::fail("mesh readers: no temporary folder for the benchmark database");
    }
    const auto path = folder.path() / "plate.qdb";
    plate().write(path);
    const int index = qvx::bench::opened_qdb(path, qvx::q::Access::read_only, "mesh readers");
    qvx::q::Database& database = *qvx::q::databases().find(index);
    constexpr qvx::q::Key nodes{records::key_high::nodes, 0}, quads{records::key_high::quads, 0};
    constexpr std::size_t node_words = sizeof(records::NodeRecord) / 4, quad_words = sizeof(records::QuadRecord) / 4;
    qvx::bench::PlainSqliteFile plain(path);
    std::vector<qvx::q::Word> words;
    int rows = 0;
    std::size_t cursor_rows = 0, plain_rows = 0;
    const auto through_readers = [&] {
        QVX_DBO_Qdb qdb(QString(), index);
        qdb.getElemNode()->initInformation(QVX_DBO_ElemNode::coordinate_bit);
        qdb.getElemQuad()->initInformation(0x4 | QVX_DBO_ElemQuad::thickness_bit);
        rows = qdb.getElemNode()->getAnz() + qdb.getElemQuad()->getAnz();
    };
    const auto beside_cursors = qvx::bench::compare(
        "1,000,000 nodes and 1,000,000 quads through their readers beside a cursor loop copying their words",
        through_readers,
        [&] {
            cursor_rows = copy_records(database, nodes, node_words, words);
            cursor_rows += copy_records(database, quads, quad_words, words);
        },
        rounds, 0.0);
    const auto beside_sqlite = qvx::bench::compare(
        "1,000,000 nodes and 1,000,000 quads through their readers beside plain SQLite copying their words",
        through_readers,
        [&] {
            plain_rows = copy_plain_records(plain, nodes, node_words, words);
            plain_rows += copy_plain_records(plain, quads, quad_words, words);
        },
        rounds, 0.0);
    constexpr long long all_rows = side * side + quad_count;
    bool held = qvx::bench::report_produced("mesh readers: rows read by the readers", rows, all_rows);
    held = qvx::bench::report_produced("mesh readers: rows copied through the cursors",
                                       static_cast<long long>(cursor_rows), all_rows) &&
           held;
    held = qvx::bench::report_produced("mesh readers: rows copied by plain SQLite", static_cast<long long>(plain_rows),
                                       all_rows) &&
           held;
    held = qvx::bench::report(beside_cursors, {.at_most = 1.5}) && held;
    held = qvx::bench::report(beside_sqlite, {.at_most = 2}) && held;
    qvx::q::databases().close(index);
    return held ? 0 : 1;
}

// 100,000 eight-word records of one high key through the pages of a project file and back (copied into pages,
// saved, reloaded, written into a second QDB), beside copying the same records key by key from one QDB into
// another: the round trip through the file must stay within ten times the plain copy. And reading a dialog
// page's entries in the order they were written finds each at once: twice the entries take at most 2.5 times
// as long.

#include <qvx/bench/made_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/h/project_dialog.h>
#include <qvx/h/project_file.h>
#include <qvx/h/qdb_doc.h>
#include <qvx/q/databases.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace {

constexpr int high_key = 12;
constexpr int key_count = 100;
constexpr int records_per_key = 1'000;
constexpr int words_per_record = 8;
constexpr int rounds = 5;
// Reading a page's entries takes a few milliseconds: the rounds are many and short, so that a neighbour busy for a
// second slows fewer than half of them and neither median moves. The two sizes are timed by processor time, one
// read of each in turn, so that both meet the machine alike from moment to moment, and judged by the median of the
// rounds' own ratios.
constexpr int entry_rounds = 61;

void fill(qvx::q::Database& database) {
    for (int low = 1; low <= key_count; ++low) {
        std::vector<qvx::q::Record> records(records_per_key, qvx::q::Record(words_per_record));
        for (int number = 0; number < records_per_key; ++number)
            for (int word = 0; word < words_per_record; ++word)
                records[number][word] = low * 1'000'000 + number * 10 - word;
        database.replace({high_key, low}, records);
    }
    database.flush();
}

/// Makes `document` a new, empty QDB of the file `path`.
void make_qdb(QVX_H_QDBDoc& document, const QString& path) {
    if (!document.newQDBase(path))
        qvx::bench::fail("QDB pages: a new QDB " + path.toStdString() + " cannot be made");
}

// A page of `count` entries, written in order, in a project of its own.
struct EntryPage {
    explicit EntryPage(int count) : count(count) {
        for (int i = 0; i < count; ++i)
            page.addEntry(QString::number(i), QString::number(i * 2));
    }
    // Reads every entry in written order; answers false when one reads back wrong.
    bool readInOrder() const {
        bool right = true;
        for (int i = 0; i < count; ++i)
            right = page.getEntry(QString::number(i), "") == QString::number(i * 2) && right;
        return right;
    }

    int count;
    QVX_H_ProjectFile project{"benchmark", "1"};
    QVX_H_ProjectDialogPage page =
        project.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0).getDialog("Main").getDialogPage("P");
};

bool entriesReadInLinearTime() {
    const EntryPage large(16'000), small(8'000);
    // All pages share the position of the last entry found. Read after the small page, the large one would first
    // search its 8,000 names beyond the small page's last position on every read, while the small page's search
    // would begin beyond its end and cost nothing. A page of one entry, read first on either side, brings the
    // position back to a page's first entry.
    const EntryPage first(1);
    bool right = true;
    const bool held = qvx::bench::report(
        qvx::bench::compare_processor_time_per_round(
            "reading 16,000 dialog page entries in written order vs 8,000",
            [&] { right = first.readInOrder() && large.readInOrder() && right; },
            [&] { right = first.readInOrder() && small.readInOrder() && right; }, entry_rounds, 0.02),
        {2.5});
    return held && right;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    qvx::bench::require_folder(folder, "QDB pages");
    QVX_H_QDBDoc source, target;
    make_qdb(source, folder.filePath("source.qdb"));
    make_qdb(target, folder.filePath("target.qdb"));
    qvx::q::Database& from = *qvx::q::databases().find(source.index());
    qvx::q::Database& to = *qvx::q::databases().find(target.index());
    fill(from);
    const QString file = folder.filePath("pier.quorvex");

    const auto through_pages = [&] {
        {
            QVX_H_ProjectFile project("benchmark", "1");
            project.qdb2xml(source.index(), high_key);
            project.saveAs(file);
        }
        QVX_H_ProjectFile reloaded(file, "benchmark", "1");
        reloaded.xml2qdb(target.index());
        to.flush();
    };
    const auto key_to_key = [&] {
        for (const std::int32_t low : from.keys(high_key))
            to.replace({high_key, low}, from.records({high_key, low}));
        to.flush();
    };

    const bool held = qvx::bench::report(
        qvx::bench::compare("100,000 records into project file pages and back vs copying them key by key",
                            through_pages, key_to_key, rounds, 0),
        {10.0});
    // Both ways end with the target holding every key of the source, record for record.
    const std::vector<std::int32_t> lows = from.keys(high_key);
    const auto copied_keys = [&] {
        return std::count_if(lows.begin(), lows.end(), [&](std::int32_t low) {
            return to.records({high_key, low}) == from.records({high_key, low});
        });
    };
    through_pages();
    bool copied = qvx::bench::report_produced("keys copied through project file pages", copied_keys(), key_count);
    key_to_key();
    copied = qvx::bench::report_produced("keys copied key by key", copied_keys(), key_count) && copied;
    const bool linear = entriesReadInLinearTime();
    return held && linear && copied ? 0 : 1;
}

// Reports cut anywhere or with damaged bytes, and damaged settings files: each opens with what it holds or is
// refused, and nothing is read outside what was written.

#include "report_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <limits>
#include <random>

#include "pgrview/pgr_tl.h"
#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;
using qvx::report::control_record;

// Reads through `istreambuf_iterator`, which skips no whitespace, and in binary mode, so each byte
// comes back as written. A file that does not open gives an empty vector.
std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates the file, so one path can serve round after round without bytes left over from
// a longer round. The temporary stream closes at the end of the statement, and the file is
// complete when the caller reads it.
void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A report of most record kinds the tree reader knows.
void writeRich(qvx::report::ReportWriter& writer) {
    writer.start_module();
    writer.write(control_record(20, 0, "Kapitel"));
    writer.write(moduleHeader(203, 991231, "PROGA - x"));
    writer.write(control_record(10, 0, "M1"));
    writer.write(control_record(1, 0, "Head"));
    writer.write(textLine(36, "+ PROG $ echo"));
    writer.write(inputLine("A = 1"));
    writer.write(inputLine("B = 1"));
    writer.write(textLine(1, "Result"));
    writer.write({'r', 0, {1, 20, 2, 1, 1, 2, 1}, {}, {}, {}});
    writer.write({'r', 0, {2, 20, 2, 1, 1, 1, 2}, {}, {}, {}});
    writer.write({'s', 0, {1, 2, 3}, {}, {}, {}});
    writer.write(textLine(32, ""));
    writer.write(textLine(5, "cell", 0, 1));
    writer.write(textLine(0, "joined "));
    writer.write(textLine(1, "line"));
    writer.write(textLine(35, "Conclusion $$", 0));
    writer.write(textLine(35, "  more", 0));
    writer.write(control_record(23, 0, ""));
    writer.write({'o', 0, {23, 94, 297, 210, 1}, {}, {}, {}});
    writer.write(textLine(37, "Fehler", 0));
    drawPicture(writer, {"A"}, "C");
    writer.write(textLine(2, "After"));
    writer.write(control_record(4, 0, "Caption"));
    // Nothing in these tests creates `missing.txt`, so this record names a file that is not there.
    writer.write(control_record(11, 0, "missing.txt > Missing"));
}

// Writes each proper prefix of one report to the same file and reads it, so a cut falls after each
// byte, inside records as well as between them. The 0-byte file is included, and as the model is
// dereferenced unchecked, even that must give one.
TEST(DamagedReports, OpenWithWhatTheyHoldWhereverTheyAreCut) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("rich");
    ASSERT_TRUE(report.write(writeRich));
    const auto whole = readReport(report.qpath());
    // Makes sure the report was read at all, since the whole model's node count is the bound for
    // each cut.
    EXPECT_FALSE(whole->moduleList().empty());
    const std::vector<char> bytes = bytesOf(report.path());
    TemporaryReport cut("cut");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        writeBytes(cut.path(), std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        const auto model = readReport(cut.qpath());
        // A cut may show up to two nodes more than the whole report, not more. The length in the
        // message tells which cut failed.
        ASSERT_LE(model->flatNodes().size(), whole->flatNodes().size() + 2) << length;
    }
}

TEST(DamagedReports, SurviveChangedBytes) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("mutated");
    ASSERT_TRUE(report.write(writeRich));
    const std::vector<char> bytes = bytesOf(report.path());
    // The fixed seed gives the same mutants on each run, so the round number in a failure is
    // enough to find its file again.
    std::mt19937 random(20261229);
    TemporaryReport mutated("mutant");
    constexpr int mutants = 3000;
    for (int round = 0; round < mutants; ++round) {
        std::vector<char> changed = bytes;
        // One to four changes. A position may be drawn twice or get the value it had, so a mutant
        // can differ in fewer bytes.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int at = 0; at < changes; ++at) {
            // The first 8 bytes stay as written, so the damage falls in the records after the
            // signature. With 100 bytes the positions run from 8 + 0 to 8 + 91 = 99.
            const std::size_t position = 8 + random() % (changed.size() - 8);
            // About a third of the changes write 0xFF, which a random byte gives only once in 256
            // draws; such bytes turn number fields negative or very large.
            changed[position] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
        }
        writeBytes(mutated.path(), changed);
        const auto model = readReport(mutated.qpath());
        // Visits each node of the flat list, so one left without a parent is caught here.
        for (RpqNode* node : model->flatNodes()) ASSERT_TRUE(node->parent) << round;
    }
}

TEST(DamagedReports, TakeNoCellWiderThanALine) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("wide-cells");
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Results"));
        // Each width fits an int, but their sum does not: 3 * 2^30 = 3,221,225,472 is above
        // 2,147,483,647. The widths must be limited before they are added up or used as padding.
        for (int cell = 0; cell < 3; ++cell) writer.write({'r', 0, {1, 1 << 30, 0, cell, 1, 1, 1}, {}, {}, {}});
        writer.write(textLine(32, ""));
        writer.write(textLine(32, " "));
        writer.write(textLine(5, "value", 0, 1));
    }));
    const auto model = readReport(report.qpath());
    const RpqNode* page = model->moduleList().front()->firstEntry();
    ASSERT_TRUE(page && page->lines);
    // Searched by its end, because padding stands before the word in the same line.
    const auto value = std::find_if(page->lines->lines.begin(), page->lines->lines.end(),
                                    [](const RpqLine& line) { return line.text.endsWith("value"); });
    ASSERT_NE(value, page->lines->lines.end());
    // 4096 characters of padding and the 5 of "value" make 4101.
    EXPECT_EQ(value->text.size(), 4096 + 5);
    ASSERT_TRUE(value->cells);
    for (const RpqCellDef& cell : value->cells->cells) EXPECT_EQ(cell.width, 4096);
}

TEST(DamagedReports, ReadTheLargestAndSmallestNumbersWithoutOverflow) {
    qvx::q::testkit::FreshProcess process;
    // As constants, both values can be used in the lambda below without being captured.
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    TemporaryReport report("extremes");
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(lowest, lowest, "PROGA - x"));
        writer.write(control_record(7, lowest, ""));
        writer.write(textLine(2, "Results"));
        writer.write({'r', 0, {1, 10, 0, highest, 1, highest, 1}, {}, {}, {}});
        writer.write({'s', 0, {highest - 1, 1, 2}, {}, {}, {}});
        // Differences of these numbers leave the int range: 100 - (-2,147,483,648) =
        // 2,147,483,748.
        writer.write({'H', 0, {lowest, 100, 0, highest}, {}, {}, {}});
        writer.write({'c', 0, {}, {}, {}, {}});
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    ASSERT_EQ(module->pictures.size(), 1u);
    // An extreme size is brought down to a limit; the picture itself is kept.
    EXPECT_EQ(module->pictures.front()->width, 1'000'000);
    EXPECT_EQ(module->pictures.front()->height, 1'000'000);
    EXPECT_EQ(module->pictures.front()->parent, module);
}

TEST(DamagedReports, CaptionsNestedEverDeeperStopAHundredLevelsBelowTheModuleAndReadInLinearTime) {
    qvx::q::testkit::FreshProcess process;
    // Writes `depth` captions, each asked one level deeper than the last, and returns the seconds
    // their reading took. The checks inside are EXPECT, since ASSERT returns without a value and
    // does not compile in a lambda that returns one.
    const auto read = [](int depth, int expectedLevels) {
        TemporaryReport report("deep");
        EXPECT_TRUE(report.write([depth](qvx::report::ReportWriter& writer) {
            writer.start_module();
            writer.write(moduleHeader(203, 991231, "PROGA - x"));
            for (int level = 1; level <= depth; ++level) {
                writer.write(control_record(7, level, ""));
                writer.write(control_record(4, 0, "Caption"));
            }
        }));
        // Only the reading is timed: the report is already written, and the model is destroyed
        // after `took` is set.
        const auto start = std::chrono::steady_clock::now();
        const auto model = readReport(report.qpath());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        int levels = 0;
        // Goes down through the last child of each node, and so follows the newest caption at each
        // level.
        for (const RpqNode* node = model->moduleList().front(); !node->children.empty();
             node = node->children.back().get())
            ++levels;
        EXPECT_EQ(levels, expectedLevels);
        // The limit on depth loses no caption: those past it still stand in the tree, only no
        // deeper.
        EXPECT_EQ(rpqFlatten(model->moduleList().front()).size(), std::size_t(depth)) << "every caption is a page";
        return took.count();
    };
    // Run for its checks alone: at this depth each caption still gets its own level.
    read(100, 100);
    const double small = read(20000, 101);
    const double large = read(200000, 101);
    // Ten times the captions should take about ten times as long, while quadratic reading would
    // take a hundred times. With 0.1 s for the small report the bound is 3.5 s, between 1 s and 10
    // s; the added 0.5 s absorbs noise when the times are tiny.
    EXPECT_LT(large, 30 * small + 0.5) << small << " s for 20,000 captions, " << large << " s for 200,000";
}

TEST(DamagedSettings, ApplyWhatTheyCanAndPassOverTheRest) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("rich-settings");
    ASSERT_TRUE(report.write(writeRich));
    QTemporaryDir folder;
    const QString path = folder.filePath("damaged.pgr");
    // Sound lines mixed with ones that lack fields, hold numbers out of range, leave a quote open
    // or name no known file.
    const QByteArray lines[] = {
        "PROG PAGORA 25",
        "SHOW",
        "PAGE 1 2",
        "MODU 3 0 PROGA M1 0",
        "KAPT",
        "EDIT 0 -5 0",
        "EDIT 1 999999 0 -3 >",
        "EDIT 2 0 0",
        "IMAG 1 1 0 0 - - - 1 \"",
        "IMAG 1 1 0 0 - - - 1 \"/no/such.png\" >x",
        "INSE 1 1 0 0 - - - 0 PNG -5 248 >negative",
        "INSE 1 1 0 0 - - - 0 PNG 4 2 >short",
        "@@",
        "TEXT",
        "TEXT 1",
        "MODU",
        "ENDE",
    };
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray text;
        // Lines are drawn with repetition, so one may come twice, and "ENDE" or a second "PROG"
        // line may stand in the middle.
        for (int line = 0; line < 12; ++line) text += lines[random() % std::size(lines)] + '\n';
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The header and the closing line are intact in each round; the damage lies between them.
        file.write("PROG PAGORA 25\n" + text + "ENDE\n");
        file.close();
        // A new model per round, so that nothing applied from one file carries over to the next.
        const auto model = readReport(report.qpath());
        PgrTL list(path);
        int page = 0;
        list.readPage(&page, nullptr, nullptr, nullptr, nullptr);
        list.readShow();
        // Together with the calls after it, this takes the damaged entries through applying,
        // removing duplicates and writing back. Beyond a result that is not negative, the round
        // only has to run through.
        EXPECT_GE(list.applyTo(model.get(), nullptr), 0);
        list.removeDuplicateModules();
        for (RpqNode* module : model->moduleList()) list.writeModule(module, model.get(), nullptr);
    }
}

}  // namespace

/*
 * Checks the text lines that RpqDump::listing makes of a report file. Each case constructs a
 * FreshProcess first, writes a report of its own into the temporary directory, lists it and
 * deletes it, then compares the lines. Three lines stand before the first record, so record n,
 * counted from 1, is found at index n + 2. The listing takes the dump's name as a separate
 * argument, and the cases pass names of files they never create.
 */
#include "pgrview/report_dump.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"

namespace {

// Empty parts are dropped, so the newline at the end of the golden file adds no line. A blank line
// inside it would be dropped as well and could not be matched. A file that fails to open is
// reported here and yields an empty list, which then fails the caller's comparison of sizes.
QStringList goldenLines(const QString& name) {
    QFile file(QStringLiteral(PGRVIEW_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ReportDump, ListsEveryRecordOfASampleReportAsTheGoldenFileDoes) {
    qvx::q::testkit::FreshProcess process;
    // The process id in the name keeps test programs that run at the same time from writing into
    // each other's report.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pgrview-dump-" + std::to_string(::getpid()) + ".rpq")).string();
    ASSERT_TRUE(pgrview_test::writeSampleReport(path));
    const QString report = QString::fromStdString(path);
    // The dump file is named after the document, which need not be the report file listed.
    const QString dumpFile = RpqDump::dumpPath(QStringLiteral("/reports/document.rpq"));
    EXPECT_EQ(dumpFile, QStringLiteral("/reports/document.rp$"));
    QStringList lines = RpqDump::listing(report, dumpFile);
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the file behind.
    std::filesystem::remove(path);

    ASSERT_FALSE(lines.isEmpty());
    // Only the start of the first line is checked, as what follows the name is not in the golden
    // file. The line is then taken off, so that both lists start at the listing's second line.
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("File: ") + dumpFile + "   "));
    lines.removeFirst();
    const QStringList golden = goldenLines(QStringLiteral("sample_dump.txt"));
    // This has to be an ASSERT: the loop below indexes the listing by the golden file's size.
    ASSERT_EQ(lines.size(), golden.size()) << lines.join('\n').toStdString();
    for (int index = 0; index < golden.size(); ++index) {
        EXPECT_EQ(lines[index], golden[index]) << "line " << index + 2;
    }
}

// A report cut short is listed up to its cut, which ends the listing as damage does; a whole one ends at its end.
TEST(ReportDump, EndsTheListingOfACutReportAsInterrupted) {
    qvx::q::testkit::FreshProcess process;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pgrview-dump-cut-" + std::to_string(::getpid()) + ".rpq")).string();
    ASSERT_TRUE(pgrview_test::writeSampleReport(path));
    const QString report = QString::fromStdString(path);
    // Listed before the cut, as the measure for how far the cut listing gets.
    const QStringList whole = RpqDump::listing(report, QStringLiteral("dump.rp$"));
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_FALSE(whole.join('\n').contains(QStringLiteral("interrupted")));
    QFile file(report);
    // Ten bytes off the end leave the records before them as they were.
    ASSERT_TRUE(file.resize(file.size() - 10));
    const QStringList cut = RpqDump::listing(report, QStringLiteral("dump.rp$"));
    std::filesystem::remove(path);
    const auto interrupted = std::find_if(cut.begin(), cut.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral(" Error: RPQ-Dump interrupted"));
    });
    ASSERT_NE(interrupted, cut.end()) << cut.join('\n').toStdString();
    // The distance is the number of lines before the message. Without this check, a listing that
    // gave up at the first record would pass too.
    EXPECT_GT(interrupted - cut.begin(), whole.size() / 2) << "the records before the cut are listed";
}

TEST(ReportDump, ShowsTheMostNegativeVersionAsExperimental) {
    qvx::q::testkit::FreshProcess process;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pgrview-dump-min-" + std::to_string(::getpid()) + ".rpq")).string();
    ASSERT_TRUE(pgrview_test::writeRecords(
        path, {pgrview_test::moduleHeader(std::numeric_limits<int>::min(), 991231, "PROGA - x")}));
    const QStringList lines = RpqDump::listing(QString::fromStdString(path), QStringLiteral("dump.rp$"));
    std::filesystem::remove(path);
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("  V 214748.06-48 experimental   31.12.1999"))) << lines[3].toStdString();
}

// Every text line shows the code its record holds, also those that the reader raises for the browser's use.
TEST(ReportDump, ShowsEachTextLineWithTheCodeItsRecordHolds) {
    qvx::q::testkit::FreshProcess process;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pgrview-dump-codes-" + std::to_string(::getpid()) + ".rpq"))
            .string();
    // The same codes come under several kinds, so a code changed for one kind only is noticed. 31
    // is the largest code that stays below the 32 added in steps below.
    const struct {
        int kind;
        int code;
    } cases[] = {{'p', 10}, {'p', 31}, {'q', 10}, {'t', 12}, {'u', 9}, {'u', 10}, {'u', 31}, {'v', 10}};
    std::vector<qvx::report::Record> records;
    for (const auto& item : cases) {
        // The first integer packs two values: the code, plus 32 times the 2 that the listing shows
        // in the next column. Code 10 is stored as 74 and code 31 as 95. The second integer, 3,
        // appears behind the slash.
        records.push_back({item.kind, 0, {item.code + 32 * 2, 3}, {}, {}, "x"});
    }
    ASSERT_TRUE(pgrview_test::writeRecords(path, records));
    const QStringList lines = RpqDump::listing(QString::fromStdString(path), QStringLiteral("dump.rp$"));
    std::filesystem::remove(path);
    ASSERT_GE(lines.size(), 3 + int(std::size(cases))) << lines.join('\n').toStdString();
    for (int at = 0; at < int(std::size(cases)); ++at) {
        // The kind is printed as its character number: the first case, 'p' with code 10, gives "
        // 1  112/3  10   2   0 >x<".
        const QString expected = QString::asprintf("%5d %4d/3 %3d   2   0 >x<", at + 1, cases[at].kind, cases[at].code);
        EXPECT_EQ(lines[3 + at].toStdString(), expected.toStdString());
    }
}

// A record with more values than the listing first made room for was listed cut, without a word.
TEST(ReportDump, ListsEveryValueOfALongRecord) {
    qvx::q::testkit::FreshProcess process;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pgrview-dump-long-" + std::to_string(::getpid()) + ".rpq"))
            .string();
    constexpr int count = 1000;
    qvx::report::Record polyline{80, 0, {}, {}, {}, ""};
    qvx::report::Record name{103, 0, {}, {}, {}, ""};
    qvx::report::Record numbers{90, 0, {}, {}, {}, ""};
    QString points, letters, integers;
    // The expected texts grow along with the records. Point 7 adds "  (7 0.5 0)", its third
    // coordinate being left at zero, and integer 7 adds " 7" to the list of record 90. Record 103
    // shows its integers as characters, so 26 starts again at 'a'.
    for (int k = 0; k < count; ++k) {
        polyline.points.push_back({float(k), 0.5f});
        points += QStringLiteral("  (%1 0.5 0)").arg(k);
        name.integers.push_back('a' + k % 26);
        letters += QChar('a' + k % 26);
        numbers.integers.push_back(k);
        integers += QStringLiteral(" %1").arg(k);
    }
    ASSERT_TRUE(pgrview_test::writeRecords(path, {polyline, name, numbers}));
    const QStringList lines = RpqDump::listing(QString::fromStdString(path), QStringLiteral("dump.rp$"));
    std::filesystem::remove(path);
    // Three lines before the records, one for each of the three records however long it is, and
    // one after them. A long record broken over several lines would fail here.
    ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("    1   80 ") + points);
    EXPECT_EQ(lines[4], QStringLiteral("    2  103   [") + letters + "]");
    EXPECT_EQ(lines[5], QStringLiteral("    3   90   ") + integers);
}

}  // namespace

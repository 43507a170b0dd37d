/*
 * Writes small HTML logs to disk and checks which text QVX_H_GetLogVersion::getLogVersion picks
 * from them as the version. Most cases go through version_of_log, which puts the given markup in a
 * temporary file and passes that file on closed. They build on three_rows, an open table to which
 * a case adds the fourth row. The remaining cases pass a QFile directly, for names with no plain
 * file behind them, and expect "not available".
 */
#include "qvx/h/log_version.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "../tests/library/qstring_printing.h"
#include "pipe_swap.h"

namespace {

QString version_of_log(const QString& html) {
    QTemporaryDir folder;
    QFile file(folder.filePath("run.html"));
    file.open(QIODevice::WriteOnly);
    file.write(html.toUtf8());
    // Closing flushes the buffered bytes, so the whole log is on disk before it is read, and the
    // reader gets a file that is not open.
    file.close();
    return QVX_H_GetLogVersion::getLogVersion(&file);
}

// The table stays open so that a row appended here is its fourth. The tag "<table>" is seven
// characters long, which is why mid(7) yields the bare rows.
const QString three_rows = "<table><tr><td>a</td></tr>\n<tr><td>b</td></tr>\n<tr><td>c</td></tr>\n";

}  // namespace

TEST(LogVersion, FindsTheFirstCellOfTheFourthRow) {
    // The count of rows starts again with each table: after a closed table of three rows, a count
    // carried on would take "a" from three_rows as the fourth row's cell.
    struct Case {
        const char* what;
        QString html;
        QString version;
    } const cases[] = {
        {"inside a font tag", three_rows + "<tr><TD class=v><font size=2>Version 12.4</font></td><td>x</td></tr>",
         "Version 12.4"},
        {"rows in a comment do not count",
         "<table><!-- <tr><td>no</td></tr> -->" + three_rows.mid(7) + "<tr><td>V 3.1</td></tr>", "V 3.1"},
        {"a table of three rows is left for the next",
         "<table><tr><td>1.0</td></tr><tr><td>2.0</td></tr><tr><td>3.0</td></tr></table>\n" + three_rows +
             "<tr><td>R 9,5 beta</td></tr>",
         "R 9,5 beta"},
        {"an opening tag that ends on the next line", three_rows + "<tr><td\nalign=left>Release 2.0</td>",
         "Release 2.0"},
        {"cut at a tab", three_rows + "<tr><td>Version 1.2\tbuilt today</td>", "Version 1.2"},
        {"a point inside a tag is skipped", three_rows + "<tr><td><a href=x.html>Build 7.1</a></td>", "Build 7.1"},
        {"no point or comma: after the last tag", three_rows + "<tr><td><b>Stand</b>Current</td></tr>", "Current"},
    };
    for (const Case& row : cases) EXPECT_EQ(version_of_log(row.html), row.version) << row.what;
}

TEST(LogVersion, WithoutAClosedFourthCellItIsNotAvailable) {
    EXPECT_EQ(version_of_log(three_rows + "</table>"), "not available");
    EXPECT_EQ(version_of_log("plain text 1.0\n"), "not available");
    EXPECT_EQ(version_of_log(three_rows + "<tr><td>Version 1.0 never closed"), "not available");
    QFile missing("/nonexistent/run.html");
    EXPECT_EQ(QVX_H_GetLogVersion::getLogVersion(&missing), "not available");
    EXPECT_FALSE(missing.isOpen());
}

// The tags are looked for where they stand on lines whose letters grow when upper-cased ("ß" is "SS", the ligature
// "ﬁ" is "FI"): they were looked for as many characters off as the letters grew before them.
TEST(LogVersion, FindsTheCellOnLinesWithLettersThatGrowInUpperCase) {
    // Each log is a single line, so the growth adds up before the fourth cell: eight "ß" become
    // sixteen letters, which puts that cell eight places further on in the upper-cased text.
    struct Case {
        QString html;
        QString version;
    } const cases[] = {
        {"<table><tr><td>ßßßßßßßß</td></tr><tr><td>b</td></tr><tr><td>c</td></tr><tr><td>Version 3.2</td><td>x</td>",
         "Version 3.2"},
        {"<table><tr><td>ﬁﬁﬁﬁ</td></tr><tr><td>b</td></tr><tr><td>c</td></tr><tr><td>Build 4,5</td></tr>", "Build 4,5"},
        {"<table><tr><td>Straße</td></tr><tr><td>Maßstab</td></tr><tr><td>Größe</td></tr><tr><td>Maß 1.2 groß</td>",
         "Maß 1.2 groß"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(version_of_log(row.html), row.version) << row.html.toStdString();
}

// A named pipe or a folder under the log's name holds no log: the pipe was opened and read once a program wrote
// into it, and waited for good while none did.
TEST(LogVersion, IsNotAvailableOfWhatIsNoPlainFile) {
    QTemporaryDir folder;
    // The piped text has a valid fourth row, so reading it would give "Version 1.0" and fail the
    // test.
    const qvx::testing::PipeWriter writer(QFile::encodeName(folder.filePath("pipe.html")).toStdString(),
                                          (three_rows + "<tr><td>Version 1.0</td></tr>\n").toStdString());
    QFile piped(folder.filePath("pipe.html"));
    EXPECT_EQ(QVX_H_GetLogVersion::getLogVersion(&piped), "not available");
    EXPECT_FALSE(piped.isOpen());
    EXPECT_EQ(piped.fileName(), folder.filePath("pipe.html"));

    // Without this folder the name would not exist, and the expectation below would pass merely as
    // a missing file.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.html"));
    QFile directory(folder.filePath("folder.html"));
    EXPECT_EQ(QVX_H_GetLogVersion::getLogVersion(&directory), "not available");
}

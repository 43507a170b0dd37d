/*
 * Writes small log files, error files and cell texts and checks which version and release the
 * library reads out of them, and which version files it lists for a folder. The reading tests fill
 * a file in a temporary folder, close it and hand over the closed QFile, so the reader has to open
 * and close it itself. A file's name counts as input beside its text. Wherever no version can be
 * read, the expected answer is the text "not available", not an empty string.
 */
#include <gtest/gtest.h>
#include <qvx/qt/log_versions.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Holds three whole rows of a table left open, so that a row appended to it is the fourth, whose
// first cell gives the version. With "x" and "9.9" in the fourth row and 18.02 in the fifth,
// nothing is found.
const QString rows_before = "<table>\n<tr><td>Program</td></tr>\n<tr><td>a</td></tr>\n<tr><td>b</td></tr>\n";

struct Description {
    const char* name;
    QString text;
    // An empty string here stands for "not available"; the loop below translates it.
    const char* version;
    const char* release;
};

TEST(LogVersions, ReadTheVersionOfADescription) {
    // The release can come from the file name alone: 18.07 gives "23" in QUORVEX.HTM, while 18.09
    // in zentrak-x.htm gives none. A "Release 26, 2026" in the version's cell gives "26" instead.
    // Rows inside an HTML comment or an earlier, closed table do not count towards the fourth.
    const Description cases[] = {
        {"pelmark.htm",
         "<head>\n<meta  name=\"release\"  content=\"2026\" />\n<meta name=\"version\" content=\"18.04\" />\n", "18.04",
         "2026"},
        {"pelmark.htm",
         "<meta name=\"version\" content=\"17.00\" />\n<meta name=\"release\" content=\"2026\" />\n" + rows_before +
             "<tr><td class=\"v\">\n18.01\n</td><td>x</td></tr>\n</table>",
         "18.01", ""},
        {"pelmark.htm", rows_before + "<tr><td>x</td><td>9.9</td></tr>\n<tr><td>18.02\t(beta)</td></tr></table>", "",
         ""},
        {"pelmark.htm",
         "<table><tr><td>1</td></tr><!-- <tr><tr><tr> --><tr><td>2</td></tr></TABLE>\n" + rows_before +
             "<TR><TD>18.03</TD></TR>",
         "18.03", ""},
        {"pelmark.htm", rows_before + "<tr><td>18.11\t(beta)</td></tr>", "18.11", ""},
        {"pelmark.htm", rows_before + "<tr><td><a href=\"v18.htm\">18.05</a></td></tr>", "18.05", ""},
        {"pelmark.htm", rows_before + "<tr><td>none</td></tr></table>\n" + rows_before + "<tr><td>18,06</td></tr>",
         "18,06", ""},
        {"quorvex.htm", rows_before + "<tr><td>18.07<br>Release 26, 2026</td></tr>", "18.07", "26"},
        {"QUORVEX.HTM", rows_before + "<tr><td>18.07</td></tr>", "18.07", "23"},
        {"qvxbase.htm", rows_before + "<tr><td>18.08-3</td></tr>", "18.08-3", "1808"},
        {"zentrak-x.htm", rows_before + "<tr><td>18.09</td></tr>", "18.09", ""},
        {"dovabase.htm", rows_before + "<tr><td>2026-1.5</td></tr>", "2026-1.5", "2026"},
        {"dovabase.htm", "<meta NAME=\"RELEASE\" content=\"R7\" x>\n" + rows_before + "<tr><td>2026-1.5</td></tr>",
         "2026-1.5", "R7"},
        {"pelmark.htm", "<meta name=\"release\" content=\"R7\" x y>\n" + rows_before + "<tr><td>1.5</td></tr>", "1.5",
         ""},
        {"pelmark.htm", "<html>no table</html>", "not available", ""},
        // Letters that grow when upper-cased ("ß" is "SS") before a tag: the tags were looked for that many
        // characters off.
        {"pelmark.htm", "<table><tr><td>ßßßßßßßß</td></tr><tr><td>b</td></tr><tr><td>c</td></tr><tr><td>18.3</td>",
         "18.3", ""},
        {"dovabase.htm",
         "<meta name=\"Straße\" /> <meta NAME=\"RELEASE\" content=\"R7\" x>\n<table><tr><td>ßßßß</td></tr>"
         "<tr><td>b</td></tr><tr><td>c</td></tr><tr><td>2026-1.5</td></tr>",
         "2026-1.5", "R7"},
    };
    QTemporaryDir folder;
    for (const Description& description : cases) {
        QFile file(folder.filePath(description.name));
        // WriteOnly alone empties an existing file, so the many cases that share the name
        // pelmark.htm do not see each other's text.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(description.text.toUtf8());
        file.close();
        // Made anew for each case, so a release left from the case before cannot satisfy the
        // check.
        QString release;
        const QString version = qvx_qt_getLogVersion(&file, true, &release);
        // Qt's == treats an empty and a null string as equal, which is how "" is recognised here.
        EXPECT_EQ(version, description.version == QString() ? "not available" : description.version)
            << description.text.toStdString();
        EXPECT_EQ(release, description.release) << description.text.toStdString();
        EXPECT_FALSE(file.isOpen());
        // The same QFile object is read a second time: the version must not depend on the flag,
        // and a caller that wants no release may pass a null pointer.
        EXPECT_EQ(qvx_qt_getLogVersion(&file, false, nullptr), version);
    }
    QFile missing(folder.filePath("missing.htm"));
    EXPECT_EQ(qvx_qt_getLogVersion(&missing, false, nullptr), "not available");
}

// A log or error file that is a named pipe, or a folder, has no version to read: nothing waits for a writer.
TEST(LogVersions, AreNotAvailableOfWhatIsNoRegularFile) {
    QTemporaryDir folder;
    // Opening a pipe for plain reading blocks until someone writes, so a reader that did so would
    // hang this test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pelmark.htm")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pelmark.err")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("dovabase.htm"));
    for (const char* name : {"pelmark.htm", "pelmark.err", "dovabase.htm"}) {
        SCOPED_TRACE(name);
        QFile file(folder.filePath(name));
        QString release;
        EXPECT_EQ(qvx_qt_getLogVersion(&file, false, &release), "not available");
        EXPECT_TRUE(release.isEmpty());
    }
}

TEST(LogVersions, ReadTheVersionOfAnErrorFile) {
    // The number must follow the word VERSION, in any letter case, on a line that begins with
    // 0000. Its last two digits are dropped: 180023 gives 18.00 and 1800023 gives 18.00.0, while
    // the five digits of 18002 are too few. A first line of "000" makes the whole file unreadable
    // as an error file.
    const std::pair<QString, QString> cases[] = {
        {"0000 VERSION 180023\n", "18.00"},
        {"0000 program x\n0000\tversion  1800023 y\n", "18.00.0"},
        {"0000 VERSION 18002\n", "not available"},
        {"0000 VERSION\n", "not available"},
        {"000\n0000 VERSION 180023\n", "not available"},
        {"", "not available"},
        {"0000 no version here\n", "not available"},
    };
    QTemporaryDir folder;
    for (const auto& [text, version] : cases) {
        QFile file(folder.filePath("run.ERR"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        EXPECT_EQ(qvx_qt_getLogVersion(&file, false, nullptr), version) << text.toStdString();
        // Called directly, the error file reader must agree with the general one, which got here
        // by way of the file's name.
        EXPECT_EQ(qvx_qt_getErrVersion(&file), version);
    }
}

TEST(LogVersions, CutTheVersionOutOfACell) {
    // Both start with the opposite of what is expected at the end, so the last two checks show
    // that the calls reset them.
    QString accumulated = "kept";
    bool complete = true;
    QString cell = "<a href=\"v18.htm\">v 18.10</a>";
    EXPECT_TRUE(qvx_qt_getCellVersion(cell, accumulated, complete, nullptr));
    EXPECT_EQ(cell, "v 18.10");
    // Dots in a tag are passed over however many there are: the version is the number outside the tags.
    const std::pair<QString, QString> tagged[] = {
        {"<a href=\"http://www.quorvex.de/v18.htm\">18.05</a>", "18.05"},
        {"<img src=\"logo.small.png\"> Version 18.06", " Version 18.06"},
        {"<img src=\"a.b.png\">18,06", "18,06"},
    };
    // Copied, not bound by reference to the const table, because the call rewrites the cell in
    // place. Only tags are cut: the blank before "Version 18.06" stays.
    for (auto [text, version] : tagged) {
        EXPECT_TRUE(qvx_qt_getCellVersion(text, accumulated, complete, nullptr));
        EXPECT_EQ(text, version);
    }
    // The only dot is inside the tag, so no version is left once the tag is passed over.
    cell = "<img src=\"a.png\">none";
    EXPECT_FALSE(qvx_qt_getCellVersion(cell, accumulated, complete, nullptr));
    EXPECT_TRUE(accumulated.isEmpty());
    EXPECT_FALSE(complete);
}

TEST(LogVersions, ListTheVersionFilesOfAFolder) {
    QTemporaryDir folder;
    for (const char* name : {"zentrak.18", "zentrak.bak", "brenvik.2a", "zentrak-x.180", "dovant.1", "pelmark.a.26",
                             "Pelmark.18", "other.18"}) {
        QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
    }
    QStringList names = qvx_qt_getVersionFileNames(folder.path());
    // Sorting makes the check independent of the order in which the folder is read; "-" sorts
    // before ".", hence zentrak-x.180 ahead of zentrak.18.
    names.sort();
    EXPECT_EQ(names, (QStringList{"pelmark.a.26", "zentrak-x.180", "zentrak.18"}));
    // QDir takes an empty path for the current folder, so this case makes sure that folder is not
    // listed by mistake.
    EXPECT_TRUE(qvx_qt_getVersionFileNames("").isEmpty());
    EXPECT_TRUE(qvx_qt_getVersionFileNames(folder.filePath("none")).isEmpty());
}

}  // namespace

// The files a steel-list document writes beside the list, its project link and the lines it captures.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "document/text_files.h"
#include "file_bytes.h"
#include "plugin/call_bracket.h"
#include "qvx/os/paths.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/report/line_printer.h"
#include "steel_list_fixture.h"

namespace {

using DocumentFiles = SteelListTest;

TEST_F(DocumentFiles, WritesListLinesAsUtf8WithDiameterCodesAndDropsLaterEmptyLines) {
    const QString path = folder.filePath("a.tx0");
    // The list opens with an empty line and holds another further down: the first is kept, the
    // second dropped. "%d" is ordinary text that has to come through unchanged beside the codes.
    const std::vector<QString> lines = {"", "\u00d8 12 %d", "", "4 \u00f8 x"};
    // The second argument switches the list on, the last one turns diameter signs into codes. Both
    // U+00D8 and U+00F8 become "%c"; with 0 they stay as two UTF-8 bytes each. The file opens with
    // the UTF-8 byte order mark EF BB BF.
    document.WriteTextLines(path, 1, lines, 1);
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF\n%c 12 %d\n4 %c x\n"));
    document.WriteTextLines(path, 1, lines, 0);
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF\n\xC3\x98 12 %d\n4 \xC3\xB8 x\n"));
    document.WriteTextLines(path, 0, lines, 0);
    EXPECT_FALSE(QFileInfo::exists(path)) << "a list switched off deletes its file";
    writeFile(path, "old");
    document.WriteTextLines(path, 1, {}, 0);
    EXPECT_FALSE(QFileInfo::exists(path)) << "an empty list deletes its file";

    // Byte lines are written as they are, without a byte order mark. The diameter sign is the
    // single byte D8 here and its code is "%%c", with two percent signs, as CAD texts spell it.
    document.WriteByteLines(path, 1, {QByteArray("a\xD8"), QByteArray(), QByteArray("b")}, 1);
    EXPECT_EQ(fileBytes(path), QByteArray("a%%c\nb\n"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A list switched off deletes its file, but leaves a named pipe of that name alone. Another program that put a pipe
// under the name, each time by one rename, in turn with a plain file, had its pipe deleted: the name was looked at
// (and found empty, or a plain file) and then deleted by name, the pipe put there meanwhile with it.
TEST_F(DocumentFiles, AListSwitchedOffDeletesNoPipeThatAnotherProgramPutsUnderItsName) {
    // `name` is the list's own file. The other three belong to the second program: the pipe under
    // a lasting name, the plain file it prepares, and the link that it renames onto the list's
    // name.
    const QByteArray name = QFile::encodeName(folder.filePath("a.tx0"));
    const QByteArray pipe = name + ".pipe";
    const QByteArray plain = name + ".plain";
    const QByteArray made = name + ".made";
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // A hard link gives the pipe two names, so its link count tells later whether the one in the
    // list's place was removed.
    ASSERT_EQ(::link(pipe.constData(), name.constData()), 0);
    document.WriteTextLines(QFile::decodeName(name), 0, {"line"}, 0);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(name))) << "a pipe alone is kept";
    // The flag is shared by both threads and so is atomic. The counter is a plain int: only the
    // second thread writes it, and it is read after the join.
    std::atomic<bool> stop{false};
    int pipesDeleted = 0;
    std::thread other([&] {
        bool pipePut = false;
        while (!stop) {
            // The pipe is linked under its own name and the list's: a name of it deleted leaves one link.
            struct stat status {};
            // The count is looked at only when the last round of this thread put the pipe there.
            // If the list's name for it is gone, one link is left.
            if (pipePut && ::stat(pipe.constData(), &status) == 0 && status.st_nlink < 2)
                ++pipesDeleted;
            ::unlink(made.constData());
            // Pipe and plain file take turns. Each is made ready under another name and then
            // renamed onto the list's name in one step, so the name passes from one to the other
            // without a gap.
            if (pipePut) {
                writeFile(QFile::decodeName(plain), "old");
                ::rename(plain.constData(), made.constData());
            } else {
                ::link(pipe.constData(), made.constData());
            }
            ::rename(made.constData(), name.constData());
            pipePut = !pipePut;
            // The short pause leaves the document time to look at the name and delete it between
            // two changes.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    // The two threads meet at the wrong moment only now and then, so the deletion is repeated for
    // two seconds rather than tried once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until)
        document.WriteTextLines(QFile::decodeName(name), 0, {"line"}, 0);
    stop = true;
    // The thread has to be finished before its counter is read, and before the names it uses go
    // out of scope.
    other.join();
    EXPECT_EQ(pipesDeleted, 0);
}

// A list switched off deletes the file of an earlier list under a name of up to 255 bytes, also where its characters
// take two, three or four bytes each.
TEST_F(DocumentFiles, AListSwitchedOffDeletesItsFileWhateverBytesItsNameTakes) {
    for (const QString& character : {QStringLiteral("a"), QStringLiteral("\u00e4"), QStringLiteral("\u20ac"),
                                     QStringLiteral("\U0001F600")}) {
        SCOPED_TRACE(character.toStdString());
        const int bytes = int(character.toUtf8().size());
        // ".tx1" leaves 251 bytes for the characters, and single-byte letters fill what does not
        // divide evenly: with four bytes each, 62 characters take 248 and three "a" the rest.
        const QString name = character.repeated((255 - 4) / bytes) + QString((255 - 4) % bytes, 'a') + ".tx1";
        // 255 bytes is the longest file name that common Linux file systems take, so no name made
        // by adding to this one could exist there.
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString path = folder.filePath(name);
        writeFile(path, "an earlier list\n");
        ASSERT_TRUE(QFileInfo::exists(path));
        document.WriteTextLines(path, 0, {"line"}, 0);
        EXPECT_FALSE(QFileInfo::exists(path));
        // Hidden files are listed too, so that the old list left over under a changed name would
        // show up as well.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(".tx1"), QStringList());
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DocumentFiles, ReportsAFileItCannotWriteAndLeavesNoneBehind) {
    // The folder "missing" is never made, so the file cannot be created.
    const QString path = folder.filePath("missing/a.lst");
    document.WriteTextLines(path, 1, {"line"}, 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Only the start is compared, since the system words the error that follows.
    EXPECT_TRUE(dialogs.messages[0].startsWith("Problems with the file: " + path + ", Error: "));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DocumentFiles, AFileThatCannotBeWrittenWholeIsReportedAndLeavesNoPartOfItBehind) {
    const QString path = folder.filePath("a.lst");
    writeFile(path, "earlier\n");
    // 200 lines of 50 characters and a line break are 10200 bytes, far beyond the 512 that are let
    // through below, so the writing fails part of the way.
    const std::vector<QString> lines(200, QStringLiteral("a line of a list longer than the disk has room for"));
    {
        // The limit stands in for a full disk and holds for this block only, so the checks after
        // it run without it. Passing such a limit is reported as EFBIG, which is why the message
        // is expected with that text.
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        document.WriteTextLines(path, 1, lines, 0);
    }
    EXPECT_EQ(dialogs.messages, QStringList{"Problems with the file: " + path + ", Error: " +
                                            QString::fromLocal8Bit(std::strerror(EFBIG))});
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("a.lst*")}, QDir::Files), QStringList())
        << "neither a cut copy nor the earlier one, which no longer matches the list";
}

TEST_F(DocumentFiles, DeletesTheTemporaryCopiesByMask) {
    // The slash at the end is dropped from the folder that is returned.
    qputenv("TEMP", folder.path().toUtf8() + "/");
    EXPECT_EQ(koltTempFolder(), folder.path());
    for (const char* name : {"kolt.tx0", "kolt.tx1"}) writeFile(folder.filePath(name), "x");
    // Each bit stands for one copy: 2 deletes kolt.tx1 alone and 3 both. The second call finds
    // kolt.tx1 gone already and still deletes kolt.tx0.
    document.DeleteTempTextFiles(2);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("kolt.tx0")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("kolt.tx1")));
    document.DeleteTempTextFiles(3);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("kolt.tx0")));
}

// The copies have fixed names: a value that names no folder from the root would put them in the working folder,
// so they go to the user's private folder instead.
TEST_F(DocumentFiles, TakesTheTemporaryFolderOnlyFromTheRootElseThePrivateFolder) {
    // The environment belongs to the whole process, so the values found here are put back at the
    // end for the tests that follow.
    const QByteArray kept[] = {qgetenv("TEMP"), qgetenv("TMPDIR")};
    const QByteArray own = folder.path().toUtf8();
    const QString privateFolder = QString::fromStdString(qvx::os::private_folder().string());
    // TEMP is tried first, then TMPDIR. A value counts only if it starts at the root and its
    // folder exists: "temp" and "./temp" fail the first condition, "/nonexistent/temp" the second.
    const struct {
        const char* temp;
        const char* tmpdir;
        QString expected;
    } cases[] = {
        {"", own.constData(), folder.path()},
        {"temp", own.constData(), folder.path()},
        {"/nonexistent/temp", "", privateFolder},
        {"temp", "./temp", privateFolder},
        {"", "", privateFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.temp) + ", " + c.tmpdir);
        qputenv("TEMP", c.temp);
        qputenv("TMPDIR", c.tmpdir);
        EXPECT_EQ(koltTempFolder(), c.expected);
    }
    qputenv("TEMP", kept[0]);
    qputenv("TMPDIR", kept[1]);
}

TEST_F(DocumentFiles, ReadsTheProjectLinkOfTheList) {
    // The list lies in p/lists, and each ".." climbs one folder from there; the folders climbed
    // out of become the sub folder. One step gives /p/ and lists/, two give / and p/lists/. A
    // drive path yields no project folder, and without a DWG record the drawing takes the list's
    // own name.
    const struct {
        const char* records;
        const char* database;
        const char* projectFolder;
        const char* subFolder;
        int multiplier;
        const char* drawing;
    } cases[] = {
        {"PDAT proj 3", "proj", "", "", 3, "list"},
        {"PDAT proj.MDB", "proj", "", "", 1, "list"},
        {"PDAT ..\\proj.mdb\nDWG 'c:\\dwg\\Plan 7.dwg'", "proj", "/p/", "lists/", 1, "Plan 7"},
        {"PDAT ..\\..\\x\\proj.sum 2", "proj", "/", "p/lists/", 2, "list"},
        {"PDAT c:\\elsewhere\\proj", "proj", "", "", 1, "list"},
        {"PDAT c:\\elsewhere\\", "Head office", "", "", 1, "list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        CKoltDoc link;
        // This text serves as the project's name where the path ends in a backslash and so names
        // no project.
        link.m_ProjectTexts[0] = "Head office";
        // The "kopf" line stands before PROG and must have no effect on the records after it.
        const QString text = "kopf before the program line\nPROG KOLT\n" + QString::fromUtf8(c.records) + "\n";
        QDir().mkpath(folder.filePath("p/lists"));
        const QString path = write("p/lists/list.klt", QByteArray("\xFF\xFE", 2) + utf16le(text));
        // The folders are taken relative to the list's folder.
        link.ReadProjectLink(path);
        const QString base = folder.path();
        EXPECT_EQ(link.m_strDocFolder, base + "/p/lists/");
        EXPECT_EQ(link.m_SteelListBaseName, "list");
        EXPECT_EQ(link.m_strProjectDbName, c.database);
        // The temporary folder differs from run to run, so its part is cut off before the
        // comparison.
        EXPECT_EQ(link.m_strProjectFolder.isEmpty() ? QString() : link.m_strProjectFolder.mid(base.size()),
                  QString(c.projectFolder));
        EXPECT_EQ(link.m_strProjectSubFolder, c.subFolder);
        EXPECT_EQ(link.m_PlanMultiplier, c.multiplier);
        EXPECT_EQ(link.m_DrawingName, c.drawing);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DocumentFiles, TakesTheProjectFolderListAndRefusesOtherPrograms) {
    CKoltDoc link;
    // The folders are parted by semicolons, and the empty entry between two of them is dropped.
    // They go into the globals that all documents share, which is why the list is cleared after
    // the check.
    link.ReadProjectLink(write("l.klt", utf16le("PROG KOLT\nACPROJECTNAME /a;;/b\n")));
    EXPECT_EQ(QVX_KoltGlobals::instance()->projectFolders, (QStringList{"/a", "/b"}));
    QVX_KoltGlobals::instance()->projectFolders.clear();
    CKoltDoc other;
    // A list of another program is refused before its records count: the multiplier stays at 1
    // although PDAT gives 4.
    other.ReadProjectLink(write("o.klt", utf16le("PROG OTHER\nPDAT proj 4\n")));
    EXPECT_EQ(dialogs.messages, QStringList{"no KOLT-file"});
    EXPECT_EQ(other.m_PlanMultiplier, 1);
    EXPECT_TRUE(other.m_strProjectDbName.isEmpty());
    CKoltDoc total;
    // No file of this name is written by the test: a .SUM name alone supplies the project, its
    // folder and the current project file.
    total.ReadProjectLink(folder.filePath("Total.SUM"));
    EXPECT_EQ(total.m_strProjectDbName, "Total");
    EXPECT_EQ(total.m_strProjectFolder, folder.path() + "/");
    EXPECT_EQ(QVX_KoltGlobals::instance()->currentProjectFile, folder.filePath("Total.SUM"));
    EXPECT_TRUE(other.SaveModified());
    EXPECT_EQ(other.m_strProjectDbName, folder.filePath("Total.SUM")) << "a list without a project takes the current one";
    QVX_KoltGlobals::instance()->currentProjectFile.clear();
}

TEST_F(DocumentFiles, ChecksThatTheListLiesInItsProject) {
    // The document's folder and the project's differ in case only, and the list still counts as
    // lying in its project.
    document.m_strDocFolder = "/P/Sub/";
    document.m_SteelListBaseName = "A";
    document.m_strProjectFolder = "/p/";
    EXPECT_TRUE(document.CheckProjectFolder());
    EXPECT_EQ(document.m_strProjectSubFolder, "Sub/");
    EXPECT_EQ(document.m_strDocFolder, "/P/Sub/") << "the names keep their case";
    EXPECT_EQ(document.m_SteelListBaseName, "A");
    // A refusal leaves the sub folder that the last successful check found.
    document.m_strProjectFolder = "/q/";
    EXPECT_FALSE(document.CheckProjectFolder());
    EXPECT_EQ(dialogs.messages, QStringList{"Schedule must be saved in project directory or\n subdirectory"});
    EXPECT_EQ(document.m_strProjectSubFolder, "Sub/");
}

TEST_F(DocumentFiles, CapturesPrintedLinesForThePrintingDocumentOnly) {
    CKoltDoc first, second;
    // The channels choose where captured lines go: the value 1 fills steelListText and 2 fills
    // meshList. The first document uses one channel, the second both, and the bar schedule is used
    // by neither.
    first.m_Output.channelA = 1;
    second.m_Output.channelA = 1;
    second.m_Output.channelB = 2;
    const KoltCallBracket bracket;
    auto& printer = qvx::report::line_printer();
    qvx::q::settings().set_value(206, 0);
    qvx::q::settings().set_value(910, 0);  // no running head left by a report printed before
    printer.reset();
    {
        // Lines go to this document only as long as the scope lives, so each printing below has a
        // block of its own.
        const KoltCaptureScope printing(first.m_Output);
        printer.text(0, "first's line", 0, 0, 0);
        printer.end_line();
    }
    {
        const KoltCaptureScope printing(second.m_Output);
        // A captured line holds at most 254 bytes, so 254 of the 300 letters are kept.
        printer.text(0, std::string(300, 'x'), 0, 0, 0);
        printer.end_line();
    }
    {
        const KoltCaptureScope printing(first.m_Output);
        // After 253 letters there is room for one more byte, but the next character needs four. It
        // is dropped whole, since a part of it would be no valid UTF-8.
        std::string line(253, 'y');
        line.append("\xF0\x9F\x98\x80");
        printer.text(0, line, 0, 0, 0);
        printer.end_line();
    }
    // No capture scope is open any more, so this line must reach neither document.
    printer.text(0, "nobody's", 0, 0, 0);
    printer.end_line();
    EXPECT_EQ(first.m_Output.steelListText, (std::vector<QString>{"first's line", QString(253, 'y')}))
        << "a character the limit would split is left out whole";
    ASSERT_EQ(second.m_Output.steelListText.size(), 1u);
    EXPECT_EQ(second.m_Output.steelListText[0], QString(254, 'x'));
    EXPECT_EQ(second.m_Output.meshList, second.m_Output.steelListText);
    EXPECT_TRUE(second.m_Output.barSchedule.empty());
}

}  // namespace

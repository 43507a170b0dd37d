#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <moved_links.h>
#include <pipe_swap.h>
#include <qvx/t/text_list.h>
#include <sys/stat.h>
#include <test_files.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>

#include "qvx/q/testkit/file_size_limit.h"

namespace {

QByteArray read_bytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write_bytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The UTF-8 text converted by iconv.
QByteArray iconv(const QByteArray& utf8, const char* encoding) {
    QProcess process;
    process.start(QStringLiteral("iconv"),
                  {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QString::fromLatin1(encoding)});
    process.write(utf8);
    process.closeWriteChannel();
    EXPECT_TRUE(qvx::testing::finishes(process, "iconv"));
    return process.readAllStandardOutput();
}

// The iconv name of what a list of these read flags writes.
const char* encoding_name(int flags) {
    if (flags & 0x100)
        return "UTF-16BE";
    if (flags & 0x1000)
        return "UTF-16LE";
    if (flags & 0x10000)
        return "UTF-32BE";
    if (flags & 0x40000)
        return "UTF-32LE";
    return "UTF-8";
}

class TextFile : public ::testing::Test {
  protected:
    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder_;
};

}  // namespace

TEST_F(TextFile, ReadsEachOfItsEncodingsAndWritesItBackAsItWas) {
    const QByteArray text = "[Quorvex]\r\nPrice=5 \xE2\x82\xAC\r\nName=B\xC3\xA4r\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        int encoding;
    };
    const Case cases[] = {
        {"ANSI", iconv(text, "WINDOWS-1252"), 0},
        {"UTF-8", text, 0x1 | 0x2},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text, 0x1 | 0x2 | 0x8},
        {"UTF-16 big endian", "\xFE\xFF" + iconv(text, "UTF-16BE"), 0x100 | 0x200 | 0x8},
        {"UTF-16 little endian", "\xFF\xFE" + iconv(text, "UTF-16LE"), 0x1000 | 0x2000 | 0x8},
        {"UTF-32 big endian", QByteArray("\0\0\xFE\xFF", 4) + iconv(text, "UTF-32BE"), 0x10000 | 0x20000 | 0x8},
        {"UTF-32 little endian", QByteArray("\xFF\xFE\0\0", 4) + iconv(text, "UTF-32LE"), 0x40000 | 0x80000 | 0x8},
    };
    const QByteArray added = "Add=\xC3\x98 \xF0\x9F\xA7\xB1\r\n";
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_FALSE(each.bytes.isEmpty());
        write_bytes(path("input.def"), each.bytes);
        QVX_T_Liste list(path("input.def"));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        EXPECT_EQ(list.GetEncoding(), each.encoding);
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetFirst()->GetNext()->text(), QString::fromUtf8("Price=5 €"));
        EXPECT_EQ(list.GetLast()->text(), QString::fromUtf8("Name=Bär"));
        EXPECT_FALSE(list.IsModified());
        ASSERT_EQ(list.WriteTxtFile(nullptr, path("output.def")), 1);
        EXPECT_EQ(read_bytes(path("output.def")), each.bytes);
        // A line added is written in the file's encoding too; the one that cannot hold it turns the file to UTF-8.
        list.Append(list.GetLast(), QString::fromUtf8(added.left(added.size() - 2)));
        ASSERT_EQ(list.WriteTxtFile(nullptr, path("output.def")), 1);
        if (each.encoding == 0)
            EXPECT_EQ(read_bytes(path("output.def")), text + added);
        else
            EXPECT_EQ(read_bytes(path("output.def")), each.bytes + iconv(added, encoding_name(each.encoding)));
    }
}

TEST_F(TextFile, KeepsLineFeedsAndAMissingFinalLineEnd) {
    for (const QByteArray& bytes : {QByteArray("a\nb\n\nc"), QByteArray("a\n\n"), QByteArray("x\r\ny")}) {
        SCOPED_TRACE(bytes.constData());
        write_bytes(path("input.dat"), bytes);
        QVX_T_Liste list(path("input.dat"));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
        EXPECT_EQ(read_bytes(path("input.dat")), bytes);
    }
}

TEST_F(TextFile, KeepsTheLineEndOfEachLineAndGivesNewLinesTheFirstOne) {
    struct Case {
        QByteArray bytes;
        QByteArray with_new_line;  ///< after a line "n" appended at the end
    };
    const Case cases[] = {
        {"a\nb\r\nc\n", "a\nb\r\nc\nn\n"},
        {"a\r\nb\nc\r\n", "a\r\nb\nc\r\nn\r\n"},
        {"x\nv=0\r\r\r\nw=1\n", "x\nv=0\r\r\r\nw=1\nn\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.bytes.toPercentEncoding().constData());
        write_bytes(path("mixed.def"), each.bytes);
        QVX_T_Liste list(path("mixed.def"));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
        EXPECT_EQ(read_bytes(path("mixed.def")), each.bytes);
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        list.Append(list.GetLast(), "n");
        ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
        EXPECT_EQ(read_bytes(path("mixed.def")), each.with_new_line);
    }
}

// A list read through a link, or from a folder reached through one, is written back into the file it was read from
// once the link leads elsewhere; the file the link leads to now stays as it was.
TEST_F(TextFile, WritesBackIntoTheFileItWasReadFromOnceItsLinkLeadsElsewhere) {
    const std::filesystem::path root = folder_.path().toStdString();
    ASSERT_TRUE(qvx::testing::make_linked_folders(root));
    for (const qvx::testing::MovedLink& each : qvx::testing::moved_links()) {
        SCOPED_TRACE(each.read);
        write_bytes(path(each.file), "read\n");
        write_bytes(path(each.other), "other\n");
        ASSERT_TRUE(qvx::testing::point_link(root, each.link, each.first_target));
        QVX_T_Liste list(path(each.read));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        list.Append(list.GetLast(), QStringLiteral("added"));
        ASSERT_TRUE(qvx::testing::point_link(root, each.link, each.later_target));
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
        EXPECT_EQ(read_bytes(path(each.file)), "read\nadded\n");
        EXPECT_EQ(read_bytes(path(each.other)), "other\n");
        EXPECT_FALSE(list.IsModified());
    }
}

TEST_F(TextFile, ExpandsTabsToTheGivenWidth) {
    write_bytes(path("tabs.dat"), "a\tb\n\tc\n12345678\td\n");
    QVX_T_Liste list(path("tabs.dat"));
    ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
    EXPECT_EQ(list.GetFirst()->text(), "a       b");
    EXPECT_EQ(list.GetFirst()->GetNext()->text(), "        c");
    EXPECT_EQ(list.GetLast()->text(), "12345678        d");
}

TEST_F(TextFile, WritesTheTabsOfTheLinesThatWereNotChanged) {
    const QByteArray bytes("a\tb\r\n\tc\n12345678\td\n");
    write_bytes(path("tabs.dat"), bytes);
    QVX_T_Liste list(path("tabs.dat"));
    ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
    ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
    EXPECT_EQ(read_bytes(path("tabs.dat")), bytes);
    list.ResetStr(list.GetFirst()->GetNext(), list.GetFirst()->GetNext()->text() + "!");
    ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
    EXPECT_EQ(read_bytes(path("tabs.dat")), "a\tb\r\n        c!\n12345678\td\n") << "a changed line as it is now";
}

TEST_F(TextFile, KeepsACharacterThatWindows1252CannotHold) {
    QVX_T_Liste list(path("new.dat"));
    list.Append(QString::fromUtf8("Ω and €"));
    ASSERT_EQ(list.WriteTxtFile(nullptr), 1);
    QVX_T_Liste reread(path("new.dat"));
    ASSERT_EQ(reread.ReadTxtFile(nullptr, 8), 1);
    EXPECT_EQ(reread.GetFirst()->text(), QString::fromUtf8("Ω and €"));
}

// Looking for a character windows-1252 cannot hold takes about as long as reading the list, also where every line
// holds characters beyond ASCII that it can hold; one in the last line, or at the end of a long line, is found.
TEST_F(TextFile, FindsACharacterThatWindows1252CannotHoldInTheTimeOfARead) {
    QByteArray many_lines;
    for (int line = 0; line < 100'000; ++line)
        many_lines += "line " + QByteArray::number(line) + " Tr\xC3\xA4ger \xE2\x82\xAC 5\n";
    // One long line, the character at its end.
    const QByteArray long_line = "x\n" + QByteArray("Tr\xC3\xA4ger \xE2\x82\xAC 5 ").repeated(30'000);
    for (const auto& [bytes, line] : {std::pair{many_lines, 100'001}, std::pair{long_line, 2}}) {
        SCOPED_TRACE(line);
        write_bytes(path("long.dat"), bytes + "\xCE\xA9\n");
        QVX_T_Liste list(path("long.dat"));
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        const qint64 read = clock.restart();
        const auto found = list.FirstLineBeyondAnsi();
        const qint64 looked = clock.elapsed();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->line, line);
        EXPECT_EQ(found->other, QString::fromUtf8("\"\xCE\xA9\" (U+03A9)"));
        EXPECT_LT(looked, 5 * read + 50) << looked << " ms to look, " << read << " ms to read";
    }
}

// A list without a mark that is UTF-8 but for a byte that is none is read as windows-1252; written as UTF-8 for a
// character windows-1252 cannot hold, its other lines would change their bytes ("Träger" written as "TrÃ¤ger"). Such
// a character is refused, said where, and nothing is written; a list of windows-1252 alone is still written as UTF-8.
TEST_F(TextFile, RefusesACharacterThatAListOfUtf8WithADamagedByteCannotHoldAndKeepsItsBytes) {
    const struct {
        QByteArray bytes;
        bool beside_utf8;
    } cases[] = {{QByteArray("Tr\xC3\xA4ger\nbad \x96 dash\nS\xC3\xBC"
                             "d\n"),
                  true},
                 {QByteArray("\x81\r\n5 \xE2\x82\xAC\r\n\xF0\x9F\xA7\xB1\r\n"), true},
                 {QByteArray("B\xE4r\nS\xFC"
                             "d\n"),
                  false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.bytes.toHex(' ').toStdString());
        write_bytes(path("list.dat"), each.bytes);
        QVX_T_Liste list(path("list.dat"));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        ASSERT_EQ(list.GetEncoding(), 0) << "read as windows-1252";
        list.Append(list.GetLast(), QString::fromUtf8("\xE2\x82\xAC 5"));
        ASSERT_EQ(list.WriteTxtFile(nullptr), 1) << "a character windows-1252 holds";
        const QByteArray line_end = each.bytes.contains("\r\n") ? "\r\n" : "\n";
        EXPECT_EQ(read_bytes(path("list.dat")), each.bytes + "\x80 5" + line_end) << "its lines' bytes kept";
        list.Append(list.GetLast(), QString::fromUtf8("\xCE\xA9 = 5"));
        const QByteArray before = read_bytes(path("list.dat"));
        ::testing::internal::CaptureStdout();
        const int written = list.WriteTxtFile(nullptr);
        const std::string message = ::testing::internal::GetCapturedStdout();
        if (each.beside_utf8) {
            EXPECT_EQ(written, 0);
            EXPECT_EQ(read_bytes(path("list.dat")), before);
            EXPECT_TRUE(list.IsModified());
            EXPECT_NE(message.find("(U+03A9) in line " + std::to_string(list.GetCount())), std::string::npos)
                << message;
        } else {
            EXPECT_EQ(written, 1);
            QVX_T_Liste reread(path("list.dat"));
            ASSERT_EQ(reread.ReadTxtFile(nullptr, 8), 1);
            EXPECT_EQ(reread.GetFirst()->text(), QString::fromUtf8("B\xC3\xA4r"));
            EXPECT_EQ(reread.GetLast()->text(), QString::fromUtf8("\xCE\xA9 = 5"));
        }
    }
}

TEST_F(TextFile, ReportsMissingUnreadableAndCutFiles) {
    QVX_T_Liste missing(path("missing.dat"));
    missing.Append(QStringLiteral("old"));
    EXPECT_EQ(missing.ReadTxtFile(nullptr, 8), 2);
    EXPECT_TRUE(missing.IsEmpty());

    QDir(folder_.path()).mkdir(QStringLiteral("folder.dat"));
    QVX_T_Liste folder(path("folder.dat"));
    EXPECT_EQ(folder.ReadTxtFile(nullptr, 8), -1);
    // Neither is waited for or read without end: a pipe without writer, a device that never ends.
    ASSERT_EQ(mkfifo(path("pipe.dat").toLocal8Bit().constData(), 0600), 0);
    for (const QString& no_file : {path("pipe.dat"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(no_file.toStdString());
        QVX_T_Liste list(no_file);
        EXPECT_EQ(list.ReadTxtFile(nullptr, 8), -1);
        EXPECT_TRUE(list.IsEmpty());
    }

    // UTF-8 without a mark is cut as UTF-8 is, where it was read as windows-1252 ("TrÃ¤ger" and the cut bytes).
    for (const QByteArray& cut : {QByteArray("\xFF\xFE"
                                             "a\0b",
                                             5),
                                  QByteArray("\xEF\xBB\xBF"
                                             "a\xC3",
                                             5),
                                  QByteArray("\xFF\xFE\0\0"
                                             "a\0\0",
                                             7),
                                  QByteArray("\0\0\xFE\xFF\0\x11\0\0", 8), QByteArray("Tr\xC3\xA4ger\n\xC3"),
                                  QByteArray("5 \xE2\x82\xAC\r\n6 \xE2\x82"), QByteArray("\xC3\x98 \xF0\x9F\xA7")}) {
        SCOPED_TRACE(cut.toHex(' ').toStdString());
        write_bytes(path("cut.dat"), cut);
        QVX_T_Liste list(path("cut.dat"));
        EXPECT_EQ(list.ReadTxtFile(nullptr, 8), 253);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(read_bytes(path("cut.dat")), cut);
    }
    // ASCII with one high byte at its end is windows-1252 as likely as cut UTF-8, and so is a cut after Latin-1.
    for (const auto& [bytes, text] :
         {std::pair{QByteArray("Preis 5 \x80"), "Preis 5 €"}, std::pair{QByteArray("B\xE4r \xC3"), "Bär Ã"}}) {
        write_bytes(path("ansi.dat"), bytes);
        QVX_T_Liste list(path("ansi.dat"));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        EXPECT_EQ(list.GetFirst()->text(), QString::fromUtf8(text));
    }
}

// A name that is there but is no file to read is told as what it is; one behind a link that never ends, also in the
// middle of the path, may well be there and is told as unreadable rather than taken for a missing file.
TEST_F(TextFile, SaysWhatANameIsThatItCannotRead) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.dat")));
    ASSERT_EQ(mkfifo(path("pipe.dat").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("folder.dat"), path("to folder.dat")));
    ASSERT_TRUE(QFile::link(path("loop"), path("loop")));
    const int socket = qvx::testing::bound_socket(QFile::encodeName(path("socket.dat")).toStdString());
    ASSERT_GE(socket, 0);
    ASSERT_TRUE(QFile::link(path("socket.dat"), path("to socket.dat")));
    const struct {
        QString name;
        int read;
        const char* told;
    } cases[] = {
        {path("folder.dat"), QVX_T_ReadCannotOpen, "is a folder, not a file to be read."},
        {path("to folder.dat"), QVX_T_ReadCannotOpen, "is a folder, not a file to be read."},
        {path("pipe.dat"), QVX_T_ReadCannotOpen, "is no regular file (a pipe or a device)"},
        {QStringLiteral("/dev/zero"), QVX_T_ReadCannotOpen, "is no regular file (a pipe or a device)"},
        {path("socket.dat"), QVX_T_ReadCannotOpen, "is a socket, not a file to be read."},
        {path("to socket.dat"), QVX_T_ReadCannotOpen, "is a socket, not a file to be read."},
        {path("loop"), QVX_T_ReadCannotOpen, "Access denied, file cannot be read."},
        {path("loop/list.dat"), QVX_T_ReadCannotOpen, "Access denied, file cannot be read."},
        {path("gone.dat"), QVX_T_ReadNoFile, ""},
        {path("gone/list.dat"), QVX_T_ReadNoFile, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        QVX_T_Liste list(each.name);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(list.ReadTxtFile(nullptr, 8), each.read);
        const std::string told = ::testing::internal::GetCapturedStdout();
        if (*each.told == 0) {
            EXPECT_EQ(told, "");
        } else {
            EXPECT_NE(told.find(each.name.toStdString() + "\n"), std::string::npos) << told;
            EXPECT_NE(told.find(each.told), std::string::npos) << told;
        }
    }
    ::close(socket);
}

// A file beyond 2 GiB was read as no bytes at all, and so as a list of no lines, answered as read. One too large to be
// held as text is refused and reported; the file is left as it was.
TEST_F(TextFile, RefusesAFileTooLargeToBeHeld) {
    const QByteArray first_line("NODE 1 0 0\n");
    for (const qint64 size : {(qint64(512) << 20) + 1, qint64(2500) << 20, qint64(4) << 30}) {
        SCOPED_TRACE(size);
        {
            QFile file(path("large.dat"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(first_line) == first_line.size());
            ASSERT_TRUE(file.resize(size));
        }
        QVX_T_Liste list(path("large.dat"));
        EXPECT_EQ(list.ReadTxtFile(nullptr, 8), 253);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(QFileInfo(path("large.dat")).size(), size);
    }
}

TEST_F(TextFile, WritesNothingForAnEmptyListAndReportsAFileThatCannotBeWritten) {
    write_bytes(path("kept.dat"), "kept\n");
    QVX_T_Liste empty(path("kept.dat"));
    EXPECT_EQ(empty.WriteTxtFile(nullptr), -1);
    EXPECT_EQ(read_bytes(path("kept.dat")), "kept\n");

    QVX_T_Liste list(path("no/such/folder/out.dat"));
    list.Append(QStringLiteral("text"));
    EXPECT_EQ(list.WriteTxtFile(nullptr), 0);
    EXPECT_TRUE(list.IsModified());
}

TEST_F(TextFile, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
    write_bytes(path("kept.dat"), "earlier\n");
    QVX_T_Liste list(path("kept.dat"));
    for (int line = 0; line < 200; ++line)
        list.Append(QStringLiteral("line %1 of a list longer than the disk has room for").arg(line));
    {
        const qvx::q::testkit::FileSizeLimit full_disk(512);
        EXPECT_EQ(list.WriteTxtFile(nullptr), 0);
    }
    EXPECT_EQ(read_bytes(path("kept.dat")), "earlier\n");
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.dat")});
}

// A named pipe that another program puts under the file's name while it is read is not waited on for a writer,
// and what is read is the file's.
TEST_F(TextFile, IsNotWaitedOnWhenAPipeTakesItsName) {
    const QString name = path("lines.dat");
    const auto met =
        qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(name).toStdString(), "first\nsecond\n", [&] {
            QVX_T_Liste list(name);
            const int read = list.ReadTxtFile(nullptr, 8);
            return read == QVX_T_ReadCannotOpen || (read == QVX_T_ReadDone && list.GetCount() == 2);
        });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a text that is not the file's was read";
}

// While another program puts a pipe and a file under the name by turns, each read that does not take the file tells
// what its open met, a pipe; never that the file may not be read, and never that there is none.
TEST_F(TextFile, TellsWhatItsOpenMetWhileAPipeAndAFileTakeTheNameByTurns) {
    const QString name = path("lines.dat");
    int unread = 0;
    ::testing::internal::CaptureStdout();
    const auto met =
        qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(name).toStdString(), "first\nsecond\n", [&] {
            QVX_T_Liste list(name);
            const int read = list.ReadTxtFile(nullptr, 8);
            unread += read == QVX_T_ReadCannotOpen;
            return read == QVX_T_ReadCannotOpen || (read == QVX_T_ReadDone && list.GetCount() == 2);
        });
    const std::string told = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(met.all_answered) << "a read found no file, or a text that is not the file's";
    EXPECT_GT(unread, 0) << "the pipe was never met";
    EXPECT_EQ(told.find("Access denied"), std::string::npos) << told.substr(0, 2000);
}

// While another program exchanges the list's name with a link of the user's own, by one rename each time, a read
// tells what its open met there: the list, a device or nothing; never that the list cannot be read.
TEST_F(TextFile, TellsWhatItsOpenMetWhileALinkAndTheFileTakeTheNameByTurns) {
    const struct {
        const char* link_to;
        int other_answer;
        const char* told;
    } cases[] = {
        {"/dev/null", QVX_T_ReadCannotOpen, "The name is no regular file (a pipe or a device): it is not read."},
        {"nowhere", QVX_T_ReadNoFile, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.link_to);
        const QByteArray name = QFile::encodeName(path("lines.dat"));
        const QByteArray other = QFile::encodeName(path("other"));
        for (const char* each_name : {"lines.dat", "other"})
            QFile::remove(path(each_name));
        write_bytes(path("lines.dat"), "first\nsecond\n");
        ASSERT_TRUE(QFile::link(QString::fromLatin1(each.link_to), path("other")));
        std::atomic<bool> over{false};
        std::thread exchanger([&] {
            while (!over) {
                ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        std::map<std::string, int> answers;
        for (int read = 0; read < 2000; ++read) {
            ::testing::internal::CaptureStdout();
            QVX_T_Liste list(path("lines.dat"));
            const int answer = list.ReadTxtFile(nullptr, 8);
            const QString told = QString::fromStdString(::testing::internal::GetCapturedStdout()).trimmed();
            const bool expected = (answer == QVX_T_ReadDone && list.GetCount() == 2) ||
                                  (answer == each.other_answer && told.endsWith(QString::fromLatin1(each.told)));
            if (!expected)
                ++answers[std::to_string(answer) + " " + told.simplified().toStdString()];
        }
        over = true;
        exchanger.join();
        for (const auto& [answer, times] : answers)
            ADD_FAILURE() << times << " times: " << answer;
    }
}

// A ".." after a link to a folder leads where the system takes it, to the folder that holds the link's target: the
// list is read there and written back there, never into the file of the name cleaned of the "..", which was not read.
// Where the link is another user's in a folder every user may write, the list is not read at all.
TEST_F(TextFile, ReadsAndWritesTheFileThatADotDotAfterALinkToAFolderLeadsTo) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath("folder/sub"));
    ASSERT_TRUE(QDir(folder_.path()).mkpath("shared"));
    write_bytes(path("folder/list.txt"), "read\n");
    ASSERT_TRUE(QFile::link(path("folder/sub"), path("shared/link")));
    {
        QVX_T_Liste list(path("shared/link/../list.txt"));
        ASSERT_EQ(list.ReadTxtFile(nullptr, 8), 1);
        list.Append(list.GetLast(), QStringLiteral("added"));
        EXPECT_EQ(list.WriteTxtFile(nullptr), 1);
        EXPECT_EQ(read_bytes(path("folder/list.txt")), "read\nadded\n");
        EXPECT_FALSE(QFileInfo::exists(path("shared/list.txt")));
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(shared_mode);
        ASSERT_EQ(::chmod(QFile::encodeName(path("shared")).constData(), shared_mode), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(path("shared/link")).constData(), another_user, another_user), 0);
        QVX_T_Liste list(path("shared/link/../list.txt"));
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(list.ReadTxtFile(nullptr, 8), QVX_T_ReadCannotOpen);
        list.Append(list.GetLast(), QStringLiteral("injected"));
        list.WriteTxtFile(nullptr);
        EXPECT_NE(::testing::internal::GetCapturedStdout().find("Access denied"), std::string::npos);
        EXPECT_EQ(read_bytes(path("folder/list.txt")), "read\nadded\n");
        EXPECT_FALSE(QFileInfo::exists(path("shared/list.txt")))
            << "nothing of the file read goes where others read it";
    }
}

// While another user turns the name in a folder every user may write between a file of their own and their link to
// one of root's, root's list is never read from root's file: the name is checked again once the file is open.
TEST_F(TextFile, ReadsNoFileThatAnotherUsersLinkIsSwappedInForAsTheNameIsOpened) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file and a link to another user needs root";
    constexpr uid_t another_user = 4001;
    ASSERT_TRUE(QDir(folder_.path()).mkpath("root"));
    ASSERT_TRUE(QDir(folder_.path()).mkpath("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("shared")).constData(), 01777), 0);
    write_bytes(path("root/list.txt"), "root's\n");
    const QByteArray name = QFile::encodeName(path("shared/list.txt"));
    const QByteArray own = QFile::encodeName(path("shared/own")), link = QFile::encodeName(path("shared/link"));
    std::atomic<bool> reading{true};
    std::thread other_user([&] {
        while (reading) {
            write_bytes(QFile::decodeName(own), "another user's\n");
            ::chown(own.constData(), another_user, another_user);
            ::rename(own.constData(), name.constData());
            ::unlink(link.constData());
            ::symlink(QFile::encodeName(path("root/list.txt")).constData(), link.constData());
            ::lchown(link.constData(), another_user, another_user);
            ::rename(link.constData(), name.constData());
        }
    });
    int read = 0, read_roots = 0;
    for (int attempt = 0; attempt < 3000 && read_roots == 0; ++attempt) {
        QVX_T_Liste list(QFile::decodeName(name));
        ::testing::internal::CaptureStdout();
        if (list.ReadTxtFile(nullptr, 8) == 1) {
            ++read;
            if (list.GetFirst() != nullptr && list.GetFirst()->text() == "root's")
                ++read_roots;
        }
        ::testing::internal::GetCapturedStdout();
    }
    reading = false;
    other_user.join();
    EXPECT_GT(read, 0) << "the other user's own file is read";
    EXPECT_EQ(read_roots, 0) << "of " << read << " lists read";
    EXPECT_EQ(read_bytes(path("root/list.txt")), "root's\n");
}

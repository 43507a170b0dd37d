#include "pgrview/rtf_print.h"

#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <pipe_reader.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "pgrview/rpq_node.h"
#include "qvx/t/print.h"

namespace {

/// A print object with a 10 pt fixed font and the margins 20.7, 15, 25 and 20 mm.
struct RtfFixture : ::testing::Test {
    RtfFixture() {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(10);
        print.setFixedFont(font);
        print.setMarginsInMM(20.7, 15, 25, 20);
    }
    QString written() {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll());
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("report.rtf"));
    QVX_T_Print print;
};

int balance(const QString& rtf) {
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (rtf[i] == QLatin1Char('{'))
            ++depth;
        if (rtf[i] == QLatin1Char('}') && --depth < 0)
            return -1;
    }
    return depth;
}

/// The document as text, converted by LibreOffice.
QString asText(const QString& rtf, const QString& folder) {
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), folder, rtf});
    EXPECT_TRUE(qvx::testing::finishes(office, "soffice converting the report", std::chrono::seconds(120)));
    QFile text(QDir(folder).filePath(QStringLiteral("report.txt")));
    if (!text.open(QIODevice::ReadOnly))
        return QStringLiteral("(not converted)");
    return QString::fromUtf8(text.readAll());
}

TEST_F(RtfFixture, DocumentStartHoldsFontSpacingAndMargins) {
    { RtfPrint rtf(path, &print); }
    const QString text = written();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("{\\rtf1\\mac\\ansicpg10000\\uc0\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil"
                                       "\\fcharset0 DejaVu Sans Mono;}{\\f1\\fbidi\\fswiss\\fcharset0 Arial;}}\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("\\viewkind1\\fs20\\sl-200\\marglsxn1134\\margrsxn850\\margtsxn1417"
                                     "\\margbsxn1134\\headery1417\\footery0\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("}\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("{\\footer")));
    EXPECT_EQ(balance(text), 0);
}

TEST_F(RtfFixture, ChaptersBeginSectionsAndPagesBreakWithinThem) {
    RpqNode a;
    RpqNode b;
    {
        RtfPrint rtf(path, &print);
        for (const RpqNode* chapter : {&a, &a, &b}) {
            rtf.beginPage(chapter);
            rtf.writeHeader();
            rtf.writeLine(QStringLiteral("line\\par"));
        }
    }
    const QString text = written();
    EXPECT_EQ(text.count(QStringLiteral("\\page\n")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\\sect\\sl-200\n")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("\\page")), text.indexOf(QStringLiteral("\\sect")));
    EXPECT_EQ(text.count(QStringLiteral("{\\header\\f1\\fs20\n")), 3);
    EXPECT_EQ(balance(text), 0);
}

TEST_F(RtfFixture, ALongFooterShrinksUntilItFits) {
    print.appendFussZeile(QString(100, QLatin1Char('x')));
    ASSERT_EQ(print.columnsPerPage(true), 80);
    {
        RtfPrint rtf(path, &print);
        rtf.writeFooter();
    }
    EXPECT_TRUE(written().contains(QStringLiteral("{\\footer\\f1\\fs18\n")));
}

TEST_F(RtfFixture, AFooterThatNeverFitsStopsAtTheSmallestSize) {
    print.appendFussZeile(QString(5000, QLatin1Char('x')));
    {
        RtfPrint rtf(path, &print);
        rtf.writeFooter();
    }
    EXPECT_TRUE(written().contains(QStringLiteral("{\\footer\\f1\\fs5\n")));
}

TEST_F(RtfFixture, RunsAreOpenedOnceAndClosedOnce) {
    {
        RtfPrint rtf(path, &print);
        rtf.setBold(false);
        rtf.setBold(true);
        rtf.setBold(true);
        rtf.setItalic(true);
        rtf.setUnderline(true);
        rtf.setUnderline(true);
        rtf.write(QStringLiteral("x"));
        rtf.setUnderline(false);
        rtf.setItalic(false);
        rtf.setBold(false);
        rtf.setBold(false);
    }
    const QString text = written();
    EXPECT_TRUE(text.contains(QStringLiteral("{\\b {\\i {\\ul x}}}")));
    EXPECT_EQ(text.count(QStringLiteral("{\\b ")), 1);
    EXPECT_EQ(balance(text), 0);
}

TEST(RtfEscaping, ControlCharactersAndNonAsciiAreEscaped) {
    EXPECT_EQ(rtfEscaped(QStringLiteral("a\\b{c}\u00e4")), QStringLiteral("a\\\\b\\{c\\}\\u228 "));
    EXPECT_EQ(rtfEscaped(QStringLiteral("\u2713")), QStringLiteral("\\u10003 "));
    EXPECT_EQ(rtfEscaped(QString(QChar(0xfffd))), QStringLiteral("\\u-3 "));
    // A digit or a blank after the character is text, not part of the control word.
    EXPECT_EQ(rtfEscaped(QStringLiteral("\u00e41 \u00e4 b")), QStringLiteral("\\u228 1 \\u228  b"));
}

TEST_F(RtfFixture, LibreOfficeReadsTheTextBack) {
    RpqNode chapter;
    print.appendFussZeile(QStringLiteral("Footer {1}"));
    print.setNameZeile(QStringLiteral("Bridge \u00fcber"));
    {
        RtfPrint rtf(path, &print);
        rtf.writeFooter();
        rtf.beginPage(&chapter);
        rtf.writeHeader();
        rtf.setBold(true);
        rtf.write(rtfEscaped(QStringLiteral("a\\b{c}\u00e4")));
        rtf.setBold(false);
        rtf.writeLine(QStringLiteral("\\par"));
        rtf.writeLine(rtfEscaped(QStringLiteral("\u00e41 \u00e4 b\u2713")) + QStringLiteral("\\par"));
    }
    const QString text = asText(path, folder.path());
    EXPECT_TRUE(text.contains(QStringLiteral("a\\b{c}\u00e4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\u00e41 \u00e4 b\u2713"))) << text.toStdString();
}

// A printer font set in pixels, as "Liberation Mono,-1,16,..." in the settings, has no point size: its sizes came out
// as "\fs-2" and "\sl--20", and LibreOffice printed "-20" in front of each chapter's first line. It is sized in the
// points it shows in.
TEST_F(RtfFixture, AFontSetInPixelsGivesSizesLibreOfficeReads) {
    QFont font;
    ASSERT_TRUE(font.fromString(QStringLiteral("Liberation Mono,-1,16,5,50,0,0,0,0,0")));
    ASSERT_LT(font.pointSize(), 0);
    print.setFixedFont(font);
    print.appendFussZeile(QStringLiteral("the footer"));
    RpqNode a;
    RpqNode b;
    {
        RtfPrint rtf(path, &print);
        rtf.writeFooter();
        for (RpqNode* chapter : {&a, &b}) {
            rtf.beginPage(chapter);
            rtf.writeHeader();
            rtf.writeLine(QStringLiteral("first line\\par"));
        }
    }
    const QString written = this->written();
    const QRegularExpressionMatch sizes =
        QRegularExpression(QStringLiteral("\\\\fs(\\d+)\\\\sl-(\\d+)\\\\")).match(written);
    ASSERT_TRUE(sizes.hasMatch()) << written.toStdString();
    EXPECT_GT(sizes.captured(1).toInt(), 0);
    EXPECT_EQ(sizes.captured(2).toInt(), 10 * sizes.captured(1).toInt()) << "exact spacing of the font's height";
    EXPECT_FALSE(written.contains(QStringLiteral("\\fs-")) || written.contains(QStringLiteral("\\sl--")))
        << written.toStdString();
    const QString text = asText(path, folder.path());
    EXPECT_EQ(text.count(QStringLiteral("first line")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-20"))) << text.toStdString();
}

// RTF counts font sizes in half points and line spacing in twips: a size of 6.5 pt is "\\fs13" with lines 130 twips
// apart, where it was rounded to 7 pt, wider than the lines the browser laid out.
TEST_F(RtfFixture, SizesThePrintInTheHalfPointsOfItsFont) {
    const struct {
        double points;
        int halfPoints;
    } sizes[] = {{6.5, 13}, {1, 2}, {10, 20}, {72, 144}, {400, 800}};
    for (const auto& [points, halfPoints] : sizes) {
        SCOPED_TRACE(points);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSizeF(points);
        print.setFixedFont(font);
        RpqNode a;
        RpqNode b;
        {
            RtfPrint rtf(path, &print);
            for (RpqNode* chapter : {&a, &b}) {
                rtf.beginPage(chapter);
                rtf.writeHeader();
            }
        }
        const QString text = written();
        const QString half = QString::number(halfPoints), spacing = QString::number(10 * halfPoints);
        EXPECT_TRUE(text.contains(QStringLiteral("\\viewkind1\\fs%1\\sl-%2\\").arg(half, spacing))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\\sect\\sl-%1\n").arg(spacing))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("{\\header\\f1\\fs%1\n").arg(half)), 2) << text.toStdString();
    }
}

// A run still open when the document ends closed the document's group in its place, and LibreOffice could not load
// the file, though it was reported written.
TEST_F(RtfFixture, ARunLeftOpenClosesBeforeTheDocument) {
    {
        RtfPrint rtf(path, &print);
        rtf.setBold(true);
        rtf.write(QStringLiteral("bold "));
        rtf.setItalic(true);
        rtf.write(QStringLiteral("both"));
        EXPECT_TRUE(rtf.finish());
    }
    const QString written = this->written();
    EXPECT_EQ(balance(written), 0) << written.toStdString();
    EXPECT_TRUE(written.endsWith(QStringLiteral("both}}}\n"))) << written.toStdString();
    EXPECT_TRUE(asText(path, folder.path()).contains(QStringLiteral("bold both")));
}

// An RTF file named by a pipe goes down the pipe, as a PDF file does, and the pipe stays; it was refused once
// written, with nothing sent.
TEST_F(RtfFixture, AFileThatIsANamedPipeIsWrittenIntoThePipeAndStaysOne) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept);
        qvx::testing::PipeReader reader(path);
        {
            RtfPrint rtf(path, &print);
            ASSERT_TRUE(rtf.isOpen());
            rtf.writeLine(QStringLiteral("through the pipe\\par"));
            if (kept) {
                EXPECT_TRUE(rtf.finish());
            } else {
                rtf.discard();
            }
        }
        const QByteArray sent = reader.read();
        EXPECT_EQ(sent.startsWith("{\\rtf1") && sent.endsWith("through the pipe\\par\n}\n"), kept)
            << sent.toStdString();
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(path).toStdString()).type(),
                  std::filesystem::file_type::fifo);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"report.rtf"})
            << "nothing is left beside";
    }
}

// A program that stops reading part way fails the print; it never ends the printing program.
TEST_F(RtfFixture, APipeWhoseReaderLeftFailsThePrint) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const int reader = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    RtfPrint rtf(path, &print);
    ASSERT_TRUE(rtf.isOpen());
    close(reader);
    rtf.writeLine(QStringLiteral("nobody reads this\\par"));
    EXPECT_FALSE(rtf.finish());
    EXPECT_EQ(std::filesystem::status(QFile::encodeName(path).toStdString()).type(), std::filesystem::file_type::fifo);
}

// A reader that leaves part way through a document longer than the pipe holds fails the print, though the
// failed write came in the middle of the document and not at its end.
TEST_F(RtfFixture, AReaderThatLeavesPartWayFailsALongPrint) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const int reader = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    RtfPrint rtf(path, &print);
    ASSERT_TRUE(rtf.isOpen());
    std::thread reads_a_little([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        char start[1000];
        [[maybe_unused]] const ssize_t count = read(reader, start, sizeof start);
        close(reader);
    });
    const QString line = QStringLiteral("a line that the other end reads only in part\\par");
    for (int at = 0; at < 20000; ++at) {
        rtf.writeLine(line);
    }
    reads_a_little.join();
    EXPECT_FALSE(rtf.finish());
}

// The other end of a named pipe or of a terminal, which takes `taken` bytes at first and then nothing until it is
// drained; reads without waiting.
struct StoppingReader {
    int end = -1;   // the pipe's reading end, or the terminal's master
    int held = -1;  // the terminal's own end, held open in raw mode
    QString path;   // the name the print is given
    QByteArray read;
    ~StoppingReader() {
        for (const int descriptor : {end, held})
            if (descriptor >= 0)
                close(descriptor);
    }
    void drain() {
        char chunk[4096];
        for (ssize_t count; (count = ::read(end, chunk, sizeof chunk)) > 0;)
            read.append(chunk, int(count));
    }
};

void openPipe(StoppingReader& reader, const QString& path) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    reader.end = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader.end, 0);
    ASSERT_GE(fcntl(reader.end, F_SETPIPE_SZ, 4096), 0);
    reader.path = path;
}

void openTerminal(StoppingReader& reader) {
    reader.end = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader.end, 0);
    ASSERT_EQ(grantpt(reader.end), 0);
    ASSERT_EQ(unlockpt(reader.end), 0);
    reader.path = QString::fromLocal8Bit(ptsname(reader.end));
    reader.held = open(ptsname(reader.end), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(reader.held, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(reader.held, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(reader.held, TCSANOW, &raw), 0);
}

// A document longer than a named pipe or a terminal holds is made whole before any of it goes there, so that a reader
// that stops taking bytes holds no write while the pages are made; at finish() it is waited on while the waiting
// function lets it. Given up, the print fails as one given up; a reader that goes on gets the whole document.
TEST_F(RtfFixture, APipeOrTerminalThatStopsTakingBytesIsWaitedOnWhileTheCallerLets) {
    for (const bool terminal : {false, true}) {
        for (const bool givenUp : {true, false}) {
            SCOPED_TRACE(std::string(terminal ? "terminal" : "pipe") + (givenUp ? ", given up" : ", drained"));
            StoppingReader reader;
            if (terminal)
                openTerminal(reader);
            else
                openPipe(reader, folder.filePath(QStringLiteral("pipe%1.rtf").arg(givenUp)));
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            RtfPrint rtf(reader.path, &print);
            ASSERT_TRUE(rtf.isOpen());
            for (int line = 0; line < 1000; ++line)
                rtf.writeLine(QStringLiteral("a line of the report\\par"));
            int waits = 0;
            rtf.setWaiting([&] {
                ++waits;
                if (!givenUp && waits > 3)
                    reader.drain();
                return !givenUp || waits < 3;
            });
            EXPECT_EQ(rtf.finish(), !givenUp);
            EXPECT_EQ(rtf.cancelled(), givenUp);
            EXPECT_GE(waits, 3);
            reader.drain();
            EXPECT_EQ(reader.read.endsWith("a line of the report\\par\n}\n"), !givenUp) << reader.read.size();
        }
    }
}

// A pipe that no program reads is not waited on for a reader: the print fails at once, and the pipe stays.
TEST_F(RtfFixture, APipeThatNoProgramReadsFailsThePrintWithoutWaiting) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    auto opened = std::async(std::launch::async, [&] { return RtfPrint(path, &print).isOpen(); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "waited for a reader";
        // A reader that comes and goes lets the waiting print on.
        while (opened.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            close(open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    }
    EXPECT_FALSE(opened.get());
    EXPECT_EQ(std::filesystem::status(QFile::encodeName(path).toStdString()).type(), std::filesystem::file_type::fifo);
}

// Where the file can be written but its folder takes no new file, the print writes it in place. Another user's link
// in a shared folder, which the replacement refused, is not followed that way either: the file it names stays as it
// was. A folder kept from taking files from root as well needs root and a file system that keeps attributes.
TEST_F(RtfFixture, AnotherUsersLinkInASharedFolderIsNotWrittenThroughInPlace) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    const std::filesystem::path kept_folder = std::filesystem::path(folder.path().toStdString()) / "kept";
    std::filesystem::create_directory(kept_folder);
    const std::filesystem::path kept = kept_folder / "report.rtf";
    {
        QFile file(QString::fromStdString(kept.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const std::filesystem::path shared = std::filesystem::path(folder.path().toStdString()) / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const std::filesystem::path link = shared / "report.rtf";
    std::filesystem::create_symlink(kept, link);
    ASSERT_EQ(lchown(link.c_str(), 4001, 4001), 0);
    const int descriptor = ::open(kept_folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    const bool immutable = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                           ioctl(descriptor, FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) == 0;
    if (!immutable) {
        if (descriptor >= 0)
            ::close(descriptor);
        GTEST_SKIP() << "the file system keeps no attributes";
    }
    bool finished = true;
    {
        RtfPrint rtf(QString::fromStdString(link.string()), &print);
        rtf.beginPage(nullptr);
        rtf.writeHeader();
        finished = rtf.finish();
    }
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
    ::close(descriptor);
    EXPECT_FALSE(finished);
    QFile file(QString::fromStdString(kept.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

TEST(RtfOpening, AFileThatCannotBeOpenedWritesNothing) {
    QVX_T_Print print;
    RtfPrint rtf(QStringLiteral("/nonexistent-folder/report.rtf"), &print);
    EXPECT_FALSE(rtf.isOpen());
    rtf.beginPage(nullptr);
    rtf.writeHeader();
    rtf.setBold(true);
}

}  // namespace

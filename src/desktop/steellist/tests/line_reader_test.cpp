#include "reader/line_reader.h"

#include <gtest/gtest.h>
#include <little_room.h>
#include <pipe_swap.h>
#include <qvx/t/text_list.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <cstdint>
#include <optional>
#include <vector>

namespace kolt {
namespace {

QByteArray utf16le(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

/// `text` in the encoding `codec` names, after its byte-order mark.
QByteArray markedText(const char* codec, const QString& text) {
    QTextEncoder encoder(QTextCodec::codecForName(codec), QTextCodec::IgnoreHeader);
    return encoder.fromUnicode(QChar(QChar::ByteOrderMark) + text);
}

std::vector<QString> allLines(LineReader reader) {
    std::vector<QString> lines;
    while (std::optional<QString> line = reader.line()) lines.push_back(*line);
    return lines;
}

TEST(SteelListLines, ReadTheSameFromEveryEncodingAndLineEnd) {
    const QString text = QStringLiteral("PROG KOLT\r\nKOPF Stütze Ø12\r\n\r\nENDE\r\n");
    const std::vector<QString> expected = {"PROG KOLT", QStringLiteral("KOPF Stütze Ø12"), "", "ENDE"};
    const struct {
        const char* name;
        QByteArray bytes;
        TextMode mode;
    } files[] = {
        {"UTF-16LE with mark", QByteArray("\xFF\xFE", 2) + utf16le(text), TextMode::unicode},
        {"UTF-16LE without mark", utf16le(text), TextMode::unicode},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TextMode::unicode},
        {"UTF-16LE, LF only", utf16le(QString(text).remove(u'\r')), TextMode::unicode},
        {"UTF-8 without mark", text.toUtf8(), TextMode::unicode},
        {"UTF-8 without mark, LF only", QString(text).remove(u'\r').toUtf8(), TextMode::unicode},
        {"UTF-8 with mark, read as ANSI", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TextMode::ansi},
        {"Windows-1252", QByteArray("PROG KOLT\nKOPF St\xFCtze \xD8") + "12\n\nENDE", TextMode::ansi},
        {"UTF-16BE with mark", markedText("UTF-16BE", text), TextMode::unicode},
        {"UTF-16BE with mark, read as ANSI", markedText("UTF-16BE", text), TextMode::ansi},
        {"UTF-32LE with mark", markedText("UTF-32LE", text), TextMode::unicode},
        {"UTF-32BE with mark", markedText("UTF-32BE", text), TextMode::unicode},
        {"UTF-32LE with mark, read as ANSI", markedText("UTF-32LE", text), TextMode::ansi},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(allLines(LineReader(decodedText(file.bytes, file.mode))), expected);
    }
}

// A damaged UTF-16 or UTF-32 file: a UTF-32 unit beyond U+10FFFF or in the surrogate range, and a UTF-16 surrogate
// that is not half of a pair, is no character and reads as U+FFFD (as Python's codecs read it with
// errors="replace"), never as a lone half of a pair; so does a UTF-32 last unit cut short.
TEST(SteelListLines, ReadUnitsThatAreNoCharacterAsReplacements) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } files[] = {
        {"UTF-32BE, 110000", QByteArray("\0\0\xFE\xFF\0\x11\0\0\0\0\0x", 12), QStringLiteral("\uFFFDx")},
        {"UTF-32LE, FFFE0000", QByteArray("\xFF\xFE\0\0\0\0\xFE\xFFx\0\0\0", 12), QStringLiteral("\uFFFDx")},
        {"UTF-32LE, D800", QByteArray("\xFF\xFE\0\0\0\xD8\0\0x\0\0\0", 12), QStringLiteral("\uFFFDx")},
        {"UTF-32BE, 10FFFF", QByteArray("\0\0\xFE\xFF\0\x10\xFF\xFF", 8), QString::fromUcs4(U"\U0010FFFF")},
        {"UTF-32LE, one byte of a last unit", QByteArray("\xFF\xFE\0\0x\0\0\0A", 9), QStringLiteral("x\uFFFD")},
        {"UTF-16LE, D800 alone", QByteArray("\xFF\xFE\0\xD8x\0", 6), QStringLiteral("\uFFFDx")},
        {"UTF-16BE, DC00 first", QByteArray("\xFE\xFF\xDC\0\xD8\x3E\xDD\xF1", 8), QString::fromUcs4(U"\uFFFD\U0001F9F1")},
        {"UTF-16LE unmarked, D800 at the end", QByteArray("x\0\0\xD8", 4), QStringLiteral("x\uFFFD")},
        {"UTF-32BE, three bytes of a last unit", QByteArray("\0\0\xFE\xFF\0\0\0xAB\0", 11), QStringLiteral("x\uFFFD")},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(decodedText(file.bytes, TextMode::unicode), file.expected);
    }
}

// A list the text editor wrote as UTF-16 big-endian, with its mark, was read as little-endian and was no list.
TEST(SteelListLines, ReadWhatTheTextEditorWritesInEachOfItsEncodings) {
    const QTemporaryDir folder;
    const std::vector<QString> lines = {"PROG KOLT", QStringLiteral("KOPF Stütze Ø12 \U0001F9F1"), "ENDE"};
    for (const int encoding : {0, int(QVX_T_WriteUtf8), QVX_T_WriteUtf8 | QVX_T_ByteOrderMark,
                               int(QVX_T_WriteUtf16LittleEndian), int(QVX_T_WriteUtf16BigEndian),
                               int(QVX_T_WriteUtf32LittleEndian), int(QVX_T_WriteUtf32BigEndian)}) {
        SCOPED_TRACE(encoding);
        const QString path = folder.filePath(QStringLiteral("list%1.klt").arg(encoding));
        QVX_T_Liste list(path);
        for (const QString& line : lines)
            list.Append(list.GetLast(), line);
        list.SetEncoding(encoding);
        ASSERT_EQ(list.WriteTxtFile(nullptr, QString(), {}), 1);
        std::optional<LineReader> reader = LineReader::open(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(allLines(std::move(*reader)), lines);
    }
}

TEST(SteelListLines, CutAtACarriageReturnAndDropTrailingWhiteSpace) {
    LineReader reader(QStringLiteral("P 1 \t \r\nA b\rc d\n  \nlast  "));
    EXPECT_EQ(reader.physicalLine(), QString("P 1"));
    EXPECT_EQ(reader.physicalLine(), QString("A b"));
    EXPECT_EQ(reader.physicalLine(), QString(""));
    EXPECT_EQ(reader.physicalLine(), QString("last"));
    EXPECT_EQ(reader.physicalLine(), std::nullopt);
}

TEST(SteelListLines, JoinOneContinuationPerLine) {
    const struct {
        const char* text;
        std::vector<QString> lines;
    } cases[] = {
        {"KOPF a $$\n b\nENDE", {"KOPF a  b", "ENDE"}},      // both blanks stay
        {"KOPF a$$x\nb$$\nc", {"KOPF ab$$", "c"}},           // "$$" of the appended part stays
        {"$$KOPF\nb", {"$$KOPF", "b"}},                      // at the start no continuation
        {"KOPF a$$", {"KOPF a"}},                            // nothing to append at the end
        {"KOPF a$$\n\nb", {"KOPF a", "b"}},                  // an empty line appended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(allLines(LineReader(QString::fromUtf8(c.text))), c.lines);
    }
}

TEST(SteelListLines, KeepLongLinesWhole) {
    const QString header = "KOPF " + QString(300, u'x');
    const std::vector<QString> expected = {header, "P 1"};
    EXPECT_EQ(allLines(LineReader(header + "\r\nP 1\r\n")), expected);
}

TEST(SteelListLines, OpenFilesAndMissOthers) {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.klt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xFF\xFE", 2) + utf16le("PROG KOLT\n") + QByteArray("P", 1));  // odd last byte
    file.close();
    std::optional<LineReader> reader = LineReader::open(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(allLines(*reader), std::vector<QString>{"PROG KOLT"});
    EXPECT_FALSE(LineReader::open(folder.filePath("missing.klt")));
    EXPECT_EQ(LineReader(QString()).line(), std::nullopt);
}

// A list file of a gigabyte or two (a damaged one) ended the program as its text was decoded, and one larger was read
// as an empty list. Neither is a list.
TEST(SteelListLines, MissFilesTooLargeToBeLists) {
    QTemporaryDir folder;
    for (const qint64 size : {(qint64(256) << 20) + 1, qint64(3) << 29, qint64(8) << 30}) {
        SCOPED_TRACE(size);
        const QString path = folder.filePath("large.klt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PROG KOLT\n");
        ASSERT_TRUE(file.resize(size));
        file.close();
        EXPECT_FALSE(LineReader::open(path));
    }
}

// Reading a list took room for the largest list whatever the file's size: with the room a program may take bounded,
// a list of one line ended the program. A short list is read within the room it needs.
TEST(SteelListLines, OpenShortFilesWithinLittleAddressRoom) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer needs address room beyond any bound";
#endif
    QTemporaryDir folder;
    const QString path = folder.filePath("short.klt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PROG KOLT\n");
    file.close();
    EXPECT_EQ(qvx::testing::answer_within_little_room(std::uint64_t(128) << 20,
                                                      [&path] { return LineReader::open(path).has_value(); }),
              0)
        << "1: not opened, 2: out of room";
}

// A named pipe that another program puts under a steel list's name while it is opened is not waited on for a
// writer, and what is read is the list's.
TEST(SteelListLines, AreNotWaitedOnWhenAPipeTakesTheListsName) {
    QTemporaryDir folder;
    const QString list = folder.filePath("list.txt");
    const auto met =
        qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(list).toStdString(), "PROG KOLT\nENDE\n", [&] {
            std::optional<LineReader> reader = LineReader::open(list, TextMode::ansi);
            return !reader || allLines(std::move(*reader)) == std::vector<QString>{"PROG KOLT", "ENDE"};
        });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a text that is not the list's was read";
}

}  // namespace
}  // namespace kolt

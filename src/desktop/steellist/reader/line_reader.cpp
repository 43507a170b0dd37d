#include "reader/line_reader.h"

#include <QFile>
#include <QTextCodec>
#include <algorithm>
#include <cstdint>
#include <string>

#include "qvx/os/read_file.h"
#include "qvx/qt/plain_file.h"
#include "qvx/q/unicode_units.h"

namespace kolt {
namespace {

const QByteArray utf8_mark("\xEF\xBB\xBF", 3);
const QByteArray utf16le_mark("\xFF\xFE", 2);

const QByteArray utf16be_mark("\xFE\xFF", 2);

/// The marks of UTF-32, which other programs write, and whether each is big-endian. UTF-32 little-endian's mark
/// begins as UTF-16 little-endian's does, and is looked for first.
const struct {
    QByteArray mark;
    bool big_endian;
} utf32_marks[] = {
    {QByteArray("\xFF\xFE\0\0", 4), false},
    {QByteArray("\0\0\xFE\xFF", 4), true},
};

QString textOf(const qvx::q::DecodedUnits& units) {
    return QString::fromUcs4(units.characters.data(), static_cast<int>(units.characters.size()));
}

/// The text of UTF-32 `bytes` after their mark; a unit that is no character, and a last unit cut short, read as
/// U+FFFD.
QString utf32(const QByteArray& bytes, int from, bool big_endian) {
    return textOf(qvx::q::decode_utf32(std::string_view(bytes.constData() + from, bytes.size() - from), big_endian));
}

/// The text of UTF-16 `bytes` after their mark; a surrogate that is not half of a pair reads as U+FFFD. An odd last
/// byte is dropped.
QString utf16(const QByteArray& bytes, int from, bool big_endian) {
    const std::size_t units = static_cast<std::size_t>(bytes.size() - from) / 2;
    return textOf(qvx::q::decode_utf16(std::string_view(bytes.constData() + from, 2 * units), big_endian));
}

/// Whether `bytes`, which carry no byte-order mark, are whole UTF-8.
bool isWholeUtf8(const QByteArray& bytes) {
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

/// The text of `bytes` without a byte-order mark where UTF-16 is expected. Every record of the files read so begins
/// with a Latin letter, which UTF-16 writes beside a zero byte: bytes without any zero byte come from a program that
/// left the mark out or wrote an 8-bit text, and as UTF-16 they would be no record at all. They are UTF-8 where they
/// are whole UTF-8, and otherwise Windows-1252, as the Windows programs that write such texts do.
QString unmarkedUnicodeText(const QByteArray& bytes) {
    if (bytes.contains('\0')) return utf16(bytes, 0, false);
    if (isWholeUtf8(bytes)) return QString::fromUtf8(bytes);
    return QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
}

bool startsWithMark(const QByteArray& bytes) {
    return bytes.startsWith(utf8_mark) || bytes.startsWith(utf16le_mark) || bytes.startsWith(utf16be_mark) ||
           std::any_of(std::begin(utf32_marks), std::end(utf32_marks),
                       [&](const auto& utf32) { return bytes.startsWith(utf32.mark); });
}

/// A Unicode form that a byte-order mark names, other than UTF-8: the size of its units and their byte order.
struct MarkedUnits {
    QByteArray mark;
    int unitSize;
    bool bigEndian;
};
/// UTF-32LE's mark begins as UTF-16LE's does, so it is looked for first.
const MarkedUnits markedUnits[] = {{QByteArray("\xFF\xFE\0\0", 4), 4, false},
                                   {QByteArray("\0\0\xFE\xFF", 4), 4, true},
                                   {QByteArray("\xFF\xFE"), 2, false},
                                   {QByteArray("\xFE\xFF"), 2, true}};

/// The form that unmarkedUnicodeText() reads unmarked bytes holding a zero byte in.
const MarkedUnits unmarkedUtf16{QByteArray(), 2, false};

/// The number of the first line, from 1, of `bytes` in UTF-8 that holds bytes which are no UTF-8; none where all are.
std::optional<int> firstLineNotUtf8(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(lines[line].constData(), int(lines[line].size()), &state);
        if (state.invalidChars != 0 || state.remainingChars != 0)
            return int(line) + 1;
    }
    return std::nullopt;
}

/// The number of the first line, from 1, of `bytes` in the units of `form` that holds a unit no character is written
/// with: a surrogate that is not half of a pair, a code point beyond U+10FFFF, or a last unit cut short.
std::optional<int> firstLineNotWhole(const QByteArray& bytes, const MarkedUnits& form) {
    const auto unitAt = [&](int at) {
        char32_t unit = 0;
        for (int k = 0; k < form.unitSize; ++k) {
            const auto byte = static_cast<unsigned char>(bytes.at(at + (form.bigEndian ? k : form.unitSize - 1 - k)));
            unit = unit << 8 | byte;
        }
        return unit;
    };
    const int units = int(bytes.size()) / form.unitSize;
    int line = 1;
    for (int index = 0; index < units; ++index) {
        const char32_t unit = unitAt(index * form.unitSize);
        const bool high = unit >= 0xD800 && unit < 0xDC00, low = unit >= 0xDC00 && unit < 0xE000;
        if (unit > 0x10FFFF || low || (high && form.unitSize == 4))
            return line;
        if (high) {
            const char32_t next = index + 1 < units ? unitAt((index + 1) * form.unitSize) : 0;
            if (next < 0xDC00 || next >= 0xE000)
                return line;
            ++index;
        }
        line += unit == u'\n';
    }
    return bytes.size() % form.unitSize == 0 ? std::nullopt : std::optional(line);
}

/// Whether `bytes` end a line as an 8-bit text does: a CR LF pair, or a line feed as their last byte. A byte 0x0A
/// elsewhere is as likely half of a UTF-16 character, as of U+040A or U+4E0A. CR LF in that order reads as U+0A0D,
/// which is no character, or as a Sinhala or Malayalam sign before one ending in 0x0A; a last byte 0x0A ends only a
/// Gurmukhi or Gujarati sign.
bool endsLinesAsEightBitText(const QByteArray& bytes) {
    return bytes.contains("\r\n") || bytes.endsWith('\n');
}

/// Whether `reading`, the text of `bytes` in `mode`, is UTF-16 taken for a zero byte of unmarked bytes that can
/// hardly be UTF-16: an odd count of bytes, or 8-bit line ends of which none reads as one.
bool unlikelyUnmarkedUtf16(const QByteArray& bytes, const QString& reading, TextMode mode) {
    if (mode != TextMode::unicode || startsWithMark(bytes) || !bytes.contains('\0'))
        return false;
    return bytes.size() % 2 != 0 || (endsLinesAsEightBitText(bytes) && !reading.contains(QLatin1Char('\n')));
}

/// The white space that the C runtime's wide-character test knows: blank, tab, line feed, vertical tab, form
/// feed, carriage return.
bool isWhiteSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

QString decodedText(const QByteArray& bytes, TextMode mode) {
    for (const auto& [mark, big_endian] : utf32_marks)
        if (bytes.startsWith(mark)) return utf32(bytes, mark.size(), big_endian);
    if (bytes.startsWith(utf16be_mark)) return utf16(bytes, 2, true);
    if (bytes.startsWith(utf8_mark)) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith(utf16le_mark)) return utf16(bytes, 2, false);
    if (mode == TextMode::unicode) return unmarkedUnicodeText(bytes);
    return QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
}

std::optional<int> firstLineNotInItsMarksEncoding(const QByteArray& bytes) {
    for (const MarkedUnits& form : markedUnits)
        if (bytes.startsWith(form.mark))
            return firstLineNotWhole(bytes.mid(form.mark.size()), form);
    if (bytes.startsWith(utf8_mark))
        return firstLineNotUtf8(bytes.mid(utf8_mark.size()));
    return std::nullopt;
}

std::optional<int> firstLineNotInItsEncoding(const QByteArray& bytes, TextMode mode) {
    if (mode == TextMode::unicode && !startsWithMark(bytes) && bytes.contains('\0'))
        return firstLineNotWhole(bytes, unmarkedUtf16);
    return firstLineNotInItsMarksEncoding(bytes);
}

std::optional<LineReader> LineReader::open(const QString& path, TextMode mode, QVX_QT_Unopened* why) {
    // A folder, a named pipe or a device is none to read: a pipe would wait for a writer, a device might never end.
    // Nor is a file too large to be a list, also one that grows so while it is read. A short list takes only the
    // room it needs. Nor is a file that another user's link swapped in under the name as it was opened led to: what
    // is read may be written back under the name.
    QFile file;
    if (!qvx_qt_openPlainFileItsNameLeadsTo(file, path, QString(), why))
        return std::nullopt;
    const std::optional<std::string> bytes =
        qvx::os::read_open_file_contents(file.handle(), std::uintmax_t(largestTextFileBytes));
    if (!bytes) return std::nullopt;
    const QByteArray raw = QByteArray::fromRawData(bytes->data(), int(bytes->size()));
    LineReader reader(decodedText(raw, mode));
    reader.unlikelyUtf16_ = unlikelyUnmarkedUtf16(raw, reader.text_, mode);
    reader.lineNotInItsEncoding_ = firstLineNotInItsEncoding(raw, mode);
    return reader;
}

bool LineReader::blank() const { return std::all_of(text_.begin(), text_.end(), isWhiteSpace); }

std::optional<QString> LineReader::physicalLine() {
    if (at_ >= text_.size()) return std::nullopt;
    int end = text_.indexOf(u'\n', at_);
    if (end < 0) end = text_.size();
    const int start = at_;
    lastStart_ = start;
    at_ = end + 1;
    ++physicalLines_;
    const auto carriageReturn = QStringView(text_).mid(start, end - start).indexOf(u'\r');
    afterCarriageReturn_.clear();
    if (carriageReturn >= 0) {
        const int cut = start + static_cast<int>(carriageReturn);
        afterCarriageReturn_ = text_.mid(cut + 1, end - cut - 1).trimmed();
        end = cut;
    }
    while (end > start && isWhiteSpace(text_[end - 1])) --end;
    return text_.mid(start, end - start);
}

void LineReader::putBackPhysicalLine() {
    if (at_ == lastStart_)
        return;
    at_ = lastStart_;
    --physicalLines_;
}

std::optional<QString> LineReader::line() {
    std::optional<QString> text = physicalLine();
    if (!text) return text;
    lineNumber_ = physicalLines_;
    const int mark = text->indexOf(QLatin1String("$$"));
    if (mark > 0) {
        text->truncate(mark);
        // A cut in the first of the two lines is kept, where the second has none.
        QString cutInFirst = afterCarriageReturn_;
        if (std::optional<QString> next = physicalLine()) text->append(*next);
        if (afterCarriageReturn_.isEmpty())
            afterCarriageReturn_ = std::move(cutInFirst);
    }
    return text;
}

}  // namespace kolt

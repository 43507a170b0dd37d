#include "reader/line_reader.h"

#include <QFile>
#include <QTextCodec>
#include <algorithm>

#include "qvx/qt/plain_file.h"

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

/// The text of UTF-32 `bytes` after their mark. A value that is no character (a surrogate, or one beyond
/// U+10FFFF) becomes U+FFFD; a cut-short last unit is dropped, as an odd last byte of UTF-16 is.
QString utf32(const QByteArray& bytes, int from, bool big_endian) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + from;
    const int units = (bytes.size() - from) / 4;
    QString text;
    text.reserve(units);
    for (int i = 0; i < units; ++i, data += 4) {
        const char32_t code = big_endian ? char32_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3]
                                         : char32_t(data[3]) << 24 | data[2] << 16 | data[1] << 8 | data[0];
        const bool character = code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000);
        if (!character) {
            text += QChar(QChar::ReplacementCharacter);
        } else if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(static_cast<char16_t>(code));
        }
    }
    return text;
}

QString utf16le(const QByteArray& bytes, int from) {
    const int units = (bytes.size() - from) / 2;
    QString text(units, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + from;
    for (int i = 0; i < units; ++i) text[i] = QChar(static_cast<ushort>(data[2 * i] | (data[2 * i + 1] << 8)));
    return text;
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
    if (bytes.contains('\0')) return utf16le(bytes, 0);
    if (isWholeUtf8(bytes)) return QString::fromUtf8(bytes);
    return QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
}

/// The white space that the C runtime's wide-character test knows: blank, tab, line feed, vertical tab, form
/// feed, carriage return.
bool isWhiteSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

QString decodedText(const QByteArray& bytes, TextMode mode) {
    for (const auto& [mark, big_endian] : utf32_marks)
        if (bytes.startsWith(mark)) return utf32(bytes, mark.size(), big_endian);
    if (bytes.startsWith(utf16be_mark))
        return QTextCodec::codecForName("UTF-16BE")->toUnicode(bytes.constData() + 2, bytes.size() - 2);
    if (bytes.startsWith(utf8_mark)) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith(utf16le_mark)) return utf16le(bytes, 2);
    if (mode == TextMode::unicode) return unmarkedUnicodeText(bytes);
    return QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
}

std::optional<LineReader> LineReader::open(const QString& path, TextMode mode) {
    // A folder, a named pipe or a device is none to read: a pipe would wait for a writer, a device might never end.
    QFile file;
    if (!qvx_qt_openPlainFile(file, path)) return std::nullopt;
    return LineReader(decodedText(file.readAll(), mode));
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
    if (carriageReturn >= 0) end = start + static_cast<int>(carriageReturn);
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
        if (std::optional<QString> next = physicalLine()) text->append(*next);
    }
    return text;
}

}  // namespace kolt

// Reading and writing the file of a text list: the encoding found on reading is the one used for writing,
// and so are the line ends, so that a list read and written unchanged gives the same bytes.

#include <qvx/q/unicode_units.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/utf8_text.h>
#include <qvx/t/text_list.h>
#include <qvx/text/utf8.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTextCodec>
#include <algorithm>
#include <optional>
#include <vector>

#include "lists/ended_lines.h"

namespace {

constexpr int utf8_flags = QVX_T_ReadUtf8 | QVX_T_WriteUtf8;
constexpr int utf16_be_flags = QVX_T_ReadUtf16BigEndian | QVX_T_WriteUtf16BigEndian | QVX_T_ByteOrderMark;
constexpr int utf16_le_flags = QVX_T_ReadUtf16LittleEndian | QVX_T_WriteUtf16LittleEndian | QVX_T_ByteOrderMark;
constexpr int utf32_be_flags = QVX_T_ReadUtf32BigEndian | QVX_T_WriteUtf32BigEndian | QVX_T_ByteOrderMark;
constexpr int utf32_le_flags = QVX_T_ReadUtf32LittleEndian | QVX_T_WriteUtf32LittleEndian | QVX_T_ByteOrderMark;

const QByteArray utf8_mark("\xEF\xBB\xBF", 3);
const QByteArray utf16_be_mark("\xFE\xFF", 2);
const QByteArray utf16_le_mark("\xFF\xFE", 2);
const QByteArray utf32_be_mark("\0\0\xFE\xFF", 4);
const QByteArray utf32_le_mark("\xFF\xFE\0\0", 4);

// The text of UTF-32 `bytes` without their mark, or nothing when they are cut inside a unit or hold a value that
// is no character (a surrogate, or one beyond U+10FFFF): a list saved again would lose what stood there.
std::optional<QString> strict_utf32(const QByteArray& bytes, bool big_endian) {
    const auto text = qvx::q::decode_utf32(std::string_view(bytes.constData(), bytes.size()), big_endian);
    if (text.damaged > 0)
        return std::nullopt;
    return QString::fromUcs4(text.characters.data(), static_cast<int>(text.characters.size()));
}

QByteArray utf32_bytes(const QString& text, bool big_endian) {
    std::string bytes(big_endian ? utf32_be_mark.toStdString() : utf32_le_mark.toStdString());
    for (const uint code : text.toUcs4())
        qvx::q::append_utf32(bytes, code, big_endian);
    return QByteArray::fromStdString(bytes);
}

QString tr(const char* text) {
    return QCoreApplication::translate("QVX_T_Liste", text);
}

QTextCodec* ansi_codec() {
    return QTextCodec::codecForName("windows-1252");
}

// The text of `bytes` in `codec`, or nothing when they hold an invalid or cut character.
std::optional<QString> decode_strictly(QTextCodec* codec, const QByteArray& bytes) {
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    return text;
}

bool has_byte_above_127(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) > 127; });
}

struct DecodedFile {
    QString text;
    int encoding = 0;
    bool ansi_beside_utf8 = false;  ///< windows-1252 of bytes that hold UTF-8 characters beyond ASCII too
};

bool holds_a_utf8_character_beyond_ascii(const QByteArray& bytes) {
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) > 127 && qvx::text::utf8_length(text.substr(at)) > 1)
            return true;
    }
    return false;
}

// The text of a file and its encoding flags; nothing for a file cut inside a character.
std::optional<DecodedFile> decode_file(const QByteArray& bytes) {
    const auto decode_utf16 = [&](const char* codec_name, int flags) -> std::optional<DecodedFile> {
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        const auto text = decode_strictly(QTextCodec::codecForName(codec_name), bytes.mid(2));
        if (!text)
            return std::nullopt;
        return DecodedFile{*text, flags};
    };
    if (bytes.startsWith(utf8_mark)) {
        const auto text = decode_strictly(QTextCodec::codecForName("UTF-8"), bytes.mid(utf8_mark.size()));
        if (!text)
            return std::nullopt;
        return DecodedFile{*text, utf8_flags | QVX_T_ByteOrderMark};
    }
    // UTF-32LE's mark begins as UTF-16LE's does, and is looked for first.
    for (const bool big_endian : {false, true}) {
        if (!bytes.startsWith(big_endian ? utf32_be_mark : utf32_le_mark))
            continue;
        const auto text = strict_utf32(bytes.mid(4), big_endian);
        if (!text)
            return std::nullopt;
        return DecodedFile{*text, big_endian ? utf32_be_flags : utf32_le_flags};
    }
    if (bytes.startsWith(utf16_be_mark))
        return decode_utf16("UTF-16BE", utf16_be_flags);
    if (bytes.startsWith(utf16_le_mark))
        return decode_utf16("UTF-16LE", utf16_le_flags);
    // Without a mark the bytes are told apart as log and help pages are; a list cut inside its last UTF-8 character
    // is cut as one with a mark is, and not read as windows-1252.
    if (has_byte_above_127(bytes)) {
        if (const auto utf8 = qvx_qt_utf8Text(bytes)) {
            if (utf8->cut != 0)
                return std::nullopt;
            return DecodedFile{utf8->text, utf8_flags};
        }
    }
    return DecodedFile{ansi_codec()->toUnicode(bytes), 0, holds_a_utf8_character_beyond_ascii(bytes)};
}

bool writes_ansi(int encoding) {
    constexpr int unicode_writes = QVX_T_WriteUtf8 | QVX_T_WriteUtf16BigEndian | QVX_T_WriteUtf16LittleEndian |
                                   QVX_T_WriteUtf32BigEndian | QVX_T_WriteUtf32LittleEndian;
    return (encoding & unicode_writes) == 0;
}

// Whether windows-1252 surely holds `unit`: ASCII, U+00A0 to U+00FF, and what its bytes 0x80 to 0x9F stand for. The
// codec, which takes far longer for each line, is asked only about a line with another unit.
bool held_by_ansi(QChar unit) {
    static const QString upper = [] {
        QByteArray bytes;
        for (int byte = 0x80; byte < 0xA0; ++byte)
            bytes.append(static_cast<char>(byte));
        return ansi_codec()->toUnicode(bytes).remove(QChar::ReplacementCharacter);
    }();
    return unit.unicode() < 0x80 || (unit.unicode() >= 0xA0 && unit.unicode() <= 0xFF) || upper.contains(unit);
}

// The first unit of `line` that is half of a UTF-16 pair without its other half, as "U+D83E", or nothing. Only
// UTF-16 holds such a unit; the other encodings write a replacement mark for it.
std::optional<QString> half_pair(const QString& line) {
    for (int at = 0; at < line.size(); ++at) {
        const QChar unit = line[at];
        const bool paired = unit.isHighSurrogate()
                                ? at + 1 < line.size() && line[at + 1].isLowSurrogate()
                                : !unit.isLowSurrogate() || (at > 0 && line[at - 1].isHighSurrogate());
        if (!paired)
            return QStringLiteral("U+") + QString::number(unit.unicode(), 16).toUpper();
    }
    return std::nullopt;
}

// Whether windows-1252 holds the whole of `text`. Its codec takes a first half of a pair at the end for a character
// still to come, and would drop it.
bool ansi_holds(const QString& text) {
    return std::all_of(text.begin(), text.end(), held_by_ansi) || (ansi_codec()->canEncode(text) && !half_pair(text));
}

// The first character of `line` that windows-1252 cannot hold, as "\"Ω\" (U+03A9)", or nothing.
std::optional<QString> character_beyond_ansi(const QString& line) {
    if (ansi_holds(line))
        return std::nullopt;
    for (const uint code : line.toUcs4()) {
        // The codec is asked only about a character it may not hold: asking about each costs as much as a line.
        if (code <= 0xFFFF && held_by_ansi(QChar(static_cast<char16_t>(code))))
            continue;
        const QString character = QString::fromUcs4(&code, 1);
        if (!ansi_codec()->canEncode(character))
            return QStringLiteral("\"%1\" (U+%2)")
                .arg(character, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    return std::nullopt;
}

QString expand_tabs(const QString& line, int width) {
    if (width <= 0 || !line.contains(QLatin1Char('\t')))
        return line;
    QString expanded;
    for (const QChar character : line) {
        if (character == QLatin1Char('\t'))
            expanded += QString(width - expanded.size() % width, QLatin1Char(' '));
        else
            expanded += character;
    }
    return expanded;
}

QByteArray utf16_bytes(const QString& text, bool big_endian) {
    QByteArray bytes(big_endian ? utf16_be_mark : utf16_le_mark);
    bytes.reserve(2 + 2 * text.size());
    for (const QChar unit : text) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        bytes.append(big_endian ? high : low);
        bytes.append(big_endian ? low : high);
    }
    return bytes;
}

QByteArray encode(const QString& text, int& encoding) {
    if (encoding & QVX_T_WriteUtf32BigEndian)
        return utf32_bytes(text, true);
    if (encoding & QVX_T_WriteUtf32LittleEndian)
        return utf32_bytes(text, false);
    if (encoding & QVX_T_WriteUtf16BigEndian)
        return utf16_bytes(text, true);
    if (encoding & QVX_T_WriteUtf16LittleEndian)
        return utf16_bytes(text, false);
    if (!(encoding & QVX_T_WriteUtf8) && !ansi_holds(text)) {
        // Windows-1252 cannot hold every character of the list: UTF-8 keeps them.
        encoding |= QVX_T_WriteUtf8;
    }
    if (encoding & QVX_T_WriteUtf8) {
        const QByteArray bytes = text.toUtf8();
        return encoding & QVX_T_ByteOrderMark ? utf8_mark + bytes : bytes;
    }
    return ansi_codec()->fromUnicode(text);
}

// Why a name that is there, or may be, was not read, to be translated.
const char* why_not_read(QVX_QT_Unopened met) {
    if (met == QVX_QT_Unopened::folder)
        return QT_TRANSLATE_NOOP("QVX_T_Liste", "The name is a folder, not a file to be read.");
    if (met == QVX_QT_Unopened::socket)
        return QT_TRANSLATE_NOOP("QVX_T_Liste", "The name is a socket, not a file to be read.");
    if (met == QVX_QT_Unopened::notPlain)
        return QT_TRANSLATE_NOOP("QVX_T_Liste", "The name is no regular file (a pipe or a device): it is not read.");
    return QT_TRANSLATE_NOOP("QVX_T_Liste", "Access denied, file cannot be read.");
}

}  // namespace

int QVX_T_Liste::ReadTxtFile(QProgressBar* progress, int tabWidth) {
    deleteLines();
    modified_ = false;
    QFile file;
    // The name as the system follows it, a ".." after a link to a folder included: cleaned, it could name another file
    // than the one read.
    const QString name = QDir().absoluteFilePath(file_name_);
    // The list is read from and written back into the file its links reach now: never one that another user's link in
    // a folder every user may write leads to, and the same one, however its links are turned meanwhile.
    bool strayed = false;
    read_file_ = qvx_qt_fileOwnLinksReach(name, &strayed);
    if (strayed) {
        qvx_qt_errorMessage(file_name_ + QLatin1Char('\n') + tr("Access denied, file cannot be read."));
        return QVX_T_ReadCannotOpen;
    }
    // A pipe would be waited for, and a device read without end: only a file (or a link to one) is read. What the
    // open met is told, as another program may turn the name into something else at any moment; and the name is
    // followed once more when the file is open, as another user may have turned it meanwhile.
    QVX_QT_Unopened met = QVX_QT_Unopened::unreadable;
    if (!qvx_qt_openPlainFileItsNameLeadsTo(file, read_file_.isEmpty() ? file_name_ : read_file_, name, &met)) {
        if (met == QVX_QT_Unopened::missing)
            return QVX_T_ReadNoFile;
        qvx_qt_errorMessage(file_name_ + QLatin1Char('\n') + tr(why_not_read(met)));
        return QVX_T_ReadCannotOpen;
    }
    return ReadTxtFile(file, progress, tabWidth);
}

int QVX_T_Liste::ReadTxtFile(QFile& file, QProgressBar* progress, int tabWidth) {
    deleteLines();
    modified_ = false;
    // Another program may make the file larger or shorter while it is read.
    const qint64 size = file.size() - file.pos();
    const QByteArray bytes = size > qvx_t_largestTextFile ? QByteArray() : file.readAll();
    if (size > qvx_t_largestTextFile || bytes.size() > qvx_t_largestTextFile) {
        qvx_qt_errorMessage(file_name_ + QLatin1Char('\n') +
                            tr("The file is too large to be read (more than %1 MB).").arg(qvx_t_largestTextFile >> 20));
        return QVX_T_ReadIncomplete;
    }
    const auto decoded =
        file.error() == QFileDevice::NoError && bytes.size() >= size ? decode_file(bytes) : std::nullopt;
    if (!decoded) {
        qvx_qt_errorMessage(file_name_ + QLatin1Char('\n') + tr("Read error, file is not complete, possibly !"));
        return QVX_T_ReadIncomplete;
    }
    const std::vector<EndedLine> lines = ended_lines(decoded->text);
    line_end_ = lines.empty() || lines.front().end.isEmpty() ? QStringLiteral("\n") : lines.front().end;
    ends_with_line_end_ = lines.empty() || !lines.back().end.isEmpty();
    if (progress)
        progress->setRange(0, static_cast<int>(lines.size()));
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const EndedLine& line = lines[index];
        // Each line keeps its own end, so that a file of mixed line ends is written back as it was, and its
        // tabs while it is not changed.
        QVX_T_Zeile* added = Append(last_, expand_tabs(line.text, tabWidth));
        added->line_end_ = line.end.isEmpty() ? line_end_ : line.end;
        if (added->text_ != line.text)
            added->read_text_ = line.text;
        if (progress && index % 1000 == 0)
            progress->setValue(static_cast<int>(index));
    }
    if (progress)
        progress->setValue(static_cast<int>(lines.size()));
    encoding_ = decoded->encoding;
    ansi_beside_utf8_ = decoded->ansi_beside_utf8;
    modified_ = false;
    ResetFileTime();
    return QVX_T_ReadDone;
}

std::optional<QVX_T_LineReading> QVX_T_Liste::firstLineWith(
    const std::function<std::optional<QString>(const QString&)>& other) const {
    int number = 1;
    for (const QVX_T_Zeile* line = first_; line; line = line->next_, ++number) {
        const QString& stored = line->read_text_.isEmpty() ? line->text_ : line->read_text_;
        if (auto found = other(stored))
            return QVX_T_LineReading{number, stored, std::move(*found)};
    }
    return std::nullopt;
}

std::optional<QVX_T_LineReading> QVX_T_Liste::FirstLineUtf8ReadsOtherwise() const {
    if (!ansi_beside_utf8_)
        return std::nullopt;
    return firstLineWith([](const QString& stored) -> std::optional<QString> {
        const QByteArray bytes = ansi_codec()->fromUnicode(stored);
        if (!holds_a_utf8_character_beyond_ascii(bytes))
            return std::nullopt;
        return QString::fromUtf8(bytes);
    });
}

std::optional<QVX_T_LineReading> QVX_T_Liste::FirstLineBeyondAnsi() const {
    return firstLineWith(character_beyond_ansi);
}

std::optional<QVX_T_LineReading> QVX_T_Liste::FirstLineWithAHalfPair() const {
    return firstLineWith(half_pair);
}

int QVX_T_Liste::WriteTxtFile(QProgressBar* progress, const QString& target,
                              const std::function<bool(const QString&)>& refused) {
    if (count_ == 0)
        return -1;
    const bool own_file = target.isEmpty() || target == file_name_;
    const QString name = !target.isEmpty() ? target : read_file_.isEmpty() ? file_name_ : read_file_;
    QString text;
    int written = 0;
    if (progress)
        progress->setRange(0, count_);
    // A list that must keep windows-1252 refuses the first character that encoding cannot hold.
    const bool keeps_ansi = ansi_beside_utf8_ && writes_ansi(encoding_);
    std::optional<QString> beyond_ansi;
    int beyond_ansi_line = 0;
    for (const QVX_T_Zeile* line = first_; line && written < count_; line = line->next_, ++written) {
        const QString& stored = line->read_text_.isEmpty() ? line->text_ : line->read_text_;
        if (keeps_ansi && !beyond_ansi) {
            beyond_ansi = character_beyond_ansi(stored);
            if (beyond_ansi)
                beyond_ansi_line = written + 1;
        }
        text += stored;
        if (written + 1 < count_ || ends_with_line_end_)
            text += line->line_end_.isEmpty() ? line_end_ : line->line_end_;
        if (progress && written % 1000 == 0)
            progress->setValue(written);
    }
    if (beyond_ansi) {
        qvx_qt_errorMessage(name + QLatin1Char('\n') +
                            tr("The file was read as Windows-1252, as not all its bytes are UTF-8. Windows-1252 cannot "
                               "hold %1 in line %2; written as UTF-8, the file's other lines would change their "
                               "bytes. The file was not written.")
                                .arg(*beyond_ansi)
                                .arg(beyond_ansi_line));
        return 0;
    }
    const QByteArray bytes = encode(text, encoding_);
    const std::optional<QString> failure =
        refused ? qvx_qt_saveWholeUnlessRefused(name, bytes, refused) : qvx_qt_saveWhole(name, bytes);
    if (failure && failure->isEmpty())  // refused, and said why
        return 0;
    if (failure) {
        qvx_qt_errorMessage(name + QLatin1Char('\n') + tr("Write error, the file cannot be written."));
        return 0;
    }
    if (progress)
        progress->setValue(count_);
    if (own_file) {
        modified_ = false;
        ResetFileTime();
    }
    return 1;
}

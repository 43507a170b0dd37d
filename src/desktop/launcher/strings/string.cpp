/*
 * A mutable text class over one QString, `text_`, which the methods edit in place or replace.
 * Words are located by find_word, numbers and file names go through shared helpers, and a second
 * member, `narrow_`, holds the bytes that GetCharPtr hands out. Bad indexes are not reported:
 * insertions and searches move them to the nearest end, while SetAt, Delete and Truncate ignore
 * them. Code that writes through the raw pointer of GetUnicodePtr must call ResetLength if it ends
 * the text earlier with a zero.
 */
#include <qvx/t/string.h>

#include <qvx/t/char_buffers.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/texts.h>

#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>

#include <QFileInfo>

namespace {

// Room for every text that doublestr writes.
constexpr int number_text_size = 64;
// The length of a pseudo extension: "_" and three characters.
constexpr int pseudo_extension_length = 4;

// A blank as separator also stands for the tab; any other separator matches only itself.
bool is_separator(QChar character, QChar separator) {
    if (separator == QLatin1Char(' ')) return character == QLatin1Char(' ') || character == QLatin1Char('\t');
    return character == separator;
}

// The start and end of word `n` (from 1) in `text`, and the end of the separators behind it.
struct WordSpan {
    int start = -1;
    int end = -1;
    int end_of_separators = -1;
};

// Neighbouring separators act as one, so word 2 of "a,,b" with a comma is "b", not an empty word.
WordSpan find_word(const QString& text, int n, QChar separator) {
    int position = 0;
    const int length = text.size();
    for (int number = 1; position < length; ++number) {
        while (position < length && is_separator(text.at(position), separator)) ++position;
        if (position >= length) break;
        const int start = position;
        while (position < length && !is_separator(text.at(position), separator)) ++position;
        if (number == n) {
            const int end = position;
            while (position < length && is_separator(text.at(position), separator)) ++position;
            return {start, end, position};
        }
    }
    return {};
}

// The length itself is a valid result: it is the place for appending and, for a pointer, that of
// the closing zero.
int clamped(int index, int length) {
    return std::clamp(index, 0, length);
}

}  // namespace

const QVX_T_String QVX_T_String::Null;

// The capacity only reserves memory; the text stays empty.
QVX_T_String::QVX_T_String(int capacity) {
    if (capacity > 0) text_.reserve(capacity);
}

QVX_T_String::QVX_T_String(const char* text) : text_(qvx_qt_qstring(text)) {}

QVX_T_String::QVX_T_String(const unsigned short* text) : text_(qvx_qt_qstring(text)) {}

// fromWCharArray reads up to the closing zero, so a null pointer must not reach it.
QVX_T_String::QVX_T_String(const wchar_t* text) : text_(text ? QString::fromWCharArray(text) : QString()) {}

QVX_T_String& QVX_T_String::operator=(const QString& text) {
    text_ = text;
    return *this;
}

QVX_T_String& QVX_T_String::operator=(const char* text) {
    text_ = qvx_qt_qstring(text);
    return *this;
}

QVX_T_String& QVX_T_String::operator=(const unsigned short* text) {
    text_ = qvx_qt_qstring(text);
    return *this;
}

QVX_T_String& QVX_T_String::operator=(const wchar_t* text) {
    text_ = text ? QString::fromWCharArray(text) : QString();
    return *this;
}

QVX_T_String& QVX_T_String::operator+=(QChar character) {
    text_ += character;
    return *this;
}

// One char is taken as Latin-1, so it cannot carry a part of a UTF-8 sequence.
QVX_T_String& QVX_T_String::operator+=(char character) {
    text_ += QLatin1Char(character);
    return *this;
}

QVX_T_String& QVX_T_String::operator+=(unsigned short character) {
    text_ += QChar(character);
    return *this;
}

QVX_T_String& QVX_T_String::operator+=(const QString& text) {
    text_ += text;
    return *this;
}

QVX_T_String& QVX_T_String::operator+=(const char* text) {
    text_ += qvx_qt_qstring(text);
    return *this;
}

QVX_T_String& QVX_T_String::operator+=(const unsigned short* text) {
    text_ += qvx_qt_qstring(text);
    return *this;
}

QVX_T_String& QVX_T_String::operator+=(const QVX_T_String& text) {
    text_ += text.text_;
    return *this;
}

// Points into the text's own storage, so it holds only until the text is changed or destroyed.
const unsigned short* QVX_T_String::GetUnicodePtr(int index) const {
    return text_.utf16() + clamped(index, text_.size());
}

// data() first gives this object its own copy of shared storage, so writing here leaves other
// strings alone. The writer must stay within the present length, as nothing grows the buffer.
unsigned short* QVX_T_String::GetUnicodePtr(int index) {
    return reinterpret_cast<unsigned short*>(text_.data()) + clamped(index, text_.size());
}

const char* QVX_T_String::GetCharPtr() const {
    // The bytes live in `narrow_`, which every call replaces: a pointer from an earlier call is no
    // longer valid, and a later change of the text does not show in it.
    narrow_ = text_.toUtf8();
    return narrow_.constData();
}

// Cuts at the first zero character, bringing the stored length in line with a text shortened
// through the raw pointer.
void QVX_T_String::ResetLength() {
    const int end = text_.indexOf(QChar(0));
    if (end >= 0) text_.truncate(end);
}

int QVX_T_String::Find(QChar character, int from) const {
    // A negative `from` searches from the start; passed on as it is, QString would count it from
    // the end.
    return text_.indexOf(character, clamped(from, text_.size()));
}

void QVX_T_String::SetAt(int index, QChar character) {
    if (index >= 0 && index < text_.size()) text_[index] = character;
}

void QVX_T_String::Insert(int index, const QString& text) {
    // Without the limit QString would fill a gap behind the end with blanks. An index beyond the
    // end therefore appends.
    text_.insert(clamped(index, text_.size()), text);
}

void QVX_T_String::Insert(int index, QChar character) {
    text_.insert(clamped(index, text_.size()), character);
}

void QVX_T_String::InsertInt(int index, std::int64_t value) {
    Insert(index, QString::number(value));
}

void QVX_T_String::InsertDouble(int index, double value) {
    char number[number_text_size];
    // The digits are plain ASCII, so reading them as Latin-1 loses nothing.
    Insert(index, QString::fromLatin1(doublestr(number, value)));
}

void QVX_T_String::InsertDate(int index) {
    Insert(index, DatumStr());
}

void QVX_T_String::InsertTime(int index) {
    Insert(index, ZeitStr());
}

void QVX_T_String::InsertFileDate(int index, const QString& file) {
    if (!file.isEmpty()) Insert(index, GetFileDateStr(file));
}

void QVX_T_String::InsertFileTime(int index, const QString& file) {
    if (!file.isEmpty()) Insert(index, GetFileTimeStr(file));
}

void QVX_T_String::Delete(int index, int count) {
    // The index is not moved into range as for Insert: a wrong one would delete characters nobody
    // named. A count past the end removes the rest.
    if (count > 0 && index >= 0 && index < text_.size()) text_.remove(index, count);
}

// Only shortens and returns the length that results. A negative length changes nothing, whereas
// QString's own truncate would empty the text.
int QVX_T_String::Truncate(int length) {
    if (length >= 0 && length < text_.size()) text_.truncate(length);
    return text_.size();
}

// Takes off blanks and tabs only; a line break at the end stays and protects the blanks before it.
void QVX_T_String::TrimRight() {
    int end = text_.size();
    while (end > 0 && (text_.at(end - 1) == QLatin1Char(' ') || text_.at(end - 1) == QLatin1Char('\t'))) --end;
    text_.truncate(end);
}

// A count of -1 takes everything from `first` on, while Copy yields an empty text for it.
QVX_T_String QVX_T_String::Mid(int first, int count) const {
    return QVX_T_String(text_.mid(clamped(first, text_.size()), count));
}

void QVX_T_String::Copy(const QString& source, int first, int count) {
    text_ = count > 0 ? source.mid(clamped(first, source.size()), count) : QString();
}

// Pads in front, so "7" with width 3 and "0" becomes "007". A text already that wide is not cut.
void QVX_T_String::FillLeft(int width, QChar character) {
    text_ = text_.rightJustified(width, character);
}

void QVX_T_String::FillRight(int width, QChar character) {
    text_ = text_.leftJustified(width, character);
}

// A missing word empties the text, so the old content does not survive a failed search.
void QVX_T_String::GetWord(const QString& text, int n, QChar separator) {
    const WordSpan span = find_word(text, n, separator);
    text_ = span.start >= 0 ? text.mid(span.start, span.end - span.start) : QString();
}

// Only the word itself is exchanged; the separators around it stay. False means there is no such
// word and the text is unchanged.
bool QVX_T_String::ReplaceWord(const QString& word, int n, QChar separator) {
    const WordSpan span = find_word(text_, n, separator);
    if (span.start < 0) return false;
    text_.replace(span.start, span.end - span.start, word);
    return true;
}

bool QVX_T_String::DeleteWord(int n, QChar separator) {
    const WordSpan span = find_word(text_, n, separator);
    if (span.start < 0) return false;
    // Takes the separators behind the word too: "a b c" without word 2 is "a c". After the last
    // word nothing follows, so "a b" becomes "a " with its blank.
    text_.remove(span.start, span.end_of_separators - span.start);
    return true;
}

void QVX_T_String::StripDralixKommentar() {
    const int comment = qvx_t_getDralixKommentar(text_);
    // Without a comment the text keeps its trailing blanks; they are trimmed only where a comment
    // was cut off.
    if (comment < 0) return;
    text_.truncate(comment);
    TrimRight();
}

void QVX_T_String::SplitPathName(const QString& name) {
    text_ = qvx_qt_splitPathName(name, false);
}

void QVX_T_String::SplitFileName(const QString& name) {
    text_ = qvx_qt_splitFileName(name);
}

void QVX_T_String::SplitBaseName(const QString& name) {
    text_ = qvx_qt_splitBaseName(name);
}

void QVX_T_String::ChangeExtension(const QString& extension) {
    text_ = qvx_qt_changeExtension(text_, extension);
}

void QVX_T_String::ChangePseudoExtension(const QString& pseudo) {
    // Anything but "_" and three characters is ignored: "_abc" is accepted, "abc" is not.
    if (pseudo.size() != pseudo_extension_length || !pseudo.startsWith(QLatin1Char('_'))) return;
    // An empty result means the name has no such part yet, so one is inserted instead of
    // exchanged.
    if (qvx_qt_splitPseudoExtension(text_, pseudo_extension_length).isEmpty())
        text_ = qvx_qt_insertPseudoExtension(text_, pseudo, pseudo_extension_length);
    else
        text_ = qvx_qt_changePseudoExtension(text_, pseudo, pseudo_extension_length);
}

void QVX_T_String::MaskFileName(const QString& name, bool quote) {
    QString masked = name;
    masked.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (quote) {
        // Removes one surrounding pair first, so a name that is already quoted does not get a
        // second pair. The size test keeps a lone quote from counting as both ends.
        if (masked.size() >= 2 && masked.startsWith(QLatin1Char('"')) && masked.endsWith(QLatin1Char('"')))
            masked = masked.mid(1, masked.size() - 2);
        text_ = QLatin1Char('"') + masked + QLatin1Char('"');
    } else {
        // Unquoted, the name loses every quote, inner ones included.
        text_ = masked.remove(QLatin1Char('"'));
    }
}

void QVX_T_String::BackSlash(bool remove) {
    // Separators become forward slashes first, so the helper gets a single kind, even when the
    // last one is to be removed.
    text_.replace(QLatin1Char('\\'), QLatin1Char('/'));
    text_ = qvx_qt_backSlash(text_, !remove);
}

void QVX_T_String::AbbreviateName(const QString& name, int maximum) {
    text_ = qvx_qt_abbreviateName(name, maximum);
}

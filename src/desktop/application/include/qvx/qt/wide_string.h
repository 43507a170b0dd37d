#pragma once
// Texts in fixed-size buffers of 16-bit units, as the older desktop libraries keep them.
//
// A 16-bit text is UTF-16, ended by the unit 0; its length is the number of units before the 0. An 8-bit
// text (`const char*`) is read as Latin-1; a QString unit by unit. A `size` is the destination buffer's
// size in units, terminator included: a function never writes more than `size` units, writes at most
// size - 1 characters, and leaves the buffer terminated. A function that cannot make its change in the
// room it has leaves the buffer unchanged unless its line says otherwise.
//
// Case folding: A to Z become a to z, characters from 128 on follow the Unicode lower-case mapping, the
// rest stay; upper-casing mirrors this. A blank is the space or the tab.

#include <QChar>
#include <QString>
#include <cstdint>

/// One unit of a 16-bit text. Qt 5's QString::utf16() gives the same type.
using qvx_qt_wchar = unsigned short;

int qvx_qt_strlen(const qvx_qt_wchar* text);

/// Copies `source` into `dest` (at most size - 1 characters) and returns dest.
qvx_qt_wchar* qvx_qt_strcpy(qvx_qt_wchar* dest, int size, const qvx_qt_wchar* source);
qvx_qt_wchar* qvx_qt_strcpy(qvx_qt_wchar* dest, int size, const QString& source);
qvx_qt_wchar* qvx_qt_strcpy(qvx_qt_wchar* dest, int size, const char* source);

/// Copies at most `count` characters of `source` (and at most size - 1) into `dest`; returns dest.
qvx_qt_wchar* qvx_qt_strncpy(qvx_qt_wchar* dest, int size, const qvx_qt_wchar* source, int count);
qvx_qt_wchar* qvx_qt_strncpy(qvx_qt_wchar* dest, int size, const QString& source, int count);
qvx_qt_wchar* qvx_qt_strncpy(qvx_qt_wchar* dest, int size, const char* source, int count);

/// Appends `source` to the text in `dest`. A QString that does not fit leaves dest unchanged; the other
/// sources are cut to the room left. Returns dest.
qvx_qt_wchar* qvx_qt_strcat(qvx_qt_wchar* dest, int size, const qvx_qt_wchar* source);
qvx_qt_wchar* qvx_qt_strcat(qvx_qt_wchar* dest, int size, const QString& source);
qvx_qt_wchar* qvx_qt_strcat(qvx_qt_wchar* dest, int size, const char* source);

/// Appends one character. Returns dest.
qvx_qt_wchar* qvx_qt_chrcat(qvx_qt_wchar* dest, int size, qvx_qt_wchar character);
char* qvx_qt_chrcat(char* dest, int size, char character);

/// Inserts one character before position `index` (0 to the length). Returns dest.
qvx_qt_wchar* qvx_qt_chrins(qvx_qt_wchar* dest, int size, qvx_qt_wchar character, int index);

/// Inserts the whole `source` before position `index` (0 to the length). Returns dest.
qvx_qt_wchar* qvx_qt_strins(qvx_qt_wchar* dest, int size, const qvx_qt_wchar* source, int index);
qvx_qt_wchar* qvx_qt_strins(qvx_qt_wchar* dest, int size, const QString& source, int index);
qvx_qt_wchar* qvx_qt_strins(qvx_qt_wchar* dest, int size, const char* source, int index);

/// Removes `count` characters at `index`; characters past the end are not there to remove. Returns dest.
qvx_qt_wchar* qvx_qt_strdel(qvx_qt_wchar* dest, int index, int count);

/// The first (last) occurrence of `character`, or null; for the character 0, the terminator.
qvx_qt_wchar* qvx_qt_strchr(qvx_qt_wchar* text, qvx_qt_wchar character);
const qvx_qt_wchar* qvx_qt_strchr(const qvx_qt_wchar* text, qvx_qt_wchar character);
qvx_qt_wchar* qvx_qt_strrchr(qvx_qt_wchar* text, qvx_qt_wchar character);
const qvx_qt_wchar* qvx_qt_strrchr(const qvx_qt_wchar* text, qvx_qt_wchar character);

/// The difference of the first pair of characters that differ (the terminator counts as 0), or 0.
int qvx_qt_strcmp(const qvx_qt_wchar* text, const qvx_qt_wchar* other);
int qvx_qt_strcmp(const qvx_qt_wchar* text, const QString& other);
int qvx_qt_strcmp(const qvx_qt_wchar* text, const char* other);
/// As qvx_qt_strcmp on folded characters.
int qvx_qt_stricmp(const qvx_qt_wchar* text, const qvx_qt_wchar* other);
int qvx_qt_stricmp(const qvx_qt_wchar* text, const QString& other);
int qvx_qt_stricmp(const qvx_qt_wchar* text, const char* other);
/// As qvx_qt_strcmp over at most the first `count` characters.
int qvx_qt_strncmp(const qvx_qt_wchar* text, const qvx_qt_wchar* other, int count);
int qvx_qt_strncmp(const qvx_qt_wchar* text, const QString& other, int count);
int qvx_qt_strncmp(const qvx_qt_wchar* text, const char* other, int count);
/// Compares at most `count` folded characters. Where they differ, the 16-bit and 8-bit forms answer the
/// difference of the characters as they stand, the QString form that of the folded characters.
int qvx_qt_strnicmp(const qvx_qt_wchar* text, const qvx_qt_wchar* other, int count);
int qvx_qt_strnicmp(const qvx_qt_wchar* text, const QString& other, int count);
int qvx_qt_strnicmp(const qvx_qt_wchar* text, const char* other, int count);

/// Index of the first occurrence of `part`, or -1. An empty part is found at 0 of a non-empty text.
int qvx_qt_strpos(const qvx_qt_wchar* text, const qvx_qt_wchar* part);
int qvx_qt_strpos(const qvx_qt_wchar* text, const char* part);
/// As qvx_qt_strpos on folded characters.
int qvx_qt_strposi(const qvx_qt_wchar* text, const qvx_qt_wchar* part);
int qvx_qt_strposi(const qvx_qt_wchar* text, const char* part);

/// Fold the text in place; return it.
qvx_qt_wchar* qvx_qt_strlwr(qvx_qt_wchar* text);
qvx_qt_wchar* qvx_qt_strupr(qvx_qt_wchar* text);
int qvx_qt_tolower(qvx_qt_wchar character);
int qvx_qt_toupper(qvx_qt_wchar character);

/// Read a number after leading blanks from at most 63 characters below 128, as strtod and strtol in base 10
/// do in the "C" locale. `end`, when given, receives the position behind the number; for a text of
/// blanks only, the start of the text. Whole numbers are clamped to 32 bits; qvx_qt_strtoul gives the
/// bits of the signed value, so -5 reads as 4294967291.
double qvx_qt_strtod(const qvx_qt_wchar* text, const qvx_qt_wchar** end);
std::uint32_t qvx_qt_strtoul(const qvx_qt_wchar* text, const qvx_qt_wchar** end);
long qvx_qt_strtol(const qvx_qt_wchar* text, const qvx_qt_wchar** end);

/// Removes leading blanks (or leading occurrences of `character`), moving the rest to the start.
qvx_qt_wchar* qvx_qt_trimlead(qvx_qt_wchar* text);
qvx_qt_wchar* qvx_qt_trimlead(qvx_qt_wchar* text, qvx_qt_wchar character);
/// Ends the text behind its last character that is not a blank (not `character`); a text made only of
/// them keeps its first character.
qvx_qt_wchar* qvx_qt_trimtrail(qvx_qt_wchar* text);
qvx_qt_wchar* qvx_qt_trimtrail(qvx_qt_wchar* text, qvx_qt_wchar character);
/// Trims both ends; a text made only of blanks (of `character`) becomes empty.
qvx_qt_wchar* qvx_qt_trimstr(qvx_qt_wchar* text);
qvx_qt_wchar* qvx_qt_trimstr(qvx_qt_wchar* text, qvx_qt_wchar character);

/// The value of the environment variable, or null. The text stays valid until the next call for the same
/// name. User-interface thread only.
const qvx_qt_wchar* qvx_qt_getenv(const qvx_qt_wchar* name);
/// Sets "NAME=value"; "NAME=" removes the variable. 0 on success, -1 on failure.
int qvx_qt_putenv(const qvx_qt_wchar* assignment);

/// The number of words. The blank separator takes runs of spaces and tabs as one separator and ignores
/// them at both ends; any other separator ends a word at each occurrence (so "a,,b" holds 3 words), and
/// one at the end adds no word.
int qvx_qt_words(const QString& text, QChar separator);
/// The word with the 1-based `number`, or an empty text. `trim` removes blanks from both ends of a word
/// that another separator than the blank delimits.
QString qvx_qt_getWord(const QString& text, int number, QChar separator, bool trim);

/// The 8-bit text read as UTF-8 up to its terminator; empty for null.
QString qvx_qt_qstring(const char* text);
/// The 16-bit text read as UTF-16 up to its terminator; empty for null.
QString qvx_qt_qstring(const qvx_qt_wchar* text);

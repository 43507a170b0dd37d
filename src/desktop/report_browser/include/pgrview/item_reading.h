#pragma once
// Reading report records through the report files' reader into the report browser's terms: text lines with
// their code, sub, high part and table row, module headers with their title and date.

#include <QString>
#include <array>
#include <vector>

/// A text record ('o' to 'v') as the browser reads it.
struct RpqTextItem {
    int kind = 0;      ///< as read; 0 at the end, above 255 at damage
    int code = 0;      ///< first integer mod 32, raised by 22 from 10 on for 'p' and 'u'
    int sub = 0;       ///< (first integer mod 256) / 32
    int high = 0;      ///< first integer / 256: the line's marks
    int tableRow = 0;  ///< the second integer; a 't' record's row 0 reads as 99
    QString text;
};

/// Whether a text record makes a line: kinds 'o' to 'v', except empty 'p' and 'q' records of codes 2 to 31.
bool rpqCounts(const RpqTextItem& item);

/// A record as read: its kind, up to 10 integers and its text.
struct RpqRawItem {
    int kind = 0;
    std::vector<int> integers;
    QString text;
    /// Integer `at`, 0 when the record has fewer.
    int integer(std::size_t at) const { return at < integers.size() ? integers[at] : 0; }
};

/// The next record of reader workstation `workstation`, consumed.
RpqRawItem rpqReadRawItem(int workstation);

/// The kind of the next record, not consumed: 'q' and 't' read as 'p'; a record longer than 32000 bytes gives
/// -1, damage a kind above 255.
int rpqPeekKind(int workstation);

/// A module header ('n'): its values and its title.
struct RpqModuleHeader {
    std::array<int, 10> values{};  ///< 0 program version, 1 date as yymmdd, 5 to 8 the suite version
    QString title;                 ///< trailing blanks removed, the blanks before the first "-" made one
};

/// `length` bytes of report text: UTF-8 where the bytes form well-formed characters (U+FFFE and U+FFFF give
/// U+FFFD), each other byte as the Latin-1 character of its value.
QString rpqDecodeText(const char* bytes, int length);

/// The text without its trailing blanks, which take no room on a page.
QString rpqWithoutTrailingBlanks(QString text);

/// The first `limit` characters of `text` (UTF-16 units), one fewer when the last would be the first half of a
/// character written as two, so that no cut leaves half a character.
QString rpqLeftWhole(const QString& text, int limit);
/// Unit `column` of `text` (0 below 0), or the unit after it when it is the second half of a character written
/// as two whose first half stands before it: where a cut from `column` on starts without half a character.
int rpqWholeStart(const QString& text, int column);
/// The characters of `text` from unit `first` up to (not including) unit `end`, or to its end for -1, without the
/// halves of characters written as two units that the cut would leave at either end.
QString rpqMidWhole(const QString& text, int first, int end = -1);

/// The next record of reader workstation `workstation` as a text line, consumed. A text whose length is not
/// from 1 to 4095 is empty.
RpqTextItem rpqReadTextItem(int workstation);

/// The code of a text line of `kind` as its record holds it: `code` as rpqReadTextItem() gives it, its raise undone.
int rpqStoredCode(int kind, int code);

/// The next record of reader workstation `workstation` as a module header, consumed.
RpqModuleHeader rpqReadModuleHeader(int workstation);

/// The year of a two-digit year: up to 80 in this century, else in the last.
int rpqFullYear(int twoDigitYear);

/// A yymmdd date: "31.12.1999", or "1999-12-31" when `language` is not 0; "-" for a value that names no day.
QString rpqFormatDate(int yymmdd, int language);

/// A workstation id for a report file record: the library-wide counter, raised at each call.
int rpqNextWorkstationId();

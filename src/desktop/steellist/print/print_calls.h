#pragma once
// The module's calls of the line printer: texts go in as QString, blank runs of no length add nothing.

#include <QString>

namespace kolt {

/// The attribute that makes a printed line a title.
inline constexpr int titleAttribute = 32;

/// The texts below are printed with their control characters blanks (`controlsAsBlanks`): a NUL would end the text
/// there, and the text lists copied from the printed lines would hold the others as they stand.

/// Appends `text` to the body line from `column` (0: where it is); `symbol` 1 makes "D" the diameter sign.
void prtText(int column, const QString& text, int symbol = 0, int attributes = 0);
/// Appends `text`, a value formatted into a field `width` characters wide, to the body line; a value that fills its
/// field gets a blank before it, so that it does not run into what stands before it.
void prtField(const QString& text, int width);
/// The width of the field that a printf format such as "%12.3f" gives; 0 for "%-8i" and formats without one.
int fieldWidth(const QString& format);
/// Sets program text `key`, a line of the running head that the page prints atop each page, to `text`.
void prtSetHeadText(int key, const QString& text);
/// Appends `text` to the heading line being built.
void prtUeberText(int column, const QString& text, int symbol = 0, int attributes = 0);
/// Empties the temporary line.
void prtTempClear();
/// Appends `text` to the temporary line.
void prtTempText(int column, const QString& text, int symbol = 0, int attributes = 0);
/// The temporary line, at most `size` UTF-16 units of it, never half a character.
QString prtTempGetLine(int size);

/// `count` blanks on the body line; nothing when `count` is 0 or less.
void printBlanks(int count);
/// `count` copies of `character` on the body line; nothing when `count` is 0 or less.
void printRun(QChar character, int count);
/// `count` blanks on the heading line; nothing when `count` is 0 or less.
void headingBlanks(int count);
/// Ends the body line.
void endLine();
/// A rule of `count` dashes on the body line, which it ends.
void printDashes(int count);
/// Ends the heading line; it is printed atop every page that follows.
void endHeading();
/// Empties the set of heading lines.
void clearHeadings();

/// Begins to count the characters of the body and heading lines ended through these calls.
void startLineCount();
/// Counts `text` as a whole line that the page prints by other means, as the running head lines.
void countWholeLine(const QString& text);
/// The farthest a body or heading line ended since startLineCount() reached with a character that is no blank.
int widestLine();
/// The lines still free on the page.
int freeLines();

}  // namespace kolt

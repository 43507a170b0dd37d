#pragma once
// The edit fields of report lines: a begin tag "<EDIT:name,option,...>", the value, and "</EDIT>". The
// description after the colon names the input variable first; the words after it are options:
//   LIST=item     the value is chosen from the items (further words without "=" are more items)
//   ENUM=item     likewise, but the input file stores the item's zero-based index
//   QDBLIST=MATE  the items come from the project database (materials; QUER: cross sections)
//   UPDATE=Y      the template runs again once the value was changed ("0..." or "N..." does not)
//   FORMAT=%.2f   a number is shown in this printf format
// A tag cannot hold blanks, so "_" in an item stands for a blank. Positions are raw indexes into the line.

#include <QString>

namespace EditFieldFlag {
inline constexpr int update = 0x10;     ///< run the template after the edit
inline constexpr int freeValue = 0x20;  ///< a line editor
inline constexpr int list = 0x40;       ///< a choice, stored as text
inline constexpr int enumeration = 0x80;  ///< a choice, stored as its index
inline constexpr int materials = 0x100;
inline constexpr int crossSections = 0x200;
}  // namespace EditFieldFlag

namespace EditFieldMode {
inline constexpr int displayValue = 0x1;  ///< an ENUM index becomes its item, a FORMAT is applied
inline constexpr int enumIndex = 0x2;     ///< an ENUM item becomes its index
inline constexpr int nameOnly = 0x4;      ///< the description is the variable name alone
}  // namespace EditFieldMode

/// The edit field around `column` of `line`: its description (the variable name, then ",item" for every
/// list item), its value as `mode` asks, and its flags; 0 when the column lies in no field.
int qvx_t_editTag(const QString& line, int column, QString& description, QString& value, int mode);
/// The position of the begin tag of the `k`-th edit field of `line` (from 1); -1 when there is none.
int qvx_t_editPos(const QString& line, int k);
/// Replaces the value of the field around `column`; false when the column lies in no field.
bool qvx_t_replaceEditValue(QString& line, int column, const QString& value);
/// Turns the value of every ENUM field into its index; the number of ENUM fields.
int qvx_t_setEnumValues(QString& line);
/// The line with every field's value as it is shown: ENUM indexes as items, formats applied; tags kept.
QString qvx_t_formatEditTags(const QString& line);

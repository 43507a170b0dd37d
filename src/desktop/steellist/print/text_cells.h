#pragma once
// Texts in the cells of the printed lists, formatted with the printf formats of their column records.

#include <QString>

namespace kolt {

/// `text` in a "%Ns" or "%-Ns" format: right- or left-aligned in N characters, never cut; other flags (as
/// in "% -9s") change nothing. Text before and after the conversion is kept.
QString formattedText(const QString& text, const QString& format);
/// `value` in a numeric format of a column record ("%8.3f", "%5i").
QString formattedNumber(double value, const QString& format);

}  // namespace kolt

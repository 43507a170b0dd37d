#pragma once
// Texts in the cells of the printed lists, formatted with the printf formats of their column records.

#include <QString>

namespace kolt {

/// The columns `text` takes on the page: its markup tags none, "<<" and ">>" one each.
int shownWidth(const QString& text);
/// `text` cut to what `columns` page columns show, as the report's line printer cuts a line: whole characters,
/// every markup tag kept, those after the cut too. `text` itself when it fits.
QString withinColumns(const QString& text, int columns);
/// Where `text` is cut to show at most `shown` characters on its first line: the raw index after them and the tags
/// behind them, moved back before a character that the cut would part (a letter from its marks, an emoji from its
/// skin tone or joined emoji, a flag's two letters), which then starts the next line whole.
int lineCutAt(const QString& text, int shown);
/// The bold, italic, underline and colour tags of `text` still open at its raw index `at`, in the order they were
/// opened, to begin the rest of a text cut there on a line of its own.
QString tagsOpenAt(const QString& text, int at);
/// The closing tags of those `tagsOpenAt` finds and of an edit field open at `at`, the last opened first, to end the
/// part of `text` before `at`.
QString tagsClosingAt(const QString& text, int at);
/// `text` with blanks up to `width` page columns, after it when `left`, else before it; never cut.
QString paddedCell(const QString& text, int width, bool left);
/// `text` in a "%Ns" or "%-Ns" format: right- or left-aligned in N page columns, never cut; other flags (as
/// in "% -9s") change nothing. Text before and after the conversion is kept.
QString formattedText(const QString& text, const QString& format);
/// `value` in a numeric format of a column record ("%8.3f", "%5i").
QString formattedNumber(double value, const QString& format);

}  // namespace kolt

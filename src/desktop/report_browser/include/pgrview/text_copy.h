#pragma once
// Copying text pages: the columns a selection covers and the preparation of lines for a spreadsheet.

#include <QChar>
#include <QStringList>

/// The columns [first, end) of a selection from column `start` to `end` on pages `width` columns wide; the
/// whole width when both ends lie outside it on the same side.
struct ColumnRange {
    int first = 0;
    int end = 0;
    bool whole = true;
};
ColumnRange copiedColumns(int start, int end, int width);

/// Lines for a spreadsheet: points in numbers become `decimal`, and the blank after a column of numbers a
/// tab. Once one number was found every later word that a blank follows counts as one, in every line.
/// A line of 4096 characters or more ends the conversion before any tab is set.
QStringList spreadsheetLines(QStringList lines, QChar decimal);

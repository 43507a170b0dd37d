/*
 * Turns the result table into text for the clipboard and searches its cells. A copy first settles
 * the visible rows and columns, then the widths if the text is to be aligned, and then joins the
 * header line and the rows. Cell texts come from the view data by output column, not from the
 * table's items, and the search reads them the same way. The path line of a copy is prepared in a
 * separate step and kept in the shared table data until the whole text is put together.
 */
#include "qvx/h/dbo_table_view.h"

#include "dbo_table_data.h"

#include <qvx/q/c_api.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/clipboard_cells.h>
#include <qvx/qt/search_dialog.h>

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace {

constexpr int scroll_lead = 3;

/// The header text as one line: simplified, without line breaks.
QString one_line(const QTableWidgetItem* title) {
    return title ? title->text().simplified().remove('\n') : QString();
}

// The widths are indexed by table column, not by position among the copied columns. A text longer
// than its width stays whole, and a column outside the list gets no padding.
QString padded(const QString& text, const std::vector<int>& widths, int column, bool fixedWidth) {
    if (!fixedWidth || column < 0 || column >= static_cast<int>(widths.size())) return text;
    return text.rightJustified(widths[static_cast<std::size_t>(column)], ' ');
}

/// Restores the cursor when the search ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// A column without a title item counts as not numeric, so its texts keep their points.
bool QVX_H_DboTableView::isNumericColumn(int column) const {
    const DboTableHeaderItem* title = titleItem(column);
    return title && title->isNumeric();
}

// A hidden row or column is left out of every copy, as the tables a copy is pasted into pass them by.
std::set<int> QVX_H_DboTableView::getColsToCopy(bool selectedOnly) const {
    std::set<int> columns;
    if (!selectedOnly) {
        for (int column = 0; column < columnCount(); ++column) columns.insert(column);
    } else {
        // The selection lists one index per cell; the set keeps each column once and in ascending
        // order.
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            columns.insert(index.column());
    }
    std::erase_if(columns, [this](int column) { return isColumnHidden(column); });
    return columns;
}

std::vector<int> QVX_H_DboTableView::rowsToCopy(bool selectedOnly) const {
    std::vector<int> rows;
    if (!selectedOnly) {
        rows.resize(static_cast<std::size_t>(rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        // Sorting must come before unique, which drops only neighbouring duplicates: cells
        // selected in rows 4, 2 and 4 give rows 2 and 4.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    std::erase_if(rows, [this](int row) { return isRowHidden(row); });
    return rows;
}

std::set<int> QVX_H_DboTableView::getRowsToCopy(bool selectedOnly) const {
    const std::vector<int> rows = rowsToCopy(selectedOnly);
    return {rows.begin(), rows.end()};
}

QString QVX_H_DboTableView::getHeader(const QString& separator, const std::vector<int>& widths,
                                      std::set<int> columns, bool fixedWidth) const {
    QString line;
    // A flag rather than a test for an empty line, so that an empty first title still gets its
    // separator and the later titles stay over their columns.
    bool first = true;
    // Between tabs a title that starts with a double quote goes in quotes, as a cell does.
    const bool quoted = !fixedWidth && separator == QLatin1String("\t");
    for (const int column : columns) {
        if (!first) line += separator;
        first = false;
        const QString title = one_line(horizontalHeaderItem(column));
        line += quoted ? qvx::qt::clipboard_cell_text(title) : padded(title, widths, column, fixedWidth);
    }
    return line;
}

void QVX_H_DboTableView::appendRows(QString& text, const QString& separator, const std::vector<int>& rows,
                                    const std::set<int>& columns, const std::vector<int>& widths, bool fixedWidth,
                                    const QString& decimalPoint) const {
    // Both lists are filled in the set's order and read back by position below, so the output
    // column and the numeric test are looked up once per column and not for every cell.
    std::vector<int> dbo;
    std::vector<bool> numeric;
    for (const int column : columns) {
        dbo.push_back(getDboIndex(column));
        numeric.push_back(isNumericColumn(column));
    }
    QString cell;
    // Between tabs a cell holding a tab or a line break goes in double quotes, as spreadsheets write it.
    const bool quoted = !fixedWidth && separator == QLatin1String("\t");
    // Every row after the first starts a line, also where the lines before it are empty.
    bool first_row = true;
    for (const int row : rows) {
        if (!first_row) text += '\n';
        first_row = false;
        std::size_t at = 0;
        for (const int column : columns) {
            if (at > 0) text += separator;
            // The string is reused from cell to cell, so a failed read must empty it or the
            // previous cell's text would be written again.
            if (!d_->viewData->cellText(row, dbo[at], cell)) cell.clear();
            // Only numeric columns are changed; a point in a text column is part of the text.
            if (numeric[at]) cell.replace('.', decimalPoint);
            text += quoted ? qvx::qt::clipboard_cell_text(cell) : padded(cell, widths, column, fixedWidth);
            ++at;
        }
    }
}

// With the header, the one-line title sets the least width: a title of 12 characters over values
// of at most 7 gives 12.
int QVX_H_DboTableView::copyWidth(int column, bool withHeader) const {
    const int title = withHeader ? static_cast<int>(one_line(horizontalHeaderItem(column)).size()) : 0;
    return std::max(title, d_->viewData->maxTextLength(getDboIndex(column), !withHeader));
}

// Hidden columns get an entry too, so that the position in the list stays the table column that
// the padding looks up.
QList<int> QVX_H_DboTableView::getMaxTextLength(bool withHeader) const {
    QList<int> widths;
    for (int column = 0; column < columnCount(); ++column)
        widths.append(copyWidth(column, withHeader));
    return widths;
}

// Rows and columns are gathered separately, so a selection is copied as a full grid: selecting
// only row 0, column 0 and row 2, column 3 writes four cells, from rows 0 and 2 in columns 0 and
// 3. An empty table, or an empty selection when only that is wanted, gives an empty text.
QString QVX_H_DboTableView::clipboardText(bool selectedOnly, bool withHeader, bool fixedWidth,
                                          const QString& separator, const QString& decimalPoint) const {
    if (rowCount() == 0 || columnCount() == 0) return {};
    if (selectedOnly && selectionModel()->selectedIndexes().isEmpty()) return {};
    const std::vector<int> rows = rowsToCopy(selectedOnly);
    const std::set<int> columns = getColsToCopy(selectedOnly);
    // Sized for the whole table because it is indexed by table column; entries of columns not
    // copied stay 0 and are not read.
    std::vector<int> widths(static_cast<std::size_t>(columnCount()), 0);
    if (fixedWidth) {
        for (const int column : columns)
            widths[static_cast<std::size_t>(column)] = copyWidth(column, withHeader);
    }
    QString text = withHeader ? getHeader(separator, widths, columns, fixedWidth) : QString();
    // The line break only separates: with no header text or no rows left there is none, and the
    // text never ends in one added here.
    if (!text.isEmpty() && !rows.empty()) text += '\n';
    appendRows(text, separator, rows, columns, widths, fixedWidth, decimalPoint);
    return text;
}

QString QVX_H_DboTableView::getClipboardTextString(bool selectedOnly, bool withHeader,
                                                   const QString& separator) const {
    return clipboardText(selectedOnly, withHeader, true, separator, ".");
}

QString QVX_H_DboTableView::getClipboardExcelString(bool selectedOnly, bool withHeader,
                                                    const QString& decimalPoint) const {
    return clipboardText(selectedOnly, withHeader, false, "\t", decimalPoint);
}

// The widths must be in table column order, as getMaxTextLength returns them. Aligned text keeps
// the point in numbers; separated text takes the decimal point of qvx_qt_decimalPoint.
QString QVX_H_DboTableView::createTableContentText(const QString& separator, const std::set<int>& rows,
                                                   const std::set<int>& columns, const QList<int>& widths,
                                                   bool fixedWidth) const {
    const std::vector<int> columnWidths(widths.begin(), widths.end());
    QString text;
    appendRows(text, separator, std::vector<int>(rows.begin(), rows.end()), columns, columnWidths, fixedWidth,
               fixedWidth ? QStringLiteral(".") : qvx_qt_decimalPoint());
    return text;
}

QString QVX_H_DboTableView::createHeaderText(const QString& separator, const QList<int>& widths,
                                             const std::set<int>& columns, bool fixedWidth) const {
    return getHeader(separator, std::vector<int>(widths.begin(), widths.end()), columns, fixedWidth);
}

void QVX_H_DboTableView::addDialogWidgets() {
    QVX_QT_TableWidget::addDialogWidgets();
    d_->pathCheckBox = new QVX_QT_CheckBox(tr("QDB Path"), this, "checkQdbPath");
    addDialogWidget(d_->pathCheckBox);
}

void QVX_H_DboTableView::setCopyToClipboardTexts() {
    QVX_QT_TableWidget::setCopyToClipboardTexts();
    // The check box is null until addDialogWidgets has run, which counts as no path wanted.
    const bool wanted = d_->qdbIndex != -1 && d_->pathCheckBox && d_->pathCheckBox->isChecked();
    const char* name = wanted ? qvx_qdb_getname(d_->qdbIndex) : nullptr;
    // Set on every call, also to empty, so a path from an earlier copy does not appear in a later
    // one.
    d_->pathText = name ? QString::fromUtf8(name) : QString();
}

// Uses the path text as setCopyToClipboardTexts last left it, so that must run first. Empty parts
// leave no blank line, and each part written ends with a line break.
QString QVX_H_DboTableView::getClipboardString() const {
    QString text;
    for (const QString& part : {getDateAndTimeText(), d_->pathText, getHeaderText(), getTableContentText()})
        if (!part.isEmpty()) text += part + '\n';
    return text;
}

void QVX_H_DboTableView::slotSearch() {
    QVX_QT_SearchDialog* dialog = getSearchDialog();
    if (!dialog) return;
    const QTableWidgetItem* current = currentItem();
    dialog->setSearchText(current ? current->text() : QString());
    // The selection is yellow only while the dialog runs; exec returns when it closes, and then
    // the saved palette is put back.
    const QPalette before = palette();
    QPalette searching = before;
    searching.setColor(QPalette::Highlight, Qt::yellow);
    setPalette(searching);
    dialog->exec();
    setPalette(before);
}

// Reads the text from the view data, so a cell matches whether or not it has a table item. A cell
// that cannot be read matches nothing.
bool QVX_H_DboTableView::cellMatches(int row, int column, const QString& text,
                                     const QVX_QT_SearchOptions& options) const {
    QString cell;
    if (!d_->viewData->cellText(row, getDboIndex(column), cell)) return false;
    // A whole text is the search text exactly, letter case and all; a part is found in either case unless asked.
    if (options.value[QVX_QT_SearchOptions::matchWholeText]) return cell == text;
    const Qt::CaseSensitivity letterCase =
        options.value[QVX_QT_SearchOptions::matchCase] ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return cell.contains(text, letterCase);
}

void QVX_H_DboTableView::findCell(int step) {
    QVX_QT_SearchDialog* dialog = getSearchDialog();
    const QString text = dialog ? dialog->getSearchText() : QString();
    const qint64 columns = columnCount();
    const qint64 cells = rowCount() * columns;
    // Without a dialog the text is empty, so this return also protects the use of the dialog on
    // the next line.
    if (text.isEmpty() || cells == 0) return;
    const QVX_QT_SearchOptions options = dialog->getSearchOptions();
    const WaitCursor waiting;
    const bool current = currentRow() >= 0 && currentColumn() >= 0;
    // Cells are numbered row by row. Without a current cell a forward search starts at -1, so that
    // its first step lands on cell 0, and a backward one at 0, so that it lands on the last cell.
    qint64 at = current ? currentRow() * columns + currentColumn() : (step > 0 ? -1 : 0);
    // Every cell once, from the one after (before) the current cell, wrapping round the table.
    for (qint64 visited = 0; visited < cells; ++visited) {
        // Adding the cell count keeps the remainder from going negative: in 3 rows of 4 columns, a
        // step back from cell 0 gives (0 - 1 + 12) % 12 = 11, which is row 2, column 3. A current
        // cell comes last, so it is found again when it is the only match.
        at = (at + step + cells) % cells;
        const int row = static_cast<int>(at / columns), column = static_cast<int>(at % columns);
        if (!cellMatches(row, column, text, options)) continue;
        clearSelection();
        setCurrentCell(row, column);
        // A cell may have no item; it still becomes the current cell.
        if (QTableWidgetItem* cell = item(row, column)) {
            setCurrentItem(cell);
            cell->setSelected(true);
        }
        // When scrolling by items the bar counts rows. With the bar at 10, a match in row 14 lies
        // beyond 13 and moves the bar to 13, which brings more of the following rows into view
        // while the match stays below the top row.
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem &&
            row > verticalScrollBar()->value() + scroll_lead)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + scroll_lead);
        return;
    }
}

void QVX_H_DboTableView::slotSearchNext() { findCell(1); }

void QVX_H_DboTableView::slotSearchPrev() { findCell(-1); }

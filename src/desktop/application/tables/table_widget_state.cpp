#include <qvx/qt/blockers.h>
#include <qvx/qt/clipboard_cells.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/xml_string.h>

#include <QApplication>
#include <QClipboard>
#include <algorithm>
#include <optional>
#include <vector>

#include "table_widget_data.h"

namespace {

// Stored rows beyond this one are ignored, so a damaged state text cannot make a table of any size.
constexpr int last_stored_row = 1'000'000;

QString table_part_name(const QObject& table) {
    return QStringLiteral("%1_%2").arg(table.objectName(), QStringLiteral("table"));
}

std::optional<int> cell_number(QStringView digits) {
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool converted = false;
    const int number = digits.toString().toInt(&converted, 10);
    return converted ? std::optional<int>(number) : std::nullopt;
}

struct StoredCell {
    int row;
    int column;
    QString value;
};

// The cell of the part `name`(`value`); empty unless the name is "<row>_<column>" of two numbers.
std::optional<StoredCell> stored_cell(QStringView name, const QString& value) {
    const int separator = static_cast<int>(name.lastIndexOf(QLatin1Char('_')));
    if (separator < 0)
        return std::nullopt;
    const std::optional<int> row = cell_number(name.left(separator));
    const std::optional<int> column = cell_number(name.mid(separator + 1));
    if (!row || !column)
        return std::nullopt;
    return StoredCell{*row, *column, qvx_qt_decodeXMLvalue(value)};
}

// The cells of a table part's value, in their order: blanks between parts are skipped, parts that name no
// cell or too large a row are left out, and a part without its close ends the value.
std::vector<StoredCell> stored_cells(const QString& value) {
    std::vector<StoredCell> cells;
    int position = 0;
    while (position < value.size()) {
        if (value.at(position) == QLatin1Char(' ')) {
            ++position;
            continue;
        }
        const int open = value.indexOf(QLatin1Char('('), position);
        int close = 0;
        bool found = false;
        int status = 0;
        const QString content = qvx_qt_readXMLbraces(value, position, &close, &found, &status);
        if (open < 0 || status != 0)
            break;
        std::optional<StoredCell> cell = stored_cell(QStringView(value).mid(position, open - position), content);
        position = close + 1;
        if (cell && cell->row <= last_stored_row)
            cells.push_back(std::move(*cell));
    }
    return cells;
}

}  // namespace

QString QVX_QT_TableWidget::writeXMLstring() const {
    // The part of every cell, " <row>_<column>(<value>)", goes straight into the table's part, and into the
    // room of the last save when nobody holds that text any more: a large table then makes no text per cell
    // to be copied again, nor a fresh block of memory each time it is saved.
    std::vector<QString> column_heads;
    for (int column = 0; column < columnCount(); ++column)
        column_heads.push_back(QLatin1Char('_') + QString::number(column) + QLatin1Char('('));
    QString& text = d_->state_text;
    text.resize(0);
    text += QLatin1Char(' ') + table_part_name(*this) + QLatin1Char('(');
    for (int row = 0; row < rowCount(); ++row) {
        const QString row_head = QLatin1Char(' ') + QString::number(row);
        for (int column = 0; column < columnCount(); ++column) {
            QString value;
            if (const auto* edit = qobject_cast<const QVX_QT_LineEdit*>(cellWidget(row, column)))
                value = edit->text();
            else if (const QTableWidgetItem* cell = item(row, column);
                     cell != nullptr && (cell->flags() & Qt::ItemIsEditable))
                value = cell->text();
            else
                continue;
            text += row_head;
            text += column_heads[column];
            text += qvx_qt_encodeXMLvalue(value);
            text += QLatin1Char(')');
        }
    }
    text += QLatin1Char(')');
    return text;
}

void QVX_QT_TableWidget::readXMLstring(const QString& text) {
    const std::vector<StoredCell> cells = stored_cells(qvx_qt_readXMLpart(text, 0, table_part_name(*this)));
    if (cells.empty())
        return;
    // Rows are added at once and filled without painting, however many are stored.
    const QVX_QT_UpdateBlocker quiet(this);
    // A sorted table would move a row as each of its cells is written; it is sorted again at the end.
    const QVX_QT_SortingBlocker unsorted(this);
    const int last_row = std::max_element(cells.begin(), cells.end(), [](const StoredCell& a, const StoredCell& b) {
                             return a.row < b.row;
                         })->row;
    if (last_row >= rowCount()) {
        const int first_new = rowCount();
        setRowCount(last_row + 1);
        // New rows take the height of the row before them; a first row keeps the header's default.
        if (first_new > 0) {
            const int height = rowHeight(first_new - 1);
            for (int row = first_new; row <= last_row; ++row)
                setRowHeight(row, height);
        }
    }
    for (const StoredCell& cell : cells) {
        if (auto* edit = qobject_cast<QVX_QT_LineEdit*>(cellWidget(cell.row, cell.column))) {
            // A text the edit would refuse as typed is damaged: the edit keeps what it holds.
            if (!QVX_QT_StatefulControl::refusedByValidator(*edit, cell.value))
                edit->setText(cell.value);
        } else if (QTableWidgetItem* existing = item(cell.row, cell.column)) {
            existing->setText(cell.value);
        } else if (cell.column < columnCount()) {
            const QTableWidgetItem* prototype = itemPrototype();
            QTableWidgetItem* made = prototype != nullptr ? prototype->clone() : new QTableWidgetItem(0);
            made->setText(cell.value);
            setItem(cell.row, cell.column, made);
        }
    }
}

void QVX_QT_TableWidget::slotPasteClipboard() {
    // Read as the spreadsheet form is written: a cell in double quotes may hold tabs and line breaks, so that a
    // copy pastes back into the cells it came from. The line end that closes the text starts no line.
    // The lines are read as they are written, so that a large clipboard costs no more than the rows it fills.
    qvx::qt::PastedRows lines(QApplication::clipboard()->text());
    qvx::qt::PastedRows ahead = lines;
    const std::vector<QString> first = *ahead.next(2);
    if (first.size() == 1 && first.front().isEmpty() && ahead.atEnd())
        return;
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return;
    int row = selected.first().row();
    const int first_column = selected.first().column();
    // The lines fill the rows as they are shown; a sorted table is sorted again at the end.
    const QVX_QT_SortingBlocker unsorted(this);
    // A line's cells past the last column are read over.
    const auto pieces = static_cast<std::size_t>(std::max(0, columnCount() - first_column));
    while (row < rowCount()) {
        const std::optional<std::vector<QString>> line = lines.next(pieces);
        if (!line)
            return;
        int column = first_column;
        for (const QString& value : *line) {
            if (column >= columnCount())
                break;
            QTableWidgetItem* cell = item(row, column);
            if (cell == nullptr) {
                cell = new QTableWidgetItem(0);
                setItem(row, column, cell);
            }
            if (cell->flags() & Qt::ItemIsEditable)
                cell->setText(value);
            do
                ++column;
            while (column < columnCount() && isColumnHidden(column));
        }
        // Lines go to the rows shown, as values go to the columns shown.
        do
            ++row;
        while (row < rowCount() && isRowHidden(row));
    }
}

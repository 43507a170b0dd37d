#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"

#include <qvx/qt/blockers.h>

#include <QHeaderView>

#include <cmath>
#include <memory>

namespace {

constexpr double unset = -99999;
constexpr double header_default = 99999;

/// What `read` makes of the cell at (row, id), as `itemOnColId` gives it: an empty cell of a typed column reads as
/// the column's empty cell. `itemOnColId` places that cell, which in the column a sorted table is sorted by would
/// move the row, so that a caller reading the row cell by cell would read on in another record; there the empty
/// cell is only looked at.
template <class Read>
auto read_cell(QVX_H_TableWidget& table, int row, int id, const Read& read) {
    const int column = table.getColumnNumber(id);
    const bool sorts_rows = table.isSortingEnabled() && column >= 0 &&
                            column == table.horizontalHeader()->sortIndicatorSection();
    auto* header = dynamic_cast<QVX_H_TwHeaderItem*>(table.horizontalHeaderItem(column));
    if (sorts_rows && header && row >= 0 && row < table.rowCount() && !table.item(row, column)) {
        const std::unique_ptr<QTableWidgetItem> empty(header->createEmptyItem());
        return read(empty.get());
    }
    return read(table.itemOnColId(row, id));
}

}  // namespace

QString QVX_H_TableWidget::getLineEditItemString(int row, int id) {
    return read_cell(*this, row, id, [](const QTableWidgetItem* cell) { return cell ? cell->text() : QString(""); });
}

double QVX_H_TableWidget::getLineEditItemValue(int row, int id) {
    return read_cell(*this, row, id, [](const QTableWidgetItem* cell) {
        const auto* typed = dynamic_cast<const QVX_H_TwSimpleLineEditItem*>(cell);
        return typed ? typed->getVal() : unset;
    });
}

namespace {

/// The typed cell of (row, id), made from the column's header when the cell holds another item.
template <class Cell, class Header>
Cell* typed_cell(QVX_H_TableWidget& table, int row, int id) {
    auto* header = dynamic_cast<Header*>(table.horizontalHeaderItemOnColId(id));
    if (!header) return nullptr;
    if (auto* present = dynamic_cast<Cell*>(table.itemOnColId(row, id))) return present;
    auto* made = dynamic_cast<Cell*>(header->createEmptyItem());
    if (!made) return nullptr;
    table.setItemOnColId(row, id, made);
    // In a sorted table the row may have moved; the cell is the table's wherever it went.
    if (made->tableWidget() == &table) return made;
    delete made;
    return nullptr;
}

}  // namespace

// A single cell is written without suspending the table's updates: switching the sizing of its rows off and on
// again goes through every row, so that filling a table cell by cell grew with the square of its rows. The row is
// sized to the new text when the table next lays itself out.
bool QVX_H_TableWidget::setLineEditItemString(int row, int id, const QString& text) {
    const QVX_QT_SignalBlocker quiet(this);
    auto* cell = typed_cell<QVX_H_TwSimpleLineEditItem, QVX_H_TwHeaderLineEditItem>(*this, row, id);
    if (cell) cell->setText(text);
    return cell != nullptr;
}

bool QVX_H_TableWidget::setLineEditItemValue(int row, int id, double value) {
    if (!std::isfinite(value)) return false;
    const QVX_QT_SignalBlocker quiet(this);
    auto* cell = typed_cell<QVX_H_TwSimpleLineEditItem, QVX_H_TwHeaderLineEditItem>(*this, row, id);
    if (cell) cell->setVal(value);
    return cell != nullptr;
}

bool QVX_H_TableWidget::setCheckBoxItemChecked(int row, int id, bool checked) {
    const QVX_QT_SignalBlocker quiet(this);
    auto* cell = typed_cell<QVX_H_TwSimpleCheckBoxItem, QVX_H_TwHeaderCheckItem>(*this, row, id);
    if (cell) cell->setChecked(checked);
    return cell != nullptr;
}

bool QVX_H_TableWidget::isCheckBoxItemChecked(int row, int id, bool& checked) {
    return read_cell(*this, row, id, [&checked](const QTableWidgetItem* cell) {
        const auto* typed = dynamic_cast<const QVX_H_TwSimpleCheckBoxItem*>(cell);
        if (typed) checked = typed->isChecked();
        return typed != nullptr;
    });
}

namespace {

/// Runs `fill` on every row of the column of `id` whose header is a `Header`; false for another header.
template <class Header, class Fill>
bool fill_column(QVX_H_TableWidget& table, int id, Fill fill) {
    auto* header = dynamic_cast<Header*>(table.horizontalHeaderItemOnColId(id));
    if (!header) return false;
    const QVX_QT_SignalBlocker quiet(&table);
    // A cell written in the column a table is sorted by moves its row; the rows stay put until the column is whole.
    const QVX_QT_SortingBlocker unsorted(&table);
    const int column = table.getColumnNumber(id);
    for (int row = 0; row < table.rowCount(); ++row) fill(*header, row, column);
    return true;
}

}  // namespace

bool QVX_H_TableWidget::createLineEditItems(int id, double value, bool overwrite) {
    if (!std::isfinite(value)) return false;
    return fill_column<QVX_H_TwHeaderLineEditItem>(*this, id, [&](auto& header, int row, int column) {
        const double shown = value == header_default ? header.getStrcLe()->defaultVal : value;
        if (auto* cell = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(item(row, column))) {
            if (overwrite) cell->setVal(shown);
            return;
        }
        placeOwn(row, column, new QVX_H_TwSimpleLineEditItem(&header, shown));
    });
}

bool QVX_H_TableWidget::createLineEditItems(int id, const QString& text, bool overwrite) {
    return fill_column<QVX_H_TwHeaderLineEditItem>(*this, id, [&](auto& header, int row, int column) {
        if (auto* cell = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(item(row, column))) {
            if (overwrite) cell->setText(text);
            return;
        }
        placeOwn(row, column, new QVX_H_TwSimpleLineEditItem(&header, text));
    });
}

bool QVX_H_TableWidget::createComboItems(int id, int entryId, bool overwrite) {
    return fill_column<QVX_H_TwHeaderComboBoxItem>(*this, id, [&](auto& header, int row, int column) {
        if (auto* cell = dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(item(row, column))) {
            if (overwrite) cell->setCurrentId(entryId);
            return;
        }
        auto* made = new QVX_H_TwSimpleComboBoxItem(&header, -99999);
        if (placeOwn(row, column, made)) made->setCurrentId(entryId);
    });
}

bool QVX_H_TableWidget::createEditableComboItems(int id) {
    return fill_column<QVX_H_TwHeaderEditableComboBoxItem>(*this, id, [&](auto& header, int row, int column) {
        if (!dynamic_cast<QVX_H_TwEditableComboBoxItem*>(item(row, column)))
            placeOwn(row, column, new QVX_H_TwEditableComboBoxItem(&header));
    });
}

bool QVX_H_TableWidget::createCheckBoxItems(int id, bool overwrite, Qt::CheckState state, bool checkable,
                                            const QString& text, bool textEditable) {
    const QTableWidgetItem* header = horizontalHeaderItemOnColId(id);
    if (dynamic_cast<const QVX_H_TwHeaderLineEditItem*>(header) ||
        dynamic_cast<const QVX_H_TwHeaderComboBoxItem*>(header))
        return false;
    return fill_column<QVX_H_TwHeaderItem>(*this, id, [&](auto&, int row, int column) {
        if (auto* cell = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(item(row, column))) {
            if (!overwrite) return;
            cell->setCheckState(state);
            cell->setItemCheckable(checkable);
            cell->setTextEditable(textEditable);
            cell->setText(text);
            return;
        }
        placeOwn(row, column, new QVX_H_TwSimpleCheckBoxItem(state, checkable, text, textEditable));
    });
}

bool QVX_H_TableWidget::createEmptyItems(int row) {
    // The cell placed in the column a table is sorted by moves its row; the row stays put until it is whole.
    const QVX_QT_SortingBlocker unsorted(this);
    for (int column = 0; column < columnCount(); ++column)
        if (auto* header = dynamic_cast<QVX_H_TwHeaderItem*>(horizontalHeaderItem(column)))
            placeOwn(row, column, header->createEmptyItem());
    return true;
}

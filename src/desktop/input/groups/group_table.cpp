/*
 * Turns one click or one menu choice into a change of many check cells and reports it in one
 * signal. A click reaches slot_itemChanged through Qt's itemChanged, while the menu entries call
 * their own slots; both ways collect cells and hand them to changeChecks. That template filters
 * with isCheckCell, so the collected lists may also hold cells of other sorts. The code that fills
 * the table has to give its check cells the flags in checkFlags, or they are passed over.
 */
#include "group_widget_data.h"

#include <qvx/qt/blockers.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>

namespace {

// The sum is 49; a cell with a further flag, such as Qt::ItemIsEditable, fails the exact
// comparison in isCheckCell.
constexpr int editable_check_flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
constexpr int header_height_extra = 6;
constexpr int row_header_minimum_width = 20;

// A partly checked cell becomes unchecked, as a checked one does.
Qt::CheckState inverted(Qt::CheckState state) { return state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked; }

}  // namespace

// The view opens no editor for a null result, whatever the flags of the cell allow.
QWidget* MyDelegateItem::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    return nullptr;
}

void MyDelegateItem::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}

GroupWdgTable::GroupWdgTable(QWidget* parent, const char* name, int rows, int columns)
    : QVX_QT_TableWidget(rows, columns, parent, name), checkFlags(editable_check_flags) {
    setItemDelegate(new MyDelegateItem(this));
    QHeaderView* row_header = verticalHeader();
    row_header->setSectionResizeMode(QHeaderView::Fixed);
    row_header->setMinimumWidth(row_header_minimum_width);
    // The row height follows the header font: a font height of 16 gives rows of 22 pixels.
    row_header->setDefaultSectionSize(horizontalHeader()->fontMetrics().height() + header_height_extra);
    connect(this, &QTableWidget::itemChanged, this, &GroupWdgTable::slot_itemChanged);
}

GroupWdgTable::~GroupWdgTable() = default;

bool GroupWdgTable::isCheckCell(const QTableWidgetItem* cell) const {
    return cell != nullptr && static_cast<int>(cell->flags()) == checkFlags;
}

bool GroupWdgTable::copiesPointAsDecimal(const QTableWidgetItem&) const { return false; }

void GroupWdgTable::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(tr("Check selected"), this, &GroupWdgTable::slot_setSelectedCheckItemsChecked);
    menu.addAction(tr("Uncheck selected"), this, &GroupWdgTable::slot_setSelectedCheckItemsUnChecked);
    menu.addAction(tr("Invert selected"), this, &GroupWdgTable::slot_invertSelectedCheckItems);
    menu.addSeparator();
    menu.addAction(tr("Check all"), this, &GroupWdgTable::slot_setAllCheckItemsChecked);
    menu.addAction(tr("Uncheck all"), this, &GroupWdgTable::slot_setAllCheckItemsUnChecked);
    menu.addAction(tr("Invert all"), this, &GroupWdgTable::slot_invertAllCheckItems);
    menu.exec(event->globalPos());
}

void GroupWdgTable::slot_itemChanged(QTableWidgetItem* item) {
    if (item == nullptr) return;
    // A click on the box of a check cell does not select the cell: the change stays its own, and is told.
    if (!item->isSelected()) {
        clearSelection();
        if (isCheckCell(item)) emit signal_dataChanged();
        return;
    }
    const Qt::CheckState state = item->checkState();
    std::vector<QTableWidgetItem*> cells = selectedCells();
    // The item is selected too, so it can be listed twice; giving a fixed state twice changes
    // nothing, while an inversion would undo itself.
    cells.push_back(item);
    changeChecks(cells, [state](Qt::CheckState) { return state; });
}

void GroupWdgTable::slot_setAllCheckItemsChecked() {
    changeChecks(cellsFromColumnOne(), [](Qt::CheckState) { return Qt::Checked; });
}

void GroupWdgTable::slot_setAllCheckItemsUnChecked() {
    changeChecks(cellsFromColumnOne(), [](Qt::CheckState) { return Qt::Unchecked; });
}

void GroupWdgTable::slot_invertAllCheckItems() { changeChecks(cellsFromColumnOne(), inverted); }

void GroupWdgTable::slot_setSelectedCheckItemsChecked() {
    changeChecks(selectedCells(), [](Qt::CheckState) { return Qt::Checked; });
}

void GroupWdgTable::slot_setSelectedCheckItemsUnChecked() {
    changeChecks(selectedCells(), [](Qt::CheckState) { return Qt::Unchecked; });
}

void GroupWdgTable::slot_invertSelectedCheckItems() { changeChecks(selectedCells(), inverted); }

template <class Change>
void GroupWdgTable::changeChecks(const std::vector<QTableWidgetItem*>& cells, Change change) {
    {
        // Without the blocker each setCheckState would raise itemChanged and enter
        // slot_itemChanged again. The inner scope has to end before the emit, because the blocker
        // is set on this table and would swallow its report as well.
        const QVX_QT_SignalBlocker quiet(this);
        for (QTableWidgetItem* cell : cells)
            if (isCheckCell(cell)) cell->setCheckState(change(cell->checkState()));
    }
    emit signal_dataChanged();
}

std::vector<QTableWidgetItem*> GroupWdgTable::selectedCells() const {
    std::vector<QTableWidgetItem*> cells;
    // A group has no item in the column of a kind it lacks, so a selected index can come without a
    // cell.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (QTableWidgetItem* cell = item(index.row(), index.column())) cells.push_back(cell);
    return cells;
}

std::vector<QTableWidgetItem*> GroupWdgTable::cellsFromColumnOne() const {
    std::vector<QTableWidgetItem*> cells;
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 1; column < columnCount(); ++column)
            if (QTableWidgetItem* cell = item(row, column)) cells.push_back(cell);
    return cells;
}

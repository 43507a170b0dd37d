/*
 * A table whose columns are addressed by the id in their header instead of their position, and
 * whose headers decide which cells a column takes. Callers look cells up by id with itemOnColId,
 * which makes a missing cell from its header. Placing goes through setItem, where accepts compares
 * the cell's type with the header's and silently refuses a mismatch. Header ids are kept unique
 * when a header is set, since the lookup stops at the first match.
 */
#include "qvx/h/table_widget.h"

#include "qvx/h/delegate_item.h"
#include "qvx/h/table_items.h"

#include <qvx/qt/blockers.h>

#include <QHeaderView>

namespace {

constexpr int no_id = -1;

const QVX_H_TwHeaderLineEditItem* line_edit_header(const QTableWidgetItem* header) {
    return dynamic_cast<const QVX_H_TwHeaderLineEditItem*>(header);
}

}  // namespace

QVX_H_TableWidget::QVX_H_TableWidget(int rows, int columns, QWidget* parent, const char* name)
    : QVX_QT_TableWidget(rows, columns, parent, name) {
    init();
}

QVX_H_TableWidget::QVX_H_TableWidget(QWidget* parent, const char* name) : QVX_QT_TableWidget(parent, name) {
    init();
}

QVX_H_TableWidget::~QVX_H_TableWidget() = default;

// Shared by both constructors. A derived class can still change these settings in its own
// constructor, which runs later, as QVX_H_EchoTable does with the resize mode.
void QVX_H_TableWidget::init() {
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    // A view does not take ownership of its delegate; the table is passed as parent so that the
    // delegate is deleted with it.
    setItemDelegate(new QVX_H_DelegateItem(this));
    connect(this, &QTableWidget::itemSelectionChanged, this, &QVX_H_TableWidget::slot_selectionChanged);
    connect(this, &QTableWidget::itemChanged, this, &QVX_H_TableWidget::slot_itemChanged);
    if (QHeaderView* rows = verticalHeader())
        connect(rows, &QHeaderView::sectionCountChanged, this, &QVX_H_TableWidget::signal_rowCountChanged);
    // The qualified call reaches the base class's function directly; the next call is looked up in
    // this class first.
    QVX_QT_TableWidget::setPasteEnabled(false);
    setPasteEnabled(true);
}

void QVX_H_TableWidget::setContextmenueEnabled(bool enabled) { menu_.contextMenu = enabled; }

void QVX_H_TableWidget::setContextmenueEnabled_fillRD(bool enabled) { menu_.fill = enabled; }

void QVX_H_TableWidget::setContextmenueEnabled_new_del(bool enabled) { menu_.newDelete = enabled; }

void QVX_H_TableWidget::setContextmenueEnabled_insert(bool enabled) { menu_.insert = enabled; }

void QVX_H_TableWidget::setContextmenueEnabled_checkboxOnOff(bool enabled) { menu_.checkBoxes = enabled; }

void QVX_H_TableWidget::setMultiEditingEnabled(bool enabled) { multiEditing_ = enabled; }

// Only stores the flag. TableButtonColumn reads it when it makes a button, so buttons that exist
// already are not changed from here.
void QVX_H_TableWidget::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

bool QVX_H_TableWidget::isReadOnly() const { return readOnly_; }

QModelIndexList QVX_H_TableWidget::selectedIndexes() const { return QTableView::selectedIndexes(); }

// Gives -1 for a column that has no header or whose header carries no id.
int QVX_H_TableWidget::getColumnId(int column) const {
    const auto* header = dynamic_cast<const QVX_QT_TableHeaderItem*>(horizontalHeaderItem(column));
    return header ? header->getId() : no_id;
}

int QVX_H_TableWidget::getColumnNumber(int id) const {
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        if (getColumnId(column) == id) return column;
    return -1;
}

QTableWidgetItem* QVX_H_TableWidget::horizontalHeaderItemOnColId(int id) const {
    const int column = getColumnNumber(id);
    return column < 0 ? nullptr : horizontalHeaderItem(column);
}

// May change the table: an empty cell is created by the column's header and placed before it is
// returned. The result is null for a row outside the table, an unknown id, a header that cannot
// make cells, or a cell that was refused.
QTableWidgetItem* QVX_H_TableWidget::itemOnColId(int row, int id) {
    if (row < 0 || row >= rowCount()) return nullptr;
    const int column = getColumnNumber(id);
    if (column < 0) return nullptr;
    if (QTableWidgetItem* present = item(row, column)) return present;
    auto* header = dynamic_cast<QVX_H_TwHeaderItem*>(horizontalHeaderItem(column));
    if (!header) return nullptr;
    // In a sorted table the placed cell may have moved its row; it is still the cell asked for.
    QTableWidgetItem* made = header->createEmptyItem();
    return placeOwn(row, column, made) ? made : nullptr;
}

// An unknown id becomes column -1, which setItem ignores. The table takes the item only if setItem
// accepts it.
void QVX_H_TableWidget::setItemOnColId(int row, int id, QTableWidgetItem* item) {
    if (item) setItem(row, getColumnNumber(id), item);
}

void QVX_H_TableWidget::setItemOnColId(int row, int id, QTableWidgetItem* item, bool) {
    setItemOnColId(row, id, item);
}

// A refused item is neither placed nor deleted: it still belongs to the caller, who can tell by
// its tableWidget(), as placeOwn does. The signals are blocked so that placing a cell is not
// handled as an edit by the slot connected to itemChanged.
void QVX_H_TableWidget::setItem(int row, int column, QTableWidgetItem* item) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (!accepts(column, item)) return;
    const QVX_QT_SignalBlocker quiet(this);
    QTableWidget::setItem(row, column, item);
}

void QVX_H_TableWidget::setItem(int row, int column, QTableWidgetItem* item, bool) { setItem(row, column, item); }

// Line edit, combo box and check box headers each require their own cell type, and a line edit
// cell must also link to a header of the same kind. Under other headers, or none, cells pass,
// except that an editable combo box cell always needs an editable combo box header.
bool QVX_H_TableWidget::accepts(int column, const QTableWidgetItem* item) const {
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    if (const QVX_H_TwHeaderLineEditItem* lineEdit = line_edit_header(header)) {
        const auto* cell = dynamic_cast<const QVX_H_TwSimpleLineEditItem*>(item);
        if (!cell || !cell->getHeaderItem() || cell->getHeaderItem()->getKind() != lineEdit->getKind())
            return false;
    }
    if (dynamic_cast<const QVX_H_TwHeaderComboBoxItem*>(header) &&
        !dynamic_cast<const QVX_H_TwSimpleComboBoxItem*>(item))
        return false;
    if (dynamic_cast<const QVX_H_TwHeaderCheckItem*>(header) && !dynamic_cast<const QVX_H_TwSimpleCheckBoxItem*>(item))
        return false;
    return !dynamic_cast<const QVX_H_TwEditableComboBoxItem*>(item) ||
           dynamic_cast<const QVX_H_TwHeaderEditableComboBoxItem*>(header);
}

// For items made by this class, which nobody else would delete. After a false result the pointer
// must not be used again. The test asks the item for its table rather than looking at row and
// column, since sorting may have moved it.
bool QVX_H_TableWidget::placeOwn(int row, int column, QTableWidgetItem* item) {
    setItem(row, column, item);
    // Placed where it was put, or, in a sorted table, where its row has moved to.
    if (item->tableWidget() == this) return true;
    delete item;
    return false;
}

// The column must exist already, and a header with an id used by any column is ignored, including
// the id of the header it would replace. An ignored item stays with the caller.
void QVX_H_TableWidget::setHorizontalHeaderItem(int column, QTableWidgetItem* item) {
    if (column < 0 || column > columnCount() - 1) return;
    const auto* withId = dynamic_cast<const QVX_QT_TableHeaderItem*>(item);
    if (withId && !isIdUnique(withId->getId())) return;
    const QVX_QT_SignalBlocker quiet(this);
    // The cells a typed header made link to it and read their description from it: a replaced one lives on
    // with the table.
    if (dynamic_cast<const QVX_H_TwHeaderItem*>(horizontalHeaderItem(column)))
        replacedHeaders_.emplace_back(takeHorizontalHeaderItem(column));
    QTableWidget::setHorizontalHeaderItem(column, item);
}

bool QVX_H_TableWidget::isIdUnique(int id) const {
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        if (getColumnId(column) == id) return false;
    return true;
}

// Does nothing for an unknown id or for a column whose header is not a QVX_H_TwHeaderItem.
void QVX_H_TableWidget::setColumnEnabledOnColId(int id, bool enabled) {
    const int column = getColumnNumber(id);
    if (column < 0 || column > columnCount() - 1) return;
    if (auto* header = dynamic_cast<QVX_H_TwHeaderItem*>(horizontalHeaderItem(column)))
        header->setColumnEnabled(enabled);
}

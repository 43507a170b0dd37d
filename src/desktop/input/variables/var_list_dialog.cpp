// The list-value editor.

#include "variables/var_list_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/message_box.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <cmath>

#include "qvx/h/table_items.h"
#include "qvx/h/table_widget_box.h"

namespace {

// Stands for a cell without a value. It is compared with ==, so exactly this number has to be
// written and read back.
constexpr double undefined = -99999;
constexpr int highest_index = 99999;  // the store keeps list indices from 0 to here
constexpr int index_column_width = 55;
constexpr int number_kind = -3;
constexpr int default_width = 320;  // until the user sizes the dialog
constexpr int default_height = 360;

StructLineEdit indexDescription() {
    StructLineEdit description = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(0);
    description.minVal = 0;
    description.maxVal = highest_index;
    description.defaultVal = 0;
    description.bitctrl |= qvx::h::bits::empty_error;
    return description;
}

StructLineEdit valueDescription() {
    StructLineEdit description = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(number_kind);
    description.minVal = -1e37;
    description.maxVal = 1e37;
    description.defaultVal = undefined;
    description.decimals = -99999;
    // Unlike an index, a value may be left empty: a new row has none until the user types it, and
    // readTable refuses what is still undefined.
    description.bitctrl &= ~qvx::h::bits::empty_error;
    return description;
}

}  // namespace

ListTableWidget::ListTableWidget(QWidget* parent) : QVX_H_TableWidget(0, 2, parent, "Tusko_ListTable") {
    setHorizontalHeaderItem(IndexColumn, new QVX_H_TwHeaderLineEditItem(IndexColumn, indexDescription(), tr("Index"),
                                                                        QString(), true, true, Qt::AlignLeft));
    setHorizontalHeaderItem(ValueColumn, new QVX_H_TwHeaderLineEditItem(ValueColumn, valueDescription(), tr("Value"),
                                                                        QString(), true, true, Qt::AlignLeft));
    connect(this, &QTableWidget::itemChanged, this, &ListTableWidget::slot_itemChanged);
    connect(this, &QTableWidget::currentCellChanged, this, &ListTableWidget::slot_currentCellChanged);
    connect(this, &QVX_H_TableWidget::signal_rowsInserted, this, &ListTableWidget::slot_rowsInserted);
    setContextmenueEnabled_insert(false);
    horizontalHeader()->setSectionResizeMode(IndexColumn, QHeaderView::Fixed);
    setColumnWidth(IndexColumn, index_column_width);
}

int ListTableWidget::variableIndexAt(int row) {
    // Cuts to a whole number, so 3.2 and 3.7 count as the same index 3; the mark for undefined
    // passes through as -99999.
    return static_cast<int>(std::trunc(getLineEditItemValue(row, IndexColumn)));
}

// Replaces all rows. The table's signals are blocked meanwhile, so that filled cells do not reach
// slot_itemChanged and ask for a tidy; the one tidy at the end does the sorting.
void ListTableWidget::fillTable(const std::vector<std::pair<int, double>>& pairs) {
    {
        // All rows at once: the header works through every row at each row added, which took time with the
        // square of the rows (a list of 100,000 elements opened in 10 s).
        const QSignalBlocker quiet(this);
        setRowCount(0);
        appendNewRows(static_cast<int>(pairs.size()), EmptyItems);
        for (int row = 0; row < rowCount(); ++row) {
            setLineEditItemValue(row, IndexColumn, pairs[static_cast<std::size_t>(row)].first);
            setLineEditItemValue(row, ValueColumn, pairs[static_cast<std::size_t>(row)].second);
        }
    }
    tidyRows();
}

// Clears the pending flag first, so a tidy already queued finds nothing to do. Only the last row
// is looked at; undefined values further up stay.
void ListTableWidget::tidyRows() {
    tidyPending_ = false;
    if (rowCount() > 0 && getLineEditItemValue(rowCount() - 1, ValueColumn) == undefined)
        dropRow(rowCount() - 1);
    sortRows();
}

void ListTableWidget::tidyEditedRows() {
    tidyPending_ = false;
    // newRow_ is a persistent index and follows its row when others are inserted or removed, so
    // the row is found wherever it now stands.
    if (newRow_.isValid() && getLineEditItemValue(newRow_.row(), ValueColumn) == undefined)
        dropRow(newRow_.row());
    newRow_ = QPersistentModelIndex();
    sortRows();
}

void ListTableWidget::dropRow(int row) {
    // The row may hold the open editor and the focus with it; without a focus, the next Return would press the
    // dialog's default button.
    const bool focused = hasFocus() || isAncestorOf(QApplication::focusWidget());
    {
        const QSignalBlocker quiet(this);
        removeRow(row);
    }
    if (focused && !hasFocus() && !isAncestorOf(QApplication::focusWidget()))
        setFocus();
}

void ListTableWidget::sortRows() {
    const QSignalBlocker quiet(this);
    // With a repeated index the rows stay in their present order, and the blocker keeps the jump
    // to the repeated cell from being announced.
    if (checkIndices())
        sortItems(IndexColumn, Qt::AscendingOrder);
}

bool ListTableWidget::checkIndices() {
    std::set<int> met;
    for (int row = 0; row < rowCount(); ++row) {
        const int index = variableIndexAt(row);
        // Rows with 3, 7, 3 stop at the third, the first to repeat an earlier index. Two undefined
        // indices count as a repeat too.
        if (!met.insert(index).second) {
            QVX_QT_MessageBox::warning(this, "Quorvex: Error", tr("Indices are ambiguous:") + QString::number(index),
                                       QMessageBox::Ok);
            setCurrentCell(row, IndexColumn);
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::pair<int, double>>> ListTableWidget::readTable() {
    // The queued tidy may not have run yet, and it spares a new row the user is still in. On OK
    // that row has to go too if it has no value.
    if (tidyPending_)
        tidyEditedRows();
    if (!checkIndices() || rowCount() < 2)
        return std::nullopt;
    std::vector<std::pair<int, double>> pairs;
    for (int row = 0; row < rowCount(); ++row) {
        const double index = getLineEditItemValue(row, IndexColumn);
        const double value = getLineEditItemValue(row, ValueColumn);
        if (index == undefined || value == undefined) {
            setCurrentCell(row, ValueColumn);
            return std::nullopt;
        }
        // Tested before the cut to a whole number: -0.5 is refused here, though it would be cut to
        // 0, and so is 99999.5.
        if (index < 0 || index > highest_index) {
            setCurrentCell(row, IndexColumn);
            return std::nullopt;
        }
        pairs.emplace_back(static_cast<int>(std::trunc(index)), value);
    }
    return pairs;
}

void ListTableWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Delete:
            deleteSelectedRows();
            break;
        // Return and Enter go one row down in the same column and end here, so they do not reach
        // the dialog's default button; in the last row nothing moves.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (currentRow() + 1 < rowCount())
                setCurrentCell(currentRow() + 1, currentColumn());
            break;
        default:
            QTableView::keyPressEvent(event);
    }
}

void ListTableWidget::slot_itemChanged(QTableWidgetItem* item) {
    // A changed value affects neither the order nor the uniqueness of the rows, so only the index
    // column asks for a tidy.
    if (item->column() != IndexColumn)
        return;
    const int last = rowCount() - 1;
    // An undefined last row is noted before the tidy is asked for, since the queued check spares
    // the noted row while it is current.
    if (!newRow_.isValid() && last >= 0 && getLineEditItemValue(last, ValueColumn) == undefined)
        newRow_ = QPersistentModelIndex(model()->index(last, IndexColumn));
    tidyRowsLater();
}

void ListTableWidget::slot_currentCellChanged(int row, int /*column*/, int previousRow, int /*previousColumn*/) {
    // Moving between the two cells of one row is no reason to tidy; the user may be on the way
    // from the index to the value.
    if (tidyPending_ && row != previousRow)
        tidyWhenLeft();
}

void ListTableWidget::tidyRowsLater() {
    if (tidyPending_)
        return;
    tidyPending_ = true;
    tidyWhenLeft();
}

void ListTableWidget::tidyWhenLeft() {
    // Queued with the table as its context, so the call is dropped if the table goes first. The
    // flag is tested again inside, as readTable may have tidied in between.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A new row still without a value stays while the user works in it: it goes when another row is made
            // current, or on OK.
            if (tidyPending_ && !(newRow_.isValid() && newRow_.row() == currentRow()))
                tidyEditedRows();
        },
        Qt::QueuedConnection);
}

void ListTableWidget::slot_rowsInserted(const std::set<int>& rows) {
    if (rows.empty())
        return;
    // Numbering goes on from the row above the first new one: two rows added below index 7 get 8
    // and 9. At the top it starts at 0.
    int start = 0;
    if (const int above = *rows.begin() - 1; above >= 0 && above < rowCount()) {
        const int index = variableIndexAt(above);
        start = index == undefined ? index : index + 1;
    }
    // Unblocked, writing the index would enter slot_itemChanged and start a tidy for a row nobody
    // has typed in yet.
    const QSignalBlocker quiet(this);
    // A new row starts without a value, also where the table copied the row above into it.
    for (const int row : rows) {
        setLineEditItemValue(row, IndexColumn, start++);
        setLineEditItemValue(row, ValueColumn, undefined);
    }
}

// Works on a copy of the record; the store's own list changes only in applyInput, so Cancel has
// nothing to undo.
VarListDialog::VarListDialog(QWidget* parent, const qvx::h::ListVariableRecord& list, qvx::h::VariableScopeStore& store)
    : AreaFrame(parent, "VarListDialog"), store_(store), working_(list) {
    setWindowTitle(tr("Variables"));
    table_ = new ListTableWidget(this);
    table_->fillTable(working_.values);
    auto* box = new QVX_H_TableWidgetBox(table_, this, "tablewidgetbox");
    box->createDefaultLayout(false, false);
    box->addButton(QVX_H_TableWidgetBox::BtnNew, true);
    box->addButton(QVX_H_TableWidgetBox::BtnDelete, true);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "OK");
    auto* layout = new QVX_QT_VBoxLayout(this, "MAINLAYOUT");
    layout->addWidget(box);
    layout->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &VarListDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    restoreGeometry(default_width, default_height);
}

void VarListDialog::accept() {
    if (applyInput())
        QDialog::accept();
    else
        table_->setFocus();
}

bool VarListDialog::applyInput() {
    const auto pairs = table_->readTable();
    if (!pairs) {
        QVX_QT_MessageBox::warning(this, tr("Invalid List, no Accept"), tr("Some Values in list are corrupt!"),
                                   QMessageBox::Ok);
        return false;
    }
    working_.values = *pairs;
    // Looked up by name only now, since the list may have left the store while the dialog was
    // open. Until the record is written below, a failure leaves the store as it was.
    qvx::h::ListVariableRecord* list = store_.findList(working_.name);
    if (!list) {
        QVX_QT_MessageBox::warning(this, tr("Invalid List, no Accept"), tr("Var List is no more data element!"),
                                   QMessageBox::Ok);
        return false;
    }
    *list = working_;
    return true;
}

/*
 * Puts a combo box in a table cell and passes on a changed choice with the cell's row and column,
 * looked up at the moment of the change.
 */
#include <qvx/qt/formatting.h>
#include <qvx/qt/table_widget_combo_box.h>

#include "cell_widget_item.h"

QVX_QT_TableWidgetComboBox::QVX_QT_TableWidgetComboBox(QWidget* parent, QTableWidgetItem* item,
                                                       const QList<ComboList>& entries, int currentId)
    : QVX_QT4_ComboBox(parent, "tablecombobox"), item_(item), item_mark_(qvx::qt::mark_item(item)) {
    addItems(entries);
    setCurrentId(currentId);
    setFocusPolicy(Qt::NoFocus);
    // Connected after filling and preselecting, so neither of them emits signal_comboIdChanged.
    qvx_connect(this, SIGNAL(currentIdChanged(int)), this, SLOT(slot_comboChanged(int)));
}

void QVX_QT_TableWidgetComboBox::slot_comboChanged(int /*id*/) {
    if (const std::optional<qvx::qt::TableCell> cell = qvx::qt::cell_of_item(*this, item_, item_mark_))
        emit signal_comboIdChanged(cell->row, cell->column, getCurrentId());
}

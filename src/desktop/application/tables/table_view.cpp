/*
 * A table view that reports a repeated toggle key as handled, so that holding the key down starts
 * no further edit.
 */
#include <qvx/qt/table_view.h>
#include <qvx/qt/held_keys.h>

QVX_QT_TableView::QVX_QT_TableView(QWidget* parent, const char* name) : QTableView(parent) {
    setObjectName(QString::fromUtf8(name));
}

bool QVX_QT_TableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return qvx_qt_isRepeatedToggleKey(event) || QTableView::edit(index, trigger, event);
}

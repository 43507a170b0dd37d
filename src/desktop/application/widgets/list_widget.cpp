/*
 * A list and its items, which find their list by its own class, and a guard against held toggle
 * keys.
 */
#include <qvx/qt/list_widget.h>
#include <qvx/qt/held_keys.h>

QVX_QT_ListWidget::QVX_QT_ListWidget(QWidget* parent, const char* name) : QListWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_ListWidgetItem::QVX_QT_ListWidgetItem(QVX_QT_ListWidget* list, int type) : QListWidgetItem(list, type) {}

QVX_QT_ListWidgetItem::QVX_QT_ListWidgetItem(const QString& text, QVX_QT_ListWidget* list, int type)
    : QListWidgetItem(text, list, type) {}

QVX_QT_ListWidgetItem::QVX_QT_ListWidgetItem(const QIcon& icon, const QString& text, QVX_QT_ListWidget* list, int type)
    : QListWidgetItem(icon, text, list, type) {}

QVX_QT_ListWidget* QVX_QT_ListWidgetItem::listWidget() const {
    return qobject_cast<QVX_QT_ListWidget*>(QListWidgetItem::listWidget());
}

// Returning true reports a repeated key as handled, so holding Space does not flip a check box
// again and again. Other events, and a null one, go to Qt.
bool QVX_QT_ListWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return qvx_qt_isRepeatedToggleKey(event) || QListWidget::edit(index, trigger, event);
}

/*
 * Tree items that give back the child, parent and tree as this library's own classes, so callers
 * need no casts. The constructors pass everything on to QTreeWidgetItem, which places the item in
 * the tree or under the parent it is given. Three lookups hide the base ones of the same name and
 * narrow their results by a checked cast, so an object of another class comes back as null.
 */
#include <qvx/qt/tree_widget.h>
#include <qvx/qt/tree_widget_item.h>

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(const int type) : QTreeWidgetItem(type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(const QStringList& strings, const int type)
    : QTreeWidgetItem(strings, type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(QVX_QT_TreeWidget* view, const int type) : QTreeWidgetItem(view, type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(QVX_QT_TreeWidget* view, const QStringList& strings, const int type)
    : QTreeWidgetItem(view, strings, type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(QVX_QT_TreeWidget* view, QVX_QT_TreeWidgetItem* preceding, const int type)
    : QTreeWidgetItem(view, preceding, type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(QVX_QT_TreeWidgetItem* parent, const int type)
    : QTreeWidgetItem(parent, type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(QVX_QT_TreeWidgetItem* parent, const QStringList& strings, const int type)
    : QTreeWidgetItem(parent, strings, type) {}

QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(QVX_QT_TreeWidgetItem* parent, QVX_QT_TreeWidgetItem* preceding,
                                             const int type)
    : QTreeWidgetItem(parent, preceding, type) {}

// Qt copies neither the type nor the tree: the copy belongs to no tree until it is added to one.
QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem(const QTreeWidgetItem& other) : QTreeWidgetItem(other) {}

QVX_QT_TreeWidgetItem& QVX_QT_TreeWidgetItem::operator=(const QTreeWidgetItem& other) {
    QTreeWidgetItem::operator=(other);
    return *this;
}

// Null means either that the index is out of range or that the child is a plain QTreeWidgetItem.
QVX_QT_TreeWidgetItem* QVX_QT_TreeWidgetItem::child(const int index) const {
    return dynamic_cast<QVX_QT_TreeWidgetItem*>(QTreeWidgetItem::child(index));
}

// Null for a top-level item too, as Qt gives it no parent.
QVX_QT_TreeWidgetItem* QVX_QT_TreeWidgetItem::parent() const {
    return dynamic_cast<QVX_QT_TreeWidgetItem*>(QTreeWidgetItem::parent());
}

QVX_QT_TreeWidget* QVX_QT_TreeWidgetItem::treeWidget() const {
    return qobject_cast<QVX_QT_TreeWidget*>(QTreeWidgetItem::treeWidget());
}

#pragma once
// The item of the library's tree widget, whose accessors answer the library's classes: null where the item,
// its parent or its tree is of another class.

#include <QTreeWidgetItem>

class QVX_QT_TreeWidget;

class QVX_QT_TreeWidgetItem : public QTreeWidgetItem {
  public:
    explicit QVX_QT_TreeWidgetItem(int type = Type);
    explicit QVX_QT_TreeWidgetItem(const QStringList& strings, int type = Type);
    explicit QVX_QT_TreeWidgetItem(QVX_QT_TreeWidget* view, int type = Type);
    QVX_QT_TreeWidgetItem(QVX_QT_TreeWidget* view, const QStringList& strings, int type = Type);
    QVX_QT_TreeWidgetItem(QVX_QT_TreeWidget* view, QVX_QT_TreeWidgetItem* preceding, int type = Type);
    explicit QVX_QT_TreeWidgetItem(QVX_QT_TreeWidgetItem* parent, int type = Type);
    QVX_QT_TreeWidgetItem(QVX_QT_TreeWidgetItem* parent, const QStringList& strings, int type = Type);
    QVX_QT_TreeWidgetItem(QVX_QT_TreeWidgetItem* parent, QVX_QT_TreeWidgetItem* preceding, int type = Type);
    /// A copy of the texts, data and flags of `other`, without parent.
    explicit QVX_QT_TreeWidgetItem(const QTreeWidgetItem& other);

    QVX_QT_TreeWidgetItem& operator=(const QTreeWidgetItem& other);

    QVX_QT_TreeWidgetItem* child(int index) const;
    QVX_QT_TreeWidgetItem* parent() const;
    QVX_QT_TreeWidget* treeWidget() const;
};

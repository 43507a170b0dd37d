#pragma once
// The item delegate of QVX_QT_TableWidget: while the table's conditional formatting is on, it draws a cell's
// number as a value bar or a cell colour, as the column's format item says, behind the normal cell.

#include <QItemDelegate>

class QVX_QT_TableWidget;

class QVX_QT_ItemDelegate : public QItemDelegate {
    Q_OBJECT

  public:
    /// Serves `parent` when it is a QVX_QT_TableWidget; for any other parent it draws as QItemDelegate.
    explicit QVX_QT_ItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    void paint_format(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QVX_QT_TableWidget* table_;
};

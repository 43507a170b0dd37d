#pragma once
// The bases of the typed input table's items. A cell item keeps its state as a text, through which the table
// stores and restores its cells; a header item describes its column and makes the empty cell item of it. The
// concrete items (check box, combo box, line edit and editable combo box cells, and their header items)
// derive from these in the table library:
//
//     QVX_H_TwItem           <- QVX_H_TwSimpleCheckBoxItem, QVX_H_TwSimpleComboBoxItem,
//                               QVX_H_TwSimpleLineEditItem <- QVX_H_TwEditableComboBoxItem
//     QVX_H_TwHeaderItem     <- QVX_H_TwHeaderCheckItem, QVX_H_TwHeaderComboBoxItem,
//                               QVX_H_TwHeaderLineEditItem <- QVX_H_TwHeaderEditableComboBoxItem
//
// A concrete item holds its settings by value, so a copy never shares them with the item it was made from.

#include <qvx/qt/table_header_item.h>
#include <qvx/qt/table_widget_item.h>

#include <QString>

/// A cell item of the typed input table: item type 0, its state a text.
class QVX_H_TwItem : public QVX_QT_TableWidgetItem {
  public:
    QVX_H_TwItem();
    explicit QVX_H_TwItem(const QString& text);
    QVX_H_TwItem(const QVX_H_TwItem& other);
    ~QVX_H_TwItem() override;

    /// Restores the cell from a text that `writeXmlString` wrote.
    virtual void readXmlString(const QString& text) = 0;
    virtual QString writeXmlString() = 0;

  protected:
    QVX_H_TwItem& operator=(const QVX_H_TwItem& other);
};

/// A column header item of the typed input table, with its column id.
class QVX_H_TwHeaderItem : public QVX_QT_TableHeaderItem {
  public:
    QVX_H_TwHeaderItem(int id, const QString& text, const QString& toolTip, Qt::Alignment alignment);
    QVX_H_TwHeaderItem(const QVX_H_TwHeaderItem& other);
    ~QVX_H_TwHeaderItem() override;

    /// Whether the column's cells may be edited.
    virtual bool isColumnEnabled() = 0;
    /// A new cell item of this column with its default state; the caller owns it.
    virtual QVX_H_TwItem* createEmptyItem() = 0;

  protected:
    QVX_H_TwHeaderItem& operator=(const QVX_H_TwHeaderItem& other);
};

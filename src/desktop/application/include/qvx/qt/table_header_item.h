#pragma once
// A header item with an integer id, by which the tables recognise their columns.

#include <qvx/qt/table_widget_item.h>

class QVX_QT_TableHeaderItem : public QVX_QT_TableWidgetItem {
  public:
    explicit QVX_QT_TableHeaderItem(int id);
    /// With the text, the tool tip unless it is empty, and the text's alignment.
    QVX_QT_TableHeaderItem(int id, const QString& text, const QString& toolTip, Qt::Alignment alignment);
    /// Copies the item and the id; the format starts afresh.
    QVX_QT_TableHeaderItem(const QVX_QT_TableHeaderItem& other) = default;
    /// Copies the item, its format and the id.
    QVX_QT_TableHeaderItem& operator=(const QVX_QT_TableHeaderItem& other) = default;

    /// Refuses -1 and keeps the former id then.
    bool setId(int id);
    int getId() const;

  private:
    int id_;
};

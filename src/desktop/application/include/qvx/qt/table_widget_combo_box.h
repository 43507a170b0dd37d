#pragma once
// An id combo box in a table cell that reports its cell with the chosen id.

#include <qvx/qt/combo_box.h>

class QTableWidgetItem;

class QVX_QT_TableWidgetComboBox : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    /// Named "tablecombobox", holding `entries` with `currentId` current and taking no focus; `item` is the
    /// cell's item, which the box does not own (null for none).
    QVX_QT_TableWidgetComboBox(QWidget* parent, QTableWidgetItem* item, const QList<ComboList>& entries, int currentId);

  signals:
    void signal_comboIdChanged(int row, int col, int curId);

  private slots:
    /// Emits signal_comboIdChanged with the item's cell and the current id; without item, or once it has gone from
    /// the table the box lies in, nothing.
    void slot_comboChanged(int id);

  private:
    QTableWidgetItem* item_;
    // What tells the item apart from another one made later at its address.
    quint64 item_mark_;
};

#pragma once
// The cell of the item that a widget placed into a table cell stands for. The widget holds the item without owning
// it, and the table may delete the item while the widget stays in its cell, and make a new item at its address.

#include <QtGlobal>
#include <optional>

class QTableWidgetItem;
class QWidget;

namespace qvx::qt {

struct TableCell {
    int row;
    int column;
};

/// Marks `item` for a new widget that stands for it, and answers the mark the widget keeps; 0 for a null item.
/// The mark is data of the item in a role of its own, set without telling the table: it changes nothing shown.
quint64 mark_item(QTableWidgetItem* item);

/// The cell that holds `item`, carrying `mark`, in the table that `widget` lies in, the widget's own cell looked at
/// first. None for a null item and for one that has gone from that table, which is then never read, even where
/// another item now stands at its address. A widget in no table has only the item to go by.
std::optional<TableCell> cell_of_item(const QWidget& widget, const QTableWidgetItem* item, quint64 mark);

}  // namespace qvx::qt

#pragma once
// The cell of the item that a widget placed into a table cell stands for. The widget holds the item without owning
// it, and the table may delete the item while the widget stays in its cell.

#include <optional>

class QTableWidgetItem;
class QWidget;

namespace qvx::qt {

struct TableCell {
    int row;
    int column;
};

/// The cell that holds `item` in the table that `widget` lies in, the widget's own cell looked at first. None for a
/// null item and for one that has gone from that table, which is then never read. A widget in no table has only
/// the item to go by.
std::optional<TableCell> cell_of_item(const QWidget& widget, const QTableWidgetItem* item);

}  // namespace qvx::qt

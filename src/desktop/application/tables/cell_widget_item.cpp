#include "cell_widget_item.h"

#include <QTableWidget>

namespace qvx::qt {

namespace {

const QTableWidget* table_holding(const QWidget& widget) {
    for (const QWidget* each = widget.parentWidget(); each != nullptr; each = each->parentWidget()) {
        if (const auto* table = qobject_cast<const QTableWidget*>(each))
            return table;
    }
    return nullptr;
}

}  // namespace

std::optional<TableCell> cell_of_item(const QWidget& widget, const QTableWidgetItem* item) {
    if (item == nullptr)
        return std::nullopt;
    const QTableWidget* table = table_holding(widget);
    if (table == nullptr)
        return TableCell{item->row(), item->column()};
    // Only addresses are compared: the item may have been freed.
    const QModelIndex own = table->indexAt(widget.geometry().center());
    if (own.isValid() && table->item(own.row(), own.column()) == item)
        return TableCell{own.row(), own.column()};
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->item(row, column) == item)
                return TableCell{row, column};
        }
    }
    return std::nullopt;
}

}  // namespace qvx::qt

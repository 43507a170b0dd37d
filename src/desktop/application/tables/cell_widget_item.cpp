#include "cell_widget_item.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <QVariantList>

namespace qvx::qt {

namespace {

// The role of an item's data that holds the marks of the widgets standing for it.
constexpr int mark_role = Qt::UserRole + 10100;

// Whether the live `item` is the one that the widget of `mark` stands for.
bool carries(const QTableWidgetItem& item, quint64 mark) {
    return item.data(mark_role).toList().contains(QVariant(static_cast<qulonglong>(mark)));
}

const QTableWidget* table_holding(const QWidget& widget) {
    for (const QWidget* each = widget.parentWidget(); each != nullptr; each = each->parentWidget()) {
        if (const auto* table = qobject_cast<const QTableWidget*>(each))
            return table;
    }
    return nullptr;
}

}  // namespace

quint64 mark_item(QTableWidgetItem* item) {
    static quint64 last_mark = 0;
    if (item == nullptr)
        return 0;
    const quint64 mark = ++last_mark;
    QVariantList marks = item->data(mark_role).toList();
    marks.append(static_cast<qulonglong>(mark));
    const QSignalBlocker quiet(item->tableWidget() != nullptr ? item->tableWidget()->model() : nullptr);
    item->setData(mark_role, marks);
    return mark;
}

std::optional<TableCell> cell_of_item(const QWidget& widget, const QTableWidgetItem* item, quint64 mark) {
    if (item == nullptr)
        return std::nullopt;
    const QTableWidget* table = table_holding(widget);
    if (table == nullptr)
        return TableCell{item->row(), item->column()};
    // Addresses are compared first: the item may have been freed, and only one found in the table is read.
    const auto is_item = [item, mark](const QTableWidgetItem* candidate) {
        return candidate == item && carries(*candidate, mark);
    };
    const QModelIndex own = table->indexAt(widget.geometry().center());
    if (own.isValid() && is_item(table->item(own.row(), own.column())))
        return TableCell{own.row(), own.column()};
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (is_item(table->item(row, column)))
                return TableCell{row, column};
        }
    }
    return std::nullopt;
}

}  // namespace qvx::qt

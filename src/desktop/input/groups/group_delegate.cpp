/*
 * Supplies the cell editors of the range table and carries an edited base number back into it. The
 * limits of a base number are taken from the neighbouring rows when the editor opens, which keeps
 * the bases ascending. On commit the row above gets a new highest number, so that its range ends
 * just before the edited one.
 */
#include "group_delegate.h"

#include "qvx/h/line_edit.h"

#include <QTableWidget>
#include <cmath>

using namespace qvx::h::groups;

namespace {

constexpr double highest_base_number = 9999999;
// Marks a field without a value. setModelData compares against it exactly, so it must stay outside
// the range of real base numbers.
constexpr double no_default = -99999;
constexpr int text_kind = -15;
constexpr double name_characters = 32;
constexpr std::uint32_t name_bits = 0x80800;

StructLineEdit base_description(double lowest, double highest) {
    StructLineEdit description;
    description.kind = 0;
    description.bitctrl = 0;
    description.minVal = lowest;
    description.maxVal = highest;
    description.defaultVal = no_default;
    return description;
}

StructLineEdit name_description() {
    StructLineEdit description;
    description.kind = text_kind;
    description.maxVal = name_characters;
    description.bitctrl = name_bits;
    description.defaultVal = no_default;
    return description;
}

}  // namespace

GroupDelegate::GroupDelegate(QTableWidget* table, QObject* parent) : QItemDelegate(parent), table_(table) {}

int qvx::h::groups::cell_number(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* cell = table.item(row, column);
    return cell ? cell->text().toInt() : 0;
}

QWidget* GroupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    if (!index.isValid() || !table_ || (index.column() != columns::base && index.column() != columns::name))
        return QItemDelegate::createEditor(parent, option, index);
    const int row = index.row();
    StructLineEdit description = name_description();
    if (index.column() == columns::base) {
        // A missing neighbour cell counts like the edge of the table. Between bases 10000 and
        // 30000 the field accepts 10001 to 29999; a first row starts at 0 and a last row may go up
        // to 9999999.
        const bool first = row == 0 || !table_->item(row - 1, columns::base);
        const double lowest = first ? 0 : cell_number(*table_, row - 1, columns::base) + 1;
        const bool last = row == table_->rowCount() - 1 || !table_->item(row + 1, columns::base);
        const double highest = last ? highest_base_number : cell_number(*table_, row + 1, columns::base) - 1;
        description = base_description(lowest, highest);
    }
    return new QVX_H_LineEdit(parent, &description, "lineedit", QString(), QString(), true);
}

void GroupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* field = qobject_cast<QVX_H_LineEdit*>(editor);
    QTableWidgetItem* cell = table_ ? table_->item(index.row(), index.column()) : nullptr;
    // Names, foreign editors and missing cells take the standard path, which needs neither the
    // field nor the table.
    if (index.column() != columns::base || !field || !cell) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    bool quiet = false;
    // Refused input leaves the value of the last key the field took, which it no longer shows; a cleared field
    // has none. The base number then stays as it was, and the field shows it again: with refused input it would
    // keep asking for the focus while the view closes it.
    if (field->readVal(&quiet, false) > 0 || field->getVal() == no_default) {
        setEditorData(editor, index);
        return;
    }
    const int base = static_cast<int>(std::trunc(field->getVal()));
    cell->setText(QString::number(base));
    // Base 20000 gives the row above 19999. The edited row's own highest number depends on the row
    // below and stays valid.
    if (index.row() > 0)
        if (QTableWidgetItem* above = table_->item(index.row() - 1, columns::highest))
            above->setText(QString::number(base - 1));
}

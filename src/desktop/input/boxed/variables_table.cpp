// The table of one kind of boxed values.

#include "variables_table.h"

#include <QHeaderView>

#include "qvx/h/boxed_values_dialog.h"
#include "qvx/h/table_items.h"

namespace {

namespace column {
// These serve both as header positions and as the ids given to itemOnColId, so the two must stay
// equal.
constexpr int active = 0, name = 1, value = 2, unit = 3, comment = 4;
constexpr int count = 5;
}  // namespace column

constexpr int text_kind = -15;
constexpr int number_kind = -3;

// Starts from the defaults of the number kind and replaces what the value column needs otherwise.
StructLineEdit valueDescription() {
    StructLineEdit description = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(number_kind);
    description.decimals = -99999;  // the kind decides
    // Both limits lie within single precision, which ends near 3.4e38, so the cast to float in
    // read() cannot overflow for a number in this range.
    description.minVal = -1e37;
    description.maxVal = 1e37;
    description.defaultVal = -99999.0;
    description.bitctrl = qvx::h::bits::empty_error;
    return description;
}

QVX_H_TwHeaderLineEditItem* textHeader(int id, const QString& title, int kind = text_kind) {
    return new QVX_H_TwHeaderLineEditItem(id, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(kind), title, QString(),
                                          true, true, Qt::AlignLeft);
}

}  // namespace

VariablesTable::VariablesTable(QVX_H_BoxedValuesDialog* parent)
    : QVX_H_TableWidget(0, column::count, parent, "DesiVariablesTable") {
    // The rows stand for the records given to fill(), so pasting and the menu entries that add or
    // delete rows are switched off.
    setPasteEnabled(false);
    setContextmenueEnabled_new_del(false);
    setContextmenueEnabled_fillRD(false);

    setHorizontalHeaderItem(column::active,
                            new QVX_H_TwHeaderCheckItem(column::active, QString(), QString(), true, Qt::AlignLeft));
    setHorizontalHeaderItem(column::name, textHeader(column::name, tr("Name")));
    setHorizontalHeaderItem(
        column::value, new QVX_H_TwHeaderLineEditItem(column::value, valueDescription(), tr("Value"), QString(), true,
                                                      true, Qt::AlignLeft));
    setHorizontalHeaderItem(column::unit, textHeader(column::unit, tr("Unit")));
    setHorizontalHeaderItem(column::comment, textHeader(column::comment, tr("Comment")));
    // Leaves the check box and the value as the columns open to the user; the rest only describes
    // the variable.
    for (int id : {column::name, column::unit, column::comment})
        setColumnEnabledOnColId(id, false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(this, &QTableWidget::itemChanged, this, &VariablesTable::slot_itemChanged);
}

// Makes a row for each record of the list, fills those of `type` from the top and cuts off the
// remainder: of 12 records with 5 of this type, 12 rows are made and 7 removed at the end.
void VariablesTable::fill(const std::vector<QVX_H_BoxedValueVariable>& vars,
                          QVX_H_BoxedValueVariable::VariablesType type) {
    setUpdatesEnabled(false);
    // Without this, setting a check box below could run slot_itemChanged in the middle of filling,
    // which puts the value back to a default that is not stored in the cell yet.
    const QSignalBlocker quiet(this);
    setRowCount(static_cast<int>(vars.size()));
    // The items must exist before the loop, which looks them up and passes over a record when one
    // of its five cells is missing.
    createCheckBoxItems(column::active, false, Qt::Unchecked, true, QString(), false);
    for (int id : {column::name, column::unit, column::comment})
        createLineEditItems(id, QString(), false);
    createLineEditItems(column::value, -99999.0, false);

    int row = 0;
    for (const QVX_H_BoxedValueVariable& record : vars) {
        // `row` advances only for a record that was filled in, so skipped ones leave no gaps.
        if (record.type != type || row >= rowCount())
            continue;
        auto* active = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(itemOnColId(row, column::active));
        auto* name = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(itemOnColId(row, column::name));
        auto* value = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(itemOnColId(row, column::value));
        auto* unit = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(itemOnColId(row, column::unit));
        auto* comment = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(itemOnColId(row, column::comment));
        if (!active || !name || !value || !unit || !comment)
            continue;
        active->setChecked(record.active);
        name->setText(record.key);
        // The cell shows the key from the file and carries the variable's name unseen: for the key
        // "EN1992_gamma-c" that is "EC2_gamma_c". read() needs both.
        name->setData(Qt::UserRole, record.name);
        value->setVal(record.value);
        // The default travels with the cell, for slot_itemChanged to restore when the row is
        // switched off and for read() to hand back.
        value->setData(Qt::UserRole, record.defaultValue);
        unit->setText(record.unitText);
        unit->setData(Qt::UserRole, record.unit);
        comment->setText(record.comment);
        // Set here as well because the slot that otherwise ties editing to the check box is
        // silenced during filling.
        value->setFlags(record.active ? value->flags() | Qt::ItemIsEditable : value->flags() & ~Qt::ItemIsEditable);
        ++row;
    }
    setRowCount(row);
    setUpdatesEnabled(true);
    resizeColumnsToContents();
}

// Reverses fill(): adds one record per row, in row order, to what `vars` already holds.
// acceptStorable relies on that order to find the cell of a refused value.
void VariablesTable::read(std::vector<QVX_H_BoxedValueVariable>& vars,
                          QVX_H_BoxedValueVariable::VariablesType type) const {
    auto* self = const_cast<VariablesTable*>(this);  // reading a cell may create its empty item
    for (int row = 0; row < rowCount(); ++row) {
        auto* active = dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(self->itemOnColId(row, column::active));
        auto* name = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(self->itemOnColId(row, column::name));
        auto* value = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(self->itemOnColId(row, column::value));
        auto* unit = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(self->itemOnColId(row, column::unit));
        auto* comment = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(self->itemOnColId(row, column::comment));
        if (!active || !name || !value || !unit || !comment)
            continue;
        // The constructor takes the name before the key, so the hidden data comes first and the
        // visible text second. The value is narrowed to single precision here; a typed 12.3457
        // becomes about 12.345700264, which writeToVadoro turns back into the typed decimal.
        vars.emplace_back(name->data(Qt::UserRole).toString(), name->text(), static_cast<float>(value->getVal()),
                          value->data(Qt::UserRole).toFloat(), unit->data(Qt::UserRole).toInt(), unit->text(),
                          comment->text(), active->isChecked(), type);
    }
}

void VariablesTable::showValue(int row) {
    setCurrentCell(row, column::value);
}

// Only a change of a check box matters here; edits in other cells return at once. Switching a row
// off locks its value and restores the default: with a default of 1.5 and 1.35 typed in, the cell
// shows 1.5 again, and switching the row back on does not bring 1.35 back.
void VariablesTable::slot_itemChanged(QTableWidgetItem* item) {
    if (!dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(item))
        return;
    auto* value = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(itemOnColId(item->row(), column::value));
    if (!value)
        return;
    // Changing the flags and the value alters an item again; the blocker keeps the table from
    // sending itemChanged for these changes.
    const QSignalBlocker quiet(this);
    if (static_cast<QVX_H_TwSimpleCheckBoxItem*>(item)->isChecked()) {
        value->setFlags(value->flags() | Qt::ItemIsEditable);
    } else {
        value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        value->setVal(value->data(Qt::UserRole).toFloat());
    }
}

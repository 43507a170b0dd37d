#pragma once
// The table of one kind of boxed values: active, name, value, unit and comment. Only an active row's value
// can be edited; switching a row off shows its default again.

#include "qvx/h/boxed_values.h"
#include "qvx/h/table_widget.h"

class QVX_H_BoxedValuesDialog;

class VariablesTable : public QVX_H_TableWidget {
    Q_OBJECT

  public:
    explicit VariablesTable(QVX_H_BoxedValuesDialog* parent);

    /// Shows the records of `type`.
    void fill(const std::vector<QVX_H_BoxedValueVariable>& vars, QVX_H_BoxedValueVariable::VariablesType type);
    /// Appends the rows as records of `type`.
    void read(std::vector<QVX_H_BoxedValueVariable>& vars, QVX_H_BoxedValueVariable::VariablesType type) const;
    /// Makes the value cell of `row` the current cell.
    void showValue(int row);

  private slots:
    void slot_itemChanged(QTableWidgetItem* item);
};

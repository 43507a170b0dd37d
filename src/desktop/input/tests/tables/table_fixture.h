#pragma once
// A small input table for the tests: a number column (id 10), a check column (id 11) and a combo column
// (id 12) with the entries 3 "three" and 4 "four", in this order unless the caller gives another.

#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"

#include <QTest>
#include <memory>
#include <vector>

namespace qvx::h::testing {

constexpr int number_id = 10;
constexpr int check_id = 11;
constexpr int combo_id = 12;
constexpr int text_id = 13;
constexpr Qt::Alignment centred = Qt::AlignCenter;

inline StructLineEdit plain_numbers() {
    StructLineEdit description = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(-3);
    description.decimals = -99999;
    description.defaultVal = 7.5;
    return description;
}

inline QTableWidgetItem* make_header(int id) {
    switch (id) {
    case number_id:
        return new QVX_H_TwHeaderLineEditItem(id, plain_numbers(), "Length", "", false, true, centred);
    case check_id:
        return new QVX_H_TwHeaderCheckItem(id, "On", "", true, centred);
    case combo_id:
        return new QVX_H_TwHeaderComboBoxItem(id, {{"three", 3, -99999}, {"four", 4, -99999}}, "Kind", "", true,
                                              centred);
    default:
        return new QVX_H_TwHeaderLineEditItem(id, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(-14), "Name", "",
                                              false, true, centred);
    }
}

inline std::unique_ptr<QVX_H_TableWidget> make_table(int rows, std::vector<int> ids = {number_id, check_id,
                                                                                        combo_id}) {
    auto table = std::make_unique<QVX_H_TableWidget>(rows, static_cast<int>(ids.size()), nullptr, "loads");
    for (int column = 0; column < static_cast<int>(ids.size()); ++column)
        table->setHorizontalHeaderItem(column, make_header(ids[column]));
    return table;
}

/// Sets the first two headers of `table`: lengths (id 1) and an editable combo of lengths (id 2) with the entry "A"
/// (id 11), both shown with their unit.
inline void set_length_headers(QVX_H_TableWidget& table) {
    const StructLineEdit lengths = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001);
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, lengths, "l", "", true, true, centred));
    table.setHorizontalHeaderItem(
        1, new QVX_H_TwHeaderEditableComboBoxItem(2, lengths, {{"A", 11, -99999}}, "e", "", true, true, centred));
}

/// The numbers of the number column, -1 for an empty cell.
inline std::vector<double> numbers(QVX_H_TableWidget& table) {
    std::vector<double> values;
    for (int row = 0; row < table.rowCount(); ++row) {
        const int column = table.getColumnNumber(number_id);
        const auto* cell = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(table.item(row, column));
        values.push_back(cell ? cell->getVal() : -1);
    }
    return values;
}

inline void fill_numbers(QVX_H_TableWidget& table) {
    for (int row = 0; row < table.rowCount(); ++row) table.setLineEditItemValue(row, number_id, row);
}

/// Clicks a cell, with `modifiers` held.
inline void click_cell(QVX_H_TableWidget& table, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, cell.center());
}

}  // namespace qvx::h::testing

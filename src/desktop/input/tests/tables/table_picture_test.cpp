/*
 * Builds one three-row table with six columns of different kinds, shows it in a box and saves a
 * grab of that box as a picture. The headers go in first, because the cells are then made and
 * filled through the column ids. The cell values are not checked; the test fails only if the
 * picture cannot be saved.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "qvx/h/table_widget_box.h"
#include "qvx/units/c_face.h"
#include "table_fixture.h"

using namespace qvx::h::testing;

// An input table as a user meets it: a length with its unit, a name, a fixed and an editable combo, a check
// box, and a greyed column that cannot be edited. Kept as a picture of the documentation.
TEST(InputTablePicture, ShowsEveryColumnType) {
    qvx_set_unitset(0);
    auto* table = new QVX_H_TableWidget(3, 6, nullptr, "members");
    StructLineEdit length = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001);
    table->setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, length, "Span", "", true, true, centred));
    table->setHorizontalHeaderItem(1, make_header(text_id));
    table->setHorizontalHeaderItem(2, make_header(combo_id));
    table->setHorizontalHeaderItem(
        3, new QVX_H_TwHeaderEditableComboBoxItem(4, plain_numbers(), {{"0.5", 1, -99999}, {"0.75", 2, -99999}},
                                                  "Factor", "", false, true, centred));
    table->setHorizontalHeaderItem(4, make_header(check_id));
    table->setHorizontalHeaderItem(5, new QVX_H_TwHeaderLineEditItem(6, plain_numbers(), "Fixed", "", false, false,
                                                                     centred));
    const char* names[] = {"Beam A", "Beam B", "Column C"};
    for (int row = 0; row < 3; ++row) {
        table->createEmptyItems(row);
        table->setLineEditItemValue(row, 1, 2.5 + row);
        table->setLineEditItemString(row, text_id, names[row]);
        table->setCheckBoxItemChecked(row, check_id, row != 1);
        table->setLineEditItemValue(row, 6, 10 * (row + 1));
    }
    // Gives all rows entry 3, "three", before row 2 switches to entry 4, "four". The casts below
    // are dereferenced unchecked, so the cells must exist by then.
    table->createComboItems(combo_id, 3, true);
    dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table->item(2, 2))->setCurrentId(4);
    dynamic_cast<QVX_H_TwEditableComboBoxItem*>(table->item(0, 3))->setCurrentId(2);
    // 1.25 is not among the entries "0.5" and "0.75": row 1 shows a free number, row 0 a listed
    // one.
    dynamic_cast<QVX_H_TwEditableComboBoxItem*>(table->item(1, 3))->setVal(1.25);
    QVX_H_TableWidgetBox box(table, "Members", nullptr, "box");
    box.createDefaultLayout(true, true);
    box.resize(760, 200);
    box.show();
    QTest::qWait(20);
    // Saving a picture creates no folders, so the path must exist first.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    EXPECT_TRUE(box.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/input-table.png")));
}

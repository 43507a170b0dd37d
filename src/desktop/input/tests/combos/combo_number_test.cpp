#include "qvx/h/combo_number.h"

#include <gtest/gtest.h>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit_records.h"

TEST(ComboNumber, AChosenEntryShowsItsNumber) {
    StructLineEdit rec;
    rec.kind = 0;
    QVX_H_ComboNumber combo(nullptr, &rec, "c", "", true);
    combo.addItem("C30/37", 30);
    combo.addItem("C35/45", 35);
    combo.setCurrentIndex(1);
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.currentText(), "30");
    int error = 5;
    EXPECT_EQ(combo.getVal(&error), 30.0);
    EXPECT_EQ(error, 0);

    combo.setVal(40);
    EXPECT_EQ(combo.currentText(), "40");
    EXPECT_EQ(combo.getVal(&error), 40.0);
}

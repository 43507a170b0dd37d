#include "qvx/h/line_edit_list.h"

#include <gtest/gtest.h>

#include "qvx/h/checks.h"

TEST(LineEditList, RefusesValuesAlreadyTaken) {
    StrLineEdit rec;
    rec.bitctrl = 0;
    const std::vector<double> taken{2.0, 1.0};
    QVX_H_LineEditList field(nullptr, &rec, "n", QString(), QString(), true, &taken, 1e-4);
    field.setVal("2.00001");
    EXPECT_EQ(field.getErrorState(), qvx::h::codes::value_refused);
    field.setVal("2.001");
    EXPECT_EQ(field.getErrorState(), 0);
    EXPECT_DOUBLE_EQ(field.getVal(), 2.001);

    field.setExcluded(&taken, 0.0);
    field.setVal("2");
    EXPECT_EQ(field.getErrorState(), 0);
}

#include <gtest/gtest.h>

#include "qvx/units/c_face.h"

namespace {

TEST(UnitConversionFace, ConvertsIntoBaseUnitsByANegativeCodeAndBackByAPositiveOne) {
    struct Case {
        int code;
        double value;
        double converted;
    };
    const Case cases[] = {
        {-16, 20.0, 0.02},  {16, 0.02, 20.0},        {-25, 314.0, 0.000314}, {-158, 2.47, 0.0247}, {-214, 1.0, 0.0254},
        {214, 0.0254, 1.0}, {-223, 1.0, 0.00064516}, {0, 7.5, 7.5},          {-999999, 7.5, 7.5},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        EXPECT_NEAR(qvx_convert_unit(row.value, row.code), row.converted, 1e-12 * (1 + row.converted));
    }
}

}  // namespace

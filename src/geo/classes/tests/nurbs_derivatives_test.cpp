// The binomial coefficients of the quotient rule and the limits of the span routines; their results are
// checked against SciPy in nurbs_oracles.py.

#include "qvx/geo/classes/nurbs_derivatives.h"

#include <gtest/gtest.h>

#include <array>

namespace qvx::geo {
namespace {

TEST(NurbsBinomial, IsExactAcrossAndBeyondItsTable) {
    const struct {
        int a, b;
        double value;
    } cases[] = {
        {2, 4, 15},
        {3, 3, 20},
        {1, 7, 8},
        {0, 9, 1},
        {-1, 3, 0},
        {3, -1, 0},
        {26, 26, 495918532948104.0},
        {25, 28, 903936161908052.0},  // C(53, 25), past the table
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.a << ", " << row.b);
        EXPECT_EQ(nurbs_binomial(row.a, row.b), row.value);
    }
}

TEST(NurbsSpans, RefuseSizesBeyondTheirLimits) {
    const std::array<double, 8> knots{0, 0, 0, 1, 1, 1};
    const std::array<double, 16> ctrl{};
    std::array<double, 64> out{};
    const NurbsCurveSpan too_high{3, nurbs_max_degree + 2, false, ctrl.data(), 3, knots.data()};
    EXPECT_EQ(nurbs_curve_span_derivs(too_high, 0.5, out.data(), 3, 1), nurbs_status::failed);
    const NurbsCurveSpan cubic{3, 4, false, ctrl.data(), 3, knots.data()};
    EXPECT_EQ(nurbs_curve_span_derivs(cubic, 0.5, out.data(), 3, -1), nurbs_status::failed);
    const NurbsCurveSpan too_wide{nurbs_max_values, 2, true, ctrl.data(), 9, knots.data() + 2};
    EXPECT_EQ(nurbs_curve_span_derivs(too_wide, 0.5, out.data(), 9, 0), nurbs_status::failed);
}

}  // namespace
}  // namespace qvx::geo

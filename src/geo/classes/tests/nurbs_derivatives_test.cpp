// The binomial coefficients of the quotient rule and the limits of the span routines; their results are
// checked against SciPy in nurbs_oracles.py.

#include "qvx/geo/classes/nurbs_derivatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

TEST(NurbsSpans, FailWhereANumberIsNotFinite) {
    // These were answered as done with NaN points and derivatives.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double w = std::sqrt(0.5);
    for (const double bad : {nan, inf}) {
        SCOPED_TRACE(bad);
        std::array<double, 6> knots{0, 1, 2, 3, 4, 5};
        std::array<double, 12> cubic{0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 0, 2};
        std::array<double, 12> out{};
        const NurbsCurveSpan span{3, 4, false, cubic.data(), 3, knots.data()};
        EXPECT_EQ(nurbs_curve_span_derivs(span, bad, out.data(), 3, 1), nurbs_status::failed) << "u";
        cubic[4] = bad;
        EXPECT_EQ(nurbs_curve_span_derivs(span, 2.5, out.data(), 3, 1), nurbs_status::failed) << "a point";
        cubic[4] = 2;
        knots[3] = bad;
        EXPECT_EQ(nurbs_curve_span_derivs(span, 2.5, out.data(), 3, 1), nurbs_status::failed) << "a knot";

        std::array<double, 12> arc{1, 0, 0, 1, w, w, 0, bad, 0, 1, 0, 1};  // a quarter circle's middle weight
        const std::array<double, 4> bezier{0, 0, 1, 1};
        EXPECT_EQ(nurbs_curve_span_derivs({3, 3, true, arc.data(), 4, bezier.data()}, 0.5, out.data(), 3, 2),
                  nurbs_status::failed)
            << "a weight";

        std::array<double, 27> patch{};
        patch[13] = bad;  // the middle point of a 3 x 3 quadratic patch
        std::array<double, 18> surface_out{};
        const NurbsSurfacePatch quadratic{3, 3, 3, false, patch.data(), 9, 3, bezier.data(), bezier.data()};
        EXPECT_EQ(nurbs_surface_span_derivs(quadratic, 0.5, 0.5, surface_out.data(), 3, 1), nurbs_status::failed);
        patch[13] = 0;
        EXPECT_EQ(nurbs_surface_span_derivs(quadratic, 0.5, bad, surface_out.data(), 3, 1), nurbs_status::failed);
        EXPECT_EQ(nurbs_surface_span_derivs(quadratic, 0.5, 0.5, surface_out.data(), 3, 1), nurbs_status::done);
    }
}

TEST(NurbsSpans, ReadControlPointsOfAStrideBelowTheirSizeOneAfterTheOther) {
    // Outside the Bezier form a stride of 0 read the first point four times, one below 0 the caller's values
    // before the list, and both were answered as done. The cubic span of the uniform knots at u = 0.5 is
    // (2, 115/48, 0), its derivative (7/4, 5/8, 0).
    std::array<double, 18> values{100, 100, 100, 100, 100, 100, 0, 0, 0, 1, 2, 0, 3, 3, 0, 4, 0, 0};
    const std::array<double, 6> knots{-2, -1, 0, 1, 2, 3};
    for (const int stride : {3, 2, 0, -3}) {
        SCOPED_TRACE(stride);
        std::array<double, 6> out{};
        const NurbsCurveSpan span{3, 4, false, values.data() + 6, stride, knots.data()};
        ASSERT_EQ(nurbs_curve_span_derivs(span, 0.5, out.data(), 3, 1), nurbs_status::done);
        const std::array<double, 6> expected{2, 115.0 / 48, 0, 1.75, 0.625, 0};
        for (std::size_t k = 0; k < out.size(); ++k) {
            EXPECT_NEAR(out[k], expected[k], 1e-14) << k;
        }
    }
}

TEST(NurbsSpans, RefuseStridesThatLayValuesOverOneAnother) {
    // A result stride below a row's values wrote the rows over one another (below 0: before the caller's
    // array), and patch strides below a point's values read points over one another or before the list;
    // each was answered as done.
    const std::array<double, 6> knots{-2, -1, 0, 1, 2, 3};
    const std::array<double, 12> cubic{0, 0, 0, 1, 2, 0, 3, 3, 0, 4, 0, 0};
    const NurbsCurveSpan span{3, 4, false, cubic.data(), 3, knots.data()};
    const std::array<double, 4> bezier{0, 0, 1, 1};
    std::array<double, 27> patch{};
    for (std::size_t k = 0; k < patch.size(); ++k) {
        patch[k] = static_cast<double>(k);
    }
    for (const int stride : {2, 0, -3}) {
        SCOPED_TRACE(stride);
        std::array<double, 24> out{};
        out.fill(7);
        double* rows = out.data() + 6;
        EXPECT_EQ(nurbs_curve_span_derivs(span, 0.5, rows, stride, 1), nurbs_status::failed);
        EXPECT_EQ(nurbs_surface_span_derivs({3, 3, 3, false, patch.data(), 9, 3, bezier.data(), bezier.data()}, 0.5,
                                            0.5, rows, stride, 1),
                  nurbs_status::failed);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == 7; }));
        EXPECT_EQ(nurbs_surface_span_derivs({3, 3, 3, false, patch.data(), stride, 9, bezier.data(), bezier.data()},
                                            0.5, 0.5, rows, 3, 1),
                  nurbs_status::failed);
        EXPECT_EQ(nurbs_surface_span_derivs({3, 3, 3, false, patch.data(), 9, stride, bezier.data(), bezier.data()},
                                            0.5, 0.5, rows, 3, 1),
                  nurbs_status::failed);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == 7; }));
        // The point alone is one row, whatever the stride.
        ASSERT_EQ(nurbs_curve_span_derivs(span, 0.5, rows, stride, 0), nurbs_status::done);
        EXPECT_NEAR(rows[0], 2, 1e-14);
    }
}

}  // namespace
}  // namespace qvx::geo

#include "qvx/geo/numeric/linear_systems.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace qvx::geo {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

TEST(Dsol2, ExchangesRowsForAZeroPivot) {
    for (const int mode : {pivoting::every_column, pivoting::small_diagonal}) {
        SCOPED_TRACE(mode);
        std::vector<double> a = {0, 1, 1, 0};
        std::vector<double> b = {2, 3};
        EXPECT_EQ(DSOL2(a, b, 2, 1, mode), 0);
        EXPECT_THAT(b, ElementsAre(3, 2));
    }
}

TEST(Dsol2, KeepsTheRowOrderWhenTheDiagonalIsLargeEnough) {
    // Rows (1, 2 | 5) and (3, 4 | 6): pivoting would bring row 2 up; without it the first row is divided by 1.
    std::vector<double> a = {1, 3, 2, 4};
    std::vector<double> b = {5, 6, 10, 12};
    ASSERT_EQ(DSOL2(a, b, 2, 2, pivoting::small_diagonal), 0);
    EXPECT_THAT(
        b, ElementsAre(DoubleNear(-4, 1e-14), DoubleNear(4.5, 1e-14), DoubleNear(-8, 1e-14), DoubleNear(9, 1e-14)));
    EXPECT_EQ(a[0], 1);  // the first pivot stayed
}

TEST(Dsol2, ReportsTheColumnWithoutAPivot) {
    std::vector<double> a = {1, 2, 3, 2, 4, 6, 0, 1, 5};  // column 2 is twice column 1
    std::vector<double> b = {1, 1, 1};
    EXPECT_EQ(DSOL2(a, b, 3, 1, pivoting::every_column), 2);
}

TEST(Dsol2, SearchesAZeroDiagonalEvenWhenAllOfItIsZero) {
    std::vector<double> a = {0, 1, 1, 0};
    std::vector<double> b = {4, 5};
    EXPECT_EQ(DSOL2(a, b, 2, 1, pivoting::small_diagonal), 0);
    EXPECT_THAT(b, ElementsAre(5, 4));
    std::vector<double> zero = {0, 0, 0, 0};
    std::vector<double> rhs = {1, 1};
    EXPECT_EQ(DSOL2(zero, rhs, 2, 1, pivoting::every_column), 1);
    std::vector<double> last_zero = {1, 0, 0, 0};
    EXPECT_EQ(DSOL2(last_zero, rhs, 2, 1, pivoting::every_column), 2);
}

TEST(Dsol2, SolvesAScalar) {
    std::vector<double> a = {4};
    std::vector<double> b = {2};
    EXPECT_EQ(DSOL2(a, b, 1, 1, pivoting::every_column), 0);
    EXPECT_EQ(b[0], 0.5);
    std::vector<float> af = {4};
    std::vector<float> bf = {3};
    EXPECT_EQ(CSOL2(af, bf, 1, 1, pivoting::every_column), 0);
    EXPECT_EQ(bf[0], 0.75f);
}

TEST(Dsol2, SolvesWithTinyPivotsAndRefusesEliminationsThatOverflow) {
    for (const int mode : {pivoting::every_column, pivoting::small_diagonal}) {
        SCOPED_TRACE(mode);
        // The reciprocal of a pivot below about 1e-308 overflowed, and the solution was NaN with INFO 0.
        std::vector<double> tiny = {1e-310, 0, 0, 3e-310};
        std::vector<double> b = {1e-300, 1e-300};
        EXPECT_EQ(DSOL2(tiny, b, 2, 1, mode), 0);
        EXPECT_DOUBLE_EQ(b[0], 1e-300 / 1e-310);
        EXPECT_DOUBLE_EQ(b[1], 1e-300 / 3e-310);
        std::vector<float> tiny_single = {1e-40f, 0, 0, 1e-40f};
        std::vector<float> b_single = {1e-30f, 2e-30f};
        EXPECT_EQ(CSOL2(tiny_single, b_single, 2, 1, mode), 0);
        EXPECT_FLOAT_EQ(b_single[0], 1e-30f / 1e-40f);
        EXPECT_FLOAT_EQ(b_single[1], 2e-30f / 1e-40f);
        // x + y = 1e-308 and y - x = 2e-308 near the largest double: the second pivot overflowed to infinity,
        // and y came out 0 with INFO 0.
        std::vector<double> large = {1e308, -1e308, 1e308, 1e308};
        std::vector<double> rhs = {1, 2};
        EXPECT_EQ(DSOL2(large, rhs, 2, 1, mode), 2);
        std::vector<float> large_single = {3e38f, -3e38f, 3e38f, 3e38f};
        std::vector<float> rhs_single = {1, 2};
        EXPECT_EQ(CSOL2(large_single, rhs_single, 2, 1, mode), 2);
    }
}

// INFO names a row of the right sides that the overflow left without a finite value.
template <class Real>
void expect_refused_row(int info, const std::vector<Real>& b, int order) {
    ASSERT_GE(info, 1);
    ASSERT_LE(info, order);
    bool finite = true;
    for (std::size_t at = static_cast<std::size_t>(info - 1); at < b.size(); at += static_cast<std::size_t>(order)) {
        finite = finite && std::isfinite(b[at]);
    }
    EXPECT_FALSE(finite);
}

TEST(Dsol2, RefusesSolutionsThatOverflowFromFiniteRightSides) {
    for (const int mode : {pivoting::every_column, pivoting::small_diagonal}) {
        SCOPED_TRACE(mode);
        // Each was answered INFO 0 with a solution that is not finite.
        // x = 1e300 / 1e-10 overflows; 2x + y = 1 then leaves y not finite.
        std::vector<double> scaled = {1e-10, 2, 0, 1};
        std::vector<double> b = {1e300, 1};
        expect_refused_row(DSOL2(scaled, b, 2, 1, mode), b, 2);
        // x = 1e300 is finite, and y = 1 - 1e10 x overflows.
        std::vector<double> lower = {1, 1e10, 0, 1};
        std::vector<double> b_lower = {1e300, 1};
        expect_refused_row(DSOL2(lower, b_lower, 2, 1, mode), b_lower, 2);
        std::vector<float> single = {1e-20f, 0, 0, 1};
        std::vector<float> b_single = {1e30f, 1};
        expect_refused_row(CSOL2(single, b_single, 2, 1, mode), b_single, 2);
        // Only the second of two right sides overflows.
        std::vector<float> two = {2, 0, 0, 1e-30f};
        std::vector<float> b_two = {1, 1, 4, 1e10f};
        expect_refused_row(CSOL2(two, b_two, 2, 2, mode), b_two, 2);
        // Right sides that are not finite from the start are solved as their values allow.
        std::vector<double> identity = {1, 0, 0, 1};
        std::vector<double> b_infinite = {std::numeric_limits<double>::infinity(), 1};
        EXPECT_EQ(DSOL2(identity, b_infinite, 2, 1, mode), 0);
    }
}

TEST(Gauss, SolvesAndGivesTheDeterminant) {
    std::vector<double> a = {2, 1, 1, 3};
    const std::vector<double> b = {3, 5};
    const GaussSolution solved = GEOX_GAUSS(2, a, b);
    EXPECT_EQ(solved.status, 0);
    EXPECT_THAT(solved.solution, ElementsAre(DoubleNear(0.8, 1e-15), DoubleNear(1.4, 1e-15)));
    EXPECT_DOUBLE_EQ(solved.determinant, 5);
    std::vector<double> exchanged = {0, 1, 1, 0};
    EXPECT_DOUBLE_EQ(GEOX_GAUSS(2, exchanged, b).determinant, -1);
}

TEST(Gauss, RefusesSingularMatrices) {
    std::vector<double> dependent = {1, 2, 2, 4};
    EXPECT_EQ(GEOX_GAUSS(2, dependent, std::vector<double>{1, 1}).status, 1);
    std::vector<double> zero_row = {1, 0, 2, 0};
    const GaussSolution refused = GEOX_GAUSS(2, zero_row, std::vector<double>{1, 1});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.determinant, 0);
    EXPECT_TRUE(refused.solution.empty());
}

TEST(LeastSquares, SolvesASquareSystemWithoutResidual) {
    std::vector<double> a = {2, 1, 1, 3, 3, 5};  // A = (2, 1; 1, 3), b = (3, 5)
    const LeastSquaresFit fit = DLFIT(a, 2, 2, 2);
    EXPECT_THAT(fit.solution, ElementsAre(DoubleNear(0.8, 1e-14), DoubleNear(1.4, 1e-14)));
    EXPECT_EQ(fit.residual_sum_of_squares, 0);
    EXPECT_EQ(fit.null_column, 0);
}

TEST(LeastSquares, FitsALineAndReportsTheResidual) {
    // y = 1 + 2 x at x = 0, 1, 2, 3 with residuals +1, -1, -1, +1.
    std::vector<double> a = {1, 1, 1, 1, 0, 1, 2, 3, 2, 2, 4, 8};
    const LeastSquaresFit fit = DLFIT(a, 2, 4, 4);
    EXPECT_THAT(fit.solution, ElementsAre(DoubleNear(1, 1e-14), DoubleNear(2, 1e-14)));
    EXPECT_FLOAT_EQ(fit.residual_sum_of_squares, 4);
}

TEST(LeastSquares, FlagsNullColumnsAndKeepsTheirUnknownsNearZero) {
    std::vector<double> duplicate = {1, 1, 1, 0, 1, 2, 0, 1, 2, 1, 3, 5};  // column 3 repeats column 2
    const LeastSquaresFit fit = DLFIT(duplicate, 3, 3, 3);
    EXPECT_EQ(fit.null_column, 3);
    EXPECT_NEAR(fit.solution[2], 0, 1e-8);
    EXPECT_NEAR(fit.solution[0], 1, 1e-8);
    EXPECT_NEAR(fit.solution[1], 2, 1e-8);

    std::vector<double> wide = {1, 0, 0, 0, 1, 0, 0, 0, 0, 3, 4, 0};  // two equations, three unknowns
    const LeastSquaresFit under = DLFIT(wide, 3, 2, 3);
    EXPECT_EQ(under.null_column, 3);
    EXPECT_NEAR(under.solution[0], 3, 1e-8);
    EXPECT_NEAR(under.solution[1], 4, 1e-8);
}

TEST(LeastSquares, RefusesALeadingDimensionBelowTheEquationsOrUnknownsAndWritesNothing) {
    // Columns of fewer rows than the equations or unknowns ran past the caller's matrix: the last column's
    // reflections were written behind it, and the result answered as a fit.
    const struct {
        int unknowns;
        int equations;
        int leading_dimension;
    } cases[] = {{2, 4, 2}, {2, 5, 3}, {3, 2, 2}, {1, 3, 0}, {2, 3, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unknowns << " unknowns, " << c.equations << " equations, leading "
                                        << c.leading_dimension);
        const std::size_t size = static_cast<std::size_t>(std::max(c.leading_dimension, 0) * (c.unknowns + 1));
        std::vector<double> values(size + 8, -7.0);
        for (std::size_t i = 0; i < size; ++i) {
            values[i] = static_cast<double>(i % 5) + 1;
        }
        const std::vector<double> before = values;
        const LeastSquaresFit fit = DLFIT(std::span(values).first(size), c.unknowns, c.equations, c.leading_dimension);
        EXPECT_EQ(values, before);
        EXPECT_EQ(fit.null_column, c.unknowns);
        EXPECT_EQ(fit.solution, std::vector<double>(static_cast<std::size_t>(c.unknowns), 0.0));
        EXPECT_EQ(fit.residual_sum_of_squares, 0);
    }
    // A matrix shorter than its columns: refused too.
    std::vector<double> short_matrix = {1, 1, 1, 0, 1, 2, 1, 3};
    const LeastSquaresFit cut = DLFIT(short_matrix, 2, 3, 3);
    EXPECT_EQ(cut.null_column, 2);
    EXPECT_THAT(short_matrix, ElementsAre(1, 1, 1, 0, 1, 2, 1, 3));
    // No unknowns: the residual is read from the right-hand side alone, of as many rows as the equations.
    std::vector<double> right_side = {3, 4, -7};
    EXPECT_FLOAT_EQ(DLFIT(std::span(right_side).first(2), 0, 2, 2).residual_sum_of_squares, 25);
    EXPECT_EQ(DLFIT(std::span(right_side).first(2), 0, 3, 2).residual_sum_of_squares, 0);
    EXPECT_TRUE(DLFIT(std::span(right_side).first(2), -1, 3, 3).solution.empty());
}

}  // namespace
}  // namespace qvx::geo

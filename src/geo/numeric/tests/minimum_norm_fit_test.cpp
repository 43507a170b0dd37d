/*
 * Checks a least-squares solver on small systems written row by row. One helper turns the rows
 * into the flat arrays the solver takes and passes on its optional result, which is empty when the
 * input is refused. The tests then compare rank, solution and residual with known values, vary the
 * column scales, and feed in non-finite numbers and an all-zero matrix.
 */
#include "qvx/geo/numeric/minimum_norm_fit.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace qvx::geo {
namespace {

/// Rows of A, each with its value of b.
struct Equation {
    std::vector<double> a;
    double b;
};

// `equations` must not be empty, and no row may be shorter than the first, whose length sets the
// number of unknowns.
std::optional<MinimumNormFit> fit(const std::vector<Equation>& equations, double tolerance,
                                  const std::vector<double>& scales = {}) {
    const std::size_t m = equations.size();
    const std::size_t n = equations.front().a.size();
    std::vector<double> a(m * n);
    std::vector<double> b;
    for (std::size_t r = 0; r < m; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            // The matrix is stored column by column: with four equations, row 1 of column 1 lands
            // at index 1 + 1 * 4 = 5.
            a[r + c * m] = equations[r].a[c];
        }
        b.push_back(equations[r].b);
    }
    return minimum_norm_fit(a, b, static_cast<int>(m), static_cast<int>(n), tolerance, scales);
}

TEST(MinimumNormFit, GivesTheLeastSquaresSolutionOfLeastNormOfTheScaledColumns) {
    // Expected values: NumPy's lstsq of the columns scaled to unit length, with the same relative tolerance.
    const struct {
        const char* name;
        std::vector<Equation> equations;
        double tolerance;
        std::vector<double> x;
        int rank;
        double residual;
    } cases[] = {
        {"a line through four points", {{{1, 0}, 1}, {{1, 1}, 2}, {{1, 2}, 2}, {{1, 3}, 4}}, 1e-12, {0.9, 0.9}, 2, 0.7},
        {"two equal columns",
         {{{1, 2, 2}, 1}, {{1, 4, 4}, 3}, {{1, 7, 7}, 2}},
         1e-12,
         {1.3157894736842115, 0.0789473684210525, 0.0789473684210525},
         2,
         1.6842105263157898},
        {"fewer equations than unknowns, a null column", {{{2, 0, 1000}, 4}}, 1e-12, {1, 0, 0.002}, 1, 0},
        {"columns apart within the tolerance",
         {{{1, 1}, 1}, {{1, 1 + 1e-9}, 2}, {{1, 1 - 1e-9}, 3}},
         1e-7,
         {0.9999999999166664, 0.999999999916667},
         1,
         2.0000000019999997},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto solved = fit(c.equations, c.tolerance);
        ASSERT_TRUE(solved);
        EXPECT_EQ(solved->rank, c.rank);
        // Stops the case here on a wrong size, since the loop below would index past the end of
        // the solution.
        ASSERT_EQ(solved->solution.size(), c.x.size());
        for (std::size_t k = 0; k < c.x.size(); ++k) {
            EXPECT_NEAR(solved->solution[k], c.x[k], 1e-12) << k;
        }
        EXPECT_NEAR(solved->residual_sum_of_squares, c.residual, 1e-12);
    }
}

TEST(MinimumNormFit, TakesTheColumnsAtTheScalesGiven) {
    // A column that varies by 1e-9 where the other is 1: at a common scale its singular value (1.4e-9 of 1.7) is
    // below the tolerance and x is (mean of b, 0); at its own length it is a direction of its own.
    const std::vector<Equation> equations{{{1, 1e-9}, 1}, {{1, -1e-9}, 2}, {{1, 0}, 3}};
    const auto common = fit(equations, 1e-7, {1, 1});
    ASSERT_TRUE(common);
    EXPECT_EQ(common->rank, 1);
    EXPECT_NEAR(common->solution[0], 2, 1e-12);
    EXPECT_EQ(common->solution[1], 0);
    // b less its mean 2 leaves -1, 0 and 1.
    EXPECT_NEAR(common->residual_sum_of_squares, 2, 1e-12);
    const auto own = fit(equations, 1e-7);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->rank, 2);
    // The slope is (1 - 2) * 1e-9 / 2e-18 = -5e8, so an absolute error of 1 is a relative one of
    // 2e-9.
    EXPECT_NEAR(own->solution[1], -5e8, 1);
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        // A scale has to be a positive number; one bad entry refuses the whole system, even beside
        // a valid one.
        EXPECT_FALSE(fit(equations, 1e-7, {1, bad})) << bad;
    }
}

TEST(MinimumNormFit, RefusesNumbersThatAreNotFinite) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(fit({{{1, nan}, 1}, {{1, 2}, 3}}, 1e-12));
    // The right-hand side is checked as well as the matrix.
    EXPECT_FALSE(fit({{{1, 0}, inf}, {{1, 2}, 3}}, 1e-12));
}

TEST(MinimumNormFit, GivesZeroOfRankZeroForANullMatrix) {
    const auto solved = fit({{{0, 0}, 1}, {{0, 0}, 2}}, 1e-12);
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->rank, 0);
    EXPECT_EQ(solved->solution, (std::vector<double>{0, 0}));
    // With x at zero nothing of b is explained, so the residual is 1² + 2² = 5.
    EXPECT_DOUBLE_EQ(solved->residual_sum_of_squares, 5);
}

}  // namespace
}  // namespace qvx::geo

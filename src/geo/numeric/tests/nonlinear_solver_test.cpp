#include "qvx/geo/numeric/nonlinear_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace qvx::geo {
namespace {

// (x - 3)² of one unknown, counting its evaluations.
class Parabola : public QDB_GEOX_SOLVER<1> {
  public:
    explicit Parabola(double sign = 1) : sign_(sign) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
        ++evaluations;
        value = sign_ * (x[0] - 3) * (x[0] - 3);
        gradient[0] = sign_ * 2 * (x[0] - 3);
        hessian[0] = sign_ * 2;
        return 0;
    }
    int evaluations = 0;

  private:
    double sign_;
};

// A smooth bowl of two unknowns with its minimum at (1, -2).
class Bowl : public QDB_GEOX_SOLVER<2> {
  public:
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
        const double dx = x[0] - 1;
        const double dy = x[1] + 2;
        value = std::cosh(dx) - 1 + 2 * dy * dy + dx * dy;
        gradient[0] = std::sinh(dx) + dy;
        gradient[1] = 4 * dy + dx;
        hessian[0] = std::cosh(dx);
        hessian[1] = 1;
        hessian[2] = 1;
        hessian[3] = 4;
        return 0;
    }
};

// a u² + b v² + c u v + d u⁴ with u = x - p, v = y - q: a bowl whose axes need not be those of the bounds.
class CoupledBowl : public QDB_GEOX_SOLVER<2> {
  public:
    CoupledBowl(double a, double b, double c, double d, double p, double q)
        : a_(a), b_(b), c_(c), d_(d), p_(p), q_(q) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
        const double u = x[0] - p_;
        const double v = x[1] - q_;
        value = a_ * u * u + b_ * v * v + c_ * u * v + d_ * u * u * u * u;
        gradient[0] = 2 * a_ * u + c_ * v + 4 * d_ * u * u * u;
        gradient[1] = 2 * b_ * v + c_ * u;
        hessian[0] = 2 * a_ + 12 * d_ * u * u;
        hessian[1] = c_;
        hessian[2] = c_;
        hessian[3] = 2 * b_;
        return 0;
    }

  private:
    double a_, b_, c_, d_, p_, q_;
};

// The sum of one term over every unknown: `term(x)` gives the term's value, slope and curvature at x.
template <int N, class Term>
class SumOverUnknowns : public QDB_GEOX_SOLVER<N> {
  public:
    using typename QDB_GEOX_SOLVER<N>::Vector;
    using typename QDB_GEOX_SOLVER<N>::Matrix;

    explicit SumOverUnknowns(Term term) : term_(term) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
        value = 0;
        hessian = {};
        for (std::size_t i = 0; i < N; ++i) {
            const std::array<double, 3> at = term_(x[i]);
            value += at[0];
            gradient[i] = at[1];
            hessian[i * (N + 1)] = at[2];
        }
        return 0;
    }

  private:
    Term term_;
};

class Failing : public QDB_GEOX_SOLVER<1> {
  public:
    int EVAL(const Vector&, double&, Vector&, Matrix&) override { return 130; }
};

TEST(Solver, ReachesAnInteriorMinimumInOneNewtonStep) {
    Parabola parabola;
    std::array<double, 1> x = {0};
    const SolverResult solved = QDB_GEOX_SOLVE(parabola, 0, x, SolverLimits<1>{0, 10}, 1e-4);
    EXPECT_EQ(x[0], 3);
    EXPECT_EQ(solved.objective, 0);
    EXPECT_EQ(solved.iterations, 2);
    EXPECT_EQ(solved.status, 0);
}

TEST(Solver, StopsAtABoundAndSaysSo) {
    Parabola parabola;
    std::array<double, 1> x = {0};
    const SolverResult solved = QDB_GEOX_SOLVE(parabola, 0, x, SolverLimits<1>{0, 2}, 1e-4);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(solved.objective, 1);
    EXPECT_EQ(solved.iterations, 2);
    EXPECT_EQ(solved.status, solver_status::cut_at_bound(0));
    // Without bounds the minimum outside them is found.
    x = {0};
    EXPECT_EQ(QDB_GEOX_SOLVE(parabola, solver_options::unbounded, x, SolverLimits<1>{0, 2}, 1e-4).status, 0);
    EXPECT_EQ(x[0], 3);
}

TEST(Solver, ClampsTheStartIntoTheBounds) {
    Parabola parabola;
    std::array<double, 1> x = {-50};
    QDB_GEOX_SOLVE(parabola, 0, x, SolverLimits<1>{2.5, 10}, 1e-4);
    EXPECT_EQ(x[0], 3);
}

TEST(Solver, FindsTheMinimumOfTwoUnknowns) {
    Bowl bowl;
    std::array<double, 2> x = {3, 3};
    const SolverResult solved = QDB_GEOX_SOLVE(bowl, 0, x, SolverLimits<2>{-5, 5, -5, 5}, 1e-6);
    EXPECT_LT(solved.status, solver_status::failed);
    EXPECT_NEAR(x[0], 1, 1e-5);
    EXPECT_NEAR(x[1], -2, 1e-5);
    EXPECT_LE(solved.iterations, 50);
}

TEST(Solver, EndsOnlyWhereNoUnknownCanMoveInsideItsBoundsToLowerTheObjective) {
    struct Case {
        const char* what;
        CoupledBowl bowl;
        SolverLimits<2> limits;
        std::array<double, 2> start;
        std::array<double, 2> minimum;
        double objective;
    };
    // The first bowl's minimum lies inside: y is pushed against its upper bound on the way there and must come
    // back. The second lies beyond x = 2, where y is free: the least value on that edge is at y = 1 + 3/4.
    Case cases[] = {
        {"inside",
         CoupledBowl(7.14, 1.06, 2.37, 3.88, 3.484, -2.585),
         {-9.36, 6.03, -4.81, -0.19},
         {-5.26, -2.33},
         {3.484, -2.585},
         0},
        {"on an edge", CoupledBowl(1, 1, 1.5, 0, 3, 1), {0, 2, -5, 5}, {1, 0}, {2, 1.75}, 0.4375},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<double, 2> x = c.start;
        const SolverResult solved = QDB_GEOX_SOLVE(c.bowl, 0, x, c.limits, 1e-6);
        EXPECT_LT(solved.status, solver_status::failed);
        EXPECT_NEAR(solved.objective, c.objective, 1e-8);
        EXPECT_NEAR(x[0], c.minimum[0], 1e-5);
        EXPECT_NEAR(x[1], c.minimum[1], 1e-5);
    }
}

TEST(Solver, FindsTheLeastValueWithAnUnknownFixedOrItsBoundsGivenTheOtherWayRound) {
    struct Case {
        const char* what;
        SolverLimits<2> limits;
        std::array<double, 2> start;
        std::array<double, 2> minimum;
        double objective;
    };
    // u² + v² + u v / 2 about (1, 2): with y held at 3 the least value is at u = -1/4, 15/16; with x held at 3
    // at v = -1/2, 15/4. Bounds given upper first mean the same interval.
    const Case cases[] = {
        {"y fixed", {0, 5, 3, 3}, {0, 3}, {0.75, 3}, 0.9375},
        {"x fixed", {3, 3, 0, 5}, {3, 0}, {3, 1.5}, 3.75},
        {"x reversed", {5, 0, 0, 5}, {0, 0}, {1, 2}, 0},
        {"y reversed", {0, 5, 5, -5}, {0, 0}, {1, 2}, 0},
        {"y reversed, the least value on an edge", {0, 5, 4, 3}, {0, 0}, {0.75, 3}, 0.9375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoupledBowl bowl(1, 1, 0.5, 0, 1, 2);
        std::array<double, 2> x = c.start;
        const SolverResult solved = QDB_GEOX_SOLVE(bowl, 0, x, c.limits, 1e-6);
        EXPECT_LT(solved.status, solver_status::failed);
        EXPECT_NEAR(solved.objective, c.objective, 1e-8);
        EXPECT_NEAR(x[0], c.minimum[0], 1e-5);
        EXPECT_NEAR(x[1], c.minimum[1], 1e-5);
    }
    // One unknown between equal bounds is answered there.
    Parabola parabola;
    std::array<double, 1> x = {0};
    const SolverResult solved = QDB_GEOX_SOLVE(parabola, 0, x, SolverLimits<1>{2, 2}, 1e-4);
    EXPECT_LT(solved.status, solver_status::failed);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(solved.objective, 1);
}

TEST(Solver, StepsDownTheSlopeBesideAnUnknownFixedByEqualBounds) {
    // (u² - 1)² + (v² - 1)² from u = 0.1, where the Newton step climbs, with v fixed at 0.5: the gradient steps
    // were scaled by the smallest width, v's 0, so the solve stayed at its start and answered it with success.
    SumOverUnknowns<2, std::array<double, 3> (*)(double)> wells([](double x) {
        return std::array<double, 3>{(x * x - 1) * (x * x - 1), 4 * x * (x * x - 1), 12 * x * x - 4};
    });
    std::array<double, 2> x = {0.1, 0.1};
    const SolverResult solved = QDB_GEOX_SOLVE(wells, 0, x, SolverLimits<2>{0, 2, 0.5, 0.5}, 1e-12);
    EXPECT_LT(solved.status, solver_status::failed);
    EXPECT_NEAR(x[0], 1, 1e-6);
    EXPECT_EQ(x[1], 0.5);
    EXPECT_NEAR(solved.objective, 0.5625, 1e-10);
}

TEST(Solver, StepsDownTheSlopeBesideSeveralUnknownsFixedAtDifferentValues) {
    // (x² - 1)² summed over four unknowns from x = 0.1, the last three fixed at 0.3, -0.8 and 1.9: their slopes
    // turned the gradient steps aside, each step was cut back to them, and the start was answered with success.
    SumOverUnknowns<4, std::array<double, 3> (*)(double)> wells([](double x) {
        return std::array<double, 3>{(x * x - 1) * (x * x - 1), 4 * x * (x * x - 1), 12 * x * x - 4};
    });
    std::array<double, 4> x = {0.1, 0.1, 0.1, 0.1};
    const SolverResult solved =
        QDB_GEOX_SOLVE(wells, 0, x, SolverLimits<4>{0, 2, 0.3, 0.3, -0.8, -0.8, 1.9, 1.9}, 1e-12);
    EXPECT_LT(solved.status, solver_status::failed);
    EXPECT_NEAR(x[0], 1, 1e-6);
    EXPECT_EQ(x[1], 0.3);
    EXPECT_EQ(x[2], -0.8);
    EXPECT_EQ(x[3], 1.9);
    EXPECT_NEAR(solved.objective, 0.8281 + 0.1296 + 6.8121, 1e-9);
}

TEST(Solver, EndsOnABoundWhereTheOtherUnknownMovesNothing) {
    // (u + 1)², which v does not enter, from u on its lower bound: with u held there no slope was left, the
    // gradient step divided 0 by 0, and the solve evaluated at no number and failed.
    class Trough : public QDB_GEOX_SOLVER<2> {
      public:
        int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
            if (!std::isfinite(x[0]) || !std::isfinite(x[1])) {
                return solver_status::failed;
            }
            value = (x[0] + 1) * (x[0] + 1);
            gradient = {2 * (x[0] + 1), 0};
            hessian = {2, 0, 0, 0};
            return 0;
        }
    } trough;
    for (const double u : {0.0, 0.5}) {
        SCOPED_TRACE(u);
        std::array<double, 2> x = {u, 0.25};
        const SolverResult solved = QDB_GEOX_SOLVE(trough, 0, x, SolverLimits<2>{0, 1, 0, 1}, 1e-12);
        EXPECT_LT(solved.status, solver_status::failed);
        EXPECT_EQ(x[0], 0);
        EXPECT_EQ(x[1], 0.25);
        EXPECT_EQ(solved.objective, 1);
    }
}

TEST(Solver, ReportsACutOfTheSeventhUnknownOrLaterAsNoFailure) {
    // The bit of the seventh unknown is 128, the failure status: a solve of 7 or 8 unknowns whose last were cut
    // at a bound answered a failure, where it had found the least value on the bounds.
    SumOverUnknowns<8, std::array<double, 3> (*)(double)> bowl(
        [](double x) { return std::array<double, 3>{(x - 5) * (x - 5), 2 * (x - 5), 2}; });
    const struct {
        double upper_of_the_first_six;
        int status;
    } cases[] = {{1, 126}, {10, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.upper_of_the_first_six);
        SolverLimits<8> limits{};
        for (std::size_t i = 0; i < 8; ++i) {
            limits[2 * i + 1] = i < 6 ? row.upper_of_the_first_six : 1;
        }
        std::array<double, 8> x{};
        const SolverResult solved = QDB_GEOX_SOLVE(bowl, 0, x, limits, 1e-12);
        EXPECT_EQ(solved.status, row.status);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_NEAR(x[i], i < 6 ? std::min(row.upper_of_the_first_six, 5.0) : 1, 1e-6);
        }
    }
}

TEST(Solver, OnlyPicksTheLargestValueInThatMode) {
    // The steps are those of the minimisation: on a downward parabola the Newton step to its vertex climbs and
    // is refused, the gradient step runs into the lower bound, and the largest value met there is kept.
    Parabola peak(-1);
    std::array<double, 1> x = {1};
    const SolverResult solved = QDB_GEOX_SOLVE(peak, solver_options::largest_value, x, SolverLimits<1>{0, 10}, 1e-4);
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(solved.objective, -4);
    EXPECT_EQ(solved.status & solver_status::cut_at_bound(0), solver_status::cut_at_bound(0));
}

TEST(Solver, PassesOnAFailedEvaluation) {
    Failing failing;
    std::array<double, 1> x = {1};
    const SolverResult solved = QDB_GEOX_SOLVE(failing, 0, x, SolverLimits<1>{0, 2}, 1e-4);
    EXPECT_EQ(solved.status, 130);
    EXPECT_EQ(solved.iterations, 1);
}

TEST(Solver, FlagsAFlatHessian) {
    // A value that never falls below the tolerance, with a zero Hessian: no Newton step is possible.
    class Ramp : public QDB_GEOX_SOLVER<1> {
      public:
        int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
            value = 5 + x[0];
            gradient[0] = 1;
            hessian[0] = 0;
            return 0;
        }
    } ramp;
    std::array<double, 1> x = {1};
    const SolverResult solved = QDB_GEOX_SOLVE(ramp, 0, x, SolverLimits<1>{0, 2}, 1e-4);
    EXPECT_NEAR(x[0], 0, 1e-7);
    EXPECT_NEAR(solved.objective, 5, 1e-7);
    EXPECT_EQ(solved.status & solver_status::flat, solver_status::flat);
    EXPECT_EQ(solved.status & solver_status::cut_at_bound(0), solver_status::cut_at_bound(0));
}

}  // namespace
}  // namespace qvx::geo

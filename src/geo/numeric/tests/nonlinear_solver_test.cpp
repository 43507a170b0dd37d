#include "qvx/geo/numeric/nonlinear_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>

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

TEST(Solver, OnlyPicksTheLargestValueInThatMode) {
    // The steps are those of the minimisation: on a downward parabola the Newton step to its vertex climbs and
    // is refused, the gradient step runs into the lower bound, and the largest value met there is kept.
    Parabola peak(-1);
    std::array<double, 1> x = {1};
    const SolverResult solved =
        QDB_GEOX_SOLVE(peak, solver_options::largest_value, x, SolverLimits<1>{0, 10}, 1e-4);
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

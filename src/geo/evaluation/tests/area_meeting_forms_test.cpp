// The march's derivative that picks its direction by one parameter's sense, and the edge point of one area on
// another as a least-squares problem: on the cylinder of radius 5 about the x axis and the plane x + z = 5,
// which meet in an ellipse through (5, 5, 0) and (5, -5, 0).

#include "qvx/geo/evaluation/area_meeting_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "area_meeting_fixture.h"
#include "qvx/geo/evaluation/area_evaluation.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

class AreaMeetingForms : public AreaMeetingTest {
  protected:
    void SetUp() override {
        AreaMeetingTest::SetUp();
        cylinder_ = long_cylinder(1, 20, -5, 15, 0, 2 * pi);
        const double r = std::sqrt(0.5);
        cut_ = plane(2, {-10, 10, -8, 8}, {5, 0, 0}, {r, 0, -r}, {0, 1, 0}, {r, 0, r});
    }

    static AreaPoint framed(const Area& area, double u, double v) {
        AreaPoint at;
        QDB_GEO_GAREA8(&area, Options(), u, v, {.frame = true}, at);
        return at;
    }

    std::shared_ptr<Area> cylinder_;
    std::shared_ptr<Area> cut_;
};

/// (u1, v1, u2, v2) of (5, 5, 0): x = 5 on the cylinder at angle 0, the plane's origin moved 5 along y.
constexpr std::array<double, 4> on_both{10, 0, 0, 5};

TEST_F(AreaMeetingForms, MarchesAlongTheCurveInTheSenseOfTheChosenParameter) {
    for (const int sense : {1, 0}) {
        GARSCT_MARCH march(*cylinder_, *cut_, 1e-6, 2, sense);
        EXPECT_EQ(march.direction(), GARSCT_MARCH::unset);
        std::array<double, 4> dx{};
        ASSERT_EQ(march(on_both, dx), 0);
        // Both areas move by the same unit step; at angle 0 the ellipse turns at 1 / (5 sqrt 2) a unit length.
        const AreaPoint a1 = framed(*cylinder_, on_both[0], on_both[1]);
        const AreaPoint a2 = framed(*cut_, on_both[2], on_both[3]);
        const Vec3 step1 = dx[0] * a1.du + dx[1] * a1.dv;
        const Vec3 step2 = dx[2] * a2.du + dx[3] * a2.dv;
        EXPECT_NEAR(length(step1 - step2), 0, 1e-12);
        EXPECT_NEAR(length(step1), 1, 1e-12);
        EXPECT_NEAR(std::fabs(dx[1]), 1 / (5 * std::sqrt(2.0)), 1e-12);
        EXPECT_EQ(dx[1] > 0, sense == 1) << sense;
        // The direction then stays, whatever the parameter does.
        const int chosen = march.direction();
        std::array<double, 4> again{};
        ASSERT_EQ(march(on_both, again), 0);
        EXPECT_EQ(march.direction(), chosen);
        EXPECT_EQ(again, dx);
    }
}

TEST_F(AreaMeetingForms, MarchReportsParallelNormalsAndFailedEvaluations) {
    // The plane y = 5 touches the cylinder along its generating line.
    const auto touching = plane(3, {-10, 10, -8, 8}, {0, 5, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    std::array<double, 4> dx{7, 7, 7, 7};
    GARSCT_MARCH parallel(*cylinder_, *touching, 1e-6, 1, 1);
    EXPECT_EQ(parallel(std::array<double, 4>{10, 0, 5, 0}, dx), 1);
    EXPECT_EQ(parallel.direction(), GARSCT_MARCH::unset);
    EXPECT_EQ(dx, (std::array<double, 4>{7, 7, 7, 7}));

    auto lost = long_cylinder(4, 21, -5, 15, 0, 2 * pi);
    lost->definition[0] = 99;  // no such generating line
    GARSCT_MARCH failing(*lost, *cut_, 1e-6, 1, 1);
    EXPECT_GE(failing(on_both, dx), 128);
    EXPECT_EQ(dx, (std::array<double, 4>{7, 7, 7, 7}));
}

TEST_F(AreaMeetingForms, FindsWhereAnEdgeOfOneAreaMeetsTheOther) {
    struct Case {
        int options;
        double fixed;
        std::array<double, 3> start;
        double running;  ///< the edge's parameter where it meets the other area
        Vec3 meeting;
        SolverLimits<3> limits;
    };
    // The cylinder's circle x = 5 (u1 = 10) meets the plane at (5, -5, 0), at angle pi. The plane's line
    // u2 = 3 sqrt 2 runs through x = 8, z = -3 and meets the cylinder at y = -4 (v2 = -4). The unknowns: the
    // edge's running parameter, then the other area's two.
    const Case cases[] = {
        {edge_parameter::u1, 10, {2.9, 0.5, -4}, pi, {5, -5, 0}, {2, 4, -10, 10, -8, 8}},
        {edge_parameter::u2, 3 * std::sqrt(2.0), {-4.3, 12.6, 3.5}, -4, {8, -4, -3}, {-4.9, -3, 0, 20, 0, 2 * pi}},
    };
    for (const Case& c : cases) {
        QDB_GEO_GARSCTBD_SOLVER problem(*cylinder_, *cut_, c.options, c.fixed);
        std::array<double, 3> x = c.start;
        const SolverResult solved = QDB_GEOX_SOLVE(problem, 0, x, c.limits, 1e-12);
        EXPECT_LT(solved.status, 128) << c.options;
        EXPECT_LT(solved.objective, 1e-14) << c.options;  // a residual below 1e-7
        EXPECT_NEAR(x[0], c.running, 1e-7) << c.options;
        const AreaPoint other = c.options == edge_parameter::u1 ? framed(*cut_, x[1], x[2]) : framed(*cylinder_, x[1], x[2]);
        expect_near(other.point, c.meeting, 1e-7);
    }
}

TEST_F(AreaMeetingForms, EdgeObjectiveGivesTheGaussNewtonGradientOfItsValue) {
    // Half the central differences of the squared residual, away from the solution, for an edge of each area.
    for (const int options : {edge_parameter::u1, edge_parameter::v1, edge_parameter::u2, edge_parameter::v2}) {
        QDB_GEO_GARSCTBD_SOLVER problem(*cylinder_, *cut_, options, 0.7);
        const std::array<double, 3> x{0.4, 1.3, 2.1};
        double value = 0;
        std::array<double, 3> gradient{};
        std::array<double, 9> hessian{};
        ASSERT_EQ(QDB_GEO_GARSCTBD_OBJECTIVE(problem, x, value, gradient, hessian), 0);
        EdgeResidual at;
        ASSERT_EQ(problem.residual(x, at), 0);
        EXPECT_NEAR(value, squared_length(at.residual), 1e-12);
        for (std::size_t k = 0; k < 3; ++k) {
            const double h = 1e-6;
            std::array<double, 3> up = x;
            std::array<double, 3> down = x;
            up[k] += h;
            down[k] -= h;
            double high = 0;
            double low = 0;
            std::array<double, 3> unused{};
            ASSERT_EQ(problem.EVAL(up, high, unused, hessian), 0);
            ASSERT_EQ(problem.EVAL(down, low, unused, hessian), 0);
            EXPECT_NEAR(gradient[k], (high - low) / (4 * h), 1e-6) << options << " " << k;
        }
        ASSERT_EQ(problem.EVAL(x, value, gradient, hessian), 0);
        EXPECT_NEAR(hessian[1], dot(at.jacobian[0], at.jacobian[1]), 1e-12);
        EXPECT_EQ(hessian[1], hessian[3]);
    }
    QDB_GEO_GARSCTBD_SOLVER none(*cylinder_, *cut_, 1, 0);
    double value = 0;
    std::array<double, 3> gradient{};
    std::array<double, 9> hessian{};
    EXPECT_EQ(none.EVAL({0, 0, 0}, value, gradient, hessian), 128);
}

}  // namespace
}  // namespace qvx::geo

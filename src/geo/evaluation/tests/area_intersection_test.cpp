// The intersection of two areas: two planes in closed form, a plane cutting a cylinder by the march, and the
// tolerances of the kernel around the call.

#include "qvx/geo/evaluation/area_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "area_meeting_fixture.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

/// The perimeter of the ellipse of semi-axes 5 sqrt 2 and 5 in which a plane at 45 degrees to its axis cuts a
/// cylinder of radius 5, by the arithmetic-geometric mean series (and a midpoint rule of 200000 points, which
/// agrees to 1e-12), in Python.
constexpr double ellipse_length = 38.201977890277114;

constexpr std::array<int, 3> no_number{0, 3, 0};

class AreaIntersection : public AreaMeetingTest {
  protected:
    void TearDown() override { restore_kernel_tolerances(KernelTolerances{}); }

    /// The plane x + z = 5, at 45 degrees to the x axis, over [-10, 10] x [-8, 8]: wide enough for the whole
    /// ellipse, and its edges far from the cylinders.
    static std::shared_ptr<Area> oblique_plane(int number) {
        const double r = std::sqrt(0.5);
        return plane(number, {-10, 10, -8, 8}, {5, 0, 0}, {r, 0, -r}, {0, 1, 0}, {r, 0, r});
    }

    /// A wall rising along z from -1 to 1 over [0, 1] x [0, 1], whose trace (x(s), y(s)) is the quadratic
    /// B-spline of the x values 2 2 2 0 2 0 2 -2 -2 at y = 0 to 8 (uniform knots): x falls to 0.5 at y = 3 and
    /// y = 5, then falls on through it.
    static std::shared_ptr<Area> dipping_wall(int number) {
        const double xs[] = {2, 2, 2, 0, 2, 0, 2, -2, -2};
        auto wall = add_area(number, AreaType::rational_nurbs, {0, 1, 0, 1}, 9);
        wall->definition = {9, 2, 2, 1, 0};
        wall->u_knots = {0, 0, 1.0 / 7, 2.0 / 7, 3.0 / 7, 4.0 / 7, 5.0 / 7, 6.0 / 7, 1, 1};
        wall->v_knots = {0, 1};
        wall->control_points = ControlNet(4, 9, 2);
        for (int i = 0; i < 9; ++i) {
            for (int j = 0; j < 2; ++j) {
                const Vec3 point{xs[i], static_cast<double>(i), j == 0 ? -1.0 : 1.0};
                for (int axis = 0; axis < 3; ++axis) {
                    wall->control_points.at(axis, i, j) = point[axis];
                }
                wall->control_points.at(3, i, j) = 1;
            }
        }
        wall->parameters[0] = 18;
        return wall;
    }

    /// Expects the curve where the dipping wall meets `floor`, marched from the wall's start (2, 0, 0), to run
    /// from there to `end`, `length` long.
    static void expect_wall_on_floor(const Area& wall, const Area& floor, const Vec3& end, double length) {
        const Vec3 seed{2, 0, 0};
        LineHandle line;
        ASSERT_EQ(QDB_GEO_GARSCT9(&wall, &floor, std::span(&seed, 1), line), 0);
        ASSERT_TRUE(line);
        const Vec3 ends[] = {point_of(*line, line->smin), point_of(*line, line->smax)};
        expect_near(ends[0].y < ends[1].y ? ends[0] : ends[1], seed, 1e-3);
        expect_near(ends[0].y < ends[1].y ? ends[1] : ends[0], end, 1e-3);
        EXPECT_NEAR(line->smax - line->smin, length, 1e-3);
    }

    /// The greatest distance of the line's points (at 200 stations) from the cylinder of radius 5 about the x
    /// axis and from the plane x + z = 5.
    static double greatest_distance(const Line& line) {
        double greatest = 0;
        for (int k = 0; k <= 200; ++k) {
            const Vec3 p = point_of(line, line.smin + (line.smax - line.smin) * k / 200);
            greatest =
                std::max({greatest, std::fabs(std::hypot(p.y, p.z) - 5), std::fabs(p.x + p.z - 5) / std::sqrt(2)});
        }
        return greatest;
    }
};

TEST_F(AreaIntersection, CutsACylinderByAnObliquePlaneInAnEllipse) {
    // The cylinder's edge at angle 0 holds the seed (5, 5, 0); the march runs round to the edge at a whole
    // turn.
    const auto cylinder = long_cylinder(1, 20, -5, 15, 0, 2 * pi);
    const auto cut = oblique_plane(2);
    int count = -1;
    EXPECT_EQ(QDB_GEO_GARSCT8(cylinder.get(), cut.get(), no_number, &count), 0);
    EXPECT_EQ(count, 0);
    const Line* line = slot().axes.find_raw(2000001);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->smin, 0, 1e-12);
    EXPECT_NEAR(line->smax, ellipse_length, 1e-4);
    // The seed found on the edge lies up to ten length tolerances (here 1e-3) off the curve: the march followed
    // a curve beside it from there, 6.9e-4 off both areas, until the seed was first moved onto it.
    EXPECT_LT(greatest_distance(*line), 1e-5);
    expect_near(point_of(*line, line->smin), {5, 5, 0}, 1e-2);
    expect_near(point_of(*line, line->smax), {5, 5, 0}, 1e-2);
}

TEST_F(AreaIntersection, MarchesTheWholeCurveFromASeedOnTheEdgeOfALargeArea) {
    // The quarter cylinder of radius 50 and height 100 over [0, 1] x [0, 1], cut by the plane z = 50 + 0.2 x:
    // the seed lies on its edge u = 0. The first direction went on beyond that edge, by up to the length
    // tolerance in u, which is 0.08 along the arc, then came back onto the edge near the seed and was taken
    // for a closed curve: the call answered 0 with a line of 0.075 beside the area.
    constexpr double radius = 50;
    const auto cylinder = quarter_cylinder(1, radius, 100);
    cylinder->parameters[0] = pi / 2 * radius * 100;
    const double r = 1 / std::sqrt(1.04);
    const auto cut = plane(2, {-150, 150, -150, 150}, {0, 0, 50}, {r, 0, 0.2 * r}, {0, 1, 0}, {-0.2 * r, 0, r});
    cut->parameters[0] = 300 * 300;
    ASSERT_EQ(QDB_GEO_GARSCT8(cylinder.get(), cut.get(), no_number), 0);
    const Line* line = slot().axes.find_raw(2000001);
    ASSERT_NE(line, nullptr);
    // 10 times the integral of sqrt(25 + sin(t)^2) over [0, pi/2], by mpmath.
    EXPECT_NEAR(line->smax - line->smin, 79.3194200967868, 1e-3);
    for (const Vec3& p : samples_of(*line, 200)) {
        EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-4);
        EXPECT_NEAR(p.z, 50 + 0.2 * p.x, 1e-4);
        EXPECT_GT(std::min(p.x, p.y), -1e-4);
    }
    const Vec3 ends[] = {point_of(*line, line->smin), point_of(*line, line->smax)};
    EXPECT_NEAR(std::min(ends[0].y, ends[1].y), 0, 1e-4);
    EXPECT_NEAR(std::min(ends[0].x, ends[1].x), 0, 1e-4);
}

TEST_F(AreaIntersection, KeepsTheStretchesThatGrazeTheEdgeTheCurveLeavesBy) {
    // The floor z = 0 begins at x = 0.5 + 0.9 L, so the wall's trace dips beyond that edge within the length
    // tolerance L twice before it leaves at y = 6.3602. The march ended at the first dip, y = 3.
    KernelTolerances tolerances;
    tolerances.length = 1e-3;
    restore_kernel_tolerances(tolerances);
    const auto wall = dipping_wall(1);
    const auto floor = plane(2, {0.5 + 0.9 * tolerances.length, 10, -1, 10});
    // The trace's length up to there, summed over 40,000 chords in Python.
    expect_wall_on_floor(*wall, *floor, {0.5 + 0.9 * tolerances.length, 6.3602, 0}, 8.9380);
}

TEST_F(AreaIntersection, MeasuresInSpaceHowFarTheCurveLeavesAnEdge) {
    // The dipping wall on a floor z = 0 that is a bilinear NURBS from its edge at x = `edge` over `width` along
    // u in [0, `u_end`]. Whether a dip beyond that edge is grazing or leaving was decided in the parameter:
    // stretched over 1000, a thousandth of it is 1 in space, and the dips 0.2 (200 L) deep were kept, the curve
    // running on outside the floor to y = 6.29; squeezed to 3 over [0, 10], dips of 0.9 L were taken for
    // leaving and the curve ended at y = 2.98. Ends and lengths by a SciPy B-spline of 2,000,001 points.
    KernelTolerances tolerances;
    tolerances.length = 1e-3;
    restore_kernel_tolerances(tolerances);
    const double grazing = 0.5 + 0.9 * tolerances.length;
    const struct {
        double edge;
        double width;
        double u_end;
        Vec3 end;
        double length;
    } cases[] = {
        {0.7, 1000, 1, {0.7, 2.6838, 0}, 3.3313},
        {grazing, 1000, 1, {grazing, 6.3602, 0}, 8.9380},
        {grazing, 3, 10, {grazing, 6.3602, 0}, 8.9380},
        {0.7, 3, 10, {0.7, 2.6838, 0}, 3.3313},
    };
    const auto wall = dipping_wall(1);
    int number = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edge << " over " << c.width << " in [0, " << c.u_end << "]");
        auto floor = add_area(number++, AreaType::rational_nurbs, {0, c.u_end, 0, 1}, 9);
        floor->definition = {2, 2, 1, 1, 0};
        floor->u_knots = {0, c.u_end};
        floor->v_knots = {0, 1};
        floor->control_points = ControlNet(4, 2, 2);
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                floor->control_points.at(0, i, j) = c.edge + c.width * i;
                floor->control_points.at(1, i, j) = j == 0 ? -1.0 : 10.0;
                floor->control_points.at(3, i, j) = 1;
            }
        }
        floor->parameters[0] = 11 * c.width;
        expect_wall_on_floor(*wall, *floor, c.end, c.length);
    }
}

TEST_F(AreaIntersection, MarchesTheCurvesOfAModelDrawnInMillimetres) {
    // The march's step was measured in the first rectangle's parameters: 0.005 along a NURBS area over
    // [0, 1] x [0, 1] of any size, and a hundredth of a quarter turn along a cylinder in its angle. The first
    // two curves below ran out of steps and were refused with 128. The loop where two pipes cross closes on
    // its seed; its last span, to the seed, must be no longer than the others (with the march's whole step it
    // bowed 0.03 off both pipes).
    constexpr double radius = 500;
    constexpr double branch = 300;
    const struct {
        const char* what;
        std::shared_ptr<Area> curved;
        std::shared_ptr<Area> cut;
        double length;                           ///< of the true curve
        std::function<double(const Vec3&)> off;  ///< how far a point lies from the true curve's two areas
    } cases[] = {
        // The plane z = 500 + 0.2 x across the quarter cylinder of radius 500 and height 1000:
        // 500 times the integral of sqrt(1 + 0.04 sin(t)^2) over [0, pi/2], by mpmath.
        {"quarter cylinder", quarter_cylinder(1, radius, 1000),
         plane(2, {-600, 600, -600, 600}, {0, 0, 500}, {1 / std::sqrt(1.04), 0, 0.2 / std::sqrt(1.04)}, {0, 1, 0},
               {-0.2 / std::sqrt(1.04), 0, 1 / std::sqrt(1.04)}),
         radius * 1.58638840193574,
         [](const Vec3& p) {
             return std::max(std::fabs(std::hypot(p.x, p.y) - radius), std::fabs(p.z - 500 - 0.2 * p.x));
         }},
        // The plane z = 3 along a rod of radius 5 and length 2000 over a quarter turn: the straight y = 4.
        {"rod", long_cylinder(3, 20, 0, 2000, 0, pi / 2), plane(4, {-10, 2010, -10, 10}, {0, 0, 3}), 2000,
         [](const Vec3& p) { return std::max(std::fabs(p.y - 4), std::fabs(p.z - 3)); }},
        // A pipe of radius 500 along x and one of radius 300 rising along z from it: the upper loop, whose
        // length is the integral of |(-300 sin s, 300 cos s, dz/ds)|, z = sqrt(500^2 - 300^2 sin(s)^2), over a
        // whole turn, by mpmath.
        {"crossing pipes", pipe(5, 21, {-2000, 0, 0}, {1, 0, 0}, {0, 1, 0}, radius, 4000),
         pipe(6, 22, {}, {0, 0, 1}, {1, 0, 0}, branch, 2000), 1936.272271317574,
         [](const Vec3& p) {
             return std::max(std::fabs(std::hypot(p.y, p.z) - radius), std::fabs(std::hypot(p.x, p.y) - branch));
         }},
    };
    cases[0].curved->parameters[0] = pi / 2 * radius * 1000;
    int number = 2000001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QDB_GEO_GARSCT8(c.curved.get(), c.cut.get(), std::array<int, 3>{0, 3, number}), 0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, number++);
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->smax - line->smin, c.length, 1e-3);
        for (const Vec3& p : samples_of(*line, 4000)) {
            EXPECT_LT(c.off(p), 1e-3);
        }
    }
}

TEST_F(AreaIntersection, KeepsTheCurveOnAnAreaWhoseParameterSpeedChangesAtAKnot) {
    // A quarter cylinder of radius r and height 2r whose rise is a straight of two spans: v up to 0.001 holds
    // the lower half and the rest the upper, so the rise is a thousand times faster below the knot than above
    // it. The plane z = r + 2x cuts it from its top edge down to the edge x = 0, where the curve meets the knot.
    // The crossing of that edge was taken on the chord between two states, straight in the parameters: 32.9 off
    // in z at r = 500. At r = 100000 a step the integrator took at its floor across the knot left the points
    // 0.26 apart, and the whole curve was marched 0.058 off the plane.
    int number = 2000001;
    int area_number = 1;
    for (const double r : {500.0, 100000.0}) {
        SCOPED_TRACE(r);
        const auto cylinder = quarter_cylinder(area_number++, r, 2 * r);
        cylinder->definition = {3, 3, 2, 1, 0};
        cylinder->v_knots = {0, 1e-3, 1};
        const ControlNet spans = cylinder->control_points;
        cylinder->control_points = ControlNet(4, 3, 3);
        for (int i = 0; i < 3; ++i) {
            for (int axis = 0; axis < 4; ++axis) {
                cylinder->control_points.at(axis, i, 0) = spans.at(axis, i, 0);
                cylinder->control_points.at(axis, i, 1) = (spans.at(axis, i, 0) + spans.at(axis, i, 1)) / 2;
                cylinder->control_points.at(axis, i, 2) = spans.at(axis, i, 1);
            }
        }
        cylinder->parameters[0] = pi * r * r;
        const double q = 1 / std::sqrt(5.0);
        const auto cut =
            plane(area_number++, {-2 * r, 2 * r, -2 * r, 2 * r}, {0, 0, r}, {q, 0, 2 * q}, {0, 1, 0}, {-2 * q, 0, q});
        cut->parameters[0] = 16 * r * r;
        ASSERT_EQ(QDB_GEO_GARSCT8(cylinder.get(), cut.get(), std::array<int, 3>{0, 3, number}), 0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, number++);
        ASSERT_TRUE(line);
        // r times the integral of sqrt(1 + 4 sin(t)^2) over [pi/3, pi/2], by mpmath.
        EXPECT_NEAR((line->smax - line->smin) / r, 1.1289567249792012, 1e-8);
        for (const Vec3& p : samples_of(*line, 4000)) {
            EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-4);
            EXPECT_NEAR((p.z - r - 2 * p.x) * q, 0, 1e-4);
        }
        const Vec3 ends[] = {point_of(*line, line->smin), point_of(*line, line->smax)};
        expect_near(ends[0].z < ends[1].z ? ends[0] : ends[1], {0, r, r}, 1e-4);
    }
}

TEST_F(AreaIntersection, SettlesTheSeedOnTheCurveWhereTheAreasMeetAtASmallAngle) {
    // A plane z = c cuts a quarter turn of the cylinder of radius 5 along the straight y = sqrt(25 - c^2), at
    // the angle acos(c / 5) between the areas. Below about 24 degrees feet on each area in turn did not bring
    // the seed onto that straight within their turns, and the line was marched beside it, 2.4e-3 to 4.3e-3
    // off both areas; below about 6 degrees they did not bring an edge's place near enough the plane to be a
    // seed, and the call answered 0 without a line.
    int number = 2000001;
    for (const double c : {4.7, 4.8, 4.9, 4.98}) {
        SCOPED_TRACE(c);
        QDB_GEO_DATA_INIT(0);
        const auto cylinder = long_cylinder(1, 20, 0, 20, 0, pi / 2);
        const auto cut = plane(2, {-5, 25, -10, 10}, {0, 0, c});
        ASSERT_EQ(QDB_GEO_GARSCT8(cylinder.get(), cut.get(), std::array<int, 3>{0, 3, number}), 0);
        const LineHandle line = QDB_GEO_GET_GLN(0, 3, number++);
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->smax - line->smin, 20, 1e-5);
        for (const Vec3& p : samples_of(*line, 100)) {
            EXPECT_NEAR(p.y, std::sqrt(25 - c * c), 1e-5);
            EXPECT_NEAR(p.z, c, 1e-5);
        }
    }
}

TEST_F(AreaIntersection, FindsTheSeedsOfAnEdgeWhoseParameterIsAnAngle) {
    // The plane z = 1 cuts a quarter turn of the cylinder of radius 5 along the straight y = sqrt(24), which
    // crosses the cylinder's edges x = 0 and x = 20 at the angle 0.2. The places on those edges lie 0.785
    // apart, and the nearest was 0.22 from the plane, where a candidate had to lie within a tenth of the angle's
    // range, 0.157: no seed was found, and the call answered 0 without a line.
    const auto cylinder = long_cylinder(1, 20, 0, 20, 0, pi / 2);
    const auto cut = plane(2, {-5, 25, -10, 10}, {0, 0, 1});
    ASSERT_EQ(QDB_GEO_GARSCT8(cylinder.get(), cut.get(), no_number), 0);
    const Line* line = slot().axes.find_raw(2000001);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->smax - line->smin, 20, 1e-5);
    for (const Vec3& p : samples_of(*line, 100)) {
        EXPECT_NEAR(p.y, std::sqrt(24.0), 1e-5);
        EXPECT_NEAR(p.z, 1, 1e-5);
    }
}

TEST_F(AreaIntersection, EndsACurveThatClosesOnItsSeed) {
    // The cylinder turns a radian further at each end, so the ellipse lies inside both rectangles apart from
    // its crossing of the edge at -1, where the seed lies. Without the closing test the march would run on
    // to the edge at a whole turn and a radian.
    const auto cylinder = long_cylinder(1, 20, -5, 15, -1, 2 * pi + 1);
    const auto cut = oblique_plane(2);
    LineHandle line;
    const Vec3 seed{5 - 5 * std::sin(-1.0), 5 * std::cos(-1.0), 5 * std::sin(-1.0)};
    ASSERT_EQ(QDB_GEO_GARSCT9(cylinder.get(), cut.get(), std::span(&seed, 1), line), 0);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->smax - line->smin, ellipse_length, 1e-3);
    EXPECT_LT(greatest_distance(*line), 1e-4);
    expect_near(point_of(*line, line->smin), point_of(*line, line->smax), 1e-3);
}

TEST_F(AreaIntersection, MarchesFromTheNextSeedWhereTheFirstGivesNoLine) {
    // A Coons patch of four arcs with its corners at z = 0, cut by a plane just below them: the first seed found
    // is the corner (0, 0, 0), within ten tolerances of both areas, and the curve from it left both rectangles
    // at once. The call answered that stub of 0.0016 as the line; the curve across the patch, 4.09 long, runs
    // from the seed at another edge.
    QDB_GEO_DATA_INIT(0);
    add_side(1000101, {0, 0, 0}, {4, 0, 0}, Vec3{1.94656443, -0.624751735, 0.292035215});
    add_side(1000102, {4, 0, 0}, {4, 2, 0}, Vec3{4.54878483, 1.17447941, 0.472586766});
    add_side(1000103, {4, 2, 0}, {0, 2, 0}, Vec3{1.87521756, 2.66907993, -0.361279835});
    add_side(1000104, {0, 2, 0}, {0, 0, 0}, Vec3{-0.560013407, 1.02066713, 0.476016558});
    const std::shared_ptr<Area> patch = coons_patch(1000110, 1, {1000104, 1000102, 1000101, 1000103});
    ASSERT_TRUE(patch);
    constexpr double height = -0.0013841306880366332;
    const auto cut = plane(2, {0, 12, 0, 10}, {-4, -4, height});
    ASSERT_EQ(QDB_GEO_GARSCT8(patch.get(), cut.get(), std::array<int, 3>{0, 3, 2000050}), 0);
    const LineHandle line = QDB_GEO_GET_GLN(0, 3, 2000050);
    ASSERT_TRUE(line);
    double length = 0;
    Vec3 last = point_of(*line, line->smin);
    for (int k = 1; k <= 400; ++k) {
        const Vec3 at = point_of(*line, line->smin + (line->smax - line->smin) * k / 400);
        length += geo::length(at - last);
        last = at;
        EXPECT_NEAR(at.z, height, 1e-3) << k;
    }
    EXPECT_NEAR(length, 4.09, 0.01);
}

TEST_F(AreaIntersection, PutsTheKernelTolerancesBackOnEveryPath) {
    KernelTolerances loose;
    loose.relative = 2e-5;
    loose.length = 3e-5;
    loose.reference_length = 1.5;
    restore_kernel_tolerances(loose);
    const auto cylinder = long_cylinder(1, 20, -5, 15, 0, 2 * pi);
    const auto expect_unchanged = [] {
        EXPECT_EQ(kernel_tolerances().relative, 2e-5);
        EXPECT_EQ(kernel_tolerances().length, 3e-5);
        EXPECT_EQ(kernel_tolerances().reference_length, 1.5);
    };
    // A line made; no seed at all (the plane far away): 0 and no line.
    EXPECT_EQ(QDB_GEO_GARSCT8(cylinder.get(), oblique_plane(2).get(), no_number), 0);
    expect_unchanged();
    const auto far = plane(3, {0, 1, 0, 1}, {0, 0, 50});
    EXPECT_EQ(QDB_GEO_GARSCT8(cylinder.get(), far.get(), no_number), 0);
    expect_unchanged();
    EXPECT_EQ(slot().axes.find_raw(2000002), nullptr);
}

TEST_F(AreaIntersection, RefusesASeedWhereTheAreasTouch) {
    const auto cylinder = long_cylinder(1, 20, -5, 15, 0, 2 * pi);
    const auto top = plane(2, {-10, 20, -10, 10}, {0, 0, 5});
    LineHandle line;
    EXPECT_EQ(QDB_GEO_GARSCT3(cylinder.get(), top.get(), Vec3f{5, 0, 5}, line), 160);
    EXPECT_EQ(QDB_GEO_GARSCT3(cylinder.get(), top.get(), Vec3f{5, 0, 9}, line), 144);
    EXPECT_FALSE(line);
    EXPECT_EQ(QDB_GEO_GARSCT3(cylinder.get(), cylinder.get(), Vec3f{5, 0, 5}, line), 128);

    // The seeds the search finds lie a little off the line where the plane touches the cylinder: the call
    // answered 128, as if a line had failed, where the areas touch.
    const auto half = long_cylinder(3, 21, 0, 20, 0, pi);
    int number = 4;
    for (const double z : {5.0, 5.0 - 1e-6}) {
        SCOPED_TRACE(z);
        const auto touching = plane(number++, {-10, 30, -10, 10}, {0, 0, z});
        EXPECT_EQ(QDB_GEO_GARSCT8(half.get(), touching.get(), no_number), 160);
    }
    EXPECT_EQ(slot().axes.find_raw(2000001), nullptr);
}

// The plane z = 0 over [0, 10] x [0, 10] against planes x = 5 spanned by y and z.
TEST_F(AreaIntersection, CutsTwoPlanesToTheOverlapOfTheirRectangles) {
    const auto floor = plane(1, {0, 10, 0, 10});
    const auto wall = [&](int number, double y0, double y1) {
        return plane(number, {y0, y1, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    };
    LineHandle line;
    ASSERT_EQ(QDB_GEO_GARSCT9(floor.get(), wall(2, 2, 8).get(), {}, line), 0);
    EXPECT_EQ(line->nr, 2000001);
    EXPECT_NEAR(line->smax - line->smin, 6, 1e-5);
    const Vec3 ends[] = {point_of(*line, line->smin), point_of(*line, line->smax)};
    EXPECT_NEAR(std::min(ends[0].y, ends[1].y), 2, 1e-5);
    EXPECT_NEAR(std::max(ends[0].y, ends[1].y), 8, 1e-5);
    for (const Vec3& end : ends) {
        EXPECT_NEAR(end.x, 5, 1e-5);
        EXPECT_NEAR(end.z, 0, 1e-5);
    }

    // The next line takes the next number; a wall reaching 3 past the floor is cut at its edge.
    ASSERT_EQ(QDB_GEO_GARSCT9(floor.get(), wall(3, 5, 13).get(), {}, line), 0);
    EXPECT_EQ(line->nr, 2000002);
    EXPECT_NEAR(line->smax - line->smin, 5, 1e-5);

    // A wall beside the floor: its stretch of the line and the floor's do not overlap.
    const auto beside = wall(4, 12, 20);
    EXPECT_EQ(QDB_GEO_GARSCT9(floor.get(), beside.get(), {}, line), -1);
    EXPECT_FALSE(line);
    EXPECT_EQ(QDB_GEO_GARSCT8(floor.get(), beside.get(), no_number), 128);
    EXPECT_EQ(slot().axes.find_raw(2000003), nullptr);

    // Parallel planes.
    const auto ceiling = plane(5, {0, 10, 0, 10}, {0, 0, 3});
    EXPECT_EQ(QDB_GEO_GARSCT9(floor.get(), ceiling.get(), {}, line), 160);
}

/// Expects the intersection of `floor` and `wall` refused whichever comes first, and no line stored.
void expect_refused(const Area& floor, const Area& wall) {
    LineHandle line;
    EXPECT_EQ(QDB_GEO_GARSCT9(&floor, &wall, {}, line), 128);
    EXPECT_FALSE(line);
    EXPECT_EQ(QDB_GEO_GARSCT9(&wall, &floor, {}, line), 128);
    EXPECT_EQ(QDB_GEO_GARSCT8(&floor, &wall, no_number), 128);
    EXPECT_EQ(geometry_store().slot(0)->axes.find_raw(2000001), nullptr);
}

TEST_F(AreaIntersection, RefusesAPlaneWhoseFrameIsNotFinite) {
    // Such a plane has no point, and a wall cutting it was answered as running parallel to it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto wall = plane(2, {0, 10, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    const struct {
        const char* what;
        Vec3 origin;
        Vec3 e1;
        Vec3 e3;
    } cases[] = {
        {"origin", {nan, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {"first axis", {}, {inf, 0, 0}, {0, 0, 1}},
        {"normal", {}, {1, 0, 0}, {0, 0, nan}},
    };
    int number = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto floor = plane(number++, {0, 10, 0, 10}, c.origin, c.e1, {0, 1, 0}, c.e3);
        expect_refused(*floor, *wall);
    }
}

TEST_F(AreaIntersection, RefusesAnAreaWhoseRectangleRunsBackwards) {
    // A floor whose v range ran backwards was cut by a wall and answered 0, its crossing clipped to the
    // reversed rectangle; curved areas failed only through their evaluation.
    const auto wall = plane(2, {0, 10, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    int number = 10;
    for (const auto& domain : {std::array<double, 4>{0, 10, 10, 0}, std::array<double, 4>{10, 0, 0, 10}}) {
        SCOPED_TRACE(testing::PrintToString(domain));
        const auto floor = plane(number++, domain);
        expect_refused(*floor, *wall);
    }
}

TEST_F(AreaIntersection, NamesTheCallersAreasInTheSeedTrace) {
    // The plane reached through an item of its own number: the trace names that item, not the chain's end.
    const auto cylinder = long_cylinder(1, 20, -5, 15, 0, 2 * pi);
    const auto cut = oblique_plane(2);
    auto linked = std::make_shared<Area>(*cut);
    linked->nr = 7;
    linked->base = cut;
    geometry_store().debug = debug_bit::seed_search;
    EXPECT_EQ(QDB_GEO_GARSCT8(cylinder.get(), linked.get(), no_number), 0);
    geometry_store().debug = 0;
    ASSERT_FALSE(printed().empty());
    for (const std::string& line : printed()) {
        if (line.rfind("QDB_GEO_GARSCT", 0) == 0) {
            EXPECT_NE(line.find(" GAR2=" + QDB_GIDTXT(7)), std::string::npos) << line;
        }
    }
}

TEST_F(AreaIntersection, TakesNoSeedWhereAFootOnTheOtherAreaFails) {
    // A failed foot's distance was taken as 0, so every place of the floor's edges became a seed, however far
    // from the other area, and was marched from. An area of rotation whose generating line is missing has no
    // foot anywhere: no seed, and no answer that the areas do not meet.
    const auto floor = plane(1, {0, 10, 0, 10});
    auto broken = long_cylinder(2, 20, 0, 10, 0, 2 * pi);
    broken->definition[0] = 999;
    geometry_store().debug = debug_bit::seed_search;
    EXPECT_EQ(QDB_GEO_GARSCT8(floor.get(), broken.get(), no_number), area_intersection_code::failed);
    geometry_store().debug = 0;
    for (const std::string& line : printed()) {
        EXPECT_EQ(line.rfind("---> ADDED", 0), std::string::npos) << line;
    }
}

TEST_F(AreaIntersection, ReadsTheNewLineBackInPlaceOfAKeptOne) {
    const auto floor = plane(1, {0, 10, 0, 10});
    const auto wall = plane(2, {2, 8, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    // A line kept under the number that is given, but not stored.
    LineHandle stale = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 2500000);
    QDB_GEO_GLN_SETUPARC(*stale, arc_setup::straight, {0, 0, 0}, {1, 1, 1}, {});
    ASSERT_TRUE(slot().enter(slot().axes, stale, line_kind::axis, 2500000, octree_cube(*stale)));
    LineHandle line;
    ASSERT_EQ(QDB_GEO_GARSCT9(floor.get(), wall.get(), {}, line, 2500000), 0);
    EXPECT_NE(line, stale);
    EXPECT_EQ(slot().axes.find_raw(2500000), line.get());
    EXPECT_NEAR(line->smax - line->smin, 6, 1e-5);
}

TEST_F(AreaIntersection, KeepsWhatTheKeyHeldWhereTheNewLineCannotBeReadBack) {
    // The line was kept as soon as it was built: where reading it back failed, the call answered failure
    // and the line stored under the number was gone all the same.
    const auto floor = plane(1, {0, 10, 0, 10});
    const auto wall = [&](int number, double y0, double y1) {
        return plane(number, {y0, y1, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    };
    LineHandle line;
    ASSERT_EQ(QDB_GEO_GARSCT9(floor.get(), wall(2, 2, 8).get(), {}, line, 2500001), 0);
    q::Database& work = q::databases().work();
    const q::Key key{line_kind::axis, 2500001};
    const std::vector<q::Record> held = work.records(key);
    const auto longer = wall(3, 1, 9);
    int failed_calls = 0;
    for (int reads_before_failure = 0; reads_before_failure < 20; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        int answer = 0;
        {
            const q::testkit::InjectedFaults faults(work, {.reads_before_failure = reads_before_failure});
            answer = QDB_GEO_GARSCT9(floor.get(), longer.get(), {}, line, 2500001);
        }
        if (answer == 0) {
            break;
        }
        ++failed_calls;
        EXPECT_FALSE(line);
        EXPECT_EQ(work.records(key), held);
        const LineHandle kept = QDB_GEO_GET_GLN(0, line_kind::axis, 2500001, 0);
        ASSERT_TRUE(kept);
        EXPECT_NEAR(kept->smax - kept->smin, 6, 1e-5);
    }
    // The new line is appended without a read; reading it back is what fails the call.
    EXPECT_GE(failed_calls, 1);
    EXPECT_LT(failed_calls, 20);
}

TEST_F(AreaIntersection, AnswersAFailureWhereNoFreeNumberCanBeSought) {
    // Seeking a free number for the line, a failed read of the keys left the call as an exception.
    const auto floor = plane(1, {0, 10, 0, 10});
    const auto wall = plane(2, {2, 8, -1, 1}, {5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    q::Database& work = q::databases().work();
    const std::vector<q::Word> held = work.keys(line_kind::axis);
    LineHandle line;
    int answer = 0;
    {
        const q::testkit::InjectedFaults faults(work, {.reads_before_failure = 0});
        answer = QDB_GEO_GARSCT9(floor.get(), wall.get(), {}, line);
    }
    EXPECT_EQ(answer, 128);
    EXPECT_FALSE(line);
    EXPECT_EQ(work.keys(line_kind::axis), held);
}

}  // namespace
}  // namespace qvx::geo

// The perpendicular foot on areas: planes in closed form, the solver from the grid and from the generating line.

#include "qvx/geo/evaluation/area_foot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "area_search_fixture.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

class AreaFoot : public AreaSearchTest {
  protected:
    /// A plane through `origin` spanned by `e1` and `e2` over [0, 10] x [0, 5].
    static std::shared_ptr<Area> plane(int number, Vec3 e1, Vec3 e2, Vec3 e3, Vec3 origin = {}) {
        auto area = add_area(number, AreaType::plane, {0, 10, 0, 5});
        area->axes = {e1, e2, e3};
        area->origin = origin;
        return area;
    }

    /// The sphere of radius `r` about `centre`: the half circle in the plane of x and y from centre + (r, 0, 0)
    /// to centre - (r, 0, 0), line `line` (u its arc length), turned about x.
    static std::shared_ptr<Area> sphere_about_x(int number, int line, double r = 5, Vec3 centre = {}) {
        add_arc(line, centre + Vec3{r, 0, 0}, centre - Vec3{r, 0, 0}, centre, {0, 0, 1});
        auto area = add_area(number, AreaType::rotation, {0, r * pi, 0, 2 * pi});
        area->definition[0] = line;
        area->origin = centre;
        area->parameters[11] = 1;
        area->parameters[13] = 1;
        return area;
    }
};

TEST_F(AreaFoot, SolvesAPlaneInClosedFormAndHoldsTheFootInItsRectangle) {
    const auto area = plane(1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1});
    const double tol = QDB_GEOX_GET_LTOL();
    struct Case {
        int options;
        Vec3 point;
        double u, v, distance;
        int code;
    };
    const Case cases[] = {
        {0, {3, 2, 8}, 3, 2, 7, 0},
        {0, {12, 2, 2}, 10, 2, std::sqrt(5.0), area_foot_code::held_u},
        {0, {10 + tol / 2, 2, 2}, 10, 2, std::hypot(tol / 2, 1), 0},  // held, but within the length tolerance
        {0, {3, -1, 1}, 3, 0, 1, area_foot_code::held_v},
        {1, {12, 2, 2}, 12, 2, 1, 0},  // on the continuation
        {4, {3, 2, 8}, 3, 2, 0, 0},    // in plan the point lies on the plane
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.point.x);
        double u = -1;
        double v = -1;
        double distance = -1;
        EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(test.options), test.point, u, v, &distance), test.code);
        EXPECT_NEAR(u, test.u, 1e-12);
        EXPECT_NEAR(v, test.v, 1e-12);
        EXPECT_NEAR(distance, test.distance, 1e-12);
    }
}

TEST_F(AreaFoot, SolvesPlanesWhoseAxesAreNotOrthonormal) {
    // Plane points are origin + u e1 + v e2; the point lies 4 along e3 above (2, 3).
    const Vec3 e1{1, 0, 0};
    const Vec3 e2{1, 2, 0};
    const Vec3 origin{1, 1, 1};
    const auto skew = plane(1, e1, e2, {0, 0, 1}, origin);
    double u = 0;
    double v = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GARLOT8(skew.get(), Options(0), origin + 2.0 * e1 + 3.0 * e2 + Vec3{0, 0, 4}, u, v, &distance),
              0);
    EXPECT_NEAR(u, 2, 1e-12);
    EXPECT_NEAR(v, 3, 1e-12);
    EXPECT_NEAR(distance, 4, 1e-12);

    // A tilted plane in plan: its projected axes (1, 0, 0) and (1, 1, 0) are not orthogonal either.
    const Vec3 t1{1, 0, 1};
    const Vec3 t2{1, 1, 1};
    const auto tilted = plane(2, t1, t2, unit_vector(cross(t1, t2)), origin);
    EXPECT_EQ(QDB_GEO_GARLOT8(tilted.get(), Options(4), origin + 2.0 * t1 + 3.0 * t2 + Vec3{0, 0, 7}, u, v, &distance),
              0);
    EXPECT_NEAR(u, 2, 1e-12);
    EXPECT_NEAR(v, 3, 1e-12);
    EXPECT_NEAR(distance, 0, 1e-12);  // measured in plan
}

TEST_F(AreaFoot, FailsOnAPlaneThatTheProjectionFlattensAndWithoutAnArea) {
    const auto wall = plane(1, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    double u = 7;
    double v = 7;
    double distance = 7;
    EXPECT_EQ(QDB_GEO_GARLOT8(wall.get(), Options(4), {1, 1, 1}, u, v, &distance),
              area_foot_code::degenerate_projection);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(distance, 7);
    u = v = 7;
    EXPECT_EQ(QDB_GEO_GARLOT8(nullptr, Options(0), {1, 1, 1}, u, v, &distance), eval_code::failed);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(distance, 7);
}

TEST_F(AreaFoot, FailsOnAPlaneWhoseFrameIsNotFinite) {
    // A plane with an axis that is no number was answered as one whose axes are too short or parallel.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vec3 x{1, 0, 0};
    const Vec3 y{0, 1, 0};
    const Vec3 z{0, 0, 1};
    const struct {
        const char* what;
        Vec3 e1, e2, e3, origin;
    } cases[] = {
        {"first axis", {nan, 0, 0}, y, z, {}},
        {"second axis", x, {0, std::numeric_limits<double>::infinity(), 0}, z, {}},
        {"origin", x, y, z, {0, 0, nan}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto area = plane(++number, c.e1, c.e2, c.e3, c.origin);
        double u = 7;
        double v = 7;
        double distance = 7;
        EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(0), {3, 2, 1}, u, v, &distance), eval_code::failed);
        EXPECT_EQ(distance, 7);
    }
}

TEST_F(AreaFoot, FailsOnARectangleThatRunsBackwards) {
    // A plane's foot was clamped into the rectangle as stored, so one running backwards answered a foot at
    // its wrong end with only the held bits set.
    const std::array<double, 4> domains[] = {{10, 0, 0, 5}, {0, 10, 5, -5}, {10, 0, 5, 0}};
    int number = 0;
    for (const auto& domain : domains) {
        SCOPED_TRACE(testing::PrintToString(domain));
        auto area = plane(++number, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        std::copy(domain.begin(), domain.end(), area->parameters.begin() + 1);
        double u = 7;
        double v = 7;
        double distance = 7;
        EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(0), {3, 2, 1}, u, v, &distance), eval_code::failed);
        EXPECT_EQ(u, 0);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(distance, 7);
    }
    // A rectangle of no width, its bounds a rounding apart, still has a foot: on its one column.
    auto thin = plane(++number, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    thin->parameters[1] = 4 + 1e-12;
    thin->parameters[2] = 4;
    double u = 0;
    double v = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GARLOT8(thin.get(), Options(0), {3, 2, 1}, u, v, &distance), area_foot_code::held_u);
    EXPECT_NEAR(u, 4, 1e-9);
    EXPECT_NEAR(v, 2, 1e-12);
    EXPECT_NEAR(distance, std::sqrt(2.0), 1e-9);
}

TEST_F(AreaFoot, FindsTheFootOnACylinderOfRotationAtTheDistanceFromItsRadius) {
    const auto area = cylinder(1, 21);
    struct Case {
        double x, rho, angle;
    };
    const Case cases[] = {{3, 7, 0.4}, {6.5, 2, 2.5}, {1, 5.5, 4}, {9, 12, 5.9}, {4, 3, -0.3 + 2 * pi}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.angle);
        const Vec3 point{test.x, test.rho * std::cos(test.angle), test.rho * std::sin(test.angle)};
        double u = 0;
        double v = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(0), point, u, v, &distance), 0);
        EXPECT_NEAR(distance, std::abs(test.rho - 5), 1e-9);
        EXPECT_NEAR(u, test.x, 1e-9);
        EXPECT_NEAR(v, test.angle, 1e-9);
    }
    // On the axis every angle is nearest; the search starts and stays at the stored angle p7 p13.
    area->parameters[7] = 0.75;
    area->parameters[13] = 2;
    area->parameters[4] = 4 * pi;
    double u = 0;
    double v = 1;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(0), {3, 0, 0}, u, v, &distance), 0);
    EXPECT_NEAR(distance, 5, 1e-12);
    EXPECT_NEAR(u, 3, 1e-12);
    EXPECT_NEAR(v, 1.5, 1e-12);
}

TEST_F(AreaFoot, FindsTheFootOfATurnOfRotationAtTheNearerAngle) {
    // Cylinders of radius 5 about x turned through part of a circle; a point at 7 from the axis in the gap of the
    // turn has its foot on the end meridian nearer round the circle, at the law-of-cosines distance, also where
    // the turn lies one or more turns from the angles of -pi to pi. On a whole turn a point just short of its
    // start has its foot a turn on, within the angle tolerance too.
    struct Case {
        double low, high;  // the angles of the turn
        double angle;      // of the point
        double foot;       // the end nearer
    };
    const Case cases[] = {
        {0, pi, 3.5, pi},
        {0, pi, 4.5, pi},
        {0, pi, 5.0, 0},
        {0, pi / 2, 3.3, pi / 2},
        {0, pi / 2, 5.5, 0},
        {-3, -2, 2.5, -3},
        {-3, -2, 0.5, -2},
        {0, 2 * pi, 2 * pi - 0.02, 2 * pi - 0.02},
        {0.01, 2 * pi + 0.01, 0.005, 2 * pi + 0.005},
        {2 * pi, 3 * pi, -2.5, 3 * pi},
        {2 * pi, 3 * pi, 0.5, 2 * pi + 0.5},
        {-3 * pi, -2 * pi, 2.5, -3 * pi},
        {-3 * pi, -2 * pi, -0.5, -2 * pi - 0.5},
        {5 * pi, 6 * pi, 2.0, 5 * pi},
    };
    int number = 1;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.low << " to " << test.high << " at " << test.angle);
        add_straight(20 + number, {0, 5, 0}, {10, 5, 0});
        auto area = add_area(number, AreaType::rotation, {0, 10, test.low, test.high});
        area->definition[0] = 20 + number;
        area->parameters[11] = 1;
        area->parameters[13] = 1;
        ++number;
        const double rho = 7;
        const Vec3 point{4, rho * std::cos(test.angle), rho * std::sin(test.angle)};
        double u = 0;
        double v = 0;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GARLOT8(area.get(), Options(0), point, u, v, &distance), 128);
        EXPECT_NEAR(u, 4, 1e-9);
        EXPECT_NEAR(v, test.foot, 1e-9);
        EXPECT_NEAR(distance, std::sqrt(rho * rho + 25 - 2 * rho * 5 * std::cos(test.angle - test.foot)), 1e-9);
    }
}

TEST_F(AreaFoot, FindsTheFootOnADiscOfRotationInPolarForm) {
    // The line from the origin along y turned about x: (u, v) are the y and z of the disc's points.
    add_straight(22, {0, 0, 0}, {0, 5, 0});
    auto disc = add_area(1, AreaType::rotation, {-5, 5, -5, 5});
    disc->definition[0] = 22;
    disc->parameters[11] = 1;
    disc->parameters[12] = 1;
    const std::array<double, 2> start = QDB_GEO_GARLOT_ROT(*disc, Options(0), {3, 1.5, -2});
    EXPECT_NEAR(start[0], 1.5, 1e-12);
    EXPECT_NEAR(start[1], -2, 1e-12);
    double u = 0;
    double v = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GARLOT8(disc.get(), Options(0), {3, 1.5, -2}, u, v, &distance), 0);
    EXPECT_NEAR(u, 1.5, 1e-9);
    EXPECT_NEAR(v, -2, 1e-9);
    EXPECT_NEAR(distance, 3, 1e-9);
}

TEST_F(AreaFoot, StartsOnTheParameterGridOfANurbsAreaAndKeepsIt) {
    const auto area = quarter_cylinder(1);
    ASSERT_TRUE(area->grid.u.empty());
    for (const double rho : {3.0, 5.0, 8.0}) {
        for (const double angle : {0.1, 0.7, 1.3}) {
            SCOPED_TRACE(rho + angle);
            const Vec3 point{rho * std::cos(angle), rho * std::sin(angle), 3.7};
            double u = 0;
            double v = 0;
            double distance = 0;
            EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(0), point, u, v, &distance), 0);
            EXPECT_NEAR(distance, std::abs(rho - 5), 1e-7);
            AreaPoint foot;
            QDB_GEO_GAREA8(area.get(), Options(0), u, v, {}, foot);
            // The squared distance is flat at the foot, so its place is good to the root of the solver's tolerance.
            expect_near(foot.point, {5 * std::cos(angle), 5 * std::sin(angle), 3.7}, 1e-6);
        }
    }
    // A half turn of control polygon: 8 intervals in u; the straight v direction gets 2.
    EXPECT_EQ(area->grid.u.size(), 8u);
    EXPECT_EQ(area->grid.v.size(), 2u);
    const Vec3* kept = area->grid.points.data();
    double u = 0;
    double v = 0;
    QDB_GEO_GARLOT8(area.get(), Options(0), {1, 1, 1}, u, v);
    EXPECT_EQ(area->grid.points.data(), kept);
}

TEST_F(AreaFoot, FindsTheFootAtThePointANurbsEdgeIsDrawnInto) {
    // A NURBS quarter cone whose edge v = 0 is drawn into its apex, where the evaluator gives a derivative along
    // u from beside the edge. A point whose nearest place is the apex was refused with 128: the offset along
    // that stand-in said the place was no foot, though u moves nothing there.
    int number = 0;
    for (const Vec3& apex : {Vec3{}, Vec3{1e6, -2e6, 5e5}}) {
        const auto area = nurbs_quarter_cone(++number, 5, apex);
        for (const Vec3& offset : {Vec3{-1e-3, -1e-3, 0}, Vec3{-1, -2, -0.5}, Vec3{0.3, -2, -1}}) {
            SCOPED_TRACE(testing::Message() << apex.x << " " << offset.x << " " << offset.y);
            double u = 0;
            double v = 0;
            double distance = 0;
            EXPECT_FALSE(is_failure(QDB_GEO_GARLOT8(area.get(), Options(0), apex + offset, u, v, &distance)));
            EXPECT_NEAR(distance, length(offset), 1e-7 * length(offset));
            EXPECT_NEAR(v, 0, 1e-9);
        }
    }
}

TEST_F(AreaFoot, FindsTheNearestPointOfACoonsPatchWithCurvedSides) {
    // Without the patch's second derivatives the Newton steps of points off its curved sides swung wider and
    // wider, and the foot came back at the grid's start point, up to 0.03 farther than the nearest point.
    QDB_GEO_DATA_INIT(0);
    add_side(1000002, {0, 0, 0}, {4, 0, 0}, Vec3{2, -1, 0.5});
    add_side(1000003, {4, 0, 0}, {4, 2, 0});
    add_side(1000004, {4, 2, 0}, {0, 2, 0}, Vec3{2, 3, 1});
    add_side(1000001, {0, 2, 0}, {0, 0, 0});
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const std::shared_ptr<Area> patch = coons_patch(1000010 + kind, kind, {1000001, 1000003, 1000002, 1000004});
        ASSERT_TRUE(patch);
        const std::vector<double>& p = patch->parameters;
        // The nearest of a dense grid of the patch's points bounds the nearest distance from above.
        std::vector<Vec3> grid;
        constexpr int steps = 200;
        for (int i = 0; i <= steps; ++i) {
            for (int j = 0; j <= steps; ++j) {
                AreaPoint at;
                ASSERT_EQ(QDB_GEO_GAREA8(patch.get(), Options(0), p[1] + (p[2] - p[1]) * i / steps,
                                         p[3] + (p[4] - p[3]) * j / steps, AreaRequest{}, at),
                          0);
                grid.push_back(at.point);
            }
        }
        for (const Vec3& point : {Vec3{4.93, 1.58, 0.86}, Vec3{-1.85, -2.44, 0.97}, Vec3{5.25, 4.95, 1.2},
                                  Vec3{-1.56, -2.97, 1.36}, Vec3{2, 1, 3}}) {
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
            double nearest = std::numeric_limits<double>::max();
            for (const Vec3& at : grid) {
                nearest = std::min(nearest, length(at - point));
            }
            double u = 0;
            double v = 0;
            double distance = 0;
            ASSERT_LT(QDB_GEO_GARLOT8(patch.get(), Options(0), point, u, v, &distance), 128);
            EXPECT_LE(distance, nearest + 1e-9);
            AreaPoint foot;
            ASSERT_EQ(QDB_GEO_GAREA8(patch.get(), Options(0), u, v, AreaRequest{}, foot), 0);
            EXPECT_NEAR(length(foot.point - point), distance, 1e-9);
        }
    }
}

TEST_F(AreaFoot, AnswersAFootBeyondTheEdgesOfASaddleOnlyWhereItIsPerpendicularToTheContinuedArea) {
    // Beyond the patch's edges the Newton steps on the continued area could stop short of a foot, and the
    // point they stopped at was answered as the foot, its offset far from the area's normal.
    QDB_GEO_DATA_INIT(0);
    const std::shared_ptr<Area> patch = patch_between(1000010, 1, {Vec3{0, 0, 0}, {4, 0, 1}, {4, 4, 0}, {0, 4, 1}});
    ASSERT_TRUE(patch);
    const double tol = QDB_GEOX_GET_LTOL();
    EvenSpread uniform(12345);
    int answered = 0;
    for (const Options options : {Options(Options::extend), Options(Options::unclamped)}) {
        for (int sample = 0; sample < 300; ++sample) {
            const Vec3 point{uniform(-6, 10), uniform(-6, 10), uniform(-3, 4)};
            SCOPED_TRACE(testing::Message() << options.word() << ": " << point.x << " " << point.y << " " << point.z);
            double u = 0;
            double v = 0;
            double distance = 0;
            if (is_failure(QDB_GEO_GARLOT8(patch.get(), options, point, u, v, &distance))) {
                continue;
            }
            ++answered;
            AreaPoint foot;
            ASSERT_LT(QDB_GEO_GAREA8(patch.get(), options, u, v, AreaRequest::all(), foot), 128);
            const Vec3 offset = point - foot.point;
            EXPECT_NEAR(length(offset), distance, 1e-9);
            EXPECT_LE(std::abs(dot(offset, foot.du)), tol * length(foot.du)) << "along u at " << u << " " << v;
            EXPECT_LE(std::abs(dot(offset, foot.dv)), tol * length(foot.dv)) << "along v at " << u << " " << v;
        }
    }
    // Most points have a perpendicular foot on the continued saddle.
    EXPECT_GT(answered, 400);
}

TEST_F(AreaFoot, AnswersTheFootOfAFarPointAndOfOneWhereAProjectionFoldsTheArea) {
    // Far away the offset turns with the tangent as fast as the distance is long, and where a projection folds
    // the area its tangent vanishes: good feet there were refused as not perpendicular.
    const auto sphere = sphere_about_x(1, 54);
    EvenSpread spread(4242);
    for (int sample = 0; sample < 60; ++sample) {
        const Vec3 direction{spread(-1, 1), spread(-1, 1), spread(-1, 1)};
        const double far = sample % 2 == 0 ? 1e3 : 1e5;
        const Vec3 point = (far / length(direction)) * direction;
        // Seen along x the sphere is a disc, folded along its rim: a point just outside the rim has its foot
        // there.
        const double rim = 5 + spread(0.005, 0.05);
        const double angle = spread(0, 2 * pi);
        const Vec3 beside_rim{spread(-4, 4), rim * std::cos(angle), rim * std::sin(angle)};
        struct Case {
            Options options;
            Vec3 point;
            double distance;  ///< to the sphere of radius 5 about the origin, or to its disc seen along x
        };
        for (const Case& test : {Case{Options(0), point, far - 5}, Case{Options(12), beside_rim, rim - 5}}) {
            SCOPED_TRACE(testing::Message()
                         << test.options.word() << ": " << test.point.x << " " << test.point.y << " " << test.point.z);
            double u = 0;
            double v = 0;
            double distance = 0;
            const int code = QDB_GEO_GARLOT8(sphere.get(), test.options, test.point, u, v, &distance);
            EXPECT_LT(code, 128);
            if (code < 128) {
                EXPECT_NEAR(distance, test.distance, 1e-6 * std::max(1.0, test.distance));
            }
        }
    }
}

TEST_F(AreaFoot, AnswersTheFootOfAPointNearTheCentreOfASphere) {
    // Near the centre every point of the sphere is nearly as far, so the step to the nearest point is long
    // however small the offset along the tangent: such good feet were refused with 128.
    const auto sphere = sphere_about_x(1, 54);
    EvenSpread spread(99);
    for (const double near : {1e-2, 1e-3, 1e-4}) {
        for (int sample = 0; sample < 20; ++sample) {
            const Vec3 direction{spread(-1, 1), spread(-1, 1), spread(-1, 1)};
            const Vec3 point = (near / length(direction)) * direction;
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
            double u = 0;
            double v = 0;
            double distance = 0;
            const int code = QDB_GEO_GARLOT8(sphere.get(), Options(0), point, u, v, &distance);
            EXPECT_LT(code, 128);
            if (code < 128) {
                EXPECT_NEAR(distance, 5 - length(point), 1e-6);
            }
        }
    }
}

TEST_F(AreaFoot, FindsTheFootOnLargeAndSmallAreasToTheLengthTolerance) {
    // The solver stops on a share of the parameter ranges: on a sphere of radius 1e4 (a 10 m sphere drawn in
    // mm) 0.0024 short of the foot along u, and on a NURBS quarter cylinder of radius 1e4 over the unit square
    // likewise, so that a fifth to a third of such feet were refused with 128, also of points 0.003 from the
    // area. Every point has its foot on the closed form's nearest point: the sphere's along the point's
    // direction from the centre, the cylinder's at the point's own angle and height.
    struct Case {
        const char* name;
        std::shared_ptr<Area> area;
        double r;
        Vec3 centre;
        bool cylinder;  ///< else a sphere
    };
    const Case cases[] = {
        {"sphere of radius 0.01", sphere_about_x(1, 51, 0.01), 0.01, {}, false},
        {"sphere of radius 1e4", sphere_about_x(2, 52, 1e4), 1e4, {}, false},
        {"sphere of radius 1e4 far out", sphere_about_x(3, 53, 1e4, {3e6, -1e6, 2e6}), 1e4, {3e6, -1e6, 2e6}, false},
        {"sphere of radius 1e6", sphere_about_x(4, 54, 1e6), 1e6, {}, false},
        {"NURBS cylinder of radius 1e4", quarter_cylinder(5, 1e4, 2e4), 1e4, {}, true},
        {"NURBS cylinder of radius 1e5", quarter_cylinder(6, 1e5, 2e5), 1e5, {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EvenSpread spread(31);
        for (int sample = 0; sample < 40; ++sample) {
            // Beside the area, well inside and outside it, and far away.
            const double offsets[] = {0.003, -0.01 * test.r, 0.3 * test.r, 2 * test.r};
            const double offset = offsets[sample % 4];
            Vec3 point;
            Vec3 nearest;
            if (test.cylinder) {
                const double angle = spread(0.01, pi / 2 - 0.01);
                const Vec3 radial{std::cos(angle), std::sin(angle), 0};
                const Vec3 height{0, 0, spread(0.01, 1.99) * test.r};
                point = (test.r + offset) * radial + height;
                nearest = test.r * radial + height;
            } else {
                const Vec3 direction = unit_vector(Vec3{spread(-1, 1), spread(-1, 1), spread(-1, 1)});
                point = test.centre + (test.r + offset) * direction;
                nearest = test.centre + test.r * direction;
            }
            SCOPED_TRACE(testing::Message() << sample << ": " << point.x << " " << point.y << " " << point.z);
            double u = 0;
            double v = 0;
            double distance = 0;
            ASSERT_LT(QDB_GEO_GARLOT8(test.area.get(), Options(0), point, u, v, &distance), 128);
            EXPECT_NEAR(distance, std::abs(offset), 1e-6 * std::max(1.0, std::abs(offset)));
            AreaPoint foot;
            ASSERT_LT(QDB_GEO_GAREA8(test.area.get(), Options(0), u, v, {}, foot), 128);
            expect_near(foot.point, nearest, 1e-5);
        }
    }
}

TEST_F(AreaFoot, FindsTheFootOfAPointNearTheCentreOfALargeSphere) {
    // The distance from a point 0.005 to 0.5 from the centre of a sphere of radius 5000 varies by no more than
    // twice that over the whole sphere: the solver stopped near a pole, and the Newton step from there ran
    // past the foot to the far side, so that one foot in twenty was refused with 128. Every point has its
    // foot along its direction from the centre, at 5000 less its distance.
    const double r = 5000;
    auto area = sphere_about_x(1, 51, r);
    EvenSpread spread(7);
    for (const double offset : {0.005, 0.05, 0.5}) {
        for (int sample = 0; sample < 40; ++sample) {
            const Vec3 direction = unit_vector(Vec3{spread(-1, 1), spread(-1, 1), spread(-1, 1)});
            const Vec3 point = offset * direction;
            SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
            double u = 0;
            double v = 0;
            double distance = 0;
            ASSERT_LT(QDB_GEO_GARLOT8(area.get(), Options(0), point, u, v, &distance), 128);
            EXPECT_NEAR(distance, r - offset, 1e-6);
            AreaPoint foot;
            ASSERT_LT(QDB_GEO_GAREA8(area.get(), Options(0), u, v, {}, foot), 128);
            expect_near(foot.point, r * direction, 1e-3);
        }
    }
}

TEST_F(AreaFoot, FindsTheFootOnTheEdgeOfALargeHalfSphere) {
    // The half of a sphere of radius 5000 above z = 0 (v over half a turn): a point below it has its foot on
    // the rim, at sqrt((rho - 5000)^2 + z^2) with rho its distance from the axis. The solver stopped up to 1e-4
    // of the angle short of the rim, where the step over both parameters leads past it or the distance curves
    // downward across it, and two thirds of such feet were refused with 128.
    const double r = 5000;
    auto half = sphere_about_x(1, 51, r);
    half->parameters[4] = pi;
    EvenSpread spread(3);
    for (int sample = 0; sample < 100; ++sample) {
        // Nearest the rim away from the poles, where the angle about the axis gives no direction.
        const double along = spread(-0.6, 0.6);
        const double rho = r * spread(0.2, 3);
        const double below = -r * spread(0.01, 2);
        const double across = spread(0, 1) < 0.5 ? -1 : 1;
        const Vec3 point{rho * along, across * rho * std::sqrt(1 - along * along), below};
        SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
        double u = 0;
        double v = 0;
        double distance = 0;
        ASSERT_LT(QDB_GEO_GARLOT8(half.get(), Options(0), point, u, v, &distance), 128);
        EXPECT_NEAR(distance, std::hypot(rho - r, below), 1e-6 * r);
        EXPECT_NEAR(v, across > 0 ? 0 : pi, 1e-8);  // 5e-5 along the rim
    }
}

TEST_F(AreaFoot, AnswersEveryFootHeldOnTheRectangleOrInAProjectionThatFlattensAParameter) {
    // A foot that rests on a bound of the rectangle, where the offset leans outward, or whose parameter runs
    // along the axis a projection selector drops, is perpendicular wherever it is free to move.
    QDB_GEO_DATA_INIT(0);
    const std::shared_ptr<Area> patch =
        patch_between(1000011, 2, {Vec3{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, Vec3{2, -1, 0.5}, Vec3{2, 3, 1});
    ASSERT_TRUE(patch);
    EvenSpread uniform(99);
    // Held on the rectangle, and in the elevation that drops x, along which u runs.
    for (const int word : {0, 12}) {
        SCOPED_TRACE(word);
        for (int sample = 0; sample < 200; ++sample) {
            const Vec3 point{uniform(-3, 7), uniform(-3, 7), uniform(-3, 4)};
            double u = 0;
            double v = 0;
            EXPECT_LT(QDB_GEO_GARLOT8(patch.get(), Options(word), point, u, v), 128)
                << point.x << " " << point.y << " " << point.z;
        }
    }
}

TEST_F(AreaFoot, LeavesAnEdgeOfTheRectangleWhereTheDistanceCurvesDownwardAcrossIt) {
    // In the elevation that drops x the patch's distance from (-1.003, -0.502, 2.901) falls from the edge v = -2
    // into the rectangle but curves downward there: the solver held v on the edge, no Newton step led off it,
    // and a start on the edge answered 128. The nearest point of a dense sample of the elevated patch bounds
    // the foot's distance from above.
    QDB_GEO_DATA_INIT(0);
    const std::shared_ptr<Area> patch =
        patch_between(1000011, 2, {Vec3{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, Vec3{2, -1, 0.5}, Vec3{2, 3, 1});
    ASSERT_TRUE(patch);
    const Options elevation(12);
    const Vec3 point{-1.0029141902923584, -0.50217318534851074, 2.901495635509491};
    const Vec3 seen{0, point.y, point.z};
    double nearest = std::numeric_limits<double>::max();
    constexpr int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            AreaPoint at;
            ASSERT_EQ(QDB_GEO_GAREA8(patch.get(), elevation, -2 + 4.0 * i / steps, -2 + 4.0 * j / steps, {}, at), 0);
            nearest = std::min(nearest, length(Vec3{0, at.point.y, at.point.z} - seen));
        }
    }
    for (const std::array<double, 2> start :
         {std::array{-1.5367625451004034, -2.0}, std::array{0.5, -2.0}, std::array{-2.0, -2.0}}) {
        SCOPED_TRACE(testing::Message() << start[0] << " " << start[1]);
        double u = start[0];
        double v = start[1];
        double distance = 0;
        ASSERT_LT(QDB_GEO_GARLOT8(patch.get(), Options(12 | Options::start_value_mode), point, u, v, &distance), 128);
        EXPECT_LE(distance, nearest + 1e-9);
        EXPECT_NEAR(v, -1.0073, 1e-4);
    }
}

TEST_F(AreaFoot, FindsTheFootAtAnEndOfAQuarterCylinderSeenInPlan) {
    // In plan the quarter cylinder is its arc of radius 5, along which v moves nothing. A point beyond the arc's
    // ends, whose start on the grid lay on the end, failed with 129: held there the solver had no slope left.
    const auto cylinder = quarter_cylinder(1);
    const struct {
        Vec3 point;
        double u;
        double distance;
    } cases[] = {
        {{2.08601, -0.742425, 0.543496}, 0, std::hypot(5 - 2.08601, 0.742425)},
        {{-0.742425, 2.08601, 7}, 1, std::hypot(5 - 2.08601, 0.742425)},
        {{3, -4, 2}, 0, std::hypot(2.0, 4.0)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.point.x);
        double u = 0.5;
        double v = 0.5;
        double distance = 0;
        ASSERT_EQ(QDB_GEO_GARLOT8(cylinder.get(), Options(4), row.point, u, v, &distance), area_foot_code::held_u);
        EXPECT_EQ(u, row.u);
        EXPECT_NEAR(distance, row.distance, 1e-9);
    }
}

TEST_F(AreaFoot, LeavesAFoldOfTheProjectionOnAnEdgeOfTheRectangle) {
    // Where a projection folds the area on an edge of its rectangle, the distance has no slope across the edge
    // but falls into the rectangle: the search stopped on the fold and answered it with success, 1.5 and 1 from
    // points that lie on the projected areas.
    QDB_GEO_DATA_INIT(0);
    const struct {
        const char* what;
        std::shared_ptr<Area> area;
        int options;
        Vec3 point;
    } cases[] = {
        {"quarter cylinder, elevation dropping y", quarter_cylinder(1), 8, {3.5, -0.3, 1.25}},
        {"quarter cylinder, elevation dropping x", quarter_cylinder(2), 12, {-0.3, 3.5, 1.25}},
        {"half cylinder of rotation, plan", cylinder(3, 31, pi), 4, {0, 4, 0}},
        {"half cylinder of rotation, plan, inside", cylinder(4, 32, pi), 4, {6, -3, 2}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const Options options(row.options);
        double u = 0;
        double v = 0;
        double distance = -1;
        ASSERT_LT(QDB_GEO_GARLOT8(row.area.get(), options, row.point, u, v, &distance), 128);
        EXPECT_NEAR(distance, 0, 1e-6);
        AreaPoint foot;
        ASSERT_EQ(QDB_GEO_GAREA8(row.area.get(), Options(0), u, v, {}, foot), 0);
        const int dropped = row.options / 4 == 1 ? 2 : row.options / 4 == 2 ? 1 : 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (axis != dropped) {
                EXPECT_NEAR(foot.point[axis], row.point[axis], 1e-6) << axis;
            }
        }
    }
}

TEST_F(AreaFoot, StartsFromTheCallersValuesInStartValueMode) {
    const auto area = quarter_cylinder(1);
    double u = 0.9;
    double v = 0.5;
    double distance = 0;
    const Vec3 point{6 * std::cos(1.2), 6 * std::sin(1.2), 5};
    EXPECT_EQ(QDB_GEO_GARLOT8(area.get(), Options(Options::start_value_mode), point, u, v, &distance), 0);
    EXPECT_NEAR(distance, 1, 1e-9);
    EXPECT_TRUE(area->grid.u.empty());

    // On an area of rotation the caller's v keeps the rectangle's own bounds: the solver's steps, which
    // follow the width of the bounds, stay near the start rather than many turns away.
    const auto turned = cylinder(2, 21, 2);
    u = 5;
    v = 0.1;
    const Vec3 beside{3, 7 * std::cos(4.0), 7 * std::sin(4.0)};
    EXPECT_EQ(
        QDB_GEO_GARLOT8(turned.get(), Options(Options::unclamped | Options::start_value_mode), beside, u, v, &distance),
        0);
    EXPECT_NEAR(distance, 2, 1e-9);
    EXPECT_NEAR(u, 3, 1e-9);
    EXPECT_NEAR(v, 4 - 2 * pi, 1e-9);
}

TEST_F(AreaFoot, TracesTheFootWithTheSearchesSwitch) {
    const auto area = plane(7, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    geometry_store().debug = debug_bit::searches;
    double u = 0;
    double v = 0;
    QDB_GEO_GARLOT8(area.get(), Options(0), {3, 2, 1}, u, v);
    QDB_GEO_GARLOT8(nullptr, Options(0), {3, 2, 1}, u, v);
    geometry_store().debug = 0;
    ASSERT_EQ(printed().size(), 2u);
    EXPECT_EQ(printed()[0],
              "QDB_GEO_GARLOT  : GAR=       7 MODE=  0: XYZ=     3.000     2.000     1.000 S=     3.000 "
              "T=     2.000 DIST=     0.000 ITER=  0 IER=   0");
    EXPECT_EQ(printed()[1],
              "QDB_GEO_GARLOT  : ERROR: GAR=       0 MODE=  0: GLTOL=     0.000 XYZ=     3.000     "
              "2.000     1.000 S=     0.000 T=     0.000 DST=     0.000 ITER=   0 IER= 128");
}

TEST_F(AreaFoot, InSinglePrecisionRefusesOnlyADistanceBeyondTheLargestFloat) {
    // A distance a little beyond the largest float rounds to it and was refused; one that rounds to infinity
    // is refused, with u and v 0.
    const auto area = plane(1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    constexpr float largest = std::numeric_limits<float>::max();
    const struct {
        Vec3f point;
        int code;
        float distance;
    } cases[] = {{{5, 2, largest}, 0, largest},
                 {{5e34f, 2, largest}, area_foot_code::held_u, largest},  // 3.67e30 beyond, rounds to it
                 {{8e34f, 2, -largest}, area_foot_code::held_u, largest},
                 {{1e35f, 2, largest}, eval_code::failed, -1},  // 1.47e31 beyond, past half a step
                 {{3e38f, 2, 3e38f}, eval_code::failed, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x);
        float u = 1;
        float v = 1;
        float distance = -1;
        EXPECT_EQ(QDB_GEO_GARLOT2(area.get(), Options(0), c.point, u, v, &distance), c.code);
        EXPECT_EQ(distance, c.distance);
        EXPECT_EQ(u, c.code == eval_code::failed ? 0 : std::min(c.point.x, 10.0f));
        EXPECT_EQ(v, c.code == eval_code::failed ? 0 : 2);
    }
}

TEST_F(AreaFoot, MembersAgreeWithTheCoreAndAnswer128WithoutAnArea) {
    const auto area = quarter_cylinder(1);
    const Vec3 point{2, 6, 4};
    double u8 = 0;
    double v8 = 0;
    double d8 = 0;
    const int code = QDB_GEO_GARLOT8(area.get(), Options(0), point, u8, v8, &d8);
    double u7 = 0;
    double v7 = 0;
    double d7 = 0;
    EXPECT_EQ(QDB_GEO_GARLOT7(std::array{1}, Options(0), point, u7, v7, &d7), code);
    EXPECT_EQ(u7, u8);
    EXPECT_EQ(v7, v8);
    EXPECT_EQ(d7, d8);
    for (const bool by_descriptor : {false, true}) {
        SCOPED_TRACE(by_descriptor);
        float u = 0;
        float v = 0;
        float distance = 0;
        const Vec3f narrow{2, 6, 4};
        EXPECT_EQ(by_descriptor ? QDB_GEO_GARLOT1(std::array{1}, Options(0), narrow, u, v, &distance)
                                : QDB_GEO_GARLOT2(area.get(), Options(0), narrow, u, v, &distance),
                  code);
        EXPECT_EQ(u, static_cast<float>(u8));
        EXPECT_EQ(v, static_cast<float>(v8));
        EXPECT_EQ(distance, static_cast<float>(d8));
        u = v = 3;
        EXPECT_EQ(by_descriptor ? QDB_GEO_GARLOT1(std::array{99}, Options(0), narrow, u, v)
                                : QDB_GEO_GARLOT2(nullptr, Options(0), narrow, u, v),
                  eval_code::failed);
        EXPECT_EQ(u, 0);
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(QDB_GEO_GARLOT7(std::array{99}, Options(0), point, u7, v7), eval_code::failed);
}

TEST_F(AreaFoot, GivesSweepStartValuesFromItsLines) {
    // A profile along y at x = 0, swept along x: the start values are the point's x and y.
    add_straight(31, {0, 0, 0}, {0, 4, 0});
    auto area = add_area(1, AreaType::sweep, {0, 10, 0, 4});
    area->definition[0] = 31;
    area->parameters[9] = 1;
    area->parameters[10] = 1;
    const SweepStart start = QDB_GEO_GARLOT_SWEE(*area, Options(0), {3, 1.5, 2});
    EXPECT_NEAR(start.u, 3, 1e-12);
    EXPECT_NEAR(start.v, 1.5, 1e-12);
    EXPECT_NEAR(start.distance, 2, 1e-12);
    EXPECT_FALSE(is_failure(start.code));
    area->definition[1] = 98;  // a missing path
    EXPECT_EQ(QDB_GEO_GARLOT_SWEE(*area, Options(0), {3, 1.5, 2}).code, eval_code::failed);
}

}  // namespace
}  // namespace qvx::geo

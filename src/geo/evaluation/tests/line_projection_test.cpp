// The projection of lines onto areas: onto a plane within and beyond its rectangle, moved by an offset,
// onto a cylinder, and the failures that write nothing.

#include "qvx/geo/evaluation/line_projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "area_meeting_fixture.h"
#include "line_fixtures.h"
#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/classes/flat_functions.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/line_reading.h"

namespace qvx::geo {
namespace {

constexpr std::array<int, 3> target{0, 3, 1000005};

class LineProjection : public AreaMeetingTest {
  protected:
    /// The new line as stored, read afresh.
    static LineHandle stored() { return QDB_GEO_GET_GLN(0, line_kind::axis, target[2], 0); }

    static int project(const Area& area, int line, std::optional<std::array<double, 2>> offset = std::nullopt,
                       std::optional<double> extension = std::nullopt) {
        return QDB_GEO_GARPRO8(&area, view_line(slot().lines.find_raw(line)), Options(), target, offset, extension);
    }

    /// The feet `foot` gives of the points of `given` at 20,000 equal steps of each of its knot spans, so that a
    /// short span is sampled as densely as a long one.
    static std::vector<Vec3> plan_by_spans(const Line& given, const std::function<Vec3(const Vec3&)>& foot) {
        std::vector<Vec3> plan;
        for (std::size_t span = 0; span + 1 < given.knot.size(); ++span) {
            const double from = given.knot[span];
            const double to = given.knot[span + 1];
            for (int k = 0; to > from && k <= 20000; ++k) {
                plan.push_back(foot(point_of(given, from + (to - from) * k / 20000)));
            }
        }
        return plan;
    }

    /// The largest distance from a point of `points` to the nearest of `others`.
    static double farthest_from(const std::vector<Vec3>& points, const std::vector<Vec3>& others) {
        double farthest = 0;
        for (const Vec3& p : points) {
            double nearest = std::numeric_limits<double>::max();
            for (const Vec3& q : others) {
                nearest = std::min(nearest, length(p - q));
            }
            farthest = std::max(farthest, nearest);
        }
        return farthest;
    }
};

TEST_F(LineProjection, LaysALineAboveAPlaneOntoIt) {
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {1, 1, 3}, {9, 4, 3});
    ASSERT_EQ(project(*area, 11), 0);
    const LineHandle line = stored();
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->smin, 0, 1e-12);
    EXPECT_NEAR(line->smax, std::hypot(8.0, 3.0), 1e-9);
    expect_near(point_of(*line, line->smin), {1, 1, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {9, 4, 0}, 1e-9);
}

TEST_F(LineProjection, FollowsTheEdgeWhereTheLineLeavesTheArea) {
    const auto area = plane(1, {0, 10, 0, 5});
    // Beyond x = 10 the feet are held on the edge; the edge crossing takes the place of the end.
    add_straight(11, {2, 2, 1}, {14, 2, 1});
    ASSERT_EQ(project(*area, 11), 0);
    LineHandle line = stored();
    ASSERT_TRUE(line);
    expect_near(point_of(*line, line->smin), {2, 2, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {10, 2, 0}, 1e-6);

    // A polyline out over the edge and back in: it runs along the edge while outside.
    add_line(12, [](Line& polyline) {
        const double points[] = {6, 1, 1, 12, 1, 1, 12, 4, 1, 6, 4, 1};
        QDB_GEO_GLN_SPLINEINTER(polyline, 0, spline_mode::polyline, PointList{points, 3});
    });
    ASSERT_EQ(project(*area, 12), 0);
    line = stored();
    ASSERT_TRUE(line);
    for (const Vec3& on_edge : {Vec3{10, 2, 0}, Vec3{10, 3, 0}}) {
        double station = 0;
        double distance = 1;
        QDB_GEO_GAXLOT8(view_line(line.get()), Options(), on_edge, station, &distance);
        EXPECT_LT(distance, 1e-4);  // the spline through the points held on the edge
    }
    expect_near(point_of(*line, line->smin), {6, 1, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {6, 4, 0}, 1e-9);
}

TEST_F(LineProjection, RunsOnToTheEndOfALineThatComesInOverTheEdge) {
    // Straights from beyond the start edge x = 0 to x = 8 inside, not lengthened: the crossing took the place of the
    // line's end, the new line had one point and the projection was refused (128). It runs from the crossing to the
    // foot of the end: on the plane z = 0 and on the cylinder of radius 5 about the x axis, the radial foot.
    const double r = 5 / std::hypot(7.0, 1.0);
    const struct {
        const char* area;
        std::shared_ptr<Area> onto;
        Vec3 from, to, foot;
    } cases[] = {
        {"plane", plane(1, {0, 10, 0, 5}), {-2, 2, 1}, {8, 2, 1}, {0, 2, 0}},
        {"cylinder", cylinder(2, 20), {-2, 7, 1}, {8, 7, 1}, {0, 7 * r, r}},
        {"quarter cylinder", cylinder(3, 21, std::numbers::pi / 2), {-2, 7, 1}, {8, 7, 1}, {0, 7 * r, r}},
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        add_straight(number, c.from, c.to);
        ASSERT_EQ(project(*c.onto, number), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        for (const Vec3& p : samples_of(*line, 16)) {
            expect_near(p, {p.x, c.foot.y, c.foot.z}, 1e-6);
        }
        EXPECT_NEAR(point_of(*line, line->smin).x, 0, 1e-6);
        EXPECT_NEAR(point_of(*line, line->smax).x, 8, 1e-6);
        ++number;
    }
}

TEST_F(LineProjection, RunsAlongTheEdgeToTheFootOfTheEndOfALineThatLeavesOverIt) {
    // Straights that end beyond the edge, not lengthened, the end the first point outside: the crossing took the
    // place of the end, and the new line stopped at the edge where the plan of the line runs on along it to the
    // foot of the end. It runs on along the edge to that foot: on the plane [0, 10] x [0, 5] (leaving over the top,
    // and running through from beyond the side x = 0 out over x = 10), and on the quarter cylinder of radius 5
    // about the x axis, leaving over its edge at the angle 0.
    const struct {
        const char* area;
        std::shared_ptr<Area> onto;
        Vec3 from, to, crossing, foot;
    } cases[] = {
        {"plane", plane(1, {0, 10, 0, 5}), {2, 2, 1}, {8, 8, 1}, {5, 5, 0}, {8, 5, 0}},
        {"plane, through", plane(2, {0, 10, 0, 5}), {-2, 1, 1}, {12, 2, 1}, {10, 1 + 12.0 / 14, 0}, {10, 2, 0}},
        {"quarter cylinder", cylinder(3, 21, std::numbers::pi / 2), {8, 3, 4}, {2, 6, -3}, {8 - 6 * 4.0 / 7, 5, 0},
         {2, 5, 0}},
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        add_straight(number, c.from, c.to);
        ASSERT_EQ(project(*c.onto, number), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        expect_near(point_of(*line, line->smax), c.foot, 1e-6);
        double station = 0;
        double distance = 1;
        QDB_GEO_GAXLOT8(view_line(line.get()), Options(), c.crossing, station, &distance);
        EXPECT_LT(distance, 1e-5);
        // Beyond the crossing the new line keeps to the edge.
        for (int k = 0; k <= 64; ++k) {
            const double at = station + (line->smax - station) * k / 64;
            const Vec3 p = point_of(*line, at);
            EXPECT_NEAR(length(p - c.crossing) + length(c.foot - p), length(c.foot - c.crossing), 1e-4) << at;
        }
        ++number;
    }
}

TEST_F(LineProjection, KeepsTheEndsOfALengthenedLineWhoseLengtheningCrossesTheEdge) {
    // Lines above the plane z = 0 over [0, 10] x [0, 5], lengthened: a straight that leaves over the top, and a
    // quadratic NURBS line whose lengthening starts below the bottom, that leaves over the top, comes back and
    // leaves over the side x = 10. The crossing took the place of the line's end (or start), whose foot was lost,
    // and the spline through the crossing and the lengthening's foot swung out of the area by 0.15 beyond the top
    // edge, or 0.2 beside the plan at the start; the lengthening at the far end was left out. Each point of the new
    // line lies within 2e-3 of the plan of the lengthened line held to the rectangle, and that plan within 5e-3 of
    // the new line, which rounds its turns onto the edge within ten length tolerances.
    const auto area = plane(1, {0, 10, 0, 5});
    const std::vector<double> arch{6, 1, 1, 8, 11, 1, 10.5, 2, 1};
    const struct {
        const char* name;
        std::function<LineHandle(int)> make;
        double extension;
    } cases[] = {
        {"straight out over the top",
         [&](int n) {
             return add_straight(n, {5, 2, 1}, {4, 7, 1});
         },
         1},
        {"arch from below the bottom",
         [&](int n) {
             return add_line(n, [&](Line& line) {
                 QDB_GEO_GLN_SETUPNURBS(line, line_type::nurbs, 2, PointList{arch, 3}, std::vector<double>{0, 0, 1, 1});
             });
         },
         1.5},
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle given = c.make(number);
        ASSERT_EQ(project(*area, number, std::nullopt, c.extension), 0);
        ++number;
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        LinePoint start;
        LinePoint end;
        QDB_GEO_GAXIS8(view_line(given.get()), Options(), given->smin, {.tangent = true}, start);
        QDB_GEO_GAXIS8(view_line(given.get()), Options(), given->smax, {.tangent = true}, end);
        std::vector<Vec3> plan;
        const auto add_plan = [&](const Vec3& at) {
            plan.push_back({std::clamp(at.x, 0.0, 10.0), std::clamp(at.y, 0.0, 5.0), 0});
        };
        for (int k = 0; k <= 1000; ++k) {
            add_plan(start.point - (c.extension * (1000 - k) / 1000) * start.tangent);
        }
        for (int k = 1; k <= 20000; ++k) {
            add_plan(point_of(*given, given->smin + (given->smax - given->smin) * k / 20000));
        }
        for (int k = 1; k <= 1000; ++k) {
            add_plan(end.point + (c.extension * k / 1000) * end.tangent);
        }
        const std::vector<Vec3> samples = samples_of(*line, 2000);
        EXPECT_LT(farthest_from(samples, plan), 2e-3);
        EXPECT_LT(farthest_from(plan, samples), 5e-3);
    }
}

TEST_F(LineProjection, FollowsBothEdgesOfAStraightThatCutsPastACorner) {
    // Straights from beyond the side x = 0 of the plane [0, 10] x [0, 5] out over its top, running inside over a
    // short stretch beside the corner (0, 5), not lengthened and lengthened by 0, and straights that cut past the
    // corners (10, 5), (0, 5) and (10, 0) within a stretch shorter than a sixteenth of their length. Halfway between
    // their ends they lie outside, the run through the rectangle was not found, and the new line cut the corner by
    // 0.09 and 0.14, the second up to 0.14 beyond the top; the shorter runs were missed at every sixteenth, and the
    // new line swung 0.07 about the top edge, or cut the corner by 0.018 and 0.008. Beside them a straight that
    // passes outside the corner (0, 5): the new line ran from sparse points along x = 0 to dense ones about the corner
    // and swung 0.013 inside the rectangle. The new line follows the plan held to the rectangle within 3e-3.
    const auto area = plane(1, {0, 10, 0, 5});
    const struct {
        Vec3 from, to;
        std::optional<double> extension;
    } cases[] = {
        {{-0.55, 3.48, 0.5}, {2.49, 7.41, 2.4}, std::nullopt},
        {{-2.69393, 3.94013, 2.45231}, {4.99362, 6.06053, 1.1539}, 0.0},
        {{11.0012, 4.264, 1.959}, {6.2311, 7.2147, 0.439}, std::nullopt},
        {{-0.5069, 2.7404, 1.6651}, {0.7751, 8.1321, 0.4996}, std::nullopt},
        {{10.3389, 0.5541, 0.7945}, {8.1612, -2.5223, 1.3912}, 0.0},
        {{-2.34951, 3.42803, 2.27417}, {1.13255, 6.07337, 2.26276}, 0.0},
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(number);
        add_straight(number, c.from, c.to);
        ASSERT_EQ(project(*area, number, std::nullopt, c.extension), 0);
        ++number;
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        std::vector<Vec3> plan;
        for (int k = 0; k <= 20000; ++k) {
            const Vec3 at = c.from + (k / 20000.0) * (c.to - c.from);
            plan.push_back({std::clamp(at.x, 0.0, 10.0), std::clamp(at.y, 0.0, 5.0), 0});
        }
        const std::vector<Vec3> samples = samples_of(*line, 2000);
        EXPECT_LT(farthest_from(samples, plan), 3e-3);
        EXPECT_LT(farthest_from(plan, samples), 3e-3);
    }
}

TEST_F(LineProjection, TurnsRoundTheCornersOfANarrowAreaALinePassesInTurn) {
    // A polyline zigzagging above and beside the plane [0, 1] x [0, 5], past its corners (0, 5) and (1, 5) in turn,
    // lengthened by 0.4. Where it turned round (0, 5) many feet fell on the corner and the thinning dropped them, so
    // that a step of 0.07 along x = 0 met one of 0.001 along y = 5 and the new line swung 0.012 beyond x = 0. It lies
    // within 2e-3 of the plan of the lengthened polyline.
    const auto area = plane(1, {0, 1, 0, 5});
    const std::vector<double> points{-0.5282, 4.7236, 0.917,  0.4327,  5.2763, 0.7112, 1.5571,  4.6372, 0.5511,
                                     0.7908,  5.2696, 0.3012, -0.6263, 4.5938, 0.6421, 0.7618,  5.3532, 1.294,
                                     1.5222,  4.6992, 0.5238, 0.6272,  5.3655, 0.5757, -0.2565, 4.5487, 1.1313};
    add_line(11, [&](Line& polyline) {
        QDB_GEO_GLN_SPLINEINTER(polyline, 0, spline_mode::polyline, PointList{points, 3});
    });
    const double extension = 0.3953;
    ASSERT_EQ(project(*area, 11, std::nullopt, extension), 0);
    const LineHandle line = stored();
    ASSERT_TRUE(line);
    std::vector<Vec3> corners;
    for (std::size_t k = 0; k < points.size(); k += 3) {
        corners.push_back({points[k], points[k + 1], points[k + 2]});
    }
    corners.front() = corners.front() - extension / length(corners[1] - corners[0]) * (corners[1] - corners[0]);
    const std::size_t last = corners.size() - 1;
    corners.back() =
        corners.back() + extension / length(corners[last] - corners[last - 1]) * (corners[last] - corners[last - 1]);
    std::vector<Vec3> plan;
    for (std::size_t k = 0; k < last; ++k) {
        for (int step = 0; step <= 4000; ++step) {
            const Vec3 at = corners[k] + (step / 4000.0) * (corners[k + 1] - corners[k]);
            plan.push_back({std::clamp(at.x, 0.0, 1.0), std::clamp(at.y, 0.0, 5.0), 0});
        }
    }
    EXPECT_LT(farthest_from(samples_of(*line, 4000), plan), 2e-3);
}

TEST_F(LineProjection, StartsALineFromBeyondTheEdgeAtTheFootOfItsStart) {
    // A straight falling from beyond the end x = 10 of the cylinder of radius 5 about the x axis onto its side, not
    // lengthened. Its first point was put on the edge point nearest to the line, at 66 degrees from the y axis, the
    // feet cross the edge at 68 degrees, and the new line ran back along the edge and was refused (128). It starts at
    // the foot of the start held on the edge, at 90 degrees, follows the edge to the crossing, as one going out over
    // the edge follows it to the foot of its end, and then the radial feet of the line.
    const Vec3 from{12, 0, 7};
    const Vec3 to{5, 7, 0};
    add_straight(11, from, to);
    std::vector<Vec3> feet;
    for (int k = 0; k <= 20000; ++k) {
        const Vec3 on = from + (k / 20000.0) * (to - from);
        const double across = std::hypot(on.y, on.z);
        feet.push_back({std::min(on.x, 10.0), 5 * on.y / across, 5 * on.z / across});
    }
    int number = 1;
    for (const double turn : {2 * std::numbers::pi, std::numbers::pi / 2}) {
        SCOPED_TRACE(turn);
        const auto area = cylinder(number, 19 + number, turn);
        ++number;
        ASSERT_EQ(project(*area, 11), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        expect_near(point_of(*line, line->smin), {10, 0, 5}, 1e-6);
        expect_near(point_of(*line, line->smax), {5, 5, 0}, 1e-6);
        EXPECT_LT(farthest_from(samples_of(*line, 400), feet), 1e-3);
    }
}

TEST_F(LineProjection, TurnsWithALineRoundASharpBendInAShortKnotSpan) {
    // Quadratic NURBS lines above the plane z = 0 that run through a first or last knot span about a hundred-thousandth
    // to a hundredth as long as the rest and turn by 30 to 172 degrees where it ends. The spline through the points of
    // the projection, dense on one side of the bend and sparse on the other, swung out of it by up to 0.06. Each
    // point of the new line lies within 2e-3 of the plan of the line.
    const auto area = plane(1, {0, 10, 0, 10});
    const struct {
        std::vector<double> knots;
        std::vector<double> points;
    } cases[] = {
        {{0, 0, 1e-5, 1, 1}, {1, 1, 1, 5, 5, 1, 9, 2, 1, 9, 9, 1}},
        {{0, 0, 1.1772143208592893e-05, 0.16919201197466172, 0.575521730097716, 0.9752731285769425, 1, 1},
         {-3.2413087346658704,  -3.056027299544336,  1, 3.4239709434074053,  4.0692023873627665, 1,
          10.92132700800806,    -1.6708870970400689, 1, 11.62998321229243,   3.290038205749669,  1,
          11.353644964477706,   -1.2757732826977324, 1, -3.1347459980164785, 3.844867775620596,  1,
          -0.11824613205790069, 4.6085493209088,     1}},
        {{0, 0, 0.99987998292366342, 1, 1},
         {5.566121, 9.929354, 0.981715, 5.247412, 7.455982, 0.981715, 5, 5, 0.981715, 4.113411, 3.768562, 0.981715}},
        {{0, 0, 0.99265300816525615, 1, 1},
         {8.159458, 7.278701, 1.148407, 7.021884, 6.103819, 1.148407, 5, 5, 1.148407, 3.646006, 6.420259, 1.148407}},
        {{0, 0, 0.99997749538647185, 1, 1},
         {6.556082, -0.815165, 0.704416, 5.913712, 1.218892, 0.704416, 5, 5, 0.704416, 4.792822, 3.973881, 0.704416}},
        {{0, 0, 0.0056778344569610598, 1, 1},
         {2.906579, 5.056892, 1.674754, 5, 5, 1.674754, 1.262149, 4.577874, 1.674754, -0.658738, 4.358265, 1.674754}},
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(number);
        const LineHandle given = add_line(number, [&](Line& line) {
            QDB_GEO_GLN_SETUPNURBS(line, line_type::nurbs, 2, PointList{c.points, 3}, c.knots);
        });
        ASSERT_EQ(project(*area, number), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        const std::vector<Vec3> plan = plan_by_spans(*given, [](const Vec3& at) {
            return Vec3{std::clamp(at.x, 0.0, 10.0), std::clamp(at.y, 0.0, 10.0), 0};
        });
        EXPECT_LT(farthest_from(samples_of(*line, 2000), plan), 2e-3);
        ++number;
    }
}

TEST_F(LineProjection, TurnsRoundTheKinksOfAPolyline) {
    // Polylines 1 above the plane z = 0 that kink by 38 and by 7 degrees, turn back in a hairpin, or come in past
    // the corner (10, 5) of the plane [0, 10] x [0, 5] and kink by 38 degrees just inside. The projection turns
    // there by less than a sharp bend, or by more, and the spline through points spaced as the polyline's rounded
    // the kinks by 0.031, 0.005, 0.032 and 0.036. Each point of the new line lies within 2e-3 of the polyline's
    // plan held to the rectangle.
    const struct {
        const char* name;
        std::array<double, 4> rectangle;
        std::vector<Vec3> corners;
    } cases[] = {
        {"38 degrees", {0, 10, 0, 10}, {{1, 1, 1}, {5, 5, 1}, {9, 5.5, 1}}},
        {"7 degrees", {0, 10, 0, 10}, {{4, 1, 1}, {4.5, 5, 1}, {5.5, 9, 1}}},
        {"hairpin", {0, 10, 0, 10}, {{4, 1, 1}, {5, 8, 1}, {6, 1, 1}}},
        {"past the corner",
         {0, 10, 0, 5},
         {{10.1999, 5.3076, 1.3016}, {9.6171, 4.4279, 0.9673}, {10.1938, -2.6165, 0.2199}}},
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto area = plane(number, c.rectangle);
        std::vector<double> points;
        for (const Vec3& corner : c.corners) {
            points.insert(points.end(), {corner.x, corner.y, corner.z});
        }
        add_line(number, [&](Line& polyline) {
            QDB_GEO_GLN_SPLINEINTER(polyline, 0, spline_mode::polyline, PointList{points, 3});
        });
        ASSERT_EQ(project(*area, number), 0);
        ++number;
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        std::vector<Vec3> plan;
        for (std::size_t k = 0; k + 1 < c.corners.size(); ++k) {
            for (int step = 0; step <= 20000; ++step) {
                const Vec3 at = c.corners[k] + (step / 20000.0) * (c.corners[k + 1] - c.corners[k]);
                plan.push_back({std::clamp(at.x, c.rectangle[0], c.rectangle[1]),
                                std::clamp(at.y, c.rectangle[2], c.rectangle[3]), 0});
            }
        }
        EXPECT_LT(farthest_from(samples_of(*line, 4000), plan), 2e-3);
    }
}

TEST_F(LineProjection, CrossesTheEdgeWhereTheFeetOfARisingLineDo) {
    // A straight rising from height 1 to 4 whose plan leaves the rectangle over x = 10 at y = 3, from where the new
    // line runs along the edge to the foot of the end. The edge point nearest to the line in space, (10, 2.82), was
    // taken as the crossing, so that the new line ran off the plan to end there, up to 0.66 beside it.
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {2, 1, 1}, {14, 4, 4});
    ASSERT_EQ(project(*area, 11), 0);
    const LineHandle line = stored();
    ASSERT_TRUE(line);
    for (const Vec3& on_plan : {Vec3{6, 2, 0}, Vec3{9, 2.75, 0}, Vec3{10, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << on_plan.x << " " << on_plan.y);
        double station = 0;
        double distance = 1;
        QDB_GEO_GAXLOT8(view_line(line.get()), Options(), on_plan, station, &distance);
        EXPECT_LT(distance, 1e-4);
    }
    expect_near(point_of(*line, line->smax), {10, 4, 0}, 1e-6);
}

TEST_F(LineProjection, FollowsALineThroughAShortKnotSpanAcrossTheEdge) {
    // A level cubic NURBS line whose first knot span is 9.2e-4 of its domain: it starts above the plane's far edge
    // and runs back across it within that span, many times as fast as its stations. The refinement stopped halving
    // at station steps of ten length tolerances, and the new line strayed up to 0.088 from the plan of the line
    // held to the rectangle, inside it at (8.84, 9.77).
    const auto area = plane(1, {0, 10, 0, 10});
    const std::vector<double> knots{0, 0, 0, 0.0009197891108657652, 0.42018453469313044, 1, 1, 1};
    // clang-format off
    const std::vector<double> points{
        7.365849910381222, 12.829299695359705, 2.5,   12.626178525639222, 1.892296639833761, 2.5,
        13.799498461142345, -0.6218510757786615, 2.5,   10.818536324648568, -1.1693292324871978, 2.5,
        3.2917757515008716, -2.6774803874690036, 2.5,   11.444700761564311, 10.918365277577402, 2.5};
    // clang-format on
    const LineHandle given = add_line(11, [&](Line& line) {
        QDB_GEO_GLN_SETUPNURBS(line, line_type::nurbs, 3, PointList{points, 3}, knots);
    });
    ASSERT_EQ(project(*area, 11), 0);
    const LineHandle line = stored();
    ASSERT_TRUE(line);
    // The plan held to the rectangle, sampled densely in the short span too.
    std::vector<Vec3> plan;
    const auto add_plan = [&](double from, double to, int count) {
        for (int k = 0; k <= count; ++k) {
            const Vec3 at = point_of(*given, from + (to - from) * k / count);
            plan.push_back({std::clamp(at.x, 0.0, 10.0), std::clamp(at.y, 0.0, 10.0), 0});
        }
    };
    add_plan(given->smin, given->knot[3], 20000);
    add_plan(given->knot[3], given->smax, 40000);
    EXPECT_LT(farthest_from(samples_of(*line, 500), plan), 0.01);
}

TEST_F(LineProjection, CrossesTheEdgeWithinAShortKnotSpan) {
    // NURBS lines whose first or last knot span is about a millionth of their domain and carries them across the
    // edge of the plane [0, 10] x [0, 10] or the end x = 10 of the cylinder of radius 5 about the x axis, above it.
    // The points of the polyline there lie closer in stations than the accuracy of the crossing's halving, which
    // then took the last point outside for the crossing, and the edge search found runs through the rectangle
    // beyond the two points outside it looked between: the new line swung 0.146 and 0.152 off the plan, and the
    // projection onto the cylinder was refused (128). Each point of the new line lies within 2e-3 of the plan.
    const struct {
        const char* name;
        bool onto_cylinder;
        int degree;
        std::vector<double> knots;
        std::vector<double> points;
    } cases[] = {
        {"quadratic over y = 10",
         false,
         2,
         {0, 0, 1.1934482791746511e-07, 1, 1},
         {3.8562723756317538, 11.430251357617472, 0.56023504974935001, 4.3544668527491339, 8.6293085067257955,
          0.56023504974935001, 5, 5, 0.56023504974935001, 6.6360196760386856, 8.2915075752630969, 0.56023504974935001}},
        {"cubic over x = 10",
         false,
         3,
         {0, 0, 0, 1.212212353121162e-06, 1, 1, 1},
         {10.892622935043811, 6.5039930460077748, 0.96105479255841531, 8.3075114674864121, 5.8441867571581776,
          0.96105479255841531, 6.7776608022333225, 5.4848607996702734, 0.96105479255841531, 5, 5, 0.96105479255841531,
          5.9369584604856751, 4.0715874277661515, 0.96105479255841531}},
        {"quadratic over the cylinder's end",
         true,
         2,
         {0, 0, 3.3081588995530206e-06, 1, 1},
         {10.564992317289946, -3.056754931360457, -5.0074143634093717, 8.1753962939510725, -3.8254165931002397,
          -4.4479362862465024, 5, -4.6883412459773606, -3.5266706223494166, 3.5156617963405528, -5.8666207971096593,
          0.026640949596362276}},
    };
    const auto flat = plane(1, {0, 10, 0, 10});
    const auto round = cylinder(2, 20);
    const auto foot = [](bool onto_cylinder, const Vec3& at) {
        if (!onto_cylinder) {
            return Vec3{std::clamp(at.x, 0.0, 10.0), std::clamp(at.y, 0.0, 10.0), 0};
        }
        const double across = std::hypot(at.y, at.z);
        return Vec3{std::clamp(at.x, 0.0, 10.0), 5 * at.y / across, 5 * at.z / across};
    };
    int number = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle given = add_line(number, [&](Line& line) {
            QDB_GEO_GLN_SETUPNURBS(line, line_type::nurbs, c.degree, PointList{c.points, 3}, c.knots);
        });
        ASSERT_EQ(project(c.onto_cylinder ? *round : *flat, number), 0);
        ++number;
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        const std::vector<Vec3> plan = plan_by_spans(*given, [&](const Vec3& at) { return foot(c.onto_cylinder, at); });
        EXPECT_LT(farthest_from(samples_of(*line, 4000), plan), 2e-3);
    }
}

TEST_F(LineProjection, FollowsTheBulgingOffsetOfASecondaryAxisAndTheEdgeItCrosses) {
    // A straight along x over 100, 1 above the plane z = 0, whose secondary axis 1 bulges along y: the cubic
    // 0.01875 d² - 0.0003125 d³ from 20 (10 at 60, back to 0 at 80) or the parabola 0.8 d - 0.02 d² from 30 (8 at
    // 50, back to 0 at 70). Projected onto the rectangle up to y = `edge`, the new line is y = min(offset, edge);
    // it crosses the edge where the offset does (scipy's brentq). The edge search took the main axis's derivatives
    // and missed the crossings by 0.4, and the spline through the points swung by up to 0.27 about the offset's
    // corners.
    using testing_lines::variable_segment;
    const auto cubic = [](double x) {
        const double d = std::clamp(x - 20, 0.0, 60.0);
        return 0.01875 * d * d - 0.0003125 * d * d * d;
    };
    const auto parabola = [](double x) {
        const double d = std::clamp(x - 30, 0.0, 40.0);
        return 0.8 * d - 0.02 * d * d;
    };
    struct Case {
        const char* name;
        std::vector<AxisVariableEntry> offset;
        std::function<double(double)> closed_form;
        double edge;
        std::vector<double> crossings;
    };
    const Case cases[] = {
        {"cubic over the edge", testing_lines::bulge_offset(), cubic, 5, {40, 74.641016151}},
        {"cubic within", testing_lines::bulge_offset(), cubic, 12, {}},
        {"parabola over the edge",
         {variable_segment(0, 0, 0), variable_segment(30, 0, 0.8, -0.02), variable_segment(70, 0, 0)},
         parabola,
         5,
         {37.752551286, 62.247448714}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++number;
        const auto area = plane(number, {-10, 110, -10, c.edge});
        const LineHandle given = add_straight(10 + number, {0, 0, 1}, {100, 0, 1});
        testing_lines::offset_secondary_axis_by(*given, c.offset);
        ASSERT_EQ(QDB_GEO_GARPRO8(area.get(), view_line(given.get(), 1), Options(), target), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        double largest = 0;
        for (const Vec3& point : samples_of(*line, 2000)) {
            largest = std::max(largest, std::fabs(point.y - std::min(c.closed_form(point.x), c.edge)));
        }
        EXPECT_LT(largest, 0.01);
        for (const double x : c.crossings) {
            double station = 0;
            double distance = 1;
            QDB_GEO_GAXLOT8(view_line(line.get()), Options(), {x, c.edge, 0}, station, &distance);
            EXPECT_LT(distance, 0.01) << x;
        }
    }
}

TEST_F(LineProjection, TurnsRoundTheCornersOfASecondaryAxisOffsetByStraightPieces) {
    // A straight along x over 100, 1 above the plane z = 0, whose secondary axis 1 is offset along y by straight
    // pieces between the corners given, rising steeply (at slopes up to 87, and near-vertically at 1,000 to 18,500)
    // and turning back sharply. The line evaluation gives such an axis the main axis's tangent, by which the steep
    // flanks were paced as though they ran along x: the new line cut the corners by 2.9e-3 to 3.3e-3, and where a
    // near-vertical flank ran between two points of the axis's polyline it swung off it by 0.35 to 0.38. Each point
    // of the new line lies within 2e-3 of the polyline of the corners on the plane.
    const std::vector<Vec3> cases[] = {
        {{30.3, 0, 0}, {30.94, 21.65, 0}, {37.42, 20.38, 0}, {48.56, 3.65, 0}, {55.72, 15.48, 0}},
        {{14.33, 0, 0},
         {39.54, 6.77, 0},
         {58.55, 7.49, 0},
         {59.9, 29.5, 0},
         {72.96, 4.44, 0},
         {73.19, 10.39, 0},
         {87.64, 17.25, 0}},
        {{40, 0, 0}, {41, 20, 0}, {42, 0, 0}},
        {{33.7337, 0, 0}, {33.7371, 16.943, 0}, {33.7405, 0, 0}},
        {{33.7337, 0, 0}, {33.7371, 16.943, 0}, {35.7371, 16.0959, 0}},
        {{10.6443, 0, 0},
         {46.9341, 13.8215, 0},
         {46.9391, 19.0237, 0},
         {60.8097, 23.1627, 0},
         {60.8107, 4.6477, 0},
         {71.6864, 21.4987, 0},
         {71.7064, 22.3894, 0}},
    };
    const auto area = plane(1, {-10, 110, -10, 30});
    int number = 10;
    for (const auto& corners : cases) {
        SCOPED_TRACE(number);
        std::vector<AxisVariableEntry> table = {testing_lines::variable_segment(0, 0, 0)};
        for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
            const Vec3 rise = corners[k + 1] - corners[k];
            table.push_back(testing_lines::variable_segment(corners[k].x, corners[k].y, rise.y / rise.x));
        }
        table.push_back(testing_lines::variable_segment(corners.back().x, corners.back().y, 0));
        const LineHandle given = add_straight(++number, {0, 0, 1}, {100, 0, 1});
        testing_lines::offset_secondary_axis_by(*given, table);
        ASSERT_EQ(QDB_GEO_GARPRO8(area.get(), view_line(given.get(), 1), Options(), target), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        std::vector<Vec3> plan = corners;
        plan.insert(plan.begin(), {0, 0, 0});
        plan.push_back({100, corners.back().y, 0});
        double farthest = 0;
        for (const Vec3& p : samples_of(*line, 20000)) {
            double nearest = std::numeric_limits<double>::max();
            for (std::size_t k = 0; k + 1 < plan.size(); ++k) {
                const Vec3 piece = plan[k + 1] - plan[k];
                const double along = std::clamp(dot(p - plan[k], piece) / dot(piece, piece), 0.0, 1.0);
                nearest = std::min(nearest, length(p - (plan[k] + along * piece)));
            }
            farthest = std::max(farthest, nearest);
        }
        EXPECT_LT(farthest, 2e-3);
    }
}

TEST_F(LineProjection, MovesTheLineByItsOffsetAndLengthensItsEnds) {
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {2, 2, 1}, {8, 2, 1});
    // Sideways: n x T = z x x = y.
    ASSERT_EQ(project(*area, 11, std::array<double, 2>{0, 1}), 0);
    LineHandle line = stored();
    expect_near(point_of(*line, line->smin), {2, 3, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {8, 3, 0}, 1e-9);
    // Along, and lengthened by 1 at both ends.
    ASSERT_EQ(project(*area, 11, std::array<double, 2>{0.5, 0}, -1.0), 0);
    line = stored();
    EXPECT_NEAR(line->smax - line->smin, 8, 1e-9);
    expect_near(point_of(*line, line->smin), {1.5, 2, 0}, 1e-9);
    expect_near(point_of(*line, line->smax), {9.5, 2, 0}, 1e-9);
    // The single-precision member always lengthens, here by 0: the coinciding points count once.
    ASSERT_EQ(QDB_GEO_GARPRO2(area.get(), slot().lines.find_raw(11), Options(), target), 0);
    EXPECT_NEAR(stored()->smax, 6, 1e-9);
}

TEST_F(LineProjection, RefusesAnOffsetOrLengtheningThatIsNotANumber) {
    // A lengthening of NaN or infinity was answered 0 with a line from the rectangle's corner (0, 0, 0) back
    // to it, 20.3 long; the offset was refused. Both are refused and write nothing; a lengthening of 1e30
    // is a number and still projects.
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {1, 1, 3}, {9, 4, 3});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double lengthening : {nan, inf, -inf}) {
        SCOPED_TRACE(lengthening);
        EXPECT_EQ(project(*area, 11, std::array<double, 2>{0, 0}, lengthening), 128);
        EXPECT_FALSE(stored());
    }
    for (const std::array<double, 2> offset : {std::array<double, 2>{nan, 0}, std::array<double, 2>{0, inf}}) {
        EXPECT_EQ(project(*area, 11, offset), 128);
        EXPECT_FALSE(stored());
    }
    const float single = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(QDB_GEO_GARPRO2(area.get(), slot().lines.find_raw(11), Options(), target, std::nullopt, single), 128);
    EXPECT_FALSE(stored());
    ASSERT_EQ(project(*area, 11, std::array<double, 2>{0, 0}, 1e30), 0);
    EXPECT_TRUE(stored());
}

TEST_F(LineProjection, LaysAStraightInsideACylinderOntoIt) {
    // Straights inside and just outside the cylinder of radius 5 about the x axis: their projections bend
    // more than the polyline's chord share (4e-3 here) allowed for, the spline through the points left the
    // area by more than the length tolerance, and the call answered 128. Each point of the new line is the radial foot
    // of the straight's point at its x: (x, 5 (y, z) / |(y, z)|).
    cylinder(1, 20);
    const auto area = slot().areas.find_raw(1);
    const auto straight_at = [](double z, double x) { return Vec3{x, 1 + 3 * (x - 1) / 8, z}; };
    int number = 11;
    for (const double z : {3.0, 4.9, 5.1}) {
        SCOPED_TRACE(z);
        add_straight(number, straight_at(z, 1), straight_at(z, 9));
        ASSERT_EQ(project(*area, number), 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        for (const Vec3& p : samples_of(*line, 40)) {
            const Vec3 on = straight_at(z, p.x);
            const double across = std::hypot(on.y, on.z);
            expect_near(p, {on.x, 5 * on.y / across, 5 * on.z / across}, 1e-4);
        }
        ++number;
    }
}

TEST_F(LineProjection, ProjectsTheItemsDescriptorsNameThroughTheFlatFunction) {
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {2, 2, 1}, {8, 2, 1});
    int area_item[3] = {0, record_kind::structural_area, 1};
    int line_item[3] = {0, line_kind::structural, 11};
    int results[3] = {target[0], target[1], target[2]};
    ASSERT_EQ(qvx_geo_garpro(area_item, line_item, 0, results), 0);
    LineHandle line = stored();
    EXPECT_NEAR(line->smax - line->smin, 6, 1e-6);
    expect_near(point_of(*line, line->smin), {2, 2, 0}, 1e-6);
    // Moved sideways by 1 and lengthened by 1 at both ends.
    float offset[2] = {0, 1};
    float extension = -1;
    ASSERT_EQ(qvx_geo_garpro(area_item, line_item, 0, results, offset, extension), 0);
    line = stored();
    EXPECT_NEAR(line->smax - line->smin, 8, 1e-6);
    expect_near(point_of(*line, line->smin), {1, 3, 0}, 1e-6);
    expect_near(point_of(*line, line->smax), {9, 3, 0}, 1e-6);
    line_item[2] = 12;
    EXPECT_EQ(qvx_geo_garpro(area_item, line_item, 0, results), 128);
}

TEST_F(LineProjection, LaysACurvedLineAroundACylinderOntoIt) {
    // A cubic NURBS line beside a quarter of the cylinder of radius 2 about the z axis from 0 to 4, within and beyond
    // its edges. The spline through the points of its projection strayed 1.5e-4 off the cylinder between them,
    // beyond the length tolerance, and the projection was refused (128). Each point of the new line is the radial
    // foot of a point of the line, its angle held to [0, pi / 2] and its height to [0, 4].
    std::array<double, axis_input::reals> input{};
    store3(Vec3{2, 0, 0}, input.data() + axis_input::start);
    store3(Vec3{2, 0, 4}, input.data() + axis_input::end);
    ASSERT_EQ(QDB_GEO_GAXB8(0, 3, 2000001, axis_build::straight, input, 3), axis_build::done);
    tagQDB_AREA quarter;
    quarter.area_type = area_kind::rotation;
    quarter.line = 2000001;
    store3(Vec3f{0, 0, 1}, quarter.vector_1);
    quarter.v_end = static_cast<float>(std::numbers::pi / 2);
    ASSERT_EQ(QDB_GEO_GARA(0, 32, 1000007, quarter, 0), area_build::done);
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR_ITEM(std::array<int, 3>{0, 32, 1000007});
    ASSERT_TRUE(area);
    const std::vector<double> knots{0, 0, 0, 0.00016287051642090045, 0.2624947127501015, 0.42118881422895527, 1, 1, 1};
    // clang-format off
    const std::vector<double> points{
        1.7505628521335597, 3.29865946323642, -0.5608595656542041, 2.7706159101762453, 1.3419863597877366,
        0.5468187139804195, 0.8561596749953101, 3.2502665399770443, 3.578771195264319, 1.2144258285267797,
        2.605711969149646, 3.187361424098488, 3.3455573818571875, 2.18267183040428, -0.22796072609698337,
        -0.28625933736176185, 2.926534733365665, 1.2574310085685654, 1.3940684318252885, 2.6107261297217743,
        1.5255283677047773};
    // clang-format on
    const LineHandle given = add_line(11, [&](Line& line) {
        QDB_GEO_GLN_SETUPNURBS(line, line_type::nurbs, 3, PointList{points, 3}, knots);
    });
    // The feet of the line's points, sampled densely in its short first knot span too.
    std::vector<Vec3> feet;
    const auto add_feet = [&](double from, double to, int count) {
        for (int k = 0; k <= count; ++k) {
            const Vec3 at = point_of(*given, from + (to - from) * k / count);
            const double angle = std::clamp(std::atan2(at.y, at.x), 0.0, std::numbers::pi / 2);
            feet.push_back({2 * std::cos(angle), 2 * std::sin(angle), std::clamp(at.z, 0.0, 4.0)});
        }
    };
    add_feet(given->smin, given->knot[3], 20000);
    add_feet(given->knot[3], given->smax, 40000);
    // Through the exported form, which lengthens the line by 0, and not lengthened, where the line starting below
    // the bottom edge had its first point put on the edge point nearest to it and was refused.
    for (const std::optional<float> extension : {std::optional<float>(0.0f), std::optional<float>()}) {
        SCOPED_TRACE(extension.has_value());
        const int code = extension
                             ? QDB_GEO_GARPRO2(area.get(), given.get(), Options(), target, std::nullopt, extension)
                             : QDB_GEO_GARPRO8(area.get(), view_line(given.get()), Options(), target);
        ASSERT_EQ(code, 0);
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        double farthest = 0;
        for (const Vec3& on_new_line : samples_of(*line, 300)) {
            EXPECT_NEAR(std::hypot(on_new_line.x, on_new_line.y), 2, 1e-4);
            double nearest = std::numeric_limits<double>::max();
            for (const Vec3& foot : feet) {
                nearest = std::min(nearest, length(on_new_line - foot));
            }
            farthest = std::max(farthest, nearest);
        }
        EXPECT_LT(farthest, 0.01);
    }
}

TEST_F(LineProjection, LaysALineOntoACylinder) {
    const auto area = cylinder(1, 20);
    // A line above the cylinder, along its axis at a slant: the projection is the straight on its top.
    add_straight(11, {1, 0, 8}, {9, 0, 12});
    ASSERT_EQ(project(*area, 11), 0);
    const LineHandle line = stored();
    expect_near(point_of(*line, line->smin), {1, 0, 5}, 1e-6);
    expect_near(point_of(*line, line->smax), {9, 0, 5}, 1e-6);
    EXPECT_NEAR(line->smax, 8, 1e-6);
}

TEST_F(LineProjection, AnswersOnlyProjectionsThatLieOnACurlingPatch) {
    // On a patch that curls over, feet held at a corner made a chord through space, and the nearest point of
    // one polyline point jumped across the patch from that of the next: the spline through them left the
    // area by up to 1.3 and was answered as the projection.
    QDB_GEO_DATA_INIT(0);
    const std::shared_ptr<Area> patch = patch_between(1000010, 2, {Vec3{0, 0, 0}, {4, 0, 0}, {4, 4, 0.5}, {0, 4, 0.5}},
                                                      Vec3{2, -1.5, 3}, Vec3{2, 5.5, 3.5});
    ASSERT_TRUE(patch);
    const std::vector<double>& p = patch->parameters;
    // A dense grid of the patch's points, from whose nearest a foot starts, gives each point's distance from
    // the area whatever the foot search would start from.
    constexpr int steps = 120;
    std::vector<std::array<double, 2>> grid_parameters;
    std::vector<Vec3> grid;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const double u = p[1] + (p[2] - p[1]) * i / steps;
            const double v = p[3] + (p[4] - p[3]) * j / steps;
            AreaPoint at;
            ASSERT_EQ(QDB_GEO_GAREA8(patch.get(), Options(0), u, v, AreaRequest{}, at), 0);
            grid_parameters.push_back({u, v});
            grid.push_back(at.point);
        }
    }
    const auto distance_from_patch = [&](const Vec3& point) {
        std::size_t nearest = 0;
        for (std::size_t k = 1; k < grid.size(); ++k) {
            if (length(grid[k] - point) < length(grid[nearest] - point)) {
                nearest = k;
            }
        }
        double u = grid_parameters[nearest][0];
        double v = grid_parameters[nearest][1];
        double distance = length(grid[nearest] - point);
        double refined = 0;
        if (!is_failure(QDB_GEO_GARLOT8(patch.get(), Options(Options::start_value_mode), point, u, v, &refined))) {
            distance = std::min(distance, refined);
        }
        return distance;
    };
    EvenSpread uniform(2027);
    int answered = 0;
    for (int sample = 0; sample < 47; ++sample) {
        const Vec3 from{uniform(-1, 5), uniform(-1, 5), uniform(-1, 5)};
        const Vec3 to{uniform(-1, 5), uniform(-1, 5), uniform(-1, 5)};
        SCOPED_TRACE(testing::Message() << sample << ": " << from.x << " " << from.y << " " << from.z << " to " << to.x
                                        << " " << to.y << " " << to.z);
        add_straight(100 + sample, from, to);
        q::databases().work().replace(q::Key{line_kind::axis, target[2]}, {});
        if (project(*patch, 100 + sample) != 0) {
            EXPECT_FALSE(stored()) << "nothing written";
            continue;
        }
        ++answered;
        const LineHandle line = stored();
        ASSERT_TRUE(line);
        double farthest = 0;
        for (const Vec3& point : samples_of(*line, 64)) {
            farthest = std::max(farthest, distance_from_patch(point));
        }
        EXPECT_LE(farthest, 1e-3) << "off the patch";
    }
    // Most lines still have a projection on the patch.
    EXPECT_GE(answered, 25);
}

TEST_F(LineProjection, ReportsWhatItCouldNotWrite) {
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {1, 1, 3}, {9, 4, 3});
    const Line* line = slot().lines.find_raw(11);
    EXPECT_EQ(QDB_GEO_GARPRO8(nullptr, view_line(line), Options(), target), 128);
    EXPECT_EQ(QDB_GEO_GARPRO8(area.get(), LineView{}, Options(), target), 128);
    // An area of a slot that holds no geometry, a target slot without a database.
    Area elsewhere(150, record_kind::structural_area, 1);
    elsewhere.parameters = area->parameters;
    EXPECT_EQ(QDB_GEO_GARPRO8(&elsewhere, view_line(line), Options(), target), 128);
    EXPECT_EQ(QDB_GEO_GARPRO8(area.get(), view_line(line), Options(), std::array<int, 3>{7, 3, 1000005}), 128);
    // A line that projects onto a single point.
    add_straight(12, {20, 20, 3}, {20, 30, 3});
    EXPECT_EQ(project(*area, 12), 128);
    EXPECT_FALSE(stored());
}

}  // namespace
}  // namespace qvx::geo

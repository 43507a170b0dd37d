// Where lines meet areas: straight lines and arcs against planes, lines against a cylinder of rotation.

#include "qvx/geo/evaluation/area_line_intersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "area_meeting_fixture.h"
#include "close_knots_nurbs.h"
#include "flat_nurbs.h"
#include "line_fixtures.h"
#include "qvx/geo/curves/line_interpolation.h"

namespace qvx::geo {
namespace {

class AreaLineIntersection : public AreaMeetingTest {
  protected:
    /// The flat NURBS (u, v, 0) over [0, 10] x [0, 5].
    static std::shared_ptr<Area> flat_patch(int number) {
        auto area = add_area(number, AreaType::nurbs, {0, 10, 0, 5}, 9);
        make_flat_nurbs(*area);
        return area;
    }

    /// The meetings of the line `number` with `area`, at most `capacity`, and the call's result.
    static std::vector<AreaLineRow> meet(const Area* area, int number, double tolerance, int& result,
                                         std::size_t capacity = 8, Options options = Options()) {
        std::vector<AreaLineRow> rows(capacity);
        int count = -1;
        result = QDB_GEO_GARGLN8(area, view_line(slot().lines.find_raw(number)), options, rows, count, tolerance);
        rows.resize(static_cast<std::size_t>(std::max(count, 0)));
        return rows;
    }
};

// The plane z = 0 over [0, 10] x [0, 5]; straight lines given by their ends, the tolerance 0.01.
TEST_F(AreaLineIntersection, MeetsStraightLinesWithAPlaneOnlyWhereTheyReachIt) {
    const auto area = plane(1, {0, 10, 0, 5});
    struct Case {
        const char* name;
        Vec3 from, to;
        std::size_t rows;
        double distance, u, v, s;
        int flags;
    };
    const Case cases[] = {
        {"piercing", {3, 2, -1}, {3, 2, 1}, 1, -1, 3, 2, 1, 0},
        {"near the u bound", {0.005, 2, -1}, {0.005, 2, 1}, 1, -1, 0, 2, 1, area_line_flag::u_at_bound},
        {"near the v bound", {3, 4.995, -1}, {3, 4.995, 1}, 1, -1, 3, 5, 1, area_line_flag::v_at_bound},
        {"ending just above", {3, 2, 0.005}, {3, 2, 2}, 1, 0.005, 3, 2, 0, area_line_flag::s_at_end},
        {"parallel within the tolerance", {1, 1, 0.005}, {5, 1, 0.005}, 1, 0.005, 1, 1, 0, area_line_flag::tangential},
        // Neither reaches the rectangle, although the lowest height is negative or the chord's line pierces it.
        {"wholly below", {3, 2, -2}, {3, 2, -1}, 0, 0, 0, 0, 0, 0},
        {"piercing far outside", {20, 2, -1}, {20, 2, 1}, 0, 0, 0, 0, 0, 0},
        {"pointing at it from afar", {3, 2, 5}, {3, 2, 8}, 0, 0, 0, 0, 0, 0},
        {"parallel too high", {1, 1, 0.5}, {5, 1, 0.5}, 0, 0, 0, 0, 0, 0},
    };
    int number = 10;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        add_straight(++number, test.from, test.to);
        int result = -1;
        const std::vector<AreaLineRow> rows = meet(area.get(), number, 0.01, result);
        ASSERT_EQ(rows.size(), test.rows);
        EXPECT_EQ(result, test.rows == 1 ? test.flags : 0);
        if (test.rows == 1) {
            EXPECT_NEAR(rows[0].distance, test.distance, 1e-12);
            EXPECT_NEAR(rows[0].u, test.u, 1e-12);
            EXPECT_NEAR(rows[0].v, test.v, 1e-12);
            EXPECT_NEAR(rows[0].s, test.s, 1e-12);
            EXPECT_EQ(rows[0].flags, test.flags);
        }
    }
}

TEST_F(AreaLineIntersection, SolvesCurvedLinesAgainstAPlane) {
    const auto area = plane(1, {0, 10, 0, 5});
    // The half circle about (5, 2, 0) in the plane y = 2 from (5, 2, -1) over (6, 2, 0) to (5, 2, 1).
    add_arc(11, {5, 2, -1}, {5, 2, 1}, {5, 2, 0}, {0, -1, 0});
    int result = -1;
    const std::vector<AreaLineRow> rows = meet(area.get(), 11, 1e-6, result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].distance, 0, 1e-6);
    EXPECT_NEAR(rows[0].u, 6, 1e-6);
    EXPECT_NEAR(rows[0].v, 2, 1e-6);
    EXPECT_NEAR(rows[0].s, std::numbers::pi / 2, 1e-6);
}

TEST_F(AreaLineIntersection, MeetsAPlaneEveryTimeAnArcCrossesIt) {
    // An arc of radius r about the origin from (0, -r) counter-clockwise over 100, and a plane through its point at
    // the angle a from its start, upright or tilted, holding the direction of the arc's chord: by symmetry the arc
    // crosses it again at the angle 100 / r - a. The chord runs parallel to the plane, and the one start the
    // scan took from it found neither crossing.
    struct Case {
        double radius;
        double angle;
        double tilt;
    };
    int number = 10;
    for (const Case& c : {Case{80, 0.3, 0}, Case{80, 0.1, 0.7}, Case{600, 0.05, 0}, Case{600, 0.02, -1.2}}) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.angle << " " << c.tilt);
        const double sweep = 100 / c.radius;
        const auto on_arc = [&](double angle) {
            return Vec3{c.radius * std::sin(angle), -c.radius * std::cos(angle), 0};
        };
        add_arc(++number, on_arc(0), on_arc(sweep), {0, 0, 0}, {0, 0, 1});
        const Vec3 along =
            on_arc(sweep) / length(on_arc(sweep) - on_arc(0)) - on_arc(0) / length(on_arc(sweep) - on_arc(0));
        const Vec3 beside = cross({0, 0, 1}, along);
        const Vec3 normal = beside * std::cos(c.tilt) + Vec3{0, 0, std::sin(c.tilt)};
        const auto area = plane(number, {-500, 500, -500, 500}, on_arc(c.angle), along, cross(normal, along), normal);
        int result = -1;
        const std::vector<AreaLineRow> rows = meet(area.get(), number, 1e-6, result);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NEAR(std::min(rows[0].s, rows[1].s), c.radius * c.angle, 1e-6);
        EXPECT_NEAR(std::max(rows[0].s, rows[1].s), c.radius * (sweep - c.angle), 1e-6);
    }
}

TEST_F(AreaLineIntersection, GivesEachCrossingOfAnArcWithAPlaneOnce) {
    // An arc of radius r about the origin from the x axis over 100, against tilted planes through its own points:
    // the circle meets the plane n.X = c where its angle is atan2(ny, nx) +- acos(c / (r |n in plan|)). Where a
    // chord's run stopped within the tolerance some 1e-3 from the crossing, the crossing scan met it again there,
    // and one crossing came back as two rows (3 of these 4 planes).
    const double radius = 40.226490570357939;
    const double sweep = 100 / radius;
    const LineHandle line = testing_lines::line_of(line_type::arcs, {testing_lines::arc(radius, 0, sweep, 0)}, 20);
    const struct {
        Vec3 point;
        Vec3 normal;
        double tolerance;
    } cases[] = {
        {{13.607782702268937, 37.854970526139979, 0}, {-0.76221849534538666, -0.19877295787625496, 0.61604567734100635},
         5.9e-4},
        {{-13.800168671874381, 37.785260198057564, 0}, {0.56176124065655875, 0.8039116757091338, 0.19532108476694526},
         9e-4},
        {{33.808763304097958, 21.797661972206452, 0}, {-0.74511952782891888, -0.038647296458123592, -0.66581024002675637},
         5.7e-4},
        {{33.808763304097958, 21.797661972206452, 0}, {0.6, 0.8, 0}, 1e-6},
    };
    int number = 30;
    for (const auto& [point, normal, tolerance] : cases) {
        SCOPED_TRACE(testing::Message() << "normal " << normal.x << " " << normal.y << " " << normal.z);
        const Vec3 e1 = cross(Vec3{0, 0, 1}, normal) / length(cross(Vec3{0, 0, 1}, normal));
        const auto area = plane(++number, {-1000, 1000, -1000, 1000}, point, e1, cross(normal, e1), normal);
        const double in_plan = std::hypot(normal.x, normal.y);
        const double middle = std::atan2(normal.y, normal.x);
        const double half = std::acos(dot(normal, point) / (radius * in_plan));
        std::vector<double> expected;
        for (const double angle : {middle - half, middle + half, middle - half + 2 * std::numbers::pi}) {
            if (angle >= 0 && angle <= sweep) {
                expected.push_back(radius * angle);
            }
        }
        std::vector<AreaLineRow> rows(8);
        int count = -1;
        QDB_GEO_GARGLN8(area.get(), view_line(line.get()), Options(), rows, count, tolerance);
        EXPECT_EQ(count, static_cast<int>(expected.size()));
        for (const double station : expected) {
            EXPECT_TRUE(std::ranges::any_of(rows.begin(), rows.begin() + std::max(count, 0),
                                            [&](const AreaLineRow& row) { return std::fabs(row.s - station) < 0.01; }))
                << station;
        }
    }
}

TEST_F(AreaLineIntersection, MeetsAPlaneWhereANurbsPieceRisesThroughItAndFallsBack) {
    // The piece's ends lie below the plane and its slopes there show no turn: the scan of the plane's crossings
    // found neither of the two within it.
    add_line(11, [](Line& line) { ASSERT_EQ(close_knots::set_up(line), GeoStatus::ok); });
    const Vec3 normal = close_knots::plane_normal;
    const Vec3 along = cross(normal, Vec3{0, 0, 1}) / length(cross(normal, Vec3{0, 0, 1}));
    const auto area = plane(1, {-500, 500, -500, 500}, close_knots::plane_point, along, cross(normal, along), normal);
    int result = -1;
    const std::vector<AreaLineRow> rows = meet(area.get(), 11, 1e-6, result);
    // The run from the chord of the piece before also reaches the first crossing, which may then come twice.
    for (const double crossing : close_knots::crossings) {
        SCOPED_TRACE(crossing);
        EXPECT_TRUE(
            std::ranges::any_of(rows, [&](const AreaLineRow& row) { return std::fabs(row.s - crossing) < 1e-6; }));
    }
    EXPECT_TRUE(std::ranges::all_of(rows, [](const AreaLineRow& row) { return row.distance < 1e-6; }));
}

TEST_F(AreaLineIntersection, MeetsAPlaneWhereTheBulgeOfASecondaryAxisCrossesIt) {
    // A straight along x over 100 whose secondary axis 1 is offset by a cubic bulge rising to 10 at 60 and back to
    // 0 at 80, along y or along z, against planes at 2, 5 and 8 beside it in that direction; the bulge crosses
    // each twice (scipy's brentq). The scan took its starts from the straight's own segment, which never reaches
    // the planes, and found none of the crossings.
    struct Case {
        double level;
        double rising;
        double falling;
    };
    int line_number = 11;
    int area_number = 1;
    for (const bool along_y : {true, false}) {
        const LineHandle line = add_straight(line_number++, {0, 0, 0}, {100, 0, 0});
        testing_lines::offset_secondary_axis_by(*line, testing_lines::bulge_offset(), along_y);
        for (const Case& c :
             {Case{2, 31.485629017, 78.104328873}, Case{5, 40, 74.641016151}, Case{8, 48.514370983, 69.589957890}}) {
            SCOPED_TRACE(testing::Message() << (along_y ? "along y at " : "along z at ") << c.level);
            const Vec3 across = along_y ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
            const Vec3 in_plane = along_y ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            const auto area = plane(area_number++, {-200, 200, -200, 200}, c.level * across, {1, 0, 0}, in_plane,
                                    along_y ? Vec3{0, -1, 0} : across);
            std::vector<AreaLineRow> rows(8);
            int count = -1;
            QDB_GEO_GARGLN8(area.get(), view_line(line.get(), 1), Options(), rows, count, 1e-6);
            ASSERT_EQ(count, 2);
            EXPECT_NEAR(rows[0].s, c.rising, 1e-5);
            EXPECT_NEAR(rows[1].s, c.falling, 1e-5);
            for (const AreaLineRow& row : std::span(rows).first(2)) {
                LinePoint on_axis;
                QDB_GEO_GAXIS8(view_line(line.get(), 1), Options(), row.s, {}, on_axis);
                EXPECT_NEAR(dot(on_axis.point, across), c.level, 1e-6);
            }
        }
    }
}

TEST_F(AreaLineIntersection, MeetsAPlaneWhereASecondaryAxisAtAConstantOffsetCrossesIt) {
    // The secondary axis 1 of a straight along x lies 5 beside it and 2 above; that of an arc of radius 80 about the
    // origin, from (0, -80) counter-clockwise over 100, lies 1000 towards its centre, on the circle of radius 920
    // beyond it, where x = -460 at the station 80 (pi/2 - pi/3). The scan took the chord of the line itself, so the
    // straight met nothing and the arc's chord never reached the plane.
    struct Case {
        LineHandle line;
        Vec3 offset;
        Vec3 origin;
        Vec3 normal;
        double station;
    };
    const double quarter = std::numbers::pi / 2;
    const double arc_end = -quarter + 100.0 / 80;
    const LineHandle straight_line = add_straight(11, {0, 0, 0}, {100, 0, 0});
    const LineHandle arc_line =
        add_arc(12, {0, -80, 0}, {80 * std::cos(arc_end), 80 * std::sin(arc_end), 0}, {0, 0, 0}, {0, 0, 1});
    int area_number = 1;
    for (const Case& c : {Case{straight_line, {5, 2, 0}, {30, 0, 0}, {1, 0, 0}, 30},
                          Case{straight_line, {5, 2, 0}, {40, 5, 2}, {0.6, 0, 0.8}, 40},
                          Case{arc_line, {1000, 0, 0}, {-460, 0, 0}, {1, 0, 0}, 80 * std::numbers::pi / 6}}) {
        SCOPED_TRACE(c.station);
        SecondaryAxis beside;
        beside.id = 1;
        beside.dy = c.offset.x;
        beside.dz = c.offset.y;
        c.line->sec = {beside};
        const Vec3 across = cross({0, 1, 0}, c.normal);
        const Vec3 e1 = across / length(across);
        const auto area = plane(area_number++, {-5000, 5000, -5000, 5000}, c.origin, e1, cross(c.normal, e1), c.normal);
        std::vector<AreaLineRow> rows(8);
        int count = -1;
        QDB_GEO_GARGLN8(area.get(), view_line(c.line.get(), 1), Options(), rows, count, 1e-6);
        ASSERT_EQ(count, 1);
        EXPECT_NEAR(rows[0].s, c.station, 1e-6);
        LinePoint on_axis;
        QDB_GEO_GAXIS8(view_line(c.line.get(), 1), Options(), rows[0].s, {}, on_axis);
        EXPECT_NEAR(dot(on_axis.point - c.origin, c.normal), 0, 1e-6);
    }
}

TEST_F(AreaLineIntersection, ReportsAMeetingAtAJointOfSegmentsForEach) {
    const auto area = plane(1, {0, 10, 0, 5});
    // A polyline whose joint (4, 2, 0) lies on the plane: the runs of both segments reach it.
    add_line(11, [](Line& polyline) {
        const double points[] = {3, 2, -1, 4, 2, 0, 4, 3, 1};
        QDB_GEO_GLN_SPLINEINTER(polyline, 0, spline_mode::polyline, PointList{points, 3});
    });
    int result = -1;
    const std::vector<AreaLineRow> rows = meet(area.get(), 11, 1e-6, result);
    ASSERT_EQ(rows.size(), 2u);
    for (const AreaLineRow& row : rows) {
        EXPECT_NEAR(row.u, 4, 1e-6);
        EXPECT_NEAR(row.v, 2, 1e-6);
        EXPECT_NEAR(row.s, std::sqrt(2.0), 1e-6);
        EXPECT_EQ(row.flags & area_line_flag::s_at_end, 0);  // a joint is no end of the line
    }
}

TEST_F(AreaLineIntersection, FindsBothCrossingsOfALineThroughTheAxisOfACylinder) {
    const auto area = cylinder(1, 20);
    add_straight(11, {5, -10, 0}, {5, 10, 0});
    int result = -1;
    const std::vector<AreaLineRow> rows = meet(area.get(), 11, 1e-4, result);
    ASSERT_EQ(rows.size(), 2u);
    const double stations[] = {5, 15};
    const double angles[] = {std::numbers::pi, 0};  // the generating line lies at angle 0
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(rows[k].distance, 0, 1e-6);
        EXPECT_NEAR(rows[k].u, 5, 1e-6);
        EXPECT_NEAR(rows[k].v, angles[k], 1e-6);
        EXPECT_NEAR(rows[k].s, stations[k], 1e-6);
        EXPECT_EQ(rows[k].flags & area_line_flag::tangential, 0);
    }

    // A capacity of one ends the scan at the first.
    EXPECT_EQ(meet(area.get(), 11, 1e-4, result, 1).size(), 1u);

    // A line touching the cylinder lies in its tangent plane there.
    add_straight(12, {5, -10, 5}, {5, 10, 5});
    const std::vector<AreaLineRow> touching = meet(area.get(), 12, 1e-4, result);
    ASSERT_FALSE(touching.empty());
    EXPECT_NEAR(touching[0].s, 10, 0.05);  // a contact is flat: within the tolerance early
    EXPECT_NE(result & area_line_flag::tangential, 0);
}

TEST_F(AreaLineIntersection, FindsCrossingsBeyondTheSeamOfAWholeTurnAndCloseTogether) {
    // Lines drawn at random (seed 5), each of whose crossings with the cylinder the scan missed, answering 0:
    // the first six cross just beyond the seam from where a window's run started, which stopped on the seam;
    // the others cross twice within one window, whose run found one or stopped between them.
    const auto area = cylinder(1, 20);
    const std::array<Vec3, 2> lines[] = {
        {Vec3{6.4496, 5.3527, -0.5669}, Vec3{1.2114, 1.4530, 4.6254}},
        {Vec3{1.2674, 5.0754, 0.2032}, Vec3{5.6510, 2.6031, 7.5120}},
        {Vec3{2.0865, 3.5634, -4.6114}, Vec3{7.5965, 7.8321, 7.8247}},
        {Vec3{0.5571, 4.8934, -0.7456}, Vec3{-1.5574, 6.7659, 6.6412}},
        {Vec3{-0.2621, 2.2335, -7.3766}, Vec3{9.2219, 7.6269, 5.9429}},
        {Vec3{8.8167, 5.4259, 0.5981}, Vec3{3.2096, 1.4131, -4.2413}},
        {Vec3{-1.8687, -7.2604, -3.9551}, Vec3{10.3575, -4.0434, 3.1169}},
        {Vec3{-1.6935, 7.1544, -0.3232}, Vec3{1.2711, 2.2962, 4.4874}},
        {Vec3{7.1831, -7.4691, -7.5239}, Vec3{1.3526, -3.8940, 3.4781}},
        {Vec3{0.5092, 4.7455, 1.7874}, Vec3{7.1802, 4.9316, -6.6677}},
        {Vec3{4.4874, 6.5580, 7.3793}, Vec3{3.0542, 4.5637, -2.4613}},
        {Vec3{-1.0833, -7.8439, 7.8799}, Vec3{5.7982, -4.3948, -2.5888}},
    };
    int number = 30;
    for (const auto& ends : lines) {
        const Vec3 from = ends[0];
        const Vec3 to = ends[1];
        SCOPED_TRACE(testing::Message() << from.x << " " << from.y << " " << from.z);
        // The stations where y² + z² = 25 along the line, within it and within the cylinder's length.
        const double line_length = length(to - from);
        const Vec3 e = (to - from) / line_length;
        const double a = e.y * e.y + e.z * e.z;
        const double b = 2 * (from.y * e.y + from.z * e.z);
        const double c = from.y * from.y + from.z * from.z - 25;
        std::vector<double> crossings;
        for (const double sign : {-1.0, 1.0}) {
            const double t = (-b + sign * std::sqrt(b * b - 4 * a * c)) / (2 * a);
            const double x = from.x + t * e.x;
            if (t >= 0 && t <= line_length && x >= 0 && x <= 10) {
                crossings.push_back(t);
            }
        }
        ASSERT_FALSE(crossings.empty());
        add_straight(++number, from, to);
        int result = -1;
        const std::vector<AreaLineRow> rows = meet(area.get(), number, 1e-4, result);
        EXPECT_LT(result, 128);
        for (const double t : crossings) {
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [t](const AreaLineRow& row) { return std::fabs(row.s - t) < 1e-3; }))
                << "the crossing at station " << t;
        }
    }
}

TEST_F(AreaLineIntersection, AnswersMeetingsAtTheEdgeOfTheRectangleOrTheEndOfTheLineWithinThem) {
    // Straights from inside a quarter cylinder of radius 5 about x (x from 0 to 10, the angle v from 0 to pi / 2)
    // to a point of an edge v = 0 or v = pi / 2, ending there or going on through it. The solver lets a
    // parameter pass a bound by its step tolerance: meetings were answered at v = -8.5e-10 or pi / 2 + 1.2e-6, or
    // at a station 6e-9 beyond the line's end, outside the rectangle and the domain read clamped to them.
    constexpr double quarter = std::numbers::pi / 2;
    const auto area = long_cylinder(1, 21, 0, 10, 0, quarter);
    EvenSpread spread(11);
    for (int sample = 0; sample < 120; ++sample) {
        const double edge = spread(0, 1) < 0.5 ? 0 : quarter;
        const Vec3 on{spread(0.5, 9.5), 5 * std::cos(edge), 5 * std::sin(edge)};
        const Vec3 from{spread(0.5, 9.5), spread(0.5, 3), spread(0.5, 3)};
        const Vec3 to = spread(0, 1) < 0.5 ? on : on + (on - from) * 0.3;
        const int number = 1000 + sample;
        const LineHandle line = add_straight(number, from, to);
        SCOPED_TRACE(testing::Message() << from.x << " " << from.y << " " << from.z << " to " << to.x << " " << to.y
                                        << " " << to.z);
        int result = 0;
        const std::vector<AreaLineRow> rows = meet(area.get(), number, 1e-6, result);
        ASSERT_LT(result, 128);
        EXPECT_FALSE(rows.empty());
        for (const AreaLineRow& row : rows) {
            EXPECT_GE(row.u, 0);
            EXPECT_LE(row.u, 10);
            EXPECT_GE(row.v, 0);
            EXPECT_LE(row.v, quarter);
            EXPECT_GE(row.s, line->smin);
            EXPECT_LE(row.s, line->smax);
            EXPECT_LE(row.distance, 1e-6);
        }
    }
}

TEST_F(AreaLineIntersection, SolvesOnceFromGivenStartValues) {
    const auto area = cylinder(1, 20);
    add_straight(11, {5, -10, 0}, {5, 10, 0});
    std::vector<AreaLineRow> rows{{0, 4, 3, 6, 0}};
    int count = -1;
    const LineView line = view_line(slot().lines.find_raw(11));
    const Options start_values(Options::start_value_mode);
    EXPECT_LT(QDB_GEO_GARGLN8(area.get(), line, start_values, rows, count, 1e-4), eval_code::failed);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(rows[0].s, 5, 1e-6);
    EXPECT_NEAR(rows[0].v, std::numbers::pi, 1e-6);

    // A line that passes beside the cylinder is solved, but not within the tolerance.
    add_straight(12, {5, -10, 8}, {5, 10, 8});
    rows = {{0, 5, 1.5, 10, 0}};
    QDB_GEO_GARGLN8(area.get(), view_line(slot().lines.find_raw(12)), start_values, rows, count, 1e-4);
    EXPECT_EQ(count, 0);
}

TEST_F(AreaLineIntersection, AnswersAFailureWhereTheAreaCannotBeEvaluated) {
    // Every run of the window scan failed unseen, and a plane without a point skipped every segment, so such
    // areas were answered 0 with no meeting.
    add_straight(11, {3, 2, -1}, {3, 2, 1});
    const LineView line = view_line(slot().lines.find_raw(11));
    {
        // The patch as made is met where the line pierces it: the damage below is what fails.
        std::vector<AreaLineRow> rows(2);
        int count = 0;
        EXPECT_EQ(QDB_GEO_GARGLN8(flat_patch(1).get(), line, Options(), rows, count, 1e-6), 0);
        ASSERT_EQ(count, 1);
        EXPECT_NEAR(rows[0].u, 3, 1e-9);
        EXPECT_NEAR(rows[0].v, 2, 1e-9);
        EXPECT_NEAR(rows[0].s, 1, 1e-9);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::function<std::shared_ptr<Area>(int)> make;
    } cases[] = {
        {"a NaN knot",
         [&](int n) {
             auto area = flat_patch(n);
             area->u_knots[1] = nan;
             return area;
         }},
        {"an infinite control point",
         [](int n) {
             auto area = flat_patch(n);
             area->control_points.at(2, 1, 1) = std::numeric_limits<double>::infinity();
             return area;
         }},
        {"a missing generating line",
         [](int n) {
             auto area = long_cylinder(n, 100 + n, 0, 10, 0, 7);
             area->definition[0] = 999;
             return area;
         }},
        {"an axis of rotation of no length",
         [](int n) {
             auto area = long_cylinder(n, 100 + n, 0, 10, 0, 7);
             area->parameters[11] = area->parameters[13] = 0;
             return area;
         }},
        {"a plane with a NaN origin", [&](int n) { return plane(n, {0, 10, 0, 5}, {0, nan, 0}); }},
        {"a plane with an infinite axis",
         [](int n) { return plane(n, {0, 10, 0, 5}, {}, {1, 0, 0}, {0, std::numeric_limits<double>::infinity(), 0}); }},
    };
    int number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto area = c.make(++number);
        std::vector<AreaLineRow> rows(2, AreaLineRow{7, 7, 7, 7, 7});
        int count = 5;
        EXPECT_EQ(QDB_GEO_GARGLN8(area.get(), line, Options(), rows, count, 1e-6), eval_code::failed);
        EXPECT_EQ(QDB_GEO_GARGLNX(*area, line, Options(), rows, count, 1e-6), eval_code::failed);
        EXPECT_EQ(count, 5);
        EXPECT_EQ(rows[0].u, 7);
    }
}

TEST_F(AreaLineIntersection, RefusesAnAreaWhoseRectangleRunsBackwards) {
    // Such an area has no point to meet, and was answered 0 with no meeting: on a plane the crossing fell
    // outside the reversed rectangle, on other areas every solver run failed unseen.
    add_straight(11, {3, 2, -1}, {3, 2, 1});
    const struct {
        const char* what;
        std::shared_ptr<Area> area;
    } cases[] = {
        {"plane, u", plane(1, {10, 0, 0, 5})},
        {"plane, v", plane(2, {0, 10, 5, 0})},
        {"cylinder, v", long_cylinder(3, 21, -10, 10, 7, 0)},
        {"cylinder, both", long_cylinder(4, 22, 0, 20, 7, 0)},
    };
    cases[3].area->parameters[1] = 20;
    cases[3].area->parameters[2] = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AreaLineRow> rows(2, AreaLineRow{7, 7, 7, 7, 7});
        int count = 5;
        const LineView line = view_line(slot().lines.find_raw(11));
        EXPECT_EQ(QDB_GEO_GARGLN8(c.area.get(), line, Options(), rows, count, 1e-6), eval_code::failed);
        EXPECT_EQ(QDB_GEO_GARGLNX(*c.area, line, Options(), rows, count, 1e-6), eval_code::failed);
        EXPECT_EQ(count, 5);
        EXPECT_EQ(rows[0].u, 7);
    }
}

TEST_F(AreaLineIntersection, RefusesMissingItemsAndLeavesTheRows) {
    const auto area = plane(1, {0, 10, 0, 5});
    add_straight(11, {3, 2, -1}, {3, 2, 1});
    std::vector<AreaLineRowf> rows(2, AreaLineRowf{7, 7, 7, 7, 7});
    int count = 5;
    EXPECT_EQ(QDB_GEO_GARGLN2(nullptr, slot().lines.find_raw(11), Options(), rows, count, 0.01f), 128);
    EXPECT_EQ(QDB_GEO_GARGLN2(area.get(), nullptr, Options(), rows, count, 0.01f), 128);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(rows[0].u, 7);

    // By descriptors, in single precision.
    const int area_key[] = {0, 32, 1};
    const int line_key[] = {0, 31, 11};
    EXPECT_EQ(QDB_GEO_GARGLN1(area_key, line_key, Options(), rows, count, 0.01f), 0);
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(rows[0].u, 3);
    EXPECT_FLOAT_EQ(rows[0].s, 1);
}

}  // namespace
}  // namespace qvx::geo

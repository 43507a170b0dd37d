// Lines as polylines.

#include "qvx/geo/evaluation/line_polygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "line_fixtures.h"
#include "query_fixture.h"
#include "qvx/geo/curves/nurbs_lines.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

std::vector<int> flags_of(const LinePolygon<double>& polygon) {
    std::vector<int> flags;
    for (const auto& point : polygon.points) {
        flags.push_back(point.flag);
    }
    return flags;
}

/// The largest distance of the chords' midpoints from the circle of `radius` about the origin.
double largest_sag(const LinePolygon<double>& polygon, double radius) {
    double sag = 0;
    for (std::size_t index = 1; index < polygon.points.size(); ++index) {
        const Vec3 middle = (polygon.points[index - 1].point + polygon.points[index].point) / 2.0;
        sag = std::max(sag, radius - length(middle));
    }
    return sag;
}

class LinePolygons : public QueryTest {};

TEST_F(LinePolygons, HalveAQuarterCircleUntilItsChordsLieWithinTheTolerance) {
    const LineHandle arc = quarter_circle();
    LinePolygon<double> polygon;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 100, polygon, std::nullopt, 0.01), 0);
    EXPECT_EQ(polygon.points.size(), 17u);
    EXPECT_EQ(polygon.points.front().flag, 1);
    EXPECT_EQ(polygon.points.back().flag, 1);
    EXPECT_EQ(polygon.points[8].flag, 0);
    EXPECT_NEAR(polygon.points[8].station, 1.25 * pi, 1e-12);  // sixteen equal halvings
    EXPECT_NEAR(polygon.station, 2.5 * pi, 1e-12);
    EXPECT_LT(largest_sag(polygon, 5), 0.01);
    EXPECT_NEAR(polygon.points[4].tangent.x, -std::sin(pi / 8), 1e-9);  // the evaluator's tangent
}

/// A full circle of `radius` about the origin as a rational quadratic NURBS line of four quarters, the second
/// of them in a knot span `share` as long as each of the others.
LineHandle circle_with_a_short_quarter(double radius, double share) {
    const double w = std::sqrt(0.5);
    const double r = radius;
    // clang-format off
    const std::vector<double> points{
        r, 0, 0, 1,   r, r, 0, w,   0, r, 0, 1,   -r, r, 0, w,   -r, 0, 0, 1,
        -r, -r, 0, w,   0, -r, 0, 1,   r, -r, 0, w,   r, 0, 0, 1};
    // clang-format on
    const double total = 3 + share;
    const double first = 1 / total;
    const double second = (1 + share) / total;
    const double third = (2 + share) / total;
    const std::vector<double> knots{0, 0, first, first, second, second, third, third, 1, 1};
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000009);
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, line_type::rational_nurbs, 2, PointList{points, 4}, knots), GeoStatus::ok);
    return line;
}

TEST_F(LinePolygons, FollowAQuarterCircleInAShortKnotSpan) {
    // The line runs through the short quarter thousands of times faster than through the others, within a
    // segment that holds parts of both. The halving at station midpoints passed over it: a chord 14 long cut across
    // the quarter, 43 times the tolerance off the circle, or the quarter's points fell within a tolerance's station
    // of a segment end and were left out.
    struct Case {
        double radius;
        double share;
    };
    for (const Case c : {Case{1, 1e-6}, Case{1, 1e-4}, Case{1, 1e-2}, Case{10, 1e-7}, Case{10, 1e-5}}) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.share);
        const LineHandle circle = circle_with_a_short_quarter(c.radius, c.share);
        LinePolygon<double> polygon;
        ASSERT_EQ(QDB_GEO_GAX8(view_line(circle.get()), Options(), 10000, polygon), 0);
        EXPECT_NEAR(circle->smax, 2 * pi * c.radius, 1e-9 * c.radius);
        EXPECT_LT(largest_sag(polygon, c.radius), std::fabs(default_chord_tolerance) * circle->smax);
    }
}

/// The largest distance of `line` from the chords of `polygon`, at 64 stations within each chord's stretch.
double largest_chord_distance(const LineView& line, const LinePolygon<double>& polygon) {
    double largest = 0;
    for (std::size_t index = 1; index < polygon.points.size(); ++index) {
        const PolygonPoint<double>& a = polygon.points[index - 1];
        const PolygonPoint<double>& b = polygon.points[index];
        const Vec3 chord = b.point - a.point;
        for (int k = 1; k < 64; ++k) {
            LinePoint on;
            EXPECT_EQ(QDB_GEO_GAXIS8(line, Options(), a.station + (b.station - a.station) * k / 64, {}, on), 0);
            const double along = std::clamp(dot(on.point - a.point, chord) / squared_length(chord), 0.0, 1.0);
            largest = std::max(largest, length(on.point - (a.point + along * chord)));
        }
    }
    return largest;
}

TEST_F(LinePolygons, KeepEveryChordOfANurbsLineWithinTheTolerance) {
    // The flatness test looks at the middle of a part only, so a bend off the middle of a knot span passed: chords
    // came out 1.4 to 1.6 default tolerances off these lines some 20 long. On the lines 0.01 and 0.02 long the
    // tolerance is below the length tolerance, where the halving stopped and points beside a segment's start were
    // left out, 1.6 and 3.8 tolerances off.
    struct Case {
        int degree;
        std::vector<double> knots;
        std::vector<double> points;
    };
    const Case cases[] = {
        {2,
         {0, 0, 0.17, 0.66, 0.94, 1, 1},
         {2.6, 4.6, 4.9, -0.1, -3.6, -3.6, -4.8, -3.5, 2.4, -5, -0.5, 1.7, -3.1, 1.2, 1.6, 0.5, -4.8, 1.1}},
        {3,
         {0, 0, 0, 0.14, 0.9, 1, 1, 1},
         {1.3, -4, 1.6, -3.1, -3.5, -0.6, -0.9, 2.8, -0.6, -3.9, 2.2, 1.7, 1.1, 4.4, -2, 5, 3.5, 3.5}},
        {2,
         {0, 0, 0.41, 1, 1},
         {1.5e-3, 2.1e-3, 1.4e-3, 1e-3, 0.6e-3, 2.7e-3, 0, -2.9e-3, -3.9e-3, 1e-3, 3e-3, 2.2e-3}},
        {2,
         {0, 0, 0.62, 1, 1},
         {0.5e-3, -0.1e-3, 3.5e-3, -0.9e-3, 3.9e-3, -4.8e-3, -1.3e-3, 0.6e-3, -5e-3, 0.5e-3, -3.5e-3, 4.8e-3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degree << " " << c.points.front());
        LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000010);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, line_type::nurbs, c.degree, PointList{c.points, 3}, c.knots),
                  GeoStatus::ok);
        LinePolygon<double> polygon;
        ASSERT_EQ(QDB_GEO_GAX8(view_line(line.get()), Options(), 10000, polygon), 0);
        EXPECT_LT(largest_chord_distance(view_line(line.get()), polygon),
                  std::fabs(default_chord_tolerance) * (line->smax - line->smin));
    }
}

TEST_F(LinePolygons, FollowARationalLineThatRunsOutAndBackBetweenClosePoints) {
    // About station 0.0303 this line, some 0.07 long, turns back within a few ten-thousandths: at a tolerance of a
    // thousandth of its length a part whose ends lay 6e-5 apart, closer than that, was not halved, and its chord
    // came out 1.5 tolerances off the line.
    const std::vector<double> points{
        4.52e-3,  -9.69e-3, -0.97e-3, 3.83, -2.07e-3, 5.86e-3,  0.65e-3, 3.98, 9.69e-3,  -2.11e-3, -0.17e-3, 2.91,
        -6.33e-3, 0.37e-3,  -0.15e-3, 1.07, -2.35e-3, -2.38e-3, 0.92e-3, 1.27, -8.09e-3, 2.30e-3,  -0.55e-3, 3.36,
        -6.59e-3, -6.97e-3, 0.44e-3,  2.75, -1.33e-3, 7.42e-3,  0.46e-3, 4.09, 6.54e-3,  -3.60e-3, 0.75e-3,  0.96};
    const std::vector<double> knots{0, 0, 1.0 / 7, 2.0 / 7, 3.0 / 7, 4.0 / 7, 5.0 / 7, 6.0 / 7, 1, 1};
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000011);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, line_type::rational_nurbs, 2, PointList{points, 4}, knots), GeoStatus::ok);
    LinePolygon<double> polygon;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(line.get()), Options(), 10000, polygon, std::nullopt, -1e-3), 0);
    EXPECT_LT(largest_chord_distance(view_line(line.get()), polygon), 1e-3 * (line->smax - line->smin));
}

TEST_F(LinePolygons, KeepTheEndsOfStraightSegments) {
    const LineHandle straight = straight_axis(1000002, {0, 0, 0}, {10, 0, 0});
    LinePolygon<double> polygon;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(straight.get()), Options(), 10, polygon), 0);
    EXPECT_EQ(flags_of(polygon), (std::vector<int>{1, 1}));

    // Two straight segments: start, joint and end.
    Line two(0, 3, 1000003);
    QDB_GEO_GLN_COPY(*straight, two);
    LineSegment second = two.geo.front();
    second.s0 = 10;
    second.s1 = 20;
    second.p0 = {10, 0, 0};
    second.p1 = {10, 10, 0};
    second.t0 = second.t1 = {0, 1, 0};
    two.geo.push_back(second);
    two.type = 1;
    two.smax = 20;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(&two), Options(), 10, polygon), 0);
    EXPECT_EQ(flags_of(polygon), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(polygon.points[1].point, (Vec3{10, 0, 0}));
}

TEST_F(LinePolygons, FollowTheBulgingOffsetOfASecondaryAxisOnAStraight) {
    // A straight along x over 100 whose secondary axis 1 is offset by a cubic bulge rising to 10 at 60 (along y or z)
    // or by a parabola rising to 8 at 50 inside one variable segment. Every point of the axis lies within the chord
    // tolerance of the polyline's chord about its station (with the flatness test's own allowance), and the
    // polyline has a point where each variable segment starts, where the offset bends. The polyline kept the
    // straight's two ends, 10 off the bulge.
    using testing_lines::variable_segment;
    const std::vector<AxisVariableEntry> parabola{variable_segment(0, 0, 0), variable_segment(30, 0, 0.8, -0.02),
                                                  variable_segment(70, 0, 0)};
    struct Case {
        const char* name;
        std::vector<AxisVariableEntry> offset;
        bool along_y;
        std::vector<double> bends;
    };
    for (const Case& c : {Case{"cubic along y", testing_lines::bulge_offset(), true, {20, 80}},
                          Case{"cubic along z", testing_lines::bulge_offset(), false, {20, 80}},
                          Case{"parabola along y", parabola, true, {30, 70}}}) {
        SCOPED_TRACE(c.name);
        const LineHandle straight = straight_axis(1000002, {0, 0, 0}, {100, 0, 0});
        testing_lines::offset_secondary_axis_by(*straight, c.offset, c.along_y);
        const LineView axis = view_line(straight.get(), 1);
        LinePolygon<double> polygon;
        const double chord = 0.01;
        ASSERT_EQ(QDB_GEO_GAX8(axis, Options(), 1000, polygon, std::nullopt, chord), 0);
        ASSERT_GE(polygon.points.size(), 2u);
        for (const double bend : c.bends) {
            EXPECT_TRUE(std::ranges::any_of(polygon.points, [&](const auto& point) { return point.station == bend; }))
                << bend;
        }
        double largest = 0;
        for (int k = 0; k <= 1000; ++k) {
            const double station = 0.1 * k;
            const auto after = std::ranges::find_if(polygon.points, [&](const auto& point) {
                return point.station >= station;
            });
            ASSERT_NE(after, polygon.points.end());
            const auto before = after == polygon.points.begin() ? after : after - 1;
            LinePoint at;
            ASSERT_EQ(QDB_GEO_GAXIS8(axis, Options(), station, {}, at), 0);
            const Vec3 chord_direction = after->point - before->point;
            const double chord_length = length(chord_direction);
            const Vec3 off = at.point - before->point;
            const double beside = chord_length > 0 ? length(cross(off, chord_direction)) / chord_length : length(off);
            largest = std::max(largest, beside);
        }
        EXPECT_LT(largest, 4 * chord);
    }
}

TEST_F(LinePolygons, WalkAnArcOfMoreThanHalfATurnInQuarterPieces) {
    // A full circle of one segment: its ends coincide, so without pieces it would give a chord of length 0.
    const LineHandle circle = axis_from_points(1000004, 1, {3, 0, 0}, {3, 0, 0});
    ASSERT_EQ(circle->geo.size(), 1u);
    LinePolygon<double> polygon;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(circle.get()), Options(), 200, polygon, std::nullopt, 0.01), 0);
    ASSERT_GT(polygon.points.size(), 8u);
    EXPECT_LT(largest_sag(polygon, 3), 0.01);
    int ends = 0;
    for (const auto& point : polygon.points) {
        ends += point.flag;
        EXPECT_NEAR(length(point.point), 3, 1e-9);
    }
    EXPECT_EQ(ends, 2);  // the joints of the pieces are inserted points

    // Nor do the joints begin segments for the rule of room: short of room, the circle fills it to the last.
    LinePolygon<double> short_of_room;
    const std::size_t room = polygon.points.size() - 2;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(circle.get()), Options(), room, short_of_room, std::nullopt, 0.01), 0);
    EXPECT_EQ(short_of_room.points.size(), room);

    // The opposite point of the circle is a joint of the pieces.
    const auto opposite = std::find_if(polygon.points.begin(), polygon.points.end(),
                                       [](const auto& point) { return std::fabs(point.station - 3 * pi) < 1e-9; });
    ASSERT_NE(opposite, polygon.points.end());
    EXPECT_NEAR(opposite->point.x, -3, 1e-9);
}

TEST_F(LinePolygons, KeepEveryChordOfAnArcStoredTurningManyTimesWithinTheTolerance) {
    // An arc of radius 2 about the origin stored turning far beyond a whole turn. Between two points at stations
    // a step ds apart the circle strays r (1 - cos(ds / 2r)) from their chord, whatever the points' order of
    // finding: once the pieces were at most 64, each turned several times, and the halving spent the room of the
    // segment on the first ones, so that later chords cut across the circle or joined points a whole turn apart.
    const double radius = 2;
    for (const double turning : {300.0, 128 * pi, 1000.0}) {
        SCOPED_TRACE(turning);
        const LineHandle arc =
            testing_lines::line_of(line_type::arcs, {testing_lines::arc(radius, 0, turning, 0)});
        LinePolygon<double> polygon;
        ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 4000, polygon), 0);
        const double tolerance = -default_chord_tolerance * radius * turning;
        ASSERT_GT(polygon.points.size(), 2u);
        EXPECT_NEAR(polygon.points.back().station, radius * turning, 1e-9);
        double sag = 0;
        for (std::size_t index = 1; index < polygon.points.size(); ++index) {
            const double step = polygon.points[index].station - polygon.points[index - 1].station;
            sag = std::max(sag, radius * (1 - std::cos(step / (2 * radius))));
        }
        EXPECT_LT(sag, tolerance);
        for (const auto& point : polygon.points) {
            const double angle = point.station / radius;
            testing_lines::expect_near(point.point, radius * Vec3{std::cos(angle), std::sin(angle), 0}, 1e-6);
        }
    }
}

TEST_F(LinePolygons, GoOnWhereTheCapacityRanOut) {
    const LineHandle arc = quarter_circle();
    LinePolygon<double> whole;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 100, whole, std::nullopt, 0.01), 0);
    LinePolygon<double> first;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 4, first, std::nullopt, 0.01), 0);
    ASSERT_EQ(first.points.size(), 4u);
    EXPECT_EQ(first.station, first.points[3].station);
    EXPECT_EQ(first.points[3].station, whole.points[3].station);

    LinePolygon<double> rest;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 100, rest, first.station, 0.01), 0);
    EXPECT_EQ(rest.points.front().station, first.station);  // the last point again, as the first
    EXPECT_NEAR(rest.points.back().station, 2.5 * pi, 1e-12);

    // Room for fewer than two points could never go on beyond its start: refused, the result untouched.
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{0}}) {
        EXPECT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), capacity, first, std::nullopt, 0.01),
                  polygon_code::too_few_points);
        EXPECT_EQ(first.points.size(), 4u);
    }
}

TEST_F(LinePolygons, GoOnThroughTheRestOfASegmentShorterThanTheLengthTolerance) {
    // Three quarters of a circle of radius 1e-4 in five arcs, paged in calls of room for 32 points with a tolerance
    // of 1e-8, far below the length tolerance. Where a call ran full less than a length tolerance before a segment's
    // end, the next one passed over the rest of that segment, so that a chord 4.8e-5 long cut 2.9e-6 inside the
    // circle, or, before the line's end, answered no points at all, its station where it began.
    const double radius = 1e-4;
    const double tolerance = 1e-8;
    std::vector<LineSegment> segments;
    for (int k = 0; k < 5; ++k) {
        segments.push_back(testing_lines::arc(radius, 0.3 * pi * k, 0.3 * pi * (k + 1), 0.3 * pi * k * radius));
    }
    const LineHandle arcs = testing_lines::line_of(line_type::arcs, std::move(segments));
    LinePolygon<double> paged;
    std::optional<double> station;
    for (int call = 0; call < 100 && !(station && *station >= arcs->smax); ++call) {
        LinePolygon<double> batch;
        ASSERT_EQ(QDB_GEO_GAX8(view_line(arcs.get()), Options(), 32, batch, station, tolerance), 0);
        ASSERT_FALSE(batch.points.empty());
        paged.points.insert(paged.points.end(), batch.points.begin() + (paged.points.empty() ? 0 : 1),
                            batch.points.end());
        station = batch.station;
    }
    EXPECT_NEAR(paged.points.back().station, 1.5 * pi * radius, 1e-15);
    EXPECT_LT(largest_sag(paged, radius), tolerance);
}

TEST_F(LinePolygons, TakeADefaultToleranceRelativeToTheWindow) {
    const LineHandle arc = quarter_circle();
    LinePolygon<double> relative;
    LinePolygon<double> defaulted;
    const double length = 2.5 * pi;
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 100, relative, std::nullopt, 0.0005 * length), 0);
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 100, defaulted), 0);
    EXPECT_EQ(defaulted.points.size(), relative.points.size());

    // A window inside the line: from its start to its end.
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc.get()), Options(), 100, relative, std::nullopt, 0.01,
                           std::array<double, 2>{1, 3}),
              0);
    EXPECT_EQ(relative.points.front().station, 1);
    EXPECT_EQ(relative.points.back().station, 3);
    EXPECT_EQ(relative.station, 3);
}

TEST_F(LinePolygons, SampleAtEqualStationSteps) {
    // 150 degrees in three arcs.
    const LineHandle arc = axis_from_points(1000005, 1 | 4, {5, 0, 0}, {-std::sqrt(3.0), 1, 0});
    ASSERT_EQ(arc->geo.size(), 3u);
    std::vector<Vec3f> points;
    EXPECT_EQ(QDB_GEO_GAXIS5(arc.get(), 100, points), 0);
    EXPECT_EQ(points.size(), 16u);
    EXPECT_NEAR(points[9].x, 0, 1e-5);  // 15 steps of 10 degrees
    EXPECT_NEAR(points[9].y, 5, 1e-5);
    EXPECT_EQ(QDB_GEO_GAXIS5(arc.get(), 10, points), 0);
    EXPECT_EQ(points.size(), 10u);
    EXPECT_EQ(QDB_GEO_GAXIS5(arc.get(), 1, points), 256);
    EXPECT_TRUE(points.empty());

    const LineHandle straight = straight_axis(1000002, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(QDB_GEO_GAXIS5(straight.get(), 100, points, 2.0f, 4.0f), 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], (Vec3f{4, 0, 0}));
}

TEST_F(LinePolygons, GiveNoSinglePrecisionPointsBeyondTheLargestFloat) {
    // A line running beyond the largest float gave an infinite last point, and the equal steps a point of
    // (0, 0, 0) for it, with answer 0.
    const LineHandle beyond = straight_axis(1000006, {3e38, 0, 0}, {4e38, 0, 0});
    LinePolygon<float> polygon;
    polygon.station = 7;
    EXPECT_EQ(QDB_GEO_GAX4(beyond.get(), 0, Options(), 50, polygon), eval_code::failed);
    EXPECT_TRUE(polygon.points.empty());
    EXPECT_EQ(polygon.station, 7);
    std::vector<Vec3f> points;
    EXPECT_EQ(QDB_GEO_GAXIS5(beyond.get(), 100, points), eval_code::failed);
    EXPECT_TRUE(points.empty());

    // Within the largest float both still give the line.
    const LineHandle within = straight_axis(1000007, {0, 0, 0}, {1e38, 0, 0});
    ASSERT_EQ(QDB_GEO_GAX4(within.get(), 0, Options(), 50, polygon), 0);
    ASSERT_EQ(polygon.points.size(), 2u);
    EXPECT_EQ(polygon.points[1].point, (Vec3f{1e38f, 0, 0}));
    ASSERT_EQ(QDB_GEO_GAXIS5(within.get(), 100, points), 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], (Vec3f{1e38f, 0, 0}));
}

TEST_F(LinePolygons, AnswerNoPolylineWhereALineCannotBeEvaluatedAtASegmentEnd) {
    // A damaged segment's end was written as the point (0, 0, 0) into a polyline answered 0.
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single);
        const LineHandle arcs = testing_lines::line_of(
            line_type::arcs, {testing_lines::arc(5, 0, 0.5, 0), testing_lines::arc(5, 0.5, 1.0, 2.5),
                              testing_lines::arc(5, 1.0, 1.5, 5.0)});
        arcs->geo[1].p1.x = std::nan("");
        if (single) {
            LinePolygon<float> polygon;
            polygon.station = 7;
            EXPECT_EQ(QDB_GEO_GAX4(arcs.get(), 0, Options(), 100, polygon), eval_code::failed);
            EXPECT_TRUE(polygon.points.empty());
            EXPECT_EQ(polygon.station, 7);
        } else {
            LinePolygon<double> polygon;
            polygon.station = 7;
            EXPECT_EQ(QDB_GEO_GAX8(view_line(arcs.get()), Options(), 100, polygon), eval_code::failed);
            EXPECT_TRUE(polygon.points.empty());
            EXPECT_EQ(polygon.station, 7);
        }
    }
}

TEST_F(LinePolygons, SampleAtEqualStepsOverStationsSpanningMoreThanTheLargestFloat) {
    // The steps were reckoned in single precision: from station -3e38 to 3e38 the span was infinite, and a
    // line lying wholly within the floats answered 128 with no points.
    const LineHandle wide =
        testing_lines::line_of(line_type::straight, {testing_lines::straight({-1e38, 0, 0}, {1e38, 0, 0}, -3e38, 3e38)});
    std::vector<Vec3f> points;
    ASSERT_EQ(QDB_GEO_GAXIS5(wide.get(), 10, points), 0);
    EXPECT_EQ(points, (std::vector<Vec3f>{{-1e38f, 0, 0}, {1e38f, 0, 0}}));

    // Three arcs of radius 1e38 over stations -2.6e38 to 2.6e38, 15 steps: every point on the circle.
    const double r = 1e38;
    const LineHandle arcs = testing_lines::line_of(
        line_type::arcs, {testing_lines::arc(r, 0, 0.5, -2.6e38), testing_lines::arc(r, 0.5, 2.0, -2.1e38),
                          testing_lines::arc(r, 2.0, 5.2, -0.6e38)});
    ASSERT_EQ(QDB_GEO_GAXIS5(arcs.get(), 100, points), 0);
    ASSERT_EQ(points.size(), 16u);
    for (std::size_t index = 0; index < points.size(); ++index) {
        SCOPED_TRACE(index);
        const double angle = 5.2 * static_cast<double>(index) / 15;
        EXPECT_NEAR(points[index].x / r, std::cos(angle), 1e-6);
        EXPECT_NEAR(points[index].y / r, std::sin(angle), 1e-6);
    }
}

}  // namespace
}  // namespace qvx::geo

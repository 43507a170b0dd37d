// The perpendicular foot on lines. Expected stations and distances are closed forms of circles and
// straights: on an arc of radius r about the origin the foot of P lies at r times P's polar angle from the
// arc's start, at the distance | |P| - r |.

#include "qvx/geo/evaluation/perpendicular_foot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <span>

#include "line_fixtures.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/q/settings.h"
#include "search_fixture.h"

namespace qvx::geo {
namespace {

using namespace search_fixture;
constexpr double pi = std::numbers::pi;

class PerpendicularFoot : public SearchTest {};

struct NamedLine {
    const char* what;
    LineHandle line;
};

/// A straight 20 long, a quarter arc of radius 20 and a clothoid 100 long ending at radius 40, each a main axis.
std::vector<NamedLine> straight_arc_and_clothoid() {
    std::vector<NamedLine> lines;
    lines.push_back({"straight", axis({straight({0, 0, 0}, {20, 0, 0}, 0, 20)}, line_type::straight)});
    lines.push_back({"arc", axis({arc(20, 0, 0.5 * std::numbers::pi)})});
    lines.push_back(
        {"clothoid", axis({testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0))}, 2)});
    return lines;
}

/// A point, the options and range of its search, and the foot expected.
struct FootCase {
    const char* name;
    Vec3 point;
    int options;
    std::optional<StationRange> range;
    double station;
    double distance;
    int code;
};

void expect_feet(const LineView& line, std::span<const FootCase> cases, double station_tolerance,
                 double distance_tolerance) {
    for (const FootCase& c : cases) {
        SCOPED_TRACE(c.name);
        double station = -1;
        double distance = -1;
        EXPECT_EQ(QDB_GEO_GAXLOT8(line, Options(c.options), c.point, station, &distance, c.range), c.code);
        EXPECT_NEAR(station, c.station, station_tolerance);
        EXPECT_NEAR(distance, c.distance, distance_tolerance);
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOnAQuarterCircleReadBack) {
    const LineHandle stored = written_and_read(*axis({arc(5, 0, pi / 2)}));
    double station = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GAXLOT7(descriptor, Options(), {6, 8, 0}, station, &distance), 0);
    EXPECT_NEAR(station, 4.636476090, 1e-9);
    EXPECT_NEAR(distance, 5, 1e-9);
}

TEST_F(PerpendicularFoot, WalksArcsOfMoreThanAHalfTurnInPieces) {
    // One segment each: a full circle of radius 5 and a three-quarter arc of radius 3.
    const LineHandle circle = axis({arc(5, 0, 2 * pi)});
    double station = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(circle.get()), Options(), {-6, 0, 0}, station, &distance), 0);
    EXPECT_NEAR(station, 5 * pi, 1e-8);
    EXPECT_NEAR(distance, 1, 1e-9);

    const LineHandle three_quarters = axis({arc(3, 0, 1.5 * pi)});
    const double angle = 85 * pi / 180;
    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(three_quarters.get()), Options(), on_circle(4, angle), station, &distance), 0);
    EXPECT_NEAR(station, 3 * angle, 1e-8);
    EXPECT_NEAR(distance, 1, 1e-9);
}

TEST_F(PerpendicularFoot, WalksFullCirclesOfEverySegmentKindThatIsAnArc) {
    // Kind 1, kind 0 with equal curvatures and an alignment's circular element (kind 2) are one arc to the
    // evaluation alike.
    for (const int kind : {1, 0, 2}) {
        SCOPED_TRACE(kind);
        LineSegment segment = arc(3, 0, 2 * pi);
        segment.type = kind;
        const LineHandle circle = axis({segment}, std::max(kind, line_type::arcs));  // the largest kind
        for (const double degrees : {10.0, 135.0, 200.0, 300.0}) {
            SCOPED_TRACE(degrees);
            const double angle = degrees * pi / 180;
            double station = 0;
            double distance = 0;
            EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(circle.get()), Options(), on_circle(4, angle), station, &distance), 0);
            EXPECT_NEAR(station, 3 * angle, 3e-6);  // the solve stops on a small gradient
            EXPECT_NEAR(distance, 1, 1e-9);
        }
    }
}

TEST_F(PerpendicularFoot, FindsFeetOnEveryPieceOfASplitArc) {
    // In four pieces, and whole: a half turn's end tangents are across its chord, so the search halves it.
    for (const int pieces : {4, 1}) {
        const LineHandle half = axis(arcs(10, 0, pi, pieces));
        for (const double degrees : {1.0, 30.0, 45.0, 90.0, 100.0, 179.0}) {
            SCOPED_TRACE(testing::Message() << pieces << " " << degrees);
            const double angle = degrees * pi / 180;
            double station = 0;
            double distance = 0;
            EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(half.get()), Options(), on_circle(7, angle), station, &distance), 0);
            EXPECT_NEAR(station, 10 * angle, pieces == 1 ? 3e-7 : 1e-8);  // the solve stops on a small gradient
            EXPECT_NEAR(distance, 3, 1e-9);
        }
    }
}

TEST_F(PerpendicularFoot, FindsFeetOnAnArcStoredTurningManyTimesInItsFirstTurn) {
    // An arc of radius 2 about the origin stored turning far beyond a whole turn passes every point of its circle in
    // its first turn, where the foot is taken. In 64 pieces of two whole turns each the solver found none, and a
    // piece's end on the x axis was answered instead, with 0.
    for (const double turning : {128 * pi, 300.0, 1000.5}) {
        const LineHandle arc_line = axis({arc(2, 0, turning)});
        for (const double angle : {0.7, 2.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << turning << " " << angle);
            double station = 0;
            double distance = 0;
            EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(arc_line.get()), Options(), on_circle(3, angle), station, &distance),
                      0);
            EXPECT_NEAR(station, 2 * angle, 1e-4);  // the solve stops on a small gradient
            EXPECT_NEAR(distance, 1, 1e-9);
        }
    }
}

TEST_F(PerpendicularFoot, FindsFeetOnALaterTurnOfARisingCircularElement) {
    // An alignment's circular element of radius 2 stored turning 300 rad rises from 0 to 1,000 along a parabola of
    // no start grade, its turns some 20 to 40 apart in height. A point 1 out from it across its axis lies beside one
    // later turn, whose point is the foot.
    LineSegment element = arc(2, 0, 300);
    element.type = 2;
    element.p1.z = 1000;
    const LineHandle rising = axis({element}, 2);
    for (const double share : {0.5, 0.9}) {
        SCOPED_TRACE(share);
        const double at = share * element.s1;
        const Vec3 point = on_circle(3, at / 2) + Vec3{0, 0, 1000 * share * share};
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(rising.get()), Options(), point, station, &distance), 0);
        EXPECT_NEAR(station, at, 1e-4);
        EXPECT_NEAR(distance, 1, 1e-6);
    }
}

TEST_F(PerpendicularFoot, FindsFeetOnEveryTurnOfARisingCircularElementStoredTurningTenThousandRadians) {
    // Rising from no grade along a parabola by a thousandth to ten radii a turn; points a quarter radius out
    // from its first, a middle and its last turn. Walked in 64 pieces of 25 turns, the search missed the feet
    // of the later turns: 1,938 for 250 beside a circle of radius 1,000, on another turn.
    for (const double r : {1.0, 1e3, 1e6}) {
        for (const double rise : {1e-3, 1.0, 10.0}) {
            constexpr double turning = 1e4;
            LineSegment element = arc(r, 0, turning);
            element.type = 2;
            element.p1.z = rise * r * turning / (2 * pi);
            const LineHandle rising = axis({element}, 2);
            for (const double share : {0.3 / turning, 0.5, 1 - 0.3 / turning}) {
                SCOPED_TRACE(testing::Message() << "r " << r << ", rising " << rise << ", at " << share);
                const Vec3 point = on_circle(1.25 * r, share * turning) + Vec3{0, 0, element.p1.z * share * share};
                double station = 0;
                double distance = 0;
                EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(rising.get()), Options(), point, station, &distance), 0);
                EXPECT_NEAR(station, share * element.s1, 1e-6 * element.s1);
                EXPECT_NEAR(distance, 0.25 * r, 1e-6 * r);
            }
        }
    }
}

TEST_F(PerpendicularFoot, FindsFeetOnEveryTurnOfARisingOrFallingCircularElementOfTensOfThousandsOfRadians) {
    // Ten thousand turns and 70,000 rad, rising or falling from a level or a steep start; points a quarter radius
    // out from it between the walk's pieces. In at most 8,192 pieces, each of more than a turn, the search
    // missed the turn beside the point: 1.33 radii too far, or the foot hundreds of turns away.
    struct Profile {
        double start_grade;
        double rise_per_turn;  ///< in radii
    };
    for (const double r : {1e3, 1e6}) {
        for (const double turning : {2e4 * pi, 7e4}) {
            for (const Profile& profile : {Profile{0, 1e-3}, Profile{0, -1}, Profile{0.5, 1e-3}}) {
                LineSegment element = arc(r, 0, turning);
                element.type = 2;
                element.t0.z = profile.start_grade;
                const double grade_run = profile.start_grade * element.du;
                element.p1.z = profile.rise_per_turn * r * turning / (2 * pi);
                const double bend = element.p1.z - grade_run;
                element.t1.z = (2 * bend + grade_run) / element.du;
                const LineHandle line = axis({element}, 2);
                for (const double share : {0.37, 0.999}) {
                    SCOPED_TRACE(testing::Message()
                                 << "r " << r << ", " << turning << " rad from grade " << profile.start_grade
                                 << " rising " << profile.rise_per_turn << " a turn, at " << share);
                    const double height = bend * share * share + grade_run * share;
                    const Vec3 point = on_circle(1.25 * r, share * turning) + Vec3{0, 0, height};
                    double station = 0;
                    double distance = 0;
                    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), point, station, &distance), 0);
                    EXPECT_NEAR(station, share * element.s1, 0.02 * r);
                    EXPECT_NEAR(distance, 0.25 * r, 1e-4 * r);
                }
            }
        }
    }
}

TEST_F(PerpendicularFoot, FindsFeetOnALaterTurnOfARisingCircularElementUnderATiltedReferenceNormal) {
    // Radius 10, heights along a reference normal tilted 1.2 rad from z, ending level in z with a level start
    // tangent: taken as one whose turns repeat, a point half a unit out from a later turn got its foot on the first.
    for (const double turning : {20.5, 298.5}) {
        const testing_lines::TiltedRisingElement rising = testing_lines::tilted_rising_element(10, turning, 1.2);
        const LineHandle line = testing_lines::line_of(rising);
        for (const double share : {0.5, 0.9}) {
            SCOPED_TRACE(testing::Message() << turning << " rad, at " << share);
            const Vec3 point = rising.point(share) + rising.outward(share) * 0.5;
            double station = 0;
            double distance = 0;
            EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), point, station, &distance), 0);
            EXPECT_NEAR(station, share * rising.element.s1, 1e-4);
            EXPECT_NEAR(distance, 0.5, 1e-6);
        }
    }
}

TEST_F(PerpendicularFoot, KeepsCurvedFeetInTheRangeOrOnTheExtension) {
    // A half circle of radius 10 in four arcs, stations 0 to 10 pi, ending at (-10, 0, 0) along -y.
    const LineHandle half = axis(arcs(10, 0, pi, 4));
    const auto chord = [](double radius, double a, double b) {  // between two polar points of radius 10 and r
        return std::sqrt(radius * radius + 100 - 20 * radius * std::cos(a - b));
    };
    const FootCase cases[] = {
        {"inside a range", on_circle(7, pi / 4), 0, StationRange{5, 12}, 2.5 * pi, 3, 0},
        {"a range reversed", on_circle(7, pi / 4), 0, StationRange{12, 5}, 2.5 * pi, 3, 0},
        {"beyond a range", on_circle(7, 5 * pi / 9), 0, StationRange{5, 12}, 12, chord(7, 5 * pi / 9, 1.2),
         foot_code::at_range_end},
        {"on the extension", {-13, -4, 0}, Options::extend, std::nullopt, 10 * pi + 4, 3, foot_code::at_range_end},
        {"in plan", on_circle(7, pi / 4) + Vec3{0, 0, 5}, 4, std::nullopt, 2.5 * pi, 3, 0},
    };
    expect_feet(view_line(half.get()), cases, 3e-6, 1e-9);  // the solve stops on a small gradient
}

TEST_F(PerpendicularFoot, FindsFeetOnANurbsArc) {
    // A half circle of radius 5 about the origin through (0, 5, 0), held as a rational NURBS curve.
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, {5, 0, 0}, {-5, 0, 0}, {0, 5, 0}), GeoStatus::ok);
    QDB_GEO_GLN_TONURBS(*line);
    ASSERT_TRUE(is_nurbs_type(line->type));
    const LineView view = view_line(line.get());
    for (const double degrees : {10.0, 60.0, 95.0, 170.0}) {
        SCOPED_TRACE(degrees);
        const Vec3 point = on_circle(6.5, degrees * pi / 180);
        double station = 0;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GAXLOT8(view, Options(), point, station, &distance), 128);
        EXPECT_NEAR(distance, 1.5, 1e-7);
        LinePoint foot;
        ASSERT_EQ(QDB_GEO_GAXIS8(view, Options(), station, {}, foot), 0);
        EXPECT_NEAR(length(foot.point - on_circle(5, degrees * pi / 180)), 0, 1e-6);
    }
}

TEST_F(PerpendicularFoot, FindsFeetBesideACornerOfANurbsLine) {
    // Two straight cubic pieces of length 3 meeting at (3, 0, 0) at a corner; points beside the first piece
    // near the corner. The first piece's end was described by the second piece's direction, and feet came
    // out up to 0.3 off.
    for (const double degrees : {30.0, 60.0}) {
        SCOPED_TRACE(degrees);
        const Vec3 turned{std::cos(degrees * pi / 180), std::sin(degrees * pi / 180), 0};
        std::vector<double> points = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
        for (const double along : {1.0, 2.0, 3.0}) {
            const Vec3 p = Vec3{3, 0, 0} + along * turned;
            points.insert(points.end(), {p.x, p.y, p.z});
        }
        const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        const std::vector<double> knots = {0, 0, 0, 1, 1, 1, 2, 2, 2};
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 5, 3, PointList{points, 3}, knots), GeoStatus::ok);
        for (const double x : {2.0, 2.5, 2.9, 2.99}) {
            for (const double side : {-0.3, 0.3}) {
                SCOPED_TRACE(x + side);
                // The nearer of the two pieces: the first one, unless the point lies nearer the second.
                const Vec3 point{x, side, 0};
                const double along_second = std::clamp(dot(point - Vec3{3, 0, 0}, turned), 0.0, 3.0);
                const double expected =
                    std::min(std::abs(side), length(point - (Vec3{3, 0, 0} + along_second * turned)));
                double station = 0;
                double distance = 0;
                EXPECT_EQ(QDB_GEO_GAXLOT6(line.get(), 0, Options(), point, station, &distance), 0);
                EXPECT_NEAR(distance, expected, 1e-9);
            }
        }
    }
}

TEST_F(PerpendicularFoot, FindsTheNearestFootOnAHeavilyWeightedNurbsLine) {
    // A weighted Bezier of degree 8; the point lies 1.806 off its normal at 0.6949. A solver run from the
    // estimate on the second segment was held at the line's end and stopped at 0.7761, 3.151 away and no foot
    // there, which was answered as the foot. Foot and distance from mpmath on the stored points.
    const std::vector<double> points = {
        157.0412000399329,  645.54925220585369, 419.96786020899771, 2.9072391363731787,
        156.63586744330297, 649.8183132522538,  421.68513775627923, 2.0548389963166316,
        156.22935341348642, 653.94355345527401, 423.40241530356076, 1.400259711703415,
        153.78578447042906, 657.78599716694544, 425.11969285084228, 0.88876201045476377,
        151.3383916435485,  661.2161958998264,  426.83697039812375, 1.4647480922392075,
        147.98935070776253, 664.11858933061376, 428.55424794540528, 0.25,
        144.62307742358038, 666.39539842394151, 430.27152549268681, 0.9709222780368314,
        139.39969649516701, 667.96991952051326, 431.98880303996833, 4,
        136.17538603058091, 668.78910841469099, 433.70608058724986, 2.0710919353134378};
    std::vector<double> knots(8, 0.0);
    knots.insert(knots.end(), 8, 1.0);
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters, 8, PointList{points, 4}, knots),
              GeoStatus::ok);
    const Vec3 point{141.85605658767966, 664.6153795216496, 430.550040526552};
    double station = 0;
    double distance = 0;
    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), point, station, &distance), 0);
    EXPECT_NEAR(station, 0.69491644495077889, 1e-7);
    EXPECT_NEAR(distance, 1.8059396016095008, 1e-9);
}

TEST_F(PerpendicularFoot, FindsTheNearerOfTwoFeetOnOneSegmentOfANurbsLine) {
    // A parabola, one Bezier segment of degree 2. Each point lies beyond the centres of curvature near the end, so
    // its distance falls to a foot, rises and falls again to the end: one start value found the end. Feet and
    // distances from mpmath.
    const std::vector<double> points = {4, 1.6, 0, 7.6, 0.6, 0, 8.6, 0.7, 0};
    const std::vector<double> knots = {0, 0, 1, 1};
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters, 2, PointList{points, 3}, knots),
              GeoStatus::ok);
    ASSERT_EQ(line->geo.size(), 1u);
    const struct {
        Vec3 point;
        double station;
        double distance;
    } cases[] = {
        {{8.4, 6, 0}, 0.670312856906, 5.29858243285},    // the end lies 5.30377 away
        {{8.35, 3.3, 0}, 0.837073740285, 2.60741341557},  // the end lies 2.61199 away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.y);
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), c.point, station, &distance), 0);
        EXPECT_NEAR(station, c.station, 1e-9);
        EXPECT_NEAR(distance, c.distance, 1e-10);
    }
}

TEST_F(PerpendicularFoot, FindsTheFootInsideALineFromAPointOnTheNormalWhereItsDistanceIsGreatest) {
    // The parabola y = x^2 / 2 over [1.3, 2.3], over [-0.9, 0.1], and over [-0.9, 1.1] in two segments that meet at
    // 0.1. Each point lies on the normal at 1.3 or at 0.1, beyond the centre of curvature there, so the distance is
    // greatest there and falls into the line to a foot. That end of the line or of its segment, where the slope of
    // the distance is 0 to its rounding, was taken as the foot (6.61789 and 1.11654 away), or on the two segments
    // the foot beyond the joint, 1.11455 away. Feet and distances from mpmath (the roots of x^3 / 2 + x (1 - py) - px).
    const struct {
        std::vector<double> points;
        std::vector<double> knots;
        FootCase foot;
    } cases[] = {
        {{1.3, 0.845, 0, 1.8, 1.495, 0, 2.3, 2.645, 0},
         {1.3, 1.3, 2.3, 2.3},
         {"on the normal at the start", {-3.9455, 4.88, 0}, 0, {}, 1.8980384612481812, 6.6049594527559356, 0}},
        {{-0.9, 0.405, 0, -0.4, -0.045, 0, 0.1, 0.005, 0},
         {-0.9, -0.9, 0.1, 0.1},
         {"on the normal at the end", {-0.0111, 1.116, 0}, 0, {}, -0.52381430961928557, 1.104963157190794, 0}},
        {{-0.9, 0.405, 0, -0.4, -0.045, 0, 0.6, 0.055, 0, 1.1, 0.605, 0},
         {-0.9, -0.9, 0.1, 1.1, 1.1},
         {"on the normal at the joint", {-0.0111, 1.116, 0}, 0, {}, -0.52381430961928557, 1.104963157190794, 0}},
    };
    for (const auto& c : cases) {
        const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters, 2, PointList{c.points, 3}, c.knots),
                  GeoStatus::ok);
        expect_feet(view_line(line.get()), std::span(&c.foot, 1), 1e-9, 1e-12);
    }
}

TEST_F(PerpendicularFoot, GoesOnFromAStartValueWhereTheDistanceStillFallsToTheFoot) {
    // The point lies 1 along the left normal at the start of the weighted cubic, beyond the centre of curvature there.
    // From a start near there the run headed for the greatest distance at the start, was cut there and kept its start,
    // answered as a foot at the range's end (code 2), 0.987384 away. Foot and distance from mpmath.
    const LineHandle line = weighted_cubic(1);
    LinePoint start;
    ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), 0, {.tangent = true}, start), 0);
    const Vec3 tangent = start.tangent / length(start.tangent);
    const Vec3 point = start.point + Vec3{-tangent.y, tangent.x, 0};
    for (const double from : {0.0005, 0.001, 0.002}) {
        SCOPED_TRACE(from);
        double station = from;
        double distance = -1;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(Options::start_value_mode), point, station, &distance),
                  0);
        EXPECT_NEAR(station, 0.0034669534934784024, 1e-7);
        EXPECT_NEAR(distance, 0.93001220570333448, 1e-11);
    }
}

TEST_F(PerpendicularFoot, FindsAFootWhereANurbsLineLoopsBetweenItsSamples) {
    // Each line turns back sharply within a short stretch, where the tangents at a few stations around it show no
    // turn: a foot there lies nearer than any other. Feet and distances from mpmath.
    const struct {
        int type;
        int degree;
        std::vector<double> points;
        std::vector<double> knots;
        Vec3 point;
        double station;
        double distance;
    } cases[] = {
        // A quadratic whose last span is short; the foot on the first span lies 0.938353 away.
        {line_type::nurbs,
         2,
         {6.14, 3.18, 2.88, 4.33, 9.52, 0.59, 6.34, 9.63, 0.16, 2.14, 5.27, 8.21},
         {0, 0, 0.98, 1, 1},
         {6.39, 8.75, 0.51},
         0.985001880883101,
         0.710497386246423},
        // A weighted cubic turning back in its last span; its end lies 2.17497 away.
        {line_type::rational_nurbs,
         3,
         {8.37, 5.99, 0, 0.94, 4.47, 5.6,  0, 1.53, 8.52, 9.28, 0, 1.98,
          2.16, 0.82, 0, 1.58, 4.35, 7.63, 0, 1.9,  1.66, 5.91, 0, 1.73},
         {0, 0, 0, 0.532, 0.997, 1, 1, 1},
         {2.1, 8.04, 0},
         0.999456115099072,
         1.55987292868179},
        // A weighted quadratic whose weights spread over 1e8: it darts out to a place near the point and back within
        // a ten-thousandth of its parameter about the knot 0.8328, where the slopes at the samples about it all show
        // the distance falling; the nearest foot found before lay 10.6812 away.
        {line_type::rational_nurbs,
         2,
         {8.5987959743239486, 9.4248105671148821, 0, 142.58667429785928,
          9.128068811905889,  3.9670091285259632, 0, 545.87954445584057,
          3.2440282026474487, 9.0617148890907995, 0, 0.44983050829283533,
          5.4004208905655844, 8.8642185291597766, 0, 22.583862678054007,
          5.4759134662949869, 4.474952347191592,  0, 8.373986281165168e-05,
          0.64715591514335302, 1.3410492911038685, 0, 4.7359605998914066e-05,
          4.0317607952225707, 6.044422233039791,  0, 13284.625956362594},
         {0, 0, 0.087613253110270128, 0.26297416321978645, 0.5364544458173699, 0.83281277120013364, 1, 1},
         {4.0775618649035108, -5.4438955421864055, 0},
         0.832812771450948,
         8.41188510649799},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degree);
        const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        const int rows = c.type == line_type::nurbs ? 3 : 4;
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | c.type, c.degree,
                                         PointList{c.points, rows}, c.knots),
                  GeoStatus::ok);
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), c.point, station, &distance), 0);
        EXPECT_NEAR(station, c.station, 1e-8);
        EXPECT_NEAR(distance, c.distance, 1e-9);
    }
}

TEST_F(PerpendicularFoot, FindsTheNearestFootOnANurbsLineThatDawdlesAndRushesToItsEnd) {
    // A weighted cubic whose weights spread over 1e8: over most of its last span it moves by a millionth, then within
    // a billionth of its parameter before its end it rushes past the point's nearest place, 3.3224 away. Its tangent
    // there is too short for a frame, and the one that stood in for it, the mean of two a tenth of the domain away,
    // showed the distance falling where it rises: the foot was answered at the start, 3.3644 away. Foot and distance
    // from mpmath; the line runs so fast there that the settled foot lies within 1e-5 of it.
    const std::vector<double> points{
        4.3418584209027049, 6.8527210173217776, 6.7357723408725123, 0.00069722915309438878,
        9.6507473721997119, 9.4259427550556882, 3.6791207245032815, 0.11044773918105742,
        4.8149644826292102, 3.1805531403429428, 3.5633151805985106, 4137.3403350071785,
        3.9056443078346663, 3.8786960519444502, 0.32195722634206869, 77.121975056850189,
        2.8143529900517512, 8.7369063264225506, 0.84441961542089494, 0.00074987234914466951,
        3.2977935055966245, 8.1851512974633032, 6.2292403353698678, 0.028688664859088497,
        2.6051217483604332, 5.4885879423415247, 5.6163388337893245, 22735.966281680372,
        0.82546240069448351, 9.7681673495076424, 1.7792376321133232, 0.00019333550580431013};
    const std::vector<double> knots{
        0, 0, 0, 0.077805694860917776, 0.12889853341231297, 0.25447584491817171, 0.73466490462454559, 1, 1, 1};
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | line_type::rational_nurbs, 3,
                                     PointList{points, 4}, knots),
              GeoStatus::ok);
    double station = 0;
    double distance = 0;
    EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get()), Options(),
                              {4.1688506266233682, 9.6124252005943021, 4.7383288304594275}, station, &distance),
              128);
    EXPECT_NEAR(station, 1 - 7.412264478e-10, 1e-10);
    EXPECT_NEAR(distance, 3.32244483877907, 1e-5);
}

/// A point beside a secondary axis and its nearest foot there.
struct SecondaryFoot {
    Vec3 point;
    double station;
    double distance;
};

/// Expects the feet of `cases` on the secondary axis at `dy` along the second local axis of the planar cubic through
/// `points`.
void expect_feet_beside_cubic(const std::vector<double>& points, const std::vector<double>& knots, double dy,
                              std::span<const SecondaryFoot> cases) {
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters, 3, PointList{points, 3}, knots),
              GeoStatus::ok);
    line->tnorm = Vec3{0, 0, 1};
    SecondaryAxis secondary;
    secondary.id = 1;
    secondary.dy = dy;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
    for (const SecondaryFoot& c : cases) {
        SCOPED_TRACE(c.point.x);
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), c.point, station, &distance), 0);
        EXPECT_NEAR(station, c.station, 1e-8);
        EXPECT_NEAR(distance, c.distance, 1e-9);
    }
}

TEST_F(PerpendicularFoot, FindsTheNearestFootOnASecondaryAxisBesideANurbsLine) {
    // A cubic whose pace falls sharply where it turns, with its secondary axis 1.35 to its right: beside that turn
    // the axis holds a foot that a start value on a neighbouring stretch missed. Feet and distances from mpmath on
    // the offset curve.
    const std::vector<double> points = {7.17, 6.13, 0, 4.27, 7.52, 0, 4.28, 4.28, 0, 3.62, 1.53, 0,
                                        9.37, 9.16, 0, 7.82, 6.16, 0, 0.36, 6.54, 0, 1.3,  2.94, 0};
    const SecondaryFoot cases[] = {
        {{8.63, 7.12, 0}, 0.314100790314164, 0.00857165491081804},  // was 0.745648 away at 0.257
        {{8.5, 7.3, 0}, 0.314382652920003, 0.123728133866466},      // was the start, 0.747998 away
    };
    expect_feet_beside_cubic(points, {0, 0, 0, 0.07, 0.15, 0.27, 0.36, 1, 1, 1}, -1.35, cases);
}

TEST_F(PerpendicularFoot, FindsTheNearestFootBetweenTheCuspsOfASecondaryAxisBesideANurbsLine) {
    // A cubic that bends sharply near its end, with its secondary axis 7.03 to its right, beyond the centre of
    // curvature there: the axis runs back between two cusps, and its nearest foot lies on that short stretch, where
    // the slope of the distance changes sign at each cusp without its samples showing a turn. Feet and distances from
    // mpmath on the offset curve.
    const std::vector<double> points = {4.6, 0.15, 0, 2.84, 4.37, 0, 6.34, 4.5, 0,
                                        3.38, 3.88, 0, 2.42, 9.24, 0, 5.22, 0.13, 0};
    const SecondaryFoot cases[] = {
        {{0.68, 2.38, 0}, 0.976424613084474, 0.186666287573209},  // was 3.35240 away at 0.996
        {{0.9, 2.6, 0}, 0.976418988685478, 0.45471825469358},     // was 3.62743 away at 0.996
    };
    expect_feet_beside_cubic(points, {0, 0, 0, 0.019, 0.973, 1, 1, 1}, -7.03, cases);
}

TEST_F(PerpendicularFoot, FindsTheCuspsOfASecondaryAxisBesideABendSharperThanItsSamples) {
    // Rational NURBS lines that bend sharply over a thousandth of their domain, with their secondary axes a few
    // thousandths beside them: the axis runs back between two cusps that lie between the samples of its reach, the
    // reach there staying well below 1, or beside the end of a segment of the line, where the last sample was the
    // largest, or just before a knot. The cusps were not found, and feet were answered on the wrong side of them:
    // 0.00282 where the foot between them lies 0.000151 away, 1.44953 where the cusp lies 1.44891 away. Feet and
    // distances from mpmath on the offset curve; beside a cusp the distance barely changes with the station.
    const struct {
        int degree;
        std::vector<double> points;  ///< x, y, z, weight
        std::vector<double> knots;
        double dy;
        Vec3 point;
        double station;
        double station_tolerance;
        double distance;
    } cases[] = {
        {2,
         {0.6248304714130248, 7.345707984271661, 0, 2.824980057078455, 4.2390214628588385, 6.3618544758123345, 0,
          1.6702352481849616, 2.2353958810205574, 1.0401684790059251, 0, 2.056269516448529, 2.2124165167808787,
          4.983323849967852, 0, 2.2018340727861077},
         {0, 0, 0.9649867387775066, 1, 1},
         -0.005071285472932109,
         {2.2900434735456137, 1.1918384746942408, 0},
         0.96639548919029917,
         1e-9,
         0.00015050683890707935},
        {3,
         {5.57699763754727, 0.9550462213807187, 0, 1.8815528449544339, 2.564870979853379, 9.76906624272948, 0,
          2.1951460616756804, 4.772981208884174, 3.2982843299965814, 0, 0.6701879771439616, 8.873619078599368,
          7.044123232044186, 0, 0.42017457536012415, 8.593339681943048, 6.043333664341439, 0, 1.4151518411336104,
          6.999519825510526, 3.882651456139694, 0, 2.3786246222956042},
         {0, 0, 0, 0.20376356844190027, 0.33650721933296335, 1, 1, 1},
         -0.0038035011294785025,
         {3.3814070038894886, 9.051478686497827, 0.7577850820159231},
         0.12218441040665793,
         1e-6,
         1.4489088332437014},
        // A quadratic whose bend lies within 3e-5 before a knot, where its curvature changes at once: the sample at
        // the knot took the span after it, and the cusps 5e-6 apart were not found: 0.000447 where the foot lies
        // 0.0000637 away (by golden sections on the exact offset curve about its densest sample).
        {2,
         {0.752730594953761, 6.630264447404871, 0, 1, 7.927661170533893, 7.92854225463575, 0, 1, 6.019353649237683,
          8.660936070972966, 0, 1, 0.3801656204722659, 7.9104071189932075, 0, 1, 6.451714104791076,
          2.0680879242786796, 0, 1, 2.192610811568393, 8.024625410613965, 0, 1},
         {0, 0, 0.3631953886626952, 0.36537478060738104, 0.3685100409111795, 1, 1},
         0.0006244330593480015,
         {0.4107238154367394, 7.882490653773715, 0},
         0.368446116334635,
         1e-7,
         6.366852743736115e-05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degree);
        const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | line_type::rational_nurbs, c.degree,
                                         PointList{c.points, 4}, c.knots),
                  GeoStatus::ok);
        line->tnorm = Vec3{0, 0, 1};
        SecondaryAxis secondary;
        secondary.id = 1;
        secondary.dy = c.dy;
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), c.point, station, &distance), 0);
        EXPECT_NEAR(station, c.station, c.station_tolerance);
        EXPECT_NEAR(distance, c.distance, 1e-9);
    }
}

TEST_F(PerpendicularFoot, SolvesStraightsInClosedForm) {
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    const FootCase cases[] = {
        {"between the ends", {4, 3, 0}, 0, std::nullopt, 4, 3, 0},
        {"beyond the end", {13, 4, 0}, 0, std::nullopt, 10, 5, foot_code::at_range_end},
        {"beyond the end, extended", {13, 4, 0}, Options::extend, std::nullopt, 13, 4, foot_code::at_range_end},
        {"outside a narrower range", {8, 4, 0}, 0, StationRange{5, 2}, 5, 5, foot_code::at_range_end},
        // Its distance was taken through its square, which overflowed: a point 1e200 away had none.
        {"far outside a narrower range", {8, 1e200, 0}, 0, StationRange{5, 2}, 5, 1e200, foot_code::at_range_end},
        {"in plan", {4, 0, 7}, 4, std::nullopt, 4, 0, 0},
    };
    expect_feet(view_line(line.get()), cases, 1e-12, 1e-12);
}

TEST_F(PerpendicularFoot, InSinglePrecisionRefusesADistanceBeyondTheLargestFloat) {
    // The double-precision foot of a point far off a straight lies beyond the largest float: it was written
    // as infinity and answered found. One that rounds to the largest float is given; without a distance asked
    // for, the station alone is.
    const LineHandle line = written_and_read(*axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight));
    constexpr float largest = std::numeric_limits<float>::max();
    const struct {
        Vec3f point;
        bool asks_distance;
        int code;
        float station;
        float distance;
    } cases[] = {{{4, largest, 0}, true, 0, 4, largest},
                 {{4, largest, 5e34f}, true, 0, 4, largest},  // 3.67e30 beyond, rounds to it
                 {{4, -largest, -1e35f}, true, 128, 7, -1},   // 1.47e31 beyond, past half a step
                 {{4, 3e38f, 3e38f}, true, 128, 7, -1},
                 {{4, 3e38f, 3e38f}, false, 0, 4, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.z);
        float station = 7;
        float distance = -1;
        float* asked = c.asks_distance ? &distance : nullptr;
        EXPECT_EQ(QDB_GEO_GAXLOT2(line.get(), Options(), c.point, station, asked), c.code);
        EXPECT_EQ(station, c.station);
        EXPECT_EQ(distance, c.distance);
        station = 7;
        EXPECT_EQ(QDB_GEO_GAXLOT3(line.get(), 0, Options(), c.point, station, asked), c.code);
        EXPECT_EQ(station, c.station);
    }
}

TEST_F(PerpendicularFoot, FindsStationsFarBeyondAStraightWhoseStationsStartFarOn) {
    // The station was the ends' stations weighed by the foot's parameter, whose weights of opposite signs beyond
    // the ends cancelled what the two stations share: 1e9 beyond a straight from station 1e8 to 1e8 + 5 the foot
    // came out 1 short. Lengths of 5 times powers of two keep the ends and stations exact along (0.6, 0, 0.8).
    const Vec3 start{1, 2, 3};
    const Vec3 along{0.6, 0, 0.8};
    const Vec3 across{0, 1, 0};
    struct Case {
        double first_station;
        double length;
        double beyond;  ///< negative: before the start
    };
    for (const Case& c :
         {Case{1e8, 5, 1e9}, Case{1e8, 5, -1e9}, Case{1e6, 5.0 / 1024, 1e5}, Case{-1e6, 5.0 / 1024, -1e5}}) {
        SCOPED_TRACE(c.beyond);
        const Vec3 end = start + c.length * along;
        const double last_station = c.first_station + c.length;
        const LineHandle line = axis({straight(start, end, c.first_station, last_station)}, line_type::straight);
        const Vec3 point = (c.beyond > 0 ? end : start) + c.beyond * along + 0.5 * across;
        const double expected = (c.beyond > 0 ? last_station : c.first_station) + c.beyond;
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(Options::extend), point, station, &distance),
                  foot_code::at_range_end);
        EXPECT_NEAR(station, expected, 1e-15 * std::abs(expected));
        EXPECT_NEAR(distance, 0.5, 1e-6);
    }
}

TEST_F(PerpendicularFoot, FindsStationsFarBeyondAStraightWhoseEndsAreNotRound) {
    // The foot is taken between the straight's points at its end stations, which were its ends weighed by the
    // stations and did not always round to the ends: a million beyond a straight 1.1 long a million from the
    // origin, the foot's station came out 1e-4 off. The point lies 0.5 beside the line, square to it.
    const Vec3 start{1e6 + 0.3, -2e6 + 0.7, 12.1};
    const Vec3 end{1e6 + 0.96, -2e6 + 1.58, 12.1};
    const LineHandle line = axis({straight(start, end, 0, 1.1)}, line_type::straight);
    for (const double beyond : {1e6, -1e6}) {
        SCOPED_TRACE(beyond);
        const Vec3 point = (beyond > 0 ? end : start) + (beyond / 1.1) * (end - start) + Vec3{0, 0, 0.5};
        double station = 0;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(Options::extend), point, station, &distance),
                  foot_code::at_range_end);
        EXPECT_NEAR(station, beyond > 0 ? 1.1 + beyond : beyond, 1e-8);
        EXPECT_NEAR(distance, 0.5, 1e-6);
    }
}

TEST_F(PerpendicularFoot, StopsAtAPieceEndThatThePointLiesOn) {
    const LineHandle line = axis({straight({0, 0, 0}, {4, 0, 0}, 0, 4), straight({4, 0, 0}, {4, 6, 0}, 4, 10)});
    double station = 0;
    double distance = -1;
    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), {4, 0, 0}, station, &distance), 0);
    EXPECT_EQ(station, 4);
    EXPECT_EQ(distance, 0);
    // A point past the corner's outer side has its foot at the corner.
    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), {6, -1, 0}, station, &distance), 0);
    EXPECT_NEAR(station, 4, 1e-9);
    EXPECT_NEAR(distance, std::sqrt(5.0), 1e-9);
}

TEST_F(PerpendicularFoot, FindsFeetOfPointsFarBesideAShortPiece) {
    // A point whose direction from a piece end lay within a thousandth of a right angle was taken as lying
    // behind that end: 400 beside a straight 1 long, its foot came out at the nearer end, not along the piece.
    const LineHandle corner = axis({straight({0, 0, 0}, {1, 0, 0}, 0, 1), straight({1, 0, 0}, {1, 1, 0}, 1, 2)});
    const FootCase beside_straights[] = {
        {"400 beside, near the start", {0.3, -400, 0}, 0, std::nullopt, 0.3, 400, 0},
        {"400 beside, near the end", {0.7, -400, 0}, 0, std::nullopt, 0.7, 400, 0},
        {"1e6 beside the middle", {0.5, -1e6, 0}, 0, std::nullopt, 0.5, 1e6, 0},
    };
    expect_feet(view_line(corner.get()), beside_straights, 1e-9, 1e-9);
    // An arc 1 long of radius 1000 about the origin, and points 600 outside it.
    const LineHandle flat_arc = axis({arc(1000, 0, 0.001)});
    const FootCase beside_arc[] = {
        {"600 outside, near the start", on_circle(1600, 0.0003), 0, std::nullopt, 0.3, 600, 0},
        {"600 outside, near the end", on_circle(1600, 0.0008), 0, std::nullopt, 0.8, 600, 0},
    };
    expect_feet(view_line(flat_arc.get()), beside_arc, 1e-6, 1e-9);
}

TEST_F(PerpendicularFoot, StartsFromTheCallersStationWhenAsked) {
    const LineHandle quarter = axis({arc(5, 0, pi / 2)});
    const Options from_start(Options::start_value_mode);
    double station = 1;
    double distance = 0;
    EXPECT_LT(QDB_GEO_GAXLOT8(view_line(quarter.get()), from_start, {6, 8, 0}, station, &distance), 128);
    EXPECT_NEAR(station, 4.636476090, 1e-7);
    EXPECT_NEAR(distance, 5, 1e-9);
    // From the centre every station is a foot: the gradient vanishes and the start stays.
    station = 2;
    EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(quarter.get()), from_start, {0, 0, 0}, station, &distance) & 2, 0);
    EXPECT_EQ(station, 2);
    EXPECT_NEAR(distance, 5, 1e-12);
}

TEST_F(PerpendicularFoot, KeepsAFootFromTheCallersStationWithinTheRange) {
    // Points whose foot on a half circle of radius 10 lies before the range, sought from the caller's station: the
    // run held at the range's start ended up to 8.9e-16 before it, outside the range the caller gave.
    struct Case {
        Vec3 point;
        double start;
        StationRange range;
    };
    const Case cases[] = {
        {{13.034839283441952, 3.2006539527662037, 1.6448769124743878},
         26.762698455659148,
         {3.2066725644482141, 12.308280262642292}},
        {{9.8036778325515499, -0.60251071713640414, -4.0231557312495729},
         5.429187211376977,
         {1.6370260115740713, 4.9171981413469217}},
        {{7.4367053205906721, 3.4512638157136446, -2.516740870534754},
         18.434007244431662,
         {7.9749748242090783, 16.204161388221397}},
        {{10.861518885412469, 4.0437555554831315, -1.9177820205271079},
         16.301458745043764,
         {7.4379562612689947, 20.733443620652093}},
    };
    const LineHandle half = axis({arc(10, 0, pi)});
    for (const Case& c : cases) {
        for (const int options : {Options::start_value_mode, Options::start_value_mode | 4}) {
            SCOPED_TRACE(testing::Message() << "from " << c.start << " options " << options);
            double station = c.start;
            double distance = 0;
            const int code =
                QDB_GEO_GAXLOT8(view_line(half.get()), Options(options), c.point, station, &distance, c.range);
            EXPECT_EQ(code & foot_code::at_range_end, foot_code::at_range_end);
            EXPECT_EQ(station, c.range[0]);
            // Bit 4 measures in plan.
            const Vec3 measured{c.point[0], c.point[1], (options & 4) != 0 ? 0 : c.point[2]};
            EXPECT_NEAR(distance, length(measured - on_circle(10, c.range[0] / 10)), 1e-12);
        }
    }
}

TEST_F(PerpendicularFoot, FindsTheNearestPointOfASecondaryAxisWhoseOffsetBulges) {
    // A straight along x over 100 whose secondary axis 1 is offset along y by a cubic bulge from 20 to 80 that
    // starts flat and rises to 10 at 60: 0.01875 d² - 0.0003125 d³, d = s - 20. The nearest points of points
    // around it come from a scan of a million stations refined by scipy's bounded minimisation. The foot was
    // the point beside the main axis's foot, up to 1.4 farther than the nearest.
    const LineHandle offset_line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
    testing_lines::offset_secondary_axis_by(*offset_line, testing_lines::bulge_offset());
    struct Case {
        Vec3 point;
        double station;
        double distance;
    };
    for (const Case& c : {Case{{70, 12, 0}, 68.596328840, 3.849145049}, Case{{74, 16, 0}, 70.096216622, 9.111506161},
                          Case{{50, 14, 0}, 51.326314125, 5.372967614}, Case{{30, -3, 0}, 28.894206608, 4.404452588}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y);
        double station = 0;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GAXLOT8(view_line(offset_line.get(), 1), Options(), c.point, station, &distance), 128);
        EXPECT_NEAR(station, c.station, 1e-4);
        EXPECT_NEAR(distance, c.distance, 1e-6);
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOfASecondaryAxisThatRunsBackBesideAnArc) {
    // A straight of 60, an arc of 30 of radius 40 about the origin, turning left from (0, -40), and a straight of
    // 60 on, with its secondary axis 60 to the left: beside the arc the axis runs back along the circle of radius
    // 20 on the far side of the origin, and turns forward again at both of the arc's ends, where the straights
    // touch that circle. Points inside it have their foot on it. The walk took the main axis's tangents and, at
    // the arc's end, the next straight's, and so answered a foot on a straight up to 0.5 farther.
    constexpr double radius = 40;
    constexpr double turning = 30 / radius;
    const double start = -pi / 2;
    const Vec3 end = on_circle(radius, start + turning);
    const Vec3 heading{-std::sin(start + turning), std::cos(start + turning), 0};
    const LineHandle line =
        axis({straight({-60, -radius, 0}, {0, -radius, 0}, 0, 60), arc(radius, start, start + turning, 60),
              straight(end, end + heading * 60.0, 90, 150)});
    SecondaryAxis beside;
    beside.id = 1;
    beside.dy = 60;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, beside);
    for (const double along : {0.15, 0.3, 0.45}) {
        for (const double from_centre : {19.0, 15.0}) {
            SCOPED_TRACE(testing::Message() << along << " " << from_centre);
            const Vec3 point = on_circle(from_centre, start + along + pi);
            double station = 0;
            double distance = 0;
            EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), point, station, &distance), 128);
            EXPECT_NEAR(station, 60 + radius * along, 1e-4);
            EXPECT_NEAR(distance, 20 - from_centre, 1e-6);
        }
    }
}

/// Expects the feet of points around secondary axis `id` of `line`, a clothoid from curvature 0 to 1/40 over 100
/// offset `offset_at` a station to its left, at the axis's nearest point, which comes from its closed form in
/// chords of 0.01.
void expect_feet_beside_clothoid(const Line& line, int id, const std::function<double(double)>& offset_at) {
    const auto to_chord = [](const Vec3& point, const Vec3& from, const Vec3& to) {
        const Vec3 chord = to - from;
        const double t = std::clamp(dot(point - from, chord) / dot(chord, chord), 0.0, 1.0);
        return length(point - (from + chord * t));
    };
    const auto axis_point = [&](double station) {
        return testing_lines::offset_clothoid_point(station, offset_at(station));
    };
    std::vector<Vec3> chords;
    for (int k = 0; k <= 10000; ++k) {
        chords.push_back(axis_point(k * 0.01));
    }
    for (const double through : {20.0, 45.0, 60.0, 75.0, 90.0}) {
        for (const double angle : {0.5, 2.0, 3.5, 5.0}) {
            for (const double away : {5.0, 20.0}) {
                SCOPED_TRACE(testing::Message()
                             << "through " << through << ", at " << angle << ", " << away << " away");
                const Vec3 point = axis_point(through) + Vec3{std::cos(angle), std::sin(angle), 0} * away;
                double nearest = away;
                for (std::size_t k = 1; k < chords.size(); ++k) {
                    nearest = std::min(nearest, to_chord(point, chords[k - 1], chords[k]));
                }
                double station = 0;
                double distance = 0;
                EXPECT_LT(QDB_GEO_GAXLOT8(view_line(&line, id), Options(), point, station, &distance), 128);
                EXPECT_NEAR(distance, nearest, 1e-3);
                EXPECT_NEAR(length(axis_point(station) - point), distance, 1e-3);
            }
        }
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOfASecondaryAxisThatTurnsBackAtACuspBesideATransition) {
    // A clothoid from curvature 0 to 1/40 over 100 with secondary axes 100 and 60 to its left: each stops where
    // 1 - k d passes 0, at station 40 or 66.7, and runs back against the line after it, at many times its pace.
    // The walk took the transition as one piece across the cusp, so 15 of these 80 points had their foot up to 7.9
    // farther than the axis's nearest point. The stored clothoid lies within 2e-4 of the closed form.
    const Vec3 end = testing_lines::offset_clothoid_point(100, 0);
    const LineHandle line = axis({testing_lines::clothoid(40, 100, end)}, 2);
    for (const auto& [id, offset] : {std::pair{1, 100.0}, std::pair{2, 60.0}}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        SecondaryAxis beside;
        beside.id = id;
        beside.dy = offset;
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, beside);
        expect_feet_beside_clothoid(*line, id, [dy = offset](double) { return dy; });
    }
}

TEST_F(PerpendicularFoot, FindsTheNearestFootOnATransitionWhereItsSolverRunEndedAtAnEnd) {
    // Each point lies beyond the centres of curvature of a single clothoid, which has a foot inside it nearer than
    // its ends; the solver run of its one piece ended at an end, which was answered (code 2). Feet and distances of
    // the closed form, its Fresnel integral taken with mpmath; the line's own points lie within 2e-4 of it.
    const struct {
        double k0;
        double k1;
        double length;
        Vec3 point;
        double station;
        double distance;
    } cases[] = {
        {0.065225614959969841, 0.39763212027104322, 7.8519869290531847, {0.47088215524879873, 3.3635077296352649, 0},
         0.640110788046, 3.35255869931},
        // The curvature passes 0 on the way.
        {-0.095474686426919711, 0.46880384917311413, 5.3066267724111844, {1.7594918264395525, 3.8242502942199041, 0},
         1.74059359069, 3.87546032615},
        {-0.09072998350095636, -0.49551248928945318, 5.1730244324841381, {0.84902938894515767, -2.7968889256511793, 0},
         1.41970456327, 2.72715196435},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k1);
        const Vec3 end = testing_lines::offset_transition_point(c.k0, c.k1, c.length, c.length, 0);
        const LineHandle line = testing_lines::line_of(2, {testing_lines::transition(c.k0, c.k1, c.length, end)});
        double station = -1;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get()), Options(), c.point, station, &distance), 0);
        EXPECT_NEAR(station, c.station, 1e-3);
        EXPECT_NEAR(distance, c.distance, 3e-4);
    }
}

TEST_F(PerpendicularFoot, KeepsTheFootOfASecondaryAxisThatSlowsOrTurnsBackInTheRange) {
    // A clothoid from curvature 0 to 1/40 over 100 with a secondary axis 30 to its left, which slows to a quarter
    // of the line's pace, or 50, which stops at station 80 and runs back. Such an axis is walked in pieces that
    // were not cut to the range, so the foot of a point 3 above the axis at station 50 was answered at 50 or 54.5
    // for the ranges 90 to 100, 0 to 10 and 60 to 70 alike.
    for (const double offset : {30.0, 50.0}) {
        geometry_store().reset();
        const LineHandle line = transition_with_offset_axis(0, 1.0 / 40, 100, offset);
        const auto on_axis = [&](double s) {
            return testing_lines::offset_transition_point(0, 1.0 / 40, 100, s, offset);
        };
        const Vec3 point = on_axis(50) + Vec3{0, 0, 3};
        for (const StationRange range : {StationRange{90, 100}, StationRange{0, 10}, StationRange{60, 70}}) {
            SCOPED_TRACE(testing::Message() << offset << " " << range[0] << " to " << range[1]);
            double nearest = std::numeric_limits<double>::infinity();
            for (int k = 0; k <= 1000; ++k) {
                nearest =
                    std::min(nearest, qvx::geo::length(on_axis(range[0] + (range[1] - range[0]) * k / 1000) - point));
            }
            double station = 0;
            double distance = 0;
            EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), point, station, &distance, range), 128);
            EXPECT_GE(station, range[0]);
            EXPECT_LE(station, range[1]);
            EXPECT_NEAR(distance, nearest, 1e-3);
        }
    }
}

TEST_F(PerpendicularFoot, TakesTheAxisEndBeyondACuspWhereItLiesNearest) {
    // A clothoid from curvature 0 to 1/40 over 100 with a secondary axis 50 to its left, which stops at station 80
    // and runs back: from these points the distance falls both towards the cusp and towards the axis's end at 100,
    // which is nearer. The piece beyond the cusp was taken at its start, the point lying behind it, and the foot
    // was answered at the cusp, 0.03 to 0.07 farther than the end.
    const LineHandle line = transition_with_offset_axis(0, 1.0 / 40, 100, 50);
    const auto on_axis = [](double s) { return testing_lines::offset_transition_point(0, 1.0 / 40, 100, s, 50); };
    for (const Vec3& point : {Vec3{49.28, 48.39, 0}, Vec3{52.43, 46.51, 0}, Vec3{57.44, 43.64, 0}}) {
        SCOPED_TRACE(testing::Message() << point[0] << " " << point[1]);
        double nearest = std::numeric_limits<double>::infinity();
        for (int k = 0; k <= 2000; ++k) {
            nearest = std::min(nearest, qvx::geo::length(on_axis(k / 20.0) - point));
        }
        double station = 0;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), point, station, &distance), 128);
        EXPECT_NEAR(distance, nearest, 1e-3) << station;
    }
}

TEST_F(PerpendicularFoot, TakesTheNearerEndOfTheRangeWhereTheDistanceFallsTowardsBoth) {
    // A point across the centre from an arc of radius 10, 1 above its plane, lies farthest from the arc near
    // the middle of the range, and nearer to it towards both ends. The one run of the range's piece went down
    // to whichever end it set out for, 30.032 away, where the other end lies 29.897 away; on the main axis and
    // on a secondary axis 30 inside an arc of radius 40 alike.
    const auto on_arc = [](double radius, double angle) {
        return radius * Vec3{std::cos(angle), std::sin(angle), 0};
    };
    const Vec3 point = on_arc(10, 1.625) + Vec3{0, -30, 1};
    const struct {
        const char* what;
        double radius;
        int secondary;
    } cases[] = {{"main axis", 10, 0}, {"secondary axis", 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        geometry_store().reset();
        const LineHandle line = axis({arc(c.radius, 0, 2.5)});
        if (c.secondary) {
            SecondaryAxis secondary;
            secondary.id = 1;
            secondary.dy = c.radius - 10;
            QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
        }
        for (const StationRange range : {StationRange{1.5, 1.75}, StationRange{1.75, 1.5}}) {
            double station = 0;
            double distance = 0;
            EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get(), c.secondary), Options(), point, station, &distance,
                                      StationRange{range[0] * c.radius, range[1] * c.radius}),
                      128);
            EXPECT_NEAR(station, 1.75 * c.radius, 1e-9);
            EXPECT_NEAR(distance, qvx::geo::length(on_arc(10, 1.75) - point), 1e-9);
        }
    }
}

TEST_F(PerpendicularFoot, FindsTheSameFootWithinARangeThatReachesBeyondTheLine) {
    // A range past an end of the line gave the piece at that end no candidate of its nearer end: a point behind
    // both ends of a quarter arc of radius 20 had its foot answered at the start, 34.785 away, where the end
    // lies 33.616 away. And the runs on a clothoid, bounded by a range a billion long, stopped up to 0.3 short.
    const LineHandle quarter = axis({arc(20, 0, 0.5 * std::numbers::pi)});
    const Vec3 behind{-13, -11, 0};
    const double quarter_end = 10 * std::numbers::pi;
    const Vec3 end = testing_lines::offset_clothoid_point(100, 0);
    const LineHandle clothoid = axis({testing_lines::clothoid(40, 100, end)}, 2);
    const Vec3 beside = testing_lines::offset_clothoid_point(8, 0) + Vec3{0, -11, 1.5};
    double nearest = std::numeric_limits<double>::max();
    for (int k = 0; k <= 20000; ++k) {
        nearest = std::min(nearest, length(testing_lines::offset_clothoid_point(k * 0.005, 0) - beside));
    }
    for (const StationRange range : {StationRange{-1e9, 1e9}, StationRange{-5, 1e9}, StationRange{1e9, -1}}) {
        SCOPED_TRACE(testing::PrintToString(range));
        double station = 0;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GAXLOT8(view_line(quarter.get()), Options(), behind, station, &distance, range), 128);
        EXPECT_NEAR(station, quarter_end, 1e-9);
        EXPECT_NEAR(distance, length(Vec3{0, 20, 0} - behind), 1e-9);
        EXPECT_LT(QDB_GEO_GAXLOT8(view_line(clothoid.get()), Options(), beside, station, &distance, range), 128);
        EXPECT_NEAR(distance, nearest, 1e-4);
        EXPECT_NEAR(length(testing_lines::offset_clothoid_point(station, 0) - beside), distance, 1e-3);
    }
}

TEST_F(PerpendicularFoot, FailsForARangeWhollyBeyondTheLine) {
    // Such a range holds no station of the line. A straight, an arc and a clothoid answered a station outside
    // their domains with only the range-end bit set; over 150 to 200 an arc of radius 20 and length 31.4 even
    // answered station 90.7, outside the range too, 12.86 away where its nearest point lies 33.6 away.
    const std::vector<NamedLine> lines = straight_arc_and_clothoid();
    const Vec3 point{-13, -11, 0};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.what);
        const double end = l.line->smax;
        for (const StationRange range : {StationRange{end + 1, end + 5}, StationRange{150, 200}, StationRange{-5, -1}}) {
            SCOPED_TRACE(testing::PrintToString(range));
            double station = 7;
            double distance = 7;
            EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(l.line.get()), Options(), point, station, &distance, range), 128);
            EXPECT_EQ(station, 7);
            EXPECT_EQ(distance, 7);
        }
        // A range that touches the line at its end still has its foot there.
        double station = 0;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(l.line.get()), Options(), point, station, nullptr, StationRange{end, end + 5}),
                  foot_code::at_range_end);
        EXPECT_NEAR(station, end, 1e-9);
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOfASecondaryAxisForARangeJustBeyondItsEnds) {
    // A range that misses the domain by less than the length tolerance still has its foot at the line's end, as
    // on the main axis; on a secondary axis such a range, one ulp past an end, failed.
    LineHandle line = axis({straight({0, 0, 0}, {20, 0, 0}, 0, 20)}, line_type::straight);
    SecondaryAxis secondary;
    secondary.id = 1;
    secondary.dy = 5;  // the axis runs along y = 5
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
    const double half_tolerance = 0.5 * QDB_GEOX_GET_DLTOL();
    const struct {
        StationRange range;
        double station;
    } cases[] = {
        {{std::nextafter(20.0, 21.0), 40}, 20},
        {{20 + half_tolerance, 40}, 20},
        {{-1, std::nextafter(0.0, -1.0)}, 0},
        {{-1, -half_tolerance}, 0},
    };
    const Vec3 point{-13, -11, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.range));
        double station = -7;
        double distance = -7;
        EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), point, station, &distance, c.range),
                  foot_code::at_range_end);
        EXPECT_NEAR(station, c.station, 2 * half_tolerance);
        EXPECT_NEAR(distance, std::hypot(c.station + 13, 16), 2 * half_tolerance);
    }
}

TEST_F(PerpendicularFoot, FailsForARangeWithAnEndThatIsNoNumber) {
    // Such an end bounds nothing: the feet on an arc and a clothoid, and on an axis beside a transition, were
    // answered as success at a piece's end or a run's start, up to twice as far as the nearest point of the line.
    std::vector<NamedLine> lines = straight_arc_and_clothoid();
    lines.push_back({"secondary axis", transition_with_offset_axis(0, 1.0 / 40, 100, 20)});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& l : lines) {
        SCOPED_TRACE(l.what);
        for (const StationRange range : {StationRange{nan, 10}, StationRange{5, nan}, StationRange{nan, nan}}) {
            SCOPED_TRACE(testing::PrintToString(range));
            double station = 7;
            double distance = 7;
            EXPECT_EQ(QDB_GEO_GAXLOT8(view_line(l.line.get()), Options(), {6, 3, 0}, station, &distance, range), 128);
            EXPECT_EQ(station, 7);
            EXPECT_EQ(distance, 7);
        }
    }
}

TEST_F(PerpendicularFoot, MeasuresTheFootOfASecondaryAxisAtTheEndOfItsRangeOnThatAxis) {
    // Where the range began at or beyond the last piece's start, the pieces before it were passed over and the
    // next one took its start from the line itself: the foot at station 100 of an axis 20 to the left of a
    // clothoid was answered at the distance of the line's point there, 9.06 where the axis lies 22.45 away.
    for (const double offset : {-20.0, 20.0, 40.0, 80.0}) {
        geometry_store().reset();
        const LineHandle line = transition_with_offset_axis(0, 1.0 / 40, 100, offset);
        const auto on_axis = [&](double s) {
            return testing_lines::offset_transition_point(0, 1.0 / 40, 100, s, offset);
        };
        const Vec3 point = on_axis(65) + Vec3{30, 0, 0};
        for (const StationRange range : {StationRange{100, 100}, StationRange{100, 120}, StationRange{120, 100},
                                         StationRange{50, 50}, StationRange{0, 0}}) {
            SCOPED_TRACE(testing::Message() << offset << ": " << range[0] << " to " << range[1]);
            const double at = std::clamp(range[0], 0.0, 100.0);
            double station = 0;
            double distance = 0;
            EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), point, station, &distance, range), 128);
            EXPECT_NEAR(station, at, 1e-9);
            EXPECT_NEAR(distance, qvx::geo::length(on_axis(at) - point), 1e-3);
        }
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOfAVaryingSecondaryAxisThatTurnsBackOrBendsBesideATransition) {
    // The same clothoid with an axis variable as its offset. Rising by 0.8 a unit from 30 at station 30, the axis
    // runs back against the line from about 66, where k d passes 1: the walk took a varying offset for one that
    // never reaches the centre of curvature, and 2 of these 40 feet lay short of the turn, up to 1.3 farther than
    // the nearest point. A spike from 10 up to 20 at 60 and back at 70 bends the axis at 50, 60 and 70, where the
    // nearest point of a point beyond the corner is the corner: the walk did not end its pieces there, and 7 of
    // these 40 feet were answered inside a piece, up to 2.7 farther.
    using testing_lines::variable_segment;
    const Vec3 end = testing_lines::offset_clothoid_point(100, 0);
    const struct {
        std::vector<AxisVariableEntry> table;
        std::function<double(double)> offset_at;
    } cases[] = {
        {{variable_segment(0, 30, 0), variable_segment(30, 30, 0.8)},
         [](double s) { return s < 30 ? 30 : 30 + 0.8 * (s - 30); }},
        {{variable_segment(0, 10, 0), variable_segment(50, 10, 1), variable_segment(60, 20, -1),
          variable_segment(70, 10, 0)},
         [](double s) { return 10 + std::max(0.0, 10 - std::abs(s - 60)); }},
    };
    for (const auto& [table, offset_at] : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << offset_at(60) << " at 60");
        const LineHandle line = axis({testing_lines::clothoid(40, 100, end)}, 2);
        testing_lines::offset_secondary_axis_by(*line, table);
        expect_feet_beside_clothoid(*line, 1, offset_at);
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOfAVaryingSecondaryAxisWhoseOwnDirectionTurnsFarWithinAPiece) {
    // Transitions with offsets that rise, bend and fall steeply towards the radius, so that the axis turns through
    // a right angle or more within an eighth of the transition, while its reach stays below 1 (no cusp). The walk
    // cut such a transition in eighths or not at all, and a piece's one start value led to a piece end or another
    // dip of the distance: these feet lay 0.3 to 2.9 farther than the axis's nearest point, answered as success.
    // The nearest point comes from the axis's closed form in chords of 0.01.
    using testing_lines::variable_segment;
    const struct {
        double k0;
        double k1;
        std::vector<AxisVariableEntry> table;
        Vec3 point;
    } cases[] = {
        {0.01299,
         0.01347,
         {variable_segment(0, 71.836, -1.7622, 0.03865), variable_segment(30.456, 54.017, 0.29738, -0.012115),
          variable_segment(53.239, 54.504, 0.56362, -0.037219), variable_segment(80, 42.932, 0)},
         {5.1387, 55.936, 0}},
        {0.013993,
         -0.0070214,
         {variable_segment(0, -13.835, 1.5924, 0.024973), variable_segment(27.937, 50.145, 0.2573, 0.029369),
          variable_segment(64.342, 98.434, -1.2939, -0.040685), variable_segment(80, 68.198, 0)},
         {3.0203, 71.180, 0}},
    };
    for (const auto& c : cases) {
        // Named copies: a lambda may not capture the names of a structured binding in every compiler.
        const double k0 = c.k0;
        const double k1 = c.k1;
        const std::vector<AxisVariableEntry>& table = c.table;
        const Vec3& point = c.point;
        SCOPED_TRACE(testing::Message() << "curvature " << k0 << " to " << k1);
        const auto offset_at = [&table](double station) {
            const AxisVariableEntry* entry = &table.front();
            for (const AxisVariableEntry& later : table) {
                entry = station >= later.vs0 ? &later : entry;
            }
            const double d = station - entry->vs0;
            return entry->coef[0] + (entry->coef[1] + (entry->coef[2] + entry->coef[3] * d) * d) * d;
        };
        const auto axis_point = [&](double station) {
            return testing_lines::offset_transition_point(k0, k1, 100, station, offset_at(station));
        };
        const LineHandle line = axis(
            {testing_lines::transition(k0, k1, 100, testing_lines::offset_transition_point(k0, k1, 100, 100, 0))}, 2);
        testing_lines::offset_secondary_axis_by(*line, table);
        double nearest = std::numeric_limits<double>::max();
        Vec3 from = axis_point(0);
        for (int k = 1; k <= 10000; ++k) {
            const Vec3 to = axis_point(k * 0.01);
            const Vec3 chord = to - from;
            const double t = std::clamp(dot(point - from, chord) / dot(chord, chord), 0.0, 1.0);
            nearest = std::min(nearest, length(point - (from + chord * t)));
            from = to;
        }
        double station = 0;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GAXLOT8(view_line(line.get(), 1), Options(), point, station, &distance), 128);
        EXPECT_NEAR(distance, nearest, 1e-3);
        EXPECT_NEAR(length(axis_point(station) - point), distance, 1e-3);
    }
}

TEST_F(PerpendicularFoot, FindsTheFootOnALinkedSecondaryAxisInEitherMode) {
    // The main axis is a quarter circle with a secondary axis 1 offset by 1 across it; a second item links
    // to it and follows that secondary axis. The offset axis is concentric, so only the distance tells the
    // axes apart.
    const LineHandle main_axis = axis({arc(5, 0, pi / 2)});
    SecondaryAxis offset;
    offset.id = 1;
    offset.dy = 1;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*main_axis, offset);
    const LineHandle linking = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number + 1);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*linking, main_axis));
    linking->type = main_axis->type;
    linking->smin = main_axis->smin;
    linking->smax = main_axis->smax;
    linking->secondary = 1;
    const LineView secondary = view_line(linking.get());
    for (const int options : {0, Options::start_value_mode}) {
        SCOPED_TRACE(options);
        double station = 1;
        double distance = 0;
        EXPECT_LT(QDB_GEO_GAXLOT8(secondary, Options(options), {6, 8, 0}, station, &distance), 128);
        LinePoint there;
        ASSERT_EQ(QDB_GEO_GAXIS8(secondary, Options(), station, {.tangent = true}, there), 0);
        const Vec3 offset_to_point = Vec3{6, 8, 0} - there.point;
        // The solve stops when the gradient falls below 1e-7 of the domain's width.
        EXPECT_NEAR(dot(offset_to_point, there.tangent), 0, 1e-6);
        EXPECT_NEAR(distance, length(offset_to_point), 1e-9);
        EXPECT_NEAR(std::fabs(distance - 5), 1, 1e-9);
        EXPECT_NEAR(station, 4.636476090, 1e-6);
    }
}

TEST_F(PerpendicularFoot, RefusesLinesWithoutGeometry) {
    const LineHandle empty = axis({}, line_type::straight);
    const LineHandle unusable = axis({arc(5, 0, pi / 2)}, -1);
    for (const LineView& line : {view_line(empty.get()), view_line(unusable.get()), LineView{}}) {
        double station = 7;
        double distance = 8;
        EXPECT_EQ(QDB_GEO_GAXLOT8(line, Options(), {1, 1, 0}, station, &distance), 128);
        EXPECT_EQ(station, 7);
        EXPECT_EQ(distance, 8);
    }
}

TEST_F(PerpendicularFoot, GivesTheSameFootThroughEveryMember) {
    const LineHandle stored = written_and_read(*axis(arcs(10, 0, pi, 2)));
    const Vec3f point{3, 9, 0};
    double station = 0;
    double distance = 0;
    ASSERT_EQ(QDB_GEO_GAXLOT8(view_line(stored.get()), Options(), convert<double>(point), station, &distance), 0);
    const auto single = [&](auto&& member) {
        float s = 0;
        float d = 0;
        EXPECT_EQ(member(s, d), 0);
        EXPECT_EQ(s, static_cast<float>(station));
        EXPECT_EQ(d, static_cast<float>(distance));
    };
    const auto wide = [&](auto&& member) {
        double s = 0;
        double d = 0;
        EXPECT_EQ(member(s, d), 0);
        EXPECT_EQ(s, station);
        EXPECT_EQ(d, distance);
    };
    const Vec3 wide_point = convert<double>(point);
    wide([&](double& s, double& d) { return QDB_GEO_GAXLOT7(descriptor, Options(), wide_point, s, &d); });
    wide([&](double& s, double& d) { return QDB_GEO_GAXLOT6(stored.get(), 0, Options(), wide_point, s, &d); });
    single([&](float& s, float& d) { return QDB_GEO_GAXLOT1(descriptor, Options(), point, s, &d); });
    single([&](float& s, float& d) { return QDB_GEO_GAXLOT2(stored.get(), Options(), point, s, &d); });
    single([&](float& s, float& d) { return QDB_GEO_GAXLOT3(stored.get(), 0, Options(), point, s, &d); });

    float s = 0;
    const std::array<int, 3> missing{0, line_kind::axis, axis_number + 1};
    EXPECT_EQ(QDB_GEO_GAXLOT1(missing, Options(), point, s), 128);
    EXPECT_EQ(QDB_GEO_GAXLOT2(nullptr, Options(), point, s), 128);
    EXPECT_EQ(QDB_GEO_GAXLOT3(nullptr, 0, Options(), point, s), 128);
    double ds = 0;
    EXPECT_EQ(QDB_GEO_GAXLOT6(nullptr, 0, Options(), wide_point, ds), 128);
    EXPECT_EQ(QDB_GEO_GAXLOT7(missing, Options(), wide_point, ds), 128);
}

TEST_F(PerpendicularFoot, TracesFeetAndFailures) {
    q::settings().set_options(trace_option_group, debug_bit::searches);
    QDB_GEO_INITIALIZE(0);
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    const LineHandle empty = axis({}, line_type::straight);
    double station = 1;
    QDB_GEO_GAXLOT8(view_line(line.get()), Options(), {4, 3, 0}, station);
    QDB_GEO_GAXLOT8(view_line(empty.get()), Options(), {4, 3, 0}, station);
    ASSERT_EQ(process_.lines().size(), 2u);
    EXPECT_EQ(process_.lines()[0],
              "QDB_GEO_GAXLOT  : GLN= 1000007 MODE=  0: XYZ=     4.000     3.000     0.000 S=     4.000 "
              "DIST=     3.000 ITER=   0 IER=   0");
    EXPECT_EQ(process_.lines()[1],
              "QDB_GEO_GAXLOT  : ERROR: GLN= 1000007 MODE=  0: XYZ=     4.000     3.000     0.000 S=     4.000 "
              "DIST=     0.000 ITER=   0 IER= 128");
}

}  // namespace
}  // namespace qvx::geo

// The crossing of lines with planes. Expected stations are closed forms of straights and circles: a circle of
// radius r about the origin meets the plane y = h at the angle asin(h / r), so at the station r asin(h / r)
// from its start on the x axis.

#include "qvx/geo/evaluation/line_plane_intersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "close_knots_nurbs.h"
#include "qvx/geo/evaluation/alignment_setup.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/settings.h"
#include "search_fixture.h"

namespace qvx::geo {
namespace {

using namespace search_fixture;
constexpr double pi = std::numbers::pi;

class LinePlaneIntersection : public SearchTest {};

/// Expects a crossing of `line` with the plane of unit `normal` at `level` within the length tolerance, found at
/// the station `first`, within `reach` of it.
void expect_first_crossing(const LineHandle& line, const Vec3& normal, double level, double first,
                           double reach = 1e-3) {
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), normal * level, normal, station, &distance), 128);
    EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
    EXPECT_NEAR(station, first, reach);
}

/// A NURBS line of `degree` through `points` (with weights where `weighted`) and a plane it crosses at `crossings`.
struct NurbsCrossingRow {
    int degree;
    bool weighted;
    std::vector<double> points;
    std::vector<double> knots;
    Vec3 plane_point;
    Vec3 normal;
    std::vector<double> crossings;
};

/// The NURBS line of `row`, its stations its parameters.
LineHandle nurbs_line_of(const NurbsCrossingRow& row) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000902);
    const int type = row.weighted ? line_type::rational_nurbs : line_type::nurbs;
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | type, row.degree,
                                     PointList{row.points, row.weighted ? 4 : 3}, row.knots),
              GeoStatus::ok);
    return line;
}

/// Expects the line of `row` answered on its plane within the length tolerance, at one of its crossings.
void expect_nurbs_crossing(const NurbsCrossingRow& row) {
    SCOPED_TRACE(row.degree);
    const LineHandle line = nurbs_line_of(row);
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), row.plane_point, row.normal, station, &distance),
              128);
    EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
    const double nearest = *std::min_element(row.crossings.begin(), row.crossings.end(), [&](double a, double b) {
        return std::fabs(a - station) < std::fabs(b - station);
    });
    EXPECT_NEAR(station, nearest, 1e-6);
}

/// The station and distance of a single-precision member, widened.
template <class Call>
int widened(double& station, double& distance, Call&& call) {
    float narrow_station = 0;
    float narrow_distance = 0;
    const int code = call(narrow_station, narrow_distance);
    station = narrow_station;
    distance = narrow_distance;
    return code;
}

TEST_F(LinePlaneIntersection, FindsTheFirstCrossingOfAHalfCircleInPieces) {
    // Radius 5 from (5, 0, 0) to (-5, 0, 0) in four segments; the plane y = 3 is crossed twice.
    const LineHandle half = axis(arcs(5, 0, pi, 4));
    const LineView view = view_line(half.get());
    double station = 7;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view, Options(), {0, 3, 0}, {0, 1, 0}, station, &distance), 128);
    EXPECT_NEAR(station, 3.217505544, 1e-8);
    EXPECT_NEAR(distance, 0, 1e-8);

    // From a start near the second crossing one run finds that one.
    station = 12;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view, Options(Options::start_value_mode), {0, 3, 0}, {0, 1, 0}, station, &distance),
              128);
    // The solver stops where the plane lies within 1e-7 of the domain.
    EXPECT_NEAR(station, 12.490457724, 2e-6);
    EXPECT_NEAR(distance, 0, 2e-6);
}

TEST_F(LinePlaneIntersection, FindsCrossingsOfArcsOfMoreThanAHalfTurnInOneSegment) {
    // Radius 5 about the origin against the plane x = -3, first met at the angle pi - acos(3 / 5): the chord of
    // a 330 degree arc ends short of the plane, and that of a full circle has no length. An arc stored turning far
    // beyond a whole turn meets the plane first in its first turn: in 64 pieces of whole turns each chord had no
    // length, and no crossing was found; in longer pieces a later turn's crossing or none was answered. The solve
    // stops within the tolerances of so long a line.
    struct Case {
        double sweep;
        double tolerance;
    };
    for (const Case& c : {Case{330 * pi / 180, 1e-8}, Case{2 * pi, 1e-8}, Case{128 * pi, 1e-3}, Case{300, 1e-3},
                          Case{1000.5, 1e-3}}) {
        SCOPED_TRACE(c.sweep);
        const LineHandle round = axis({arc(5, 0, c.sweep, 0)});
        double station = 7;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(round.get()), Options(), {-3, 0, 0}, {1, 0, 0}, station, &distance),
                  128);
        EXPECT_NEAR(station, 5 * (pi - std::acos(0.6)), c.tolerance);
        EXPECT_NEAR(distance, 0, c.tolerance);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingOfARisingCircularElementInALaterTurn) {
    // An alignment's circular element of radius 5 stored turning 300 rad rises from 0 to 100 along a parabola
    // of no start grade, z = 100 (s / L)^2: it meets the level 81 at nine tenths of its length L, some 43 turns
    // on. Its first turn never reaches that high.
    LineSegment element = arc(5, 0, 300);
    element.type = 2;
    element.p1.z = 100;
    const LineHandle rising = axis({element}, 2);
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(rising.get()), Options(), {0, 0, 81}, {0, 0, 1}, station, &distance), 128);
    // The search ends at a squared distance below the length tolerance, here at a grade of 0.12.
    EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
    EXPECT_NEAR(station, 0.9 * element.s1, std::sqrt(QDB_GEOX_GET_DLTOL()) / 0.12);
}

TEST_F(LinePlaneIntersection, FindsShallowCrossingsOfARisingCircularElement) {
    // Circular elements rising from no grade along a parabola, z = H (s / L)^2, H one or ten radii a turn, against
    // the level planes they reach a third of a radian after their start, halfway and a third of a radian before
    // their end, where they rise but slightly: the runs stopped where the squared offset is flat, and the best of
    // them, up to 1,380 from the plane and many turns from its crossing, was answered. The crossing is now sought
    // inside the piece whose ends lie on either side.
    for (const double r : {1e3, 1e6}) {
        for (const double turning : {100.0, 1e4}) {
            for (const double rise : {1.0, 10.0}) {
                LineSegment element = arc(r, 0, turning);
                element.type = 2;
                element.p1.z = rise * r * turning / (2 * pi);
                const LineHandle rising = axis({element}, 2);
                for (const double share : {0.3 / turning, 0.5, 1 - 0.3 / turning}) {
                    SCOPED_TRACE(testing::Message() << "r " << r << ", " << turning << " rad, rising " << rise
                                                    << ", at " << share);
                    const double height = element.p1.z * share * share;
                    double station = 0;
                    double distance = -1;
                    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(rising.get()), Options(), {0, 0, height}, {0, 0, 1},
                                                station, &distance),
                              128);
                    // The search ends at a squared offset below the length tolerance.
                    EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
                    const double along = station / element.s1;
                    EXPECT_NEAR(std::fabs(element.p1.z * along * along - height), distance, 1e-9 * element.p1.z);
                }
            }
        }
    }
}

TEST_F(LinePlaneIntersection, FindsACrossingOfARisingCircularElementOfThousandsOfTurnsWithAPlaneAcrossThem) {
    // Radius 1,000 about the z axis from (1000, 0, 0), rising by a thousandth of a radius a turn, against planes
    // across x and y that every turn crosses twice. In 64 pieces of 25 turns and more, whose chords tell little of
    // where the turns cross, a point up to a radius from the plane was answered, or none.
    constexpr double r = 1000;
    for (const double turning : {3200 * pi, 1e4, 6e4}) {
        LineSegment element = arc(r, 0, turning);
        element.type = 2;
        element.p1.z = 1e-3 * r * turning / (2 * pi);
        const LineHandle rising = axis({element}, 2);
        for (const Vec3& normal : {Vec3{1, 0, 0}, Vec3{0, 1, 0}}) {
            for (const double offset : {0.3 * r, 0.84 * r}) {
                SCOPED_TRACE(testing::Message() << turning << " rad, plane " << normal.x << " " << normal.y << " at "
                                                << offset);
                double station = 0;
                double distance = -1;
                EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(rising.get()), Options(), normal * offset, normal, station,
                                            &distance),
                          128);
                EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
                const Vec3 at = on_circle(r, station / r);
                EXPECT_NEAR(dot(at, normal), offset, std::sqrt(QDB_GEOX_GET_DLTOL()));
            }
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTwoCrossingsOfAPieceWhoseEndsLieOnOneSideOfThePlane) {
    // An alignment's circular element of radius 1 turning 6.35 rad from a grade of 0.5 down to -10.1, heights
    // h = 3.175 t - 13.275 t^2 at t of its length: it rises above the level 0.12 and falls back below it within its
    // first quarter-turn piece, whose ends both lie below, and no crossing was answered. The first is found.
    LineSegment element = arc(1, 0, 6.35);
    element.type = 2;
    element.t0.z = 0.5;
    element.p1.z = -10.1;
    const LineHandle falling = axis({element}, 2);
    const double grade_run = 0.5 * element.du;
    const double bend = element.p1.z - grade_run;
    for (const double level : {0.12, 0.1897}) {
        SCOPED_TRACE(level);
        double station = 0;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(falling.get()), Options(), {0, 0, level}, {0, 0, 1}, station, &distance),
                  128);
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        const double first = (-grade_run + std::sqrt(grade_run * grade_run + 4 * bend * level)) / (2 * bend);
        const double share = station / element.s1;
        EXPECT_NEAR(bend * share * share + grade_run * share, level, std::sqrt(QDB_GEOX_GET_DLTOL()));
        EXPECT_LT(share, -grade_run / (2 * bend));  // before the top, on the way up
        EXPECT_NEAR(share, first, 0.05);
    }
}
TEST_F(LinePlaneIntersection, FindsTheCrossingsOfAPieceWhoseOffsetTurnsTwiceBetweenEndsOnOneSide) {
    // A circular element about the z axis from (r, 0, 0) over two turns less 0.3 rad, in eight pieces, rising or
    // falling at a grade g against a plane whose normal is tilted beta from z towards the angle alpha. Its offset
    // from the plane is r sin(beta) cos(x - alpha) + r cos(beta) g x at the angle x; with |g| cos(beta) =
    // sin(beta) cos(0.7) its slope turns 0.7 to either side of a piece's middle, where alpha sets it: the last
    // piece of the rising element, whose ends head towards the plane, the first of the falling one, whose ends
    // head away. The plane lies just below the top between the turns, so that the offset rises across it and falls
    // back while both ends of the piece lie below it, and no other turn reaches it: no crossing was answered. The
    // first is found, on the way up to the top.
    constexpr double delta = 0.7;
    constexpr double beta = 1.2;
    const double turning = 4 * pi - 0.3;
    const double piece = turning / 8;
    struct Case {
        double sense;  // 1 rising, -1 falling
        double piece_start;
    };
    for (const Case& c : {Case{1, turning - piece}, Case{-1, 0}}) {
        const double centre = c.piece_start + piece / 2;
        const double alpha = centre - c.sense * pi / 2;
        const double top = centre - c.sense * delta;
        const double grade = c.sense * std::cos(delta) * std::tan(beta);
        const Vec3 normal{std::sin(beta) * std::cos(alpha), std::sin(beta) * std::sin(alpha), std::cos(beta)};
        for (const double r : {1.0, 1000.0, 1e5}) {
            SCOPED_TRACE(testing::Message() << c.sense << ", radius " << r);
            const auto offset = [&](double x) { return dot(normal, on_circle(r, x) + Vec3{0, 0, grade * r * x}); };
            const double ends = std::max(offset(c.piece_start), offset(c.piece_start + piece));
            const double level = offset(top) - (offset(top) - ends) / 2;
            LineSegment element = arc(r, 0, turning);
            element.type = 2;
            element.t0.z = grade;
            element.p1.z = grade * element.du;
            const LineHandle line = axis({element}, 2);
            double station = 0;
            double distance = -1;
            EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), normal * level, normal, station, &distance),
                      128);
            EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
            const double x = station / r;
            EXPECT_NEAR(offset(x), level, std::sqrt(QDB_GEOX_GET_DLTOL()));
            EXPECT_GT(x, top - 2 * delta);
            EXPECT_LT(x, top);
        }
    }
}


TEST_F(LinePlaneIntersection, FindsTheCrossingsOfAGradedTransitionWhoseOffsetTurnsTwiceBetweenEndsOnOneSide) {
    // A clothoid from curvature 0 to 1/40 over 100, in one piece, its direction angle s^2 / 8000, rising or falling
    // at a grade against planes whose offset from it rises across the plane and falls back between two turns,
    // while both ends lie below it heading the same way: no crossing was answered. The first two normals are
    // tilted beta = 0.3 from z so that the slope of the offset, sin(beta) cos(angle - alpha) + cos(beta) grade,
    // turns at 0.3 and 1.1 rad, or at 0.1 and 1 rad, with the plane half way between the top and the higher end.
    // The third plane lies 0.01 below the top, its normal pointing down, so that the slope's change at the start,
    // where the curvature is 0, is -0. End point, levels and first crossings by SciPy quadrature and root finding.
    struct Case {
        double grade;
        Vec3 normal;
        double level;
        double first;
    };
    for (const Case& c : {Case{0.2849175535465642,
                               {-0.22602632124962296, -0.1903793440673727, 0.955336489125606},
                               1.1230058110658323,
                               27.94074265899388},
                          Case{-0.27854092961362964,
                               {0.25193822294288487, 0.1544646379128313, 0.955336489125606},
                               0.7714368163637371,
                               80.45374935308676},
                          Case{-0.2,
                               {-0.12327397974849062, -0.1624989733045896, -0.9789778391730443},
                               3.124846977929524,
                               67.13747521302658}}) {
        SCOPED_TRACE(c.grade);
        const LineHandle line =
            axis({testing_lines::clothoid(40, 100, {85.46538284017853, 37.24136225632354, 0}, c.grade)}, 2);
        expect_first_crossing(line, c.normal, c.level, c.first);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfALevelTransitionWhoseCurvatureChangesSign) {
    // A level clothoid over 100 whose curvature runs from -1/40 to 1/40, or from 1/40 to -1/60, turns back in
    // plan, so that its offset from a plane tilted 0.3 rad or upright may rise across the plane and fall back
    // between two turns while both ends lie below it heading the same way: no crossing was answered. Each plane
    // lies 0.3 below the top of the offset. End points, levels and first crossings by Gauss-Legendre quadrature
    // and a dense scan with bisection.
    struct Case {
        double k0;
        double k1;
        Vec3 end;
        Vec3 normal;
        double level;
        double first;
    };
    for (const Case& c : {Case{-1.0 / 40, 1.0 / 40, {89.8388775517578, -39.835671452952994, 0},
                               {-0.12147175099135335, -0.2694008282397356, 0.9553364891256061}, 0.7304354096182173,
                               65.37670885676636},
                          Case{-1.0 / 40, 1.0 / 40, {89.8388775517578, -39.835671452952994, 0},
                               {-0.4110438076762636, -0.9116155923255146, 0}, 3.1868526293333135, 71.60345534274745},
                          Case{1.0 / 40, -1.0 / 60, {83.26599047923662, 51.85267927664969, 0},
                               {0.5839603576017621, -0.8117821756786867, 0}, 8.915565750145657, 28.071686129469505}}) {
        SCOPED_TRACE(c.first);
        const LineHandle line = axis({testing_lines::transition(c.k0, c.k1, 100, c.end)}, 2);
        expect_first_crossing(line, c.normal, c.level, c.first);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfAGradedTransitionWhoseCurvatureChangesSign) {
    // A clothoid rising at a grade whose curvature changes sign, against a plane tilted about 0.3 rad: the slope of
    // its offset, sin(beta) cos(angle - alpha) + cos(beta) grade, first heads away from zero as its direction turns
    // towards alpha, then crosses zero twice as it turns back, so that its offset rises across the plane and falls
    // back while both ends lie below it. The whole transition was tried as one piece, whose start heads away, and
    // no crossing was answered. End points and first crossings by SciPy quadrature and root finding; the offset's
    // slope there is about 0.02, so that the length tolerance reaches 0.5 along the line.
    struct Case {
        double k0;
        double k1;
        double length;
        double grade;
        Vec3 end;
        Vec3 normal;
        double level;
        double first;
    };
    for (const Case& c : {Case{0.0085239772227849436, -0.020988022228516489, 146.68977638556214, 0.27989849577887937,
                               {139.26394063403777, -12.670602869399627, 0},
                               {-0.27119599474034428, 0.12724839037374516, 0.95407577245420405}, 0.291985190207183,
                               29.826723363095446},
                          Case{-0.011402819970722648, 0.015270406237275946, 101.69099431221619, 0.53752053851732917,
                               {100.18399944177752, -12.890709814761625, 0},
                               {-0.48647036807590177, -0.093381564756098934, 0.86869238764236856},
                               0.13891790001760657, 42.19793980665157}}) {
        SCOPED_TRACE(c.first);
        const LineHandle line = axis({testing_lines::transition(c.k0, c.k1, c.length, c.end, c.grade)}, 2);
        expect_first_crossing(line, c.normal, c.level, c.first, 0.5);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfAnArcWhoseChordMeetsThePlaneJustBeyondItsEnd) {
    // An arc of radius r about the origin from -1.5 to 1.5 rad against a plane across the angle 1.5 - delta, which
    // its arc crosses by 0.05 about that angle and leaves again before its end, 0.1 below it. Its chord meets the
    // plane a few hundred-thousandths of its length beyond that end, within the tolerance of the chord's crossing,
    // so that the run from there ended at the end and the crossing inside was sought between ends on one side:
    // the arc was answered 0.1 from the plane. One of its two crossings is found.
    constexpr double over = 0.05;
    constexpr double end_below = 0.1;
    for (const double r : {1e3, 1e5, 1e7}) {
        SCOPED_TRACE(r);
        const double delta = std::sqrt(2 * (over + end_below) / r);
        const double top = 1.5 - delta;
        const Vec3 normal{std::cos(top), std::sin(top), 0};
        const LineHandle line = axis({arc(r, -1.5, 1.5)});
        double station = 0;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), normal * (r - over), normal, station, &distance),
                  128);
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        const double angle = -1.5 + station / r;
        EXPECT_NEAR(r * std::cos(angle - top), r - over, std::sqrt(QDB_GEOX_GET_DLTOL()));
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingOfARisingCircularElementUnderATiltedReferenceNormal) {
    // Radius 10, heights along a reference normal tilted 1.2 rad from z, ending level in z with a level start
    // tangent, against the plane across that normal at the height it reaches at 0.8 of its length, where its
    // first turn never reaches: taken as one whose turns repeat, it was answered as no crossing.
    for (const double turning : {20.5, 298.5}) {
        SCOPED_TRACE(turning);
        const testing_lines::TiltedRisingElement rising = testing_lines::tilted_rising_element(10, turning, 1.2);
        const LineHandle line = testing_lines::line_of(rising);
        double station = 0;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), rising.point(0.8), rising.up, station, &distance),
                  128);
        // The search ends at a squared distance below the length tolerance; the crossing is a shallow one.
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        const double offset = dot(rising.point(station / rising.element.s1) - rising.point(0.8), rising.up);
        EXPECT_NEAR(std::fabs(offset), distance, 1e-9);
    }
}

TEST_F(LinePlaneIntersection, FindsCrossingsOfTransitionsOfMoreThanAHalfTurnInOneSegment) {
    // A clothoid from curvature 0 to 1/12.5 over 100, turning by 4 rad, against the plane x = 48, which it
    // crosses twice past the chord between its ends: it was answered as no crossing. Stations where
    // x = 48 and end point by SciPy quadrature of the direction angle s² / 2500.
    const LineHandle line = axis({testing_lines::clothoid(12.5, 100, {23.073073121660816, 40.2388244671878, 0})}, 2);
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), {48, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_NEAR(std::min(std::fabs(station - 56.64795645360313), std::fabs(station - 68.4987703628796)), 0, 1e-3);
    EXPECT_LT(distance, QDB_GEOX_GET_DLTOL());
}

TEST_F(LinePlaneIntersection, ReportsTheHeightOfAParallelLineByTheNormalGiven) {
    // A straight from x = 2 to 12 at height 1.5 above the plane z = 0: its start, distance h |N|.
    const LineHandle line = axis({straight({0, 0, 1.5}, {10, 0, 1.5}, 2, 12)}, line_type::straight);
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        double station = 7;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), {0, 0, 0}, {0, 0, scale}, station, &distance),
                  0);
        EXPECT_DOUBLE_EQ(station, 2);
        EXPECT_NEAR(distance, 1.5 * scale, 1e-12);
    }
}

TEST_F(LinePlaneIntersection, AnswersACrossingAtAnEndWithinTheDomain) {
    // Oblique planes through the ends of a straight along x from 0 to 100, sought from the caller's stations: the
    // solver lets the station pass an end by its step tolerance, and crossings were answered at 100 + 1.4e-14 or
    // -1.4e-14, beyond the domain that holds the station where no station-handling bit is set.
    const LineHandle line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight);
    const Vec3 normals[] = {{-0.0192157, -1.19220, 0.290756},
                            {-0.323001, 0.387295, -0.0189510},
                            {1.55463, 1.41348, 0.815073},
                            {0.583127, -0.215659, -0.696007},
                            {0.151511, -0.200429, 0.127711}};
    for (const int options : {Options::start_value_mode, Options::start_value_mode | 4}) {
        for (const Vec3& normal : normals) {
            for (const double end : {0.0, 100.0}) {
                for (const double start : {7.73, 22.6, 34.6, 48.7, 48.9, 81.8, 94.5}) {
                    SCOPED_TRACE(testing::Message() << options << " " << normal[0] << " " << end << " from " << start);
                    double station = start;
                    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(options), {end, 0, 0}, normal, station),
                              128);
                    EXPECT_GE(station, 0);
                    EXPECT_LE(station, 100);
                    EXPECT_NEAR(station, end, 1e-9);
                }
            }
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingWhateverTheLengthOfTheNormal) {
    // The squared offset along a short normal fell below the tolerance at once, so that the start station was
    // answered as the crossing; one along a long normal overflowed. The plane through (3, 0, 0) at 45 degrees
    // meets the x axis at x = 3.
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    for (const double scale : {1e-7, 1e-150, 1.0, 1e300}) {
        SCOPED_TRACE(scale);
        for (const Options options : {Options(), Options(Options::start_value_mode)}) {
            double station = 0;
            double distance = -1;
            EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), options, {3, 0, 0}, {scale, scale, 0}, station,
                                        &distance),
                      128);
            EXPECT_NEAR(station, 3, 1e-9);
            EXPECT_NEAR(distance, 0, 1e-9 * scale);
        }
    }
}

TEST_F(LinePlaneIntersection, AnswersNoCrossingWithStationZeroAndAHugeDistance) {
    const struct {
        const char* name;
        LineHandle line;
    } cases[] = {
        // The chord meets the plane x = 20 far beyond its end.
        {"ends before the plane", axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight)},
        {"no segments", axis({})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        double station = 4;
        double distance = 0;
        EXPECT_EQ(QDB_GEO_GAXPLANE8(view_line(row.line.get()), Options(), {20, 0, 0}, {1, 0, 0}, station, &distance),
                  0);
        EXPECT_EQ(station, 0);
        EXPECT_EQ(distance, 1.3407807929942596e154);
    }
}

TEST_F(LinePlaneIntersection, ComparesInPlanWithTheHeightSuppressed) {
    // A straight rising at 45 degrees along x, and the tilted plane x + z = 8: in space they meet at x = 4,
    // in plan (z taken as 0) at x = 8.
    const double length = 10 * std::sqrt(2.0);
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 10}, 0, length)}, line_type::straight);
    const Vec3 normal{1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)};
    const struct {
        int options;
        double station;
    } cases[] = {{0, 4 * std::sqrt(2.0)}, {4, 8 * std::sqrt(2.0)}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.options);
        double station = 0;
        EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(row.options), {4, 0, 4}, normal, station), 128);
        EXPECT_NEAR(station, row.station, 1e-8);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisThatTheMainAxisDoesNotReach) {
    // Arcs of radius 10 about the origin from the x axis, with their secondary axis 1 offset 2 outwards, of radius
    // 12, against planes across x that only the secondary axis reaches, at the angle acos(x / 12) or its mirror
    // beyond the y axis. The pieces were taken from the main axis, whose chords and end tangents miss the plane,
    // and no crossing was answered.
    struct Case {
        double turning;
        double x;
        double angle;
    };
    for (const Case& c : {Case{1.5, 11, std::acos(11.0 / 12)}, Case{0.5, 11.9, std::acos(11.9 / 12)},
                          Case{4.5, -11, pi - std::acos(11.0 / 12)}}) {
        SCOPED_TRACE(testing::Message() << c.turning << " rad, plane x = " << c.x);
        const LineHandle stored = written_and_read(*axis({arc(10, 0, c.turning)}));
        SecondaryAxis offset;
        offset.id = 1;
        offset.dy = -2;
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*stored, offset);
        double station = 0;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE6(stored.get(), 1, Options(), {c.x, 0, 0}, {1, 0, 0}, station, &distance), 128);
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        EXPECT_NEAR(station, 10 * c.angle, 1e-3);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisThatTurnsBackAtACusp) {
    // A secondary axis offset beyond the radius of a transition stops where 1 - k d passes 0 and runs back against
    // the line after it: offset 100 or 60 beside a clothoid from curvature 0 to 1/40, at station 40 or 66.7. Planes
    // through points of the axis on either side of its cusp, crossing it there, were answered as no crossing in
    // the piece across the cusp (9 of 48). The station answered is checked against the axis's closed form.
    const Vec3 end = testing_lines::offset_clothoid_point(100, 0);
    const LineHandle stored = written_and_read(*axis({testing_lines::clothoid(40, 100, end)}, 2));
    for (const auto& [id, offset] : {std::pair{1, 100.0}, std::pair{2, 60.0}}) {
        SecondaryAxis offset_axis;
        offset_axis.id = id;
        offset_axis.dy = offset;
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*stored, offset_axis);
        for (const double through : {20.0, 38.0, 43.0, 64.0, 70.0, 90.0}) {
            for (const double angle : {0.3, 1.2, 2.0, 2.8}) {
                SCOPED_TRACE(testing::Message() << "offset " << offset << ", through " << through << ", at " << angle);
                const Vec3 normal{std::cos(angle), std::sin(angle), 0};
                const Vec3 point = testing_lines::offset_clothoid_point(through, offset);
                double station = 0;
                double distance = -1;
                ASSERT_LT(QDB_GEO_GAXPLANE6(stored.get(), id, Options(), point, normal, station, &distance), 128);
                EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
                EXPECT_LT(std::fabs(dot(normal, testing_lines::offset_clothoid_point(station, offset) - point)),
                          std::sqrt(QDB_GEOX_GET_DLTOL()));
            }
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisWhoseCuspLiesBesideASegmentEnd) {
    // A transition from curvature 1/40 to 0 over 100 with a secondary axis just beyond the radius at its start:
    // the axis has its cusp between 1e-7 and 1e-3 after the start, nearer than the clearance the pieces keep
    // from a cusp, so the piece before the cusp ended before it started, and the search fell back to the main
    // axis's stored ends and answered "no crossing" for planes through points of the axis itself (4 of these
    // 48). Beside the cusp the axis creeps, its squared offset from a plane so flat that runs stopped 0.015 short
    // of it, answered as the crossing (2 of 48). The station answered is checked against the axis's closed form.
    constexpr double k0 = 1.0 / 40;
    const Vec3 end = testing_lines::offset_transition_point(k0, 0, 100, 100, 0);
    const LineHandle stored = written_and_read(*axis({testing_lines::transition(k0, 0, 100, end)}, 2));
    const double offsets[] = {40 * (1 + 1e-9), 40 * (1 + 1e-7), 40 * (1 + 1e-5)};
    for (int id = 1; id <= 3; ++id) {
        SecondaryAxis offset_axis;
        offset_axis.id = id;
        offset_axis.dy = offsets[id - 1];
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*stored, offset_axis);
    }
    for (int id = 1; id <= 3; ++id) {
        const double offset = offsets[id - 1];
        const auto axis_point = [&](double station) {
            return testing_lines::offset_transition_point(k0, 0, 100, station, offset);
        };
        for (const double through : {5.0, 30.0, 60.0, 90.0}) {
            for (const double angle : {0.3, 1.2, 2.0, 2.8}) {
                SCOPED_TRACE(testing::Message() << "offset " << offset << ", through " << through << ", at " << angle);
                const Vec3 normal{std::cos(angle), std::sin(angle), 0};
                const Vec3 point = axis_point(through);
                double station = 0;
                double distance = -1;
                ASSERT_LT(QDB_GEO_GAXPLANE6(stored.get(), id, Options(), point, normal, station, &distance), 128);
                EXPECT_LT(distance, no_plane_crossing);
                EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
                EXPECT_LT(std::fabs(dot(normal, axis_point(station) - point)), std::sqrt(QDB_GEOX_GET_DLTOL()));
            }
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisWhoseSlopeTurnsTwiceBesideItsCusp) {
    // A transition rising at 0.0621 from curvature -0.00215 to 0.01387 over 100, its secondary axis at about the
    // radius at the end. The plane, tilted and nearly along the axis, is crossed twice (by the closed form near
    // stations 14 and 50): the offset from it rises to 0.25 and falls to -1.9 between ends on one side, while the
    // slope at the piece's ends heads away from zero at both, so neither the runs nor the scan looked between, and
    // the search answered "no crossing" (9 of these 12). The station answered is checked against the closed form,
    // its height that of the grade.
    constexpr double k0 = -0.0021521678;
    constexpr double k1 = 0.0138656216;
    constexpr double grade = 0.0621065;
    const Vec3 end = testing_lines::offset_transition_point(k0, k1, 100, 100, 0);
    const LineHandle stored = written_and_read(*axis({testing_lines::transition(k0, k1, 100, end, grade)}, 2));
    const double offsets[] = {(1 + 1e-6) / k1, (1 + 1e-5) / k1, (1 - 1e-6) / k1, (1 + 1e-3) / k1};
    for (int id = 1; id <= 4; ++id) {
        SecondaryAxis offset_axis;
        offset_axis.id = id;
        offset_axis.dy = offsets[id - 1];
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*stored, offset_axis);
    }
    const Vec3 normal{-0.0179410017, -0.908394397, 0.417729267};
    for (int id = 1; id <= 4; ++id) {
        const double offset = offsets[id - 1];
        const auto axis_point = [&](double station) {
            return testing_lines::offset_transition_point(k0, k1, 100, station, offset) + Vec3{0, 0, grade * station};
        };
        for (const double shift : {-0.05, 0.0, 0.1}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", shift " << shift);
            const Vec3 point = Vec3{52.0797636, 72.9904581, 4.66459968} + normal * shift;
            double station = 0;
            double distance = -1;
            ASSERT_LT(QDB_GEO_GAXPLANE6(stored.get(), id, Options(), point, normal, station, &distance), 128);
            EXPECT_LT(distance, std::sqrt(QDB_GEOX_GET_DLTOL()));
            EXPECT_LT(std::fabs(dot(normal, axis_point(station) - point)), std::sqrt(QDB_GEOX_GET_DLTOL())) << station;
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisThatTurnsBackWhereTheCurvatureJumps) {
    // An alignment along x: a straight of 60, a transition of the straight kind of 50, an arc of 30 of radius 40
    // about C = (110, 40), one of 35 and a straight of 60, with its secondary axis 1200 to the left: beside the arc
    // it runs back along the circle of radius 1160 about C on the far side, and turns forward again where the arc
    // ends. A piece took its end tangent from the segment after it, so planes through the axis beside the arc, tilted
    // so as to meet that circle twice there, were answered as no crossing.
    constexpr double radius = 40;
    constexpr double offset = 1200;
    constexpr double turning = 30 / radius;
    std::vector<CGAXD_ATB> records(4);
    records[0].direction = {1, 0, 0};
    records[1].options = alignment_given::length;
    records[1].length = 60;
    records[2].options = alignment_given::length | alignment_given::transition_lengths;
    records[2].transition_kind = transition_kind::straight;
    records[2].arc_radius = radius;
    records[2].entry_transition_length = 50;
    records[2].exit_transition_length = 35;
    records[2].length = 115;
    records[3] = records[1];
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(descriptor[0], descriptor[1], descriptor[2]);
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(line.get(), records, {}, 3), 0);
    const LineHandle stored = written_and_read(*line);
    SecondaryAxis beside;
    beside.id = 1;
    beside.dy = offset;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*stored, beside);
    const Vec3 centre{110, radius, 0};
    const auto outwards = [](double angle) { return Vec3{std::sin(angle), -std::cos(angle), 0}; };
    const Vec3 heading{std::cos(turning), std::sin(turning), 0};
    const Vec3 left{-heading.y, heading.x, 0};
    const auto axis_point = [&](double station) {
        if (station <= 110) {
            return Vec3{station, offset, 0};
        }
        if (station <= 140) {
            return centre + outwards((station - 110) / radius) * (radius - offset);
        }
        return centre + outwards(turning) * radius + heading * (station - 140) + left * offset;
    };
    for (const double angle : {0.1, 0.35, 0.6}) {
        for (const double tilt : {0.06, -0.06, 0.1}) {
            SCOPED_TRACE(testing::Message() << "through angle " << angle << ", tilt " << tilt);
            // The circle meets the plane at `angle` and at `angle` + 2 `tilt`, both beside the arc.
            const Vec3 point = centre + outwards(angle) * (radius - offset);
            const Vec3 normal = outwards(angle + tilt);
            double station = 0;
            double distance = -1;
            ASSERT_LT(QDB_GEO_GAXPLANE6(stored.get(), 1, Options(), point, normal, station, &distance), 128);
            EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
            EXPECT_LT(std::fabs(dot(normal, axis_point(station) - point)), std::sqrt(QDB_GEOX_GET_DLTOL()));
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisWhoseOffsetTurnsBack) {
    // A straight along x over 100 whose secondary axis 1 is offset along y, or along z, by 0.2 s - 0.002 s^2, which
    // rises to 5 and falls back to 0, against the plane of normal (-0.05, 1, 0), or (-0.05, 0, 1), made unit, at
    // the level 2: its offset (0.15 s - 0.002 s^2) / |n| - 2 rises across the plane and falls back while both ends
    // lie below it. The axis was evaluated with the line's own tangent, whose slope against the plane is negative
    // all along, and no crossing was answered. The first lies at the smaller root of the quadratic.
    const double stretch = std::sqrt(1 + 0.05 * 0.05);
    const double level = 2;
    const double first = (0.15 - std::sqrt(0.15 * 0.15 - 4 * 0.002 * level * stretch)) / (2 * 0.002);
    for (const bool along_y : {true, false}) {
        SCOPED_TRACE(along_y ? "along y" : "along z");
        const LineHandle line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
        AxisVariableEntry offset;
        offset.coef = {0, 0.2, -0.002, 0};
        line->var = {offset};
        SecondaryAxis varying;
        varying.id = 1;
        (along_y ? varying.var1_first : varying.var2_first) = 1;
        (along_y ? varying.var1_last : varying.var2_last) = 1;
        line->sec = {varying};
        const Vec3 normal = (along_y ? Vec3{-0.05, 1, 0} : Vec3{-0.05, 0, 1}) / stretch;
        double station = 0;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE6(line.get(), 1, Options(), normal * level, normal, station, &distance), 128);
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        // The offset's slope there is about 0.08, so that the length tolerance reaches 0.13 along the line.
        EXPECT_NEAR(station, first, 0.13);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisWhoseOffsetJumps) {
    // A straight along x over 100 whose secondary axis 1 is offset along y, or along z, by a table: a ramp of
    // slope 0.1 that jumps back to -5 at 50, or a spike rising at slope 4 from 50 and falling from 51. The plane
    // at 4, or 2, along that axis is crossed on the ramp at 40, or on the spike at 50.5, while both ends of the
    // line, and of the straight's single segment, lie below it.
    using testing_lines::variable_segment;
    struct Case {
        const char* shape;
        std::vector<AxisVariableEntry> table;
        double level;
        double first;
    };
    const Case cases[] = {
        {"ramp and jump", {variable_segment(0, 0, 0.1), variable_segment(50, -5, 0)}, 4, 40},
        {"spike", testing_lines::spike_offset(), 2, 50.5},
    };
    for (const Case& c : cases) {
        for (const bool along_y : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.shape << (along_y ? " along y" : " along z"));
            const LineHandle line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
            testing_lines::offset_secondary_axis_by(*line, c.table, along_y);
            const Vec3 normal = along_y ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
            double station = 0;
            double distance = -1;
            EXPECT_LT(QDB_GEO_GAXPLANE6(line.get(), 1, Options(), normal * c.level, normal, station, &distance), 128);
            EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
            EXPECT_NEAR(station, c.first, 0.1);
        }
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfASecondaryAxisWhoseOffsetBulgesBetweenEndsThatHeadAway) {
    // A straight along x over 100 whose secondary axis 1 is offset along y, or z, by a cubic bulge from 20 to 80
    // that starts flat and rises to 10 at 60: 0.01875 d² - 0.0003125 d³, d = s - 20. The plane n.X = 2 with
    // n = (-0.05, 1) in x and that axis lies 2 above the start and 7 above the end, and the axis heads away from
    // it at both ends of every piece its chord misses; the bulge crosses it at 36.894 and 73.690 (scipy's brentq).
    const std::vector<AxisVariableEntry> bulge = testing_lines::bulge_offset();
    for (const bool along_y : {true, false}) {
        SCOPED_TRACE(along_y ? "along y" : "along z");
        const LineHandle line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
        testing_lines::offset_secondary_axis_by(*line, bulge, along_y);
        const Vec3 normal = along_y ? Vec3{-0.05, 1, 0} : Vec3{-0.05, 0, 1};
        double station = 0;
        double distance = -1;
        EXPECT_LT(QDB_GEO_GAXPLANE6(line.get(), 1, Options(), normal * (2 / dot(normal, normal)), normal, station,
                                    &distance),
                  128);
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        EXPECT_NEAR(station, 36.894272669037385, 1e-3);
    }
}

TEST_F(LinePlaneIntersection, GivesTheSameCrossingThroughEveryMember) {
    // A quarter circle of radius 10 with its secondary axis 1 offset 2 outwards (the frame's y points to the
    // left of the tangent, towards the centre). The plane x = 6 meets the main axis at the angle acos(0.6),
    // the offset axis of radius 12 at acos(0.5): at the stations 10 acos(0.6) and 10 acos(0.5).
    const LineHandle stored = written_and_read(*axis({arc(10, 0, pi / 2)}));
    SecondaryAxis offset;
    offset.id = 1;
    offset.dy = -2;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*stored, offset);
    const Vec3 q{6, 0, 0};
    const Vec3 n{1, 0, 0};

    const struct {
        const char* name;
        int secondary;
        int (*call)(const Line*, double&, double&);
    } members[] = {
        {"7", 0,
         [](const Line*, double& s, double& d) {
             return QDB_GEO_GAXPLANE7(descriptor, Options(), {6, 0, 0}, {1, 0, 0}, s, &d);
         }},
        {"7 with an axis", 1,
         [](const Line*, double& s, double& d) {
             const std::array<int, 4> entries{0, line_kind::axis, axis_number, 1};
             return QDB_GEO_GAXPLANE7(entries, Options(), {6, 0, 0}, {1, 0, 0}, s, &d);
         }},
        {"6", 1,
         [](const Line* item, double& s, double& d) {
             return QDB_GEO_GAXPLANE6(item, 1, Options(), {6, 0, 0}, {1, 0, 0}, s, &d);
         }},
        {"1", 0,
         [](const Line*, double& s, double& d) {
             return widened(s, d, [](float& fs, float& fd) {
                 return QDB_GEO_GAXPLANE1(descriptor, Options(), {6, 0, 0}, {1, 0, 0}, fs, &fd);
             });
         }},
        {"2", 0,
         [](const Line* item, double& s, double& d) {
             return widened(s, d, [item](float& fs, float& fd) {
                 return QDB_GEO_GAXPLANE2(item, Options(), {6, 0, 0}, {1, 0, 0}, fs, &fd);
             });
         }},
        {"3", 1,
         [](const Line* item, double& s, double& d) {
             return widened(s, d, [item](float& fs, float& fd) {
                 return QDB_GEO_GAXPLANE3(item, 1, Options(), {6, 0, 0}, {1, 0, 0}, fs, &fd);
             });
         }},
    };
    for (const auto& member : members) {
        SCOPED_TRACE(member.name);
        double expected = 0;
        double expected_distance = 0;
        const int code = QDB_GEO_GAXPLANE8(view_line(stored.get(), member.secondary), Options(), q, n, expected,
                                           &expected_distance);
        EXPECT_LT(code, 128);
        EXPECT_NEAR(expected, 10 * std::acos(member.secondary == 0 ? 0.6 : 0.5), 2e-6);
        double station = 0;
        double distance = 0;
        EXPECT_EQ(member.call(stored.get(), station, distance), code);
        EXPECT_NEAR(station, expected, 1e-5);
        EXPECT_NEAR(distance, expected_distance, 1e-6);
    }
}

TEST_F(LinePlaneIntersection, WritesBackTheStationAndADistanceOfZeroInSinglePrecision) {
    const LineHandle unusable = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    unusable->type = -1;
    float station = 3.25f;
    float distance = 9;
    EXPECT_EQ(QDB_GEO_GAXPLANE2(unusable.get(), Options(), {5, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_EQ(station, 3.25f);
    EXPECT_EQ(distance, 0);

    // A null item: member 2 and member 1 with a short descriptor still write back; member 3 and member 1
    // with a secondary axis answer without writing.
    distance = 9;
    EXPECT_EQ(QDB_GEO_GAXPLANE2(nullptr, Options(), {5, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_EQ(distance, 0);
    distance = 9;
    EXPECT_EQ(QDB_GEO_GAXPLANE1(descriptor, Options(), {5, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_EQ(distance, 0);
    distance = 9;
    EXPECT_EQ(QDB_GEO_GAXPLANE3(nullptr, 1, Options(), {5, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_EQ(distance, 9);
    const std::array<int, 4> with_axis{0, line_kind::axis, axis_number, 1};
    EXPECT_EQ(QDB_GEO_GAXPLANE1(with_axis, Options(), {5, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_EQ(distance, 9);
    EXPECT_EQ(station, 3.25f);

    // Without a crossing the huge distance narrows to infinity.
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    EXPECT_EQ(QDB_GEO_GAXPLANE2(line.get(), Options(), {20, 0, 0}, {1, 0, 0}, station, &distance), 0);
    EXPECT_EQ(station, 0);
    EXPECT_EQ(distance, std::numeric_limits<float>::infinity());
}

TEST_F(LinePlaneIntersection, FailsForAMissingLineWithoutTouchingTheOutputs) {
    double station = 2;
    double distance = 3;
    EXPECT_EQ(QDB_GEO_GAXPLANE8(LineView{}, Options(), {0, 0, 0}, {1, 0, 0}, station, &distance), 128);
    EXPECT_EQ(QDB_GEO_GAXPLANE7(descriptor, Options(Options::start_value_mode), {0, 0, 0}, {1, 0, 0}, station,
                                &distance),
              128);
    EXPECT_EQ(station, 2);
    EXPECT_EQ(distance, 3);
}

TEST_F(LinePlaneIntersection, TracesTheCrossingButNoFailure) {
    q::settings().set_options(trace_option_group, debug_bit::searches);
    QDB_GEO_INITIALIZE(0);
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    double station = 0;
    QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), {4, 0, 0}, {1, 0, 0}, station);
    QDB_GEO_GAXPLANE8(LineView{}, Options(), {4, 0, 0}, {1, 0, 0}, station);
    ASSERT_EQ(process_.lines().size(), 1u);
    EXPECT_EQ(process_.lines()[0],
              "QDB_GEO_GAXPLANE: GLN= 1000007 MODE=  0: PL0=     4.000     0.000     0.000 S=     4.000 IER=   0");
}

TEST_F(LinePlaneIntersection, FindsTheCrossingsOfANurbsPieceThatRisesAndFallsBetweenEndsHeadingAlike) {
    // The piece's chord misses the plane and its end tangents show no turn back, so the piece was passed over and
    // the line answered as not reaching the plane.
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000901);
    ASSERT_EQ(close_knots::set_up(*line), GeoStatus::ok);
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), close_knots::plane_point, close_knots::plane_normal,
                                station, &distance),
              128);
    EXPECT_NEAR(station, close_knots::crossings[0], 1e-6);
    EXPECT_LT(distance, 1e-8);
}

TEST_F(LinePlaneIntersection, SettlesTheCrossingOfANurbsLineOnThePlaneWithinTheLengthTolerance) {
    // Each line crosses the plane, but a run stopped off it: at 1.4e-4 beside the fast last spans of the first, at
    // 5.3e-3 where the second grazes the plane near 0.14. Their squared offsets lay below the length tolerance, so
    // they were taken as crossings. The crossings: roots of the offset of de Boor's point, found with 30 digits.
    // clang-format off
    const NurbsCrossingRow rows[] = {
        {3, false,
         {0.64515347198911788, 1.8946722174467658, 6.1782449782795767, 9.5861664577707675, 1.9362346661852454,
          3.9732108918032227, 2.1225681334133482, 3.3549395854125019, 3.8025489665252508, 1.5685639590504017,
          7.0647089504388205, 6.2350159386006592, 8.4765045740690343, 8.4841204956259126, 1.9799043821687463,
          8.9618743242133334, 9.9983894212972295, 6.5320235435767255, 6.1771698592656037, 1.5061976022427652,
          3.745643214494577, 3.4756142725845676, 9.0975391019998391, 4.6461336433778033, 8.8238202656526781,
          1.722814594127551, 9.3655853974346517},
         {0, 0, 0.74137918243012813, 0.95682999275930203, 0.95935735442804271, 0.99254067449005667,
          0.99533795937771086, 1, 1},
         {8.1953851046931003, 4.1024527606256189, 1.9328640075596493},
         {0.76733729749336699, -0.40289535617094724, 0.49886752134355422},
         {0.982745456201, 0.994931967147, 0.998767880023}},
        {5, true,
         {3.8125551952899723, 4.8941885226134891, 6.840216396266495, 1.1272740410769932, 9.9946171332784832,
          8.4877648820585989, 6.914860210439385, 1.6632423190073238, 1.0466094211526458, 3.3905430852719496,
          4.022870145282913, 1.2233811269952892, 4.4221348419189832, 2.4938533824245721, 2.9490784275600479,
          1.9251410985971722, 5.4258887932356581, 3.451783269832017, 2.6127279505264163, 0.70484931785719618,
          4.2417853001120491, 1.7512855668265934, 0.25838724741907004, 0.5897250545299666, 8.8355662921201965,
          3.6979310416265636, 3.2298124077924579, 1.4780885209342003, 6.8505347818134492, 4.6564466398870943,
          4.9523836005455415, 1.0632760996833019, 3.4195708680062231, 0.30155700565889831, 7.1148846279761546,
          0.87008677998305206},
         {0, 0, 0, 0, 0.11705728877034097, 0.24688223055945832, 0.81307241723261336, 1, 1, 1, 1},
         {5.5665955759225758, 5.8962355745630424, 9.1059646794698406},
         {0.57106448114002373, 0.58730822138040562, -0.57354547463933492},
         {0.000856922725415, 0.974868132325}},
    };
    // clang-format on
    for (const NurbsCrossingRow& row : rows) {
        expect_nurbs_crossing(row);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingOfANurbsLineThatDipsThroughThePlaneOverShortKnotSpans) {
    // Each line's last segment has ends on one side of the plane and dips through it and back over short knot spans
    // near its end. The first, far out, heads towards the plane at its start and away at its end, but its offset
    // turns several times between, and the turn the halving found lay short of the plane; the second heads away at
    // both ends, and its dip of 1e-3 lay between the samples of its slope. Both were answered as not reaching the
    // plane. The crossings: roots of the offset of de Boor's point, found with 40 digits.
    // clang-format off
    const NurbsCrossingRow rows[] = {
        {6, false,
         {1000004.25, 1000005.42, 1000004.47, 1000002.46, 1000009.96, 1000002.17, 1000008.44, 1000001.09, 1000002.51,
          1000000.70, 1000009.99, 1000003.86, 1000001.11, 1000005.88, 1000003.21, 1000000.94, 1000005.12, 1000004.94,
          1000008.45, 1000000.50, 1000001.63, 1000009.38, 1000000.61, 1000008.02, 1000001.00, 1000009.54, 1000000.10,
          1000003.50, 1000001.45, 1000008.23, 1000002.94, 1000000.27, 1000007.73, 1000007.83, 1000006.74, 1000003.69},
         {0, 0, 0, 0, 0, 0, 0.871, 0.879, 0.919, 0.959, 0.993, 1, 1, 1, 1, 1, 1},
         {1000006.04, 1000002.12, 1000006.94},
         {-0.005, -0.135, -0.991},
         {0.992011725016063, 0.9982668012414433}},
        {4, false,
         {5.86, 6.44, 7.32, 4.77, 9.17, 1.72, 4.27, 5.91, 0.55, 4.48, 1.71, 8.07, 1.79, 1.56, 6.00, 9.29, 4.28, 7.35,
          3.62, 6.82, 2.91},
         {0, 0, 0, 0, 0.994, 0.996, 1, 1, 1, 1},
         {3.59, 0.63, 8.25},
         {0.890, -0.424, 0.167},
         {0.9981050304894648, 0.9991035815305297}},
    };
    // clang-format on
    for (const NurbsCrossingRow& row : rows) {
        expect_nurbs_crossing(row);
    }
}

TEST_F(LinePlaneIntersection, FindsWhereANurbsLineTouchesThePlaneWithinTheLengthTolerance) {
    // Each line comes up to its plane and turns back without crossing it: a parabola near its end, and cubics over
    // knot spans of 2e-7 and 9e-7. The turn lay on the plane, or 5e-5 short of it, within the length tolerance of
    // 1e-4, but only a change of side was taken as meeting the plane, and each was answered as not reaching it. A
    // plane 1.5e-4 beyond the turn is not reached. The stations where the offset turns: roots of its slope on the
    // exact curve, found with 40 digits.
    // clang-format off
    const NurbsCrossingRow lines[] = {
        {2, false,
         {3.943259911008994, 0.29539584033495214, 2.3578984472370945, 5.294868432582128, 3.31882693575242,
          0.3785649876685615, 1.5800848778527965, 4.677944646852772, 5.711293017966, 6.694335553209379,
          0.2425211222260193, 9.396504830606167, 1.8044809529986094, 6.75683926616623, 3.751754128435599,
          7.989996866669293, 9.277365759639292, 4.783875520819566, 8.014828184302939, 2.5035734586757252,
          1.8598930684889836, 9.636483338362922, 7.1116809927040325, 6.934492341680883, 5.351332465734301,
          2.8816932311512353, 7.296030662213253, 9.921715275140816, 2.200196613602393, 3.430066499588925},
         {0, 0, 0.05607211751432628, 0.05818091487345583, 0.5797101916941813, 0.6152924726128668,
          0.6828631528380711, 0.6828633507724496, 0.9433449118806719, 1, 1},
         {}, {-0.14219950337650408, -0.09725140523522605, 0.9850489660008022}, {0.68286328447414951853}},
        {2, false,
         {3.756212840645344, 5.559269211965469, 7.653918055294447, 9.154810349544308, 8.698376619183769,
          9.050266965316752, 1.3435467954932379, 2.3414645805889567, 9.170395892935836},
         {0, 0, 1, 1},
         {}, {0.281316899763297, -0.37486856454303713, -0.8833653611190615}, {0.91817639415521130162}},
        {3, true,
         {2.5810172922055976, 9.151921564429758, 5.097758222181649, 0.5017446608622697, 4.813790887728451,
          0.7668866878795033, 2.7449284753773453, 1.4782596843320934, 7.645271518162269, 7.996795159682519,
          0.5270418097264051, 0.39710571559692287, 7.894955534419759, 9.795111458873702, 1.5699362206037948,
          1.597741057127423, 6.061462605757196, 7.194879430678288, 2.663378401808113, 0.7814921366132122,
          5.100041527031322, 5.670958409142069, 6.977404615755333, 2.1575304733879532},
         {0, 0, 0, 0.2211243687765188, 0.22112525147517895, 1, 1, 1},
         {}, {-0.3960979963551543, -0.41882612767552857, 0.8171236455150187}, {0.22112459215634909293}},
    };
    // clang-format on
    const struct {
        int line;
        Vec3 plane_point;
        double distance;  ///< from the plane at the turn; beyond the tolerance, none
    } cases[] = {
        {0, {-0.06383439550558068, -0.04365686600762543, 0.4421956743517593}, 0},
        {1, {-2.4213198393138056, 3.2265274259273875, 7.603205054655049}, 0},
        {1, {-2.4213339051587934, 3.226546169355615, 7.603249222923106}, 5e-5},
        {1, {-2.4213620368487696, 3.226583656212069, 7.603337559459217}, 1.5e-4},
        {2, {2.355529760108482, 2.4906902259766115, -4.859300179274724}, 0},
        {2, {2.3555495650083, 2.490711167282995, -4.859341035457001}, 5e-5},
    };
    for (const auto& c : cases) {
        const NurbsCrossingRow& row = lines[c.line];
        SCOPED_TRACE(testing::Message() << "line " << c.line << ", distance " << c.distance);
        const LineHandle line = nurbs_line_of(row);
        double station = 0;
        double distance = -1;
        EXPECT_EQ(QDB_GEO_GAXPLANE8(view_line(line.get()), Options(), c.plane_point, row.normal, station, &distance),
                  0);
        if (c.distance > QDB_GEOX_GET_DLTOL()) {
            EXPECT_GT(distance, QDB_GEOX_GET_DLTOL());
            continue;
        }
        EXPECT_NEAR(station, row.crossings[0], 1e-12);
        EXPECT_NEAR(distance, c.distance, 1e-12);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingOfASecondaryAxisThatRunsBackBesideANurbsBend) {
    // Parabolas whose secondary axes, 0.104 to the right and 0.0066 to the left, lie beyond the centre of curvature
    // of their sharpest bend, so that each runs back between two cusps there, and planes that cross each axis twice
    // about that stretch. Nothing cut the axes' pieces at the cusps, whose chords missed the planes, and both were
    // answered as not reaching them. The crossings: roots of the offset of the exact offset curve.
    const struct {
        std::vector<double> points;
        double dy;
        Vec3 plane_point;
        Vec3 normal;
        std::vector<double> crossings;
    } cases[] = {
        {{0.34041484574999337, 3.114814780449253, 0, 8.032809426279643, 4.413111415642783, 0, 2.3469473792515503,
          2.5445086778377712, 0},
         -0.10418751439049759,
         {4.6594500400190135, 3.5647630652355407, 0},
         {0.04718682341620686, -0.9697391913498635, -0.23953977635457652},
         {0.5775134859683745, 0.6355004983588639}},
        {{7.957059081345237, 6.487748472303451, 0, 2.6532877084637505, 0.5628184065672026, 0, 9.563953853607066,
          7.86593568081677, 0},
         0.006594623670020476,
         {5.680748371553168, 3.85455739407404, 0},
         {-0.6160981242959367, 0.7853396096279623, 0.06053758162024877},
         {0.4230323655621753, 0.4397220043695772}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        const LineHandle line = nurbs_line_of({2, false, c.points, {0, 0, 1, 1}, {}, {}, {}});
        line->tnorm = Vec3{0, 0, 1};
        SecondaryAxis secondary;
        secondary.id = 1;
        secondary.dy = c.dy;
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
        double station = 0;
        double distance = -1;
        EXPECT_EQ(QDB_GEO_GAXPLANE8(view_line(line.get(), 1), Options(), c.plane_point, c.normal, station, &distance),
                  0);
        EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
        const double nearest = std::fabs(station - c.crossings[0]) < std::fabs(station - c.crossings[1])
                                   ? c.crossings[0]
                                   : c.crossings[1];
        EXPECT_NEAR(station, nearest, 1e-6);
    }
}

/// Expects secondary axis 1 of `line` answered on the plane of `row` within the length tolerance, at one of the
/// row's crossings to within `reach`: beside a cusp the offset barely changes with the station.
void expect_axis_crossing(const Line& line, const NurbsCrossingRow& row, double reach = 1e-9) {
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(&line, 1), Options(), row.plane_point, row.normal, station, &distance),
              128);
    EXPECT_LE(distance, QDB_GEOX_GET_DLTOL());
    const double nearest = *std::min_element(row.crossings.begin(), row.crossings.end(), [&](double a, double b) {
        return std::fabs(a - station) < std::fabs(b - station);
    });
    EXPECT_NEAR(station, nearest, reach);
}

TEST_F(LinePlaneIntersection, FindsTheCrossingOfASecondaryAxisBesideANurbsLineThatBendsSharplyBetweenItsEnds) {
    // A quartic and a cubic that bend gently at the ends of their segments and past the offset of their secondary
    // axes between, so that the axes creep and run back there. How far an axis slows was judged by the line's
    // curvature at the segments' ends alone, so the crossings that the sides of the axis's pieces show were not
    // looked for, and both planes were answered as not reaching the axes that cross them twice. The crossings:
    // roots of the offset of the exact offset curve, found with 40 digits.
    // clang-format off
    const struct {
        NurbsCrossingRow row;
        double dy;
    } cases[] = {
        {{4, false,
          {6.892117409971441, 6.800738597433684, 0, 9.337715839445293, 2.393101060023901, 0, 8.193422676923323,
           6.269131951650402, 0, 4.801174802493669, 1.710002581777692, 0, 2.074340317818878, 0.38007499287311175, 0},
          {0, 0, 0, 0, 1, 1, 1, 1},
          {2.2165071224386077, 1.2139835690687464, 0}, {-0.4963026991443048, 0.8377854631382827, -0.22759426305654323},
          {0.94345483115401832838, 0.97872273829288228448}},
         -0.6599468867652472},
        {{3, false,
          {1.460769456625124, 7.326953550341063, 0, 6.3616658602836225, 0.6738687314332459, 0, 1.9059822113335023,
           8.740941363834331, 0, 0.6983228801904018, 9.036042816893339, 0, 7.8962404775172494, 6.535449107059472, 0,
           1.6931347873867808, 0.24808728044578898, 0, 0.36089288189067315, 8.205746839769057, 0, 9.47351713083685,
           0.5782211945850357, 0},
          {0, 0, 0, 0.5897011494583339, 0.7067426195888591, 0.9144887343330319, 0.9187863855954806, 1, 1, 1},
          {2.506810057659551, 1.9680262425861195, 0}, {0.570592109642671, 0.8017953808075248, -0.17761985173184452},
          {0.92970431012383860024, 0.93376890156647428983}},
         -0.010360069211634642},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        const LineHandle line = nurbs_line_of(c.row);
        add_offset_axis(*line, c.dy);
        expect_axis_crossing(*line, c.row);
    }
}

TEST_F(LinePlaneIntersection, FindsTheCrossingOfASecondaryAxisBesideANurbsBendSharperThanItsSamples) {
    // A quadratic in space that nearly stops and turns sharply just past a knot, 1.5e-5 of its domain across, with
    // its secondary axis 0.00058 to its left: the axis runs back between two cusps there, and a plane crosses it twice
    // about them. The reach of the axis was sampled at eight stations of the knot span, all of which lay outside the
    // bend, so no cusp cut the axis and the plane was answered as not reached. The crossings: roots of the offset of
    // the exact offset curve, by Brent's method.
    // clang-format off
    const NurbsCrossingRow row{2, false,
        {9.632649051434466, 9.385121080555482, 0.7003813917219575, 6.003893691624002, 2.1173568447972944,
         -0.5885215724134008, 9.198459648104972, 1.1487601660240343, -0.16101258040587196, 1.4037244040263797,
         8.63792124558655, 0.6038998811531182, 5.761445372170188, 3.9505103130082664, 0.09284067733122314,
         8.84127499345747, 9.342882102385747, 0.35171843108707646, 5.7100917947623, 8.759997399532566,
         -0.7460152785440637, 8.28801591662272, 5.844412159299797, -0.511496710408831, 8.72969145988896,
         0.6908620255858677, -0.10024242134432582, 6.213066392722397, 5.658079342849206, -0.6244876173136411},
        {0, 0, 0.257818040285266, 0.2612689853688971, 0.2867772337722209, 0.35389295328985954, 0.48084959477055345,
         0.9115950299332186, 0.9490454137787784, 1, 1},
        {9.15758606204726, 1.163854931490954, -0.16622130883090158},
        {-0.7101105568429504, 0.6994119037259677, -0.08103077185003475},
        {0.25780205904773257, 0.2580417710344365}};
    // clang-format on
    const LineHandle line = nurbs_line_of(row);
    add_offset_axis(*line, 0.0005849394452667162);
    expect_axis_crossing(*line, row, 1e-6);
}

TEST_F(LinePlaneIntersection, SamplesASecondaryAxisBesideANurbsLineAfreshWhereTheLineChanged) {
    // The stations where an axis runs back beside a NURBS line are kept from one search to the next. One line item
    // is searched as each of the lines above in turn, set up again or given another offset in place, and each time
    // it is answered as that line alone is.
    // clang-format off
    const NurbsCrossingRow quartic{4, false,
        {6.892117409971441, 6.800738597433684, 0, 9.337715839445293, 2.393101060023901, 0, 8.193422676923323,
         6.269131951650402, 0, 4.801174802493669, 1.710002581777692, 0, 2.074340317818878, 0.38007499287311175, 0},
        {0, 0, 0, 0, 1, 1, 1, 1},
        {2.2165071224386077, 1.2139835690687464, 0}, {-0.4963026991443048, 0.8377854631382827, -0.22759426305654323},
        {0.94345483115401832838, 0.97872273829288228448}};
    const NurbsCrossingRow parabola{2, false,
        {0.34041484574999337, 3.114814780449253, 0, 8.032809426279643, 4.413111415642783, 0, 2.3469473792515503,
         2.5445086778377712, 0},
        {0, 0, 1, 1},
        {4.6594500400190135, 3.5647630652355407, 0}, {0.04718682341620686, -0.9697391913498635, -0.23953977635457652},
        {0.5775134859683745, 0.6355004983588639}};
    // clang-format on
    const double quartic_dy = -0.6599468867652472;
    const double parabola_dy = -0.10418751439049759;
    // First at a tenth of the offset, where the axis keeps more than half the line's pace, against a plane 80 away
    // from it, which every piece is tried against; then at the offset whose axis runs back.
    const LineHandle line = nurbs_line_of(parabola);
    add_offset_axis(*line, -0.01);
    double station = 0;
    double distance = -1;
    EXPECT_LT(QDB_GEO_GAXPLANE8(view_line(line.get(), 1), Options(), {100, 100, 0}, parabola.normal, station,
                                &distance),
              128);
    EXPECT_GT(distance, 80);
    line->sec.front().dy = parabola_dy;
    expect_axis_crossing(*line, parabola, 1e-6);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | line_type::nurbs, quartic.degree,
                                     PointList{quartic.points, 3}, quartic.knots),
              GeoStatus::ok);
    line->sec.front().dy = quartic_dy;
    expect_axis_crossing(*line, quartic);
}

}  // namespace
}  // namespace qvx::geo

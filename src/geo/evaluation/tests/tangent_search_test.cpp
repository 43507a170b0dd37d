// The tangent through a point. From P at distance D from the centre of a circle of radius r the tangents
// touch at the polar angles ± acos(r / D) from P's direction.

#include "qvx/geo/evaluation/tangent_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "line_fixtures.h"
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

class TangentSearch : public SearchTest {};

TEST_F(TangentSearch, FindsTheTouchingPointOnEitherQuarterArc) {
    struct Case {
        const char* name;
        double from;
        Vec3 point;
        double angle;
    };
    const Case cases[] = {
        {"upper quarter", 0, {20, 0, 0}, pi / 3},
        {"lower quarter", -pi / 2, {20, 0, 0}, -pi / 3},
        {"far point", 0, {200, 0, 0}, std::acos(0.05)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle quarter = axis({arc(10, c.from, c.from + pi / 2)});
        double station = 0;
        // The far point's first step runs into the arc's end before the solve turns back.
        EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(quarter.get()), Options(), c.point, station) & ~2, 0);
        EXPECT_NEAR(station, 10 * (c.angle - c.from), 1e-6);
    }
}

TEST_F(TangentSearch, StartsFromTheCallersStationWhenAsked) {
    // A half circle has both touching points; the start value picks the one the solve runs into.
    const LineHandle half = axis(arcs(10, -pi / 2, pi / 2, 2));
    double station = 2;
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(half.get()), Options(Options::start_value_mode), {20, 0, 0}, station), 0);
    EXPECT_NEAR(station, 10 * pi / 6, 1e-6);
    station = 28;
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(half.get()), Options(Options::start_value_mode), {20, 0, 0}, station), 0);
    EXPECT_NEAR(station, 10 * 5 * pi / 6, 1e-6);
}

TEST_F(TangentSearch, AnswersATouchingAtAnEndWithinTheDomain) {
    // Points on the tangent at the end of a transition from curvature 1/600 to 1/70 over 120, sought from the
    // caller's stations: the solver lets the station pass the end by its step tolerance, and touchings were answered
    // up to 120.00000016, beyond the domain that holds the station where no station-handling bit is set.
    const LineHandle line = transition_with_offset_axis(1.0 / 600, 1.0 / 70, 120, 30);
    struct Case {
        int options;
        Vec3 point;
        double start;
    };
    const int given = Options::start_value_mode;
    const Case cases[] = {{given, {113.74412986631536, 47.32362657802021, 0}, 87.66899286444634},
                          {given, {113.82119996073563, 47.43304349048256, 0}, 31.426910557416072},
                          {given, {113.85202321626748, 47.476803466095696, 0}, 29.503467187445473},
                          {given | 4, {113.76019077791476, 47.346428358292506, 0}, 119.82205086565956},
                          {given | 4, {112.79338772695503, 45.97385180196508, 0}, 35.649439674698726},
                          {given | 4, {113.2676805048892, 46.64720833221351, 0}, 112.15449990626497},
                          {given | 4, {113.51463332610244, 46.99780885274325, 0}, 37.63341272551477}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " from " << c.start);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), Options(c.options), c.point, station), 0);
        EXPECT_LE(station, 120);
        EXPECT_NEAR(station, 120, 1e-3);
    }
}

TEST_F(TangentSearch, RefusesAStartOrPointThatIsNotFinite) {
    // A start station of NaN ended at station 0, whose tangent misses the point by its whole distance, with
    // answer 0; an infinite one at the end.
    const LineHandle half = axis(arcs(10, -pi / 2, pi / 2, 2));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double start : {nan, inf, -inf}) {
        SCOPED_TRACE(start);
        double station = start;
        EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(half.get()), Options(Options::start_value_mode), {20, 0, 0}, station), 128);
        EXPECT_TRUE(std::isnan(start) ? std::isnan(station) : station == start);  // unchanged
    }
    double station = 7;
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(half.get()), Options(), {20, nan, 0}, station), 128);
    EXPECT_EQ(station, 7);
}

TEST_F(TangentSearch, LeavesAStraightAtTheMiddleOfItsNearestPiece) {
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10), straight({10, 0, 0}, {10, 10, 0}, 10, 20)});
    double station = -1;
    // A point off the straight's own line is passed by no tangent, and the run's stop is answered with the flat bit.
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), Options(), {20, 1, 0}, station), solver_status::flat);
    EXPECT_EQ(station, 5);
    station = -1;
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), Options(), {20, 0, 0}, station), 0);
    EXPECT_EQ(station, 5);
}

TEST_F(TangentSearch, TouchesAPointOnTheAxisAtItsOwnStation) {
    // A point on a circle of radius 10 is passed only by its own tangent. The offset from the tangent falls there with
    // the square of the distance along, so runs settled up to 0.09 short: answered 0 off its station where the tangent
    // there still came within the tolerance, else as passing no tangent at all (bit 1) where the point lay beside a
    // piece's end or a joint, whose nearest approach was not looked at.
    struct Case {
        int pieces;
        double angle;
    };
    const Case cases[] = {{1, 0.05}, {1, 1.2}, {1, 4.708}, {2, 2.379}, {2, 4.708}, {4, 4.708}, {4, 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces, at " << c.angle);
        const LineHandle line = axis(arcs(10, 0, 1.5 * pi, c.pieces));
        for (const double start : {0.0, 10 * c.angle + 0.5}) {
            double station = start;
            const Options options(start > 0 ? Options::start_value_mode : 0);
            EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), options, on_circle(10, c.angle), station), 0);
            EXPECT_NEAR(station, 10 * c.angle, 1e-8);
        }
    }
    // Its centre and the points inside it are passed by none.
    const LineHandle line = axis(arcs(10, 0, 1.5 * pi, 3));
    for (const Vec3& inside : {Vec3{0, 0, 0}, Vec3{3, 2, 0}, Vec3{0, 9.99, 0}}) {
        double station = 0;
        EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), Options(), inside, station) & solver_status::flat,
                  solver_status::flat);
    }
}

TEST_F(TangentSearch, TouchesAPointOnANurbsLineAtItsOwnStationWhateverItsPace) {
    // The stations of a NURBS line are its parameters, here 0 to 1 over a curve 0.3 to 0.03 long: its own station was
    // sought only as far from the run's end as the point lies in space, taken as stations, and the point on the line
    // was answered as passed by no tangent (bit 1).
    const std::vector<double> knots{0, 0, 0, 0, 0.3, 0.3005, 0.6, 1, 1, 1, 1};
    for (const double size : {0.01, 0.001}) {
        SCOPED_TRACE(size);
        std::vector<double> points{0, 0, 0, 1, 3, 5, 0, 0.7, 6, -4, 0, 1.5, 10, 2, 0, 1, 10.01, 2.02, 0, 1,
                                   12, 8, 0, 1, 5, 9, 0, 0.6};
        for (std::size_t k = 0; k < points.size(); k += 4) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                points[k + axis] *= size * points[k + 3];
            }
        }
        LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | line_type::rational_nurbs, 3,
                                         PointList{points, 4}, knots),
                  GeoStatus::ok);
        for (const double own : {0.0, 0.003, 0.012, 0.2, 0.5, 0.9}) {
            SCOPED_TRACE(own);
            LinePoint on;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), own, LineRequest{}, on), 0);
            double station = 0;
            EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), Options(), on.point, station), 0);
            LinePoint at;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), station, LineRequest{.tangent = true}, at), 0);
            EXPECT_LE(length(cross(at.tangent / length(at.tangent), on.point - at.point)), QDB_GEOX_GET_DLTOL());
        }
    }
}

TEST_F(TangentSearch, TouchesAPointAtTheEndOrAKnotOfALargeNurbsLineFromAfar) {
    // A rational NURBS line with coordinates of some 1e7, or of some 1e11, over stations 0 to 1, its weights 0.01
    // to 100 (the control points given weighted). From a run ending far off, the touchings were sought only 1.5e-7
    // stations clear of each knot span's ends, some 14 in length there, and a point lying on the line at its start or
    // at a knot was answered as passed by no tangent (bit 1). On the longer line the nearest approach of the tangent
    // was placed only as near as the sections' share of their bracket, 3.9e-4 off the point where it lies at a knot
    // or the line's end, and so answered from four of six starts.
    for (const double scale : {1e6, 1e10}) {
        const LineHandle line = weighted_cubic(scale);
        ASSERT_NE(line->geo.size(), 0u);
        for (const double own : {0.0, 0.6, 1.0}) {
            LinePoint on;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), own, LineRequest{}, on), 0);
            for (const double start : {0.05, 0.1, 0.3, 0.5, 0.7, 0.9}) {
                SCOPED_TRACE(testing::Message() << scale << ": " << own << " from " << start);
                double station = start;
                EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get()), Options(Options::start_value_mode), on.point, station),
                          0);
                LinePoint at;
                ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), station, LineRequest{.tangent = true}, at),
                          0);
                // The tangent of a line this long is no finer than a millionth of the point's distance.
                EXPECT_LE(length(cross(at.tangent / length(at.tangent), on.point - at.point)),
                          std::max(QDB_GEOX_GET_DLTOL(), 1e-6 * length(on.point - at.point)))
                    << station;
            }
        }
    }
}

TEST_F(TangentSearch, TouchesAPointJustInsideTheSharpBendAtTheEndOfALargeNurbsLine) {
    // The rational cubic above with coordinates of some 1e7 to 1e13, and secondary axes 5e-3 of its size to either
    // side: weighted 0.01 at its end, it turns by 100 degrees in the last 1e-2 of its stations. A point 1e-9 of its
    // size inside the end is passed by the tangent some 4e-8 stations before it, where the chord through the points
    // 6e-8 stations about that station turns from the tangent by enough to miss the point by far more than the
    // tolerance; the touching was dropped and the point answered as passed by no tangent (bit 1).
    for (const double scale : {1e6, 1e8, 1e12}) {
        for (const double offset : {0.0, 5e-3, -5e-3}) {
            const LineHandle line = weighted_cubic(scale);
            ASSERT_NE(line->geo.size(), 0u);
            line->tnorm = Vec3{0, 0, 1};
            SecondaryAxis beside;
            beside.id = 1;
            beside.dy = offset * scale;
            QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, beside);
            const LineView view = offset == 0 ? view_line(line.get()) : view_line(line.get(), 1);
            LinePoint end;
            ASSERT_EQ(QDB_GEO_GAXIS8(view, Options(), line->smax, LineRequest{.tangent = true}, end), 0);
            const Vec3 unit = end.tangent / length(end.tangent);
            const Vec3 point = end.point - Vec3{-unit.y, unit.x, 0} * (3.6e-9 * scale);
            for (const double start : {0.05, 0.3, 0.5}) {
                SCOPED_TRACE(testing::Message() << scale << " offset " << offset << " from " << start);
                double station = start;
                EXPECT_EQ(QDB_GEO_GAXTAN8(view, Options(Options::start_value_mode), point, station), 0);
                LinePoint at;
                ASSERT_EQ(QDB_GEO_GAXIS8(view, Options(), station, LineRequest{.tangent = true}, at), 0);
                EXPECT_LE(length(cross(at.tangent / length(at.tangent), point - at.point)),
                          std::max(QDB_GEOX_GET_DLTOL(), 1e-6 * length(point - at.point)))
                    << station;
            }
        }
    }
}

TEST_F(TangentSearch, TouchesAPointJustOffANurbsLineOnTheOutsideOfItsBend) {
    // The rational cubic above at its own size, its coordinates some 10. A point 2 or 10 length tolerances outside its
    // bend is passed by the tangents a little before and after it, but the run flattened short of them with its tangent
    // within the tolerance and was answered as it stood, flat bit and all: as passed by no tangent.
    const LineHandle line = weighted_cubic(1);
    ASSERT_NE(line->geo.size(), 0u);
    const double tolerance = QDB_GEOX_GET_DLTOL();
    for (const double own : {0.3, 0.30025, 0.3005, 0.45}) {
        LinePoint on;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), own, LineRequest{.tangent = true}, on), 0);
        const Vec3 unit = on.tangent / length(on.tangent);
        for (const double off : {2.0, 10.0}) {
            const Vec3 point = on.point - Vec3{-unit.y, unit.x, 0} * (off * tolerance);
            for (const double start : {0.05, 0.3, 0.5}) {
                SCOPED_TRACE(testing::Message() << own << " " << off << " from " << start);
                double station = start;
                const int code =
                    QDB_GEO_GAXTAN8(view_line(line.get()), Options(Options::start_value_mode), point, station);
                EXPECT_LT(code, 128);
                EXPECT_EQ(code & solver_status::flat, 0);
                LinePoint at;
                ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), station, LineRequest{.tangent = true}, at),
                          0);
                EXPECT_LE(length(cross(at.tangent / length(at.tangent), point - at.point)), tolerance) << station;
            }
        }
    }
}

TEST_F(TangentSearch, TracesTheStationAndTheMiss) {
    q::settings().set_options(trace_option_group, debug_bit::searches);
    QDB_GEO_INITIALIZE(0);
    const LineHandle quarter = axis({arc(10, 0, pi / 2)});
    double station = 0;
    QDB_GEO_GAXTAN8(view_line(quarter.get()), Options(), {20, 0, 0}, station);
    ASSERT_EQ(process_.lines().size(), 1u);
    EXPECT_EQ(process_.lines()[0],
              "QDB_GEO_GAXTAN  : GLN= 1000007 MODE=  0: XYZ=    20.000     0.000     0.000 "
              "S=    10.472 DIST=     0.000 IER=   0");
}

TEST_F(TangentSearch, TouchesTheBulgeOfASecondaryAxisWhoseOffsetVaries) {
    // A straight along x over 100 whose secondary axis 1 is offset along y by a cubic bulge rising to 10 at 60 and
    // back to 0 at 80. The tangent from each point touches the bulge where f'(s) (x - s) = y - f(s) (scipy's
    // brentq). The search took the main axis's derivatives, which tell a straight, and stopped where it started.
    const LineHandle line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
    testing_lines::offset_secondary_axis_by(*line, testing_lines::bulge_offset());
    struct Case {
        Vec3 point;
        double start;
        double station;
    };
    for (const Case& c : {Case{{90, 20, 0}, 55, 49.576545803}, Case{{100, 12, 0}, 45, 58.642592607},
                          Case{{30, 15, 0}, 65, 63.809166103}, Case{{60, 20, 0}, 75, 78.216401644}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(Options::start_value_mode), c.point, station), 0);
        EXPECT_NEAR(station, c.station, 1e-4);
    }
    double station = 0;
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), {90, 20, 0}, station), 0);
    EXPECT_NEAR(station, 49.576545803, 1e-4);
}

TEST_F(TangentSearch, TouchesASecondaryAxisBeyondItsCuspNotTheCusp) {
    // A transition from curvature 1/600 to 1/70 over 100 whose secondary axis lies 91 to its left, beyond the radius
    // from about station 73.9 on: the axis stops there and turns back. Its tangent at s runs along the line's own
    // direction at s (angle k0 s + (k1 - k0) s² / 2L), so each point lies on the tangent at the station it was
    // taken from. The objective shrinks with the axis's pace and vanishes at the cusp, where the run settled and
    // answered success with the tangent up to 11 from the point.
    constexpr double k0 = 1.0 / 600;
    constexpr double k1 = 1.0 / 70;
    constexpr double length = 100;
    constexpr double offset = 91;
    const auto angle = [](double s) { return k0 * s + (k1 - k0) * s * s / (2 * length); };
    const auto on_axis = [](double s) { return testing_lines::offset_transition_point(k0, k1, length, s, offset); };
    const LineHandle line = transition_with_offset_axis(k0, k1, length, offset);
    for (const double taken : {45.0, 60.0, 80.0, 88.0, 95.0}) {
        for (const double along : {-40.0, -15.0, 15.0, 40.0}) {
            const Vec3 direction{std::cos(angle(taken)), std::sin(angle(taken)), 0};
            const Vec3 point = on_axis(taken) + direction * along;
            SCOPED_TRACE(testing::Message() << taken << " " << along);
            double station = 0;
            EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), point, station), 0);
            const Vec3 touching{std::cos(angle(station)), std::sin(angle(station)), 0};
            EXPECT_LT(qvx::geo::length(cross(touching, point - on_axis(station))), 0.01) << station;
        }
    }
}

TEST_F(TangentSearch, TouchesBeyondTheCuspAtSmallTolerancesAndFromFarAway) {
    // A transition from curvature -1/737 to -1/163 over 52.3 whose secondary axis lies 212 to its right, beyond the
    // radius from about station 36.8 on. Its tangent at s runs along the line's direction at s, so a point taken on
    // that tangent has it as its touching. Where the length tolerance is finer than the axis's tangent is known, or
    // the point lies far off, the touching found was thrown away and the run's stop at the cusp, up to 51 off the
    // point, was answered as success.
    constexpr double k0 = -0.00135685;
    constexpr double k1 = -0.00613169;
    constexpr double length = 52.2988;
    const auto angle = [](double s) { return k0 * s + (k1 - k0) * s * s / (2 * length); };
    const LineHandle line = transition_with_offset_axis(k0, k1, length, -212.013);
    const auto on_axis = [&](double s) {
        LinePoint point;
        EXPECT_EQ(QDB_GEO_GAXIS8(view_line(line.get(), 1), Options(), s, {}, point), 0);
        return point.point;
    };
    const KernelTolerances before = kernel_tolerances();
    for (const double tolerance : {1e-6, 1e-8}) {
        QDB_GEOX_SET_DTOL(std::nullopt, tolerance, std::nullopt);
        for (const double taken : {40.5, 46.2, 50.0}) {
            for (const double along : {-1000.0, 30.0, 1000.0}) {
                const Vec3 direction{std::cos(angle(taken)), std::sin(angle(taken)), 0};
                const Vec3 point = on_axis(taken) + direction * along;
                SCOPED_TRACE(testing::Message() << tolerance << " " << taken << " " << along);
                double station = 0;
                EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), point, station), 0);
                const Vec3 touching{std::cos(angle(station)), std::sin(angle(station)), 0};
                EXPECT_LT(qvx::geo::length(cross(touching, point - on_axis(station))), 0.01) << station;
            }
        }
    }
    restore_kernel_tolerances(before);
}

TEST_F(TangentSearch, AnswersSuccessBesideACuspOnlyWhereTheTangentPassesThePoint) {
    // The transition of the test above with its axis 91 to the left, beyond the radius from about 73.9 on. Points on
    // the axis itself are touched at their own station, where the offset across the tangent only touches zero; points
    // moved across the axis may have no tangent through them at all. Runs settled at the cusp and answered success
    // with the tangent up to 5 from the point.
    constexpr double k0 = 1.0 / 600;
    constexpr double k1 = 1.0 / 70;
    constexpr double length = 100;
    const auto angle = [](double s) { return k0 * s + (k1 - k0) * s * s / (2 * length); };
    const LineHandle line = transition_with_offset_axis(k0, k1, length, 91);
    const auto on_axis = [&](double s) {
        LinePoint point;
        EXPECT_EQ(QDB_GEO_GAXIS8(view_line(line.get(), 1), Options(), s, {}, point), 0);
        return point.point;
    };
    for (const double taken : {10.0, 40.0, 78.0, 85.0, 92.0, 99.0}) {
        for (const double across : {0.0, -3.0, -0.3, 0.3, 3.0}) {
            const Vec3 normal{-std::sin(angle(taken)), std::cos(angle(taken)), 0};
            const Vec3 point = on_axis(taken) + normal * across;
            SCOPED_TRACE(testing::Message() << taken << " " << across);
            double station = 0;
            const int code = QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), point, station);
            if (across == 0) {
                EXPECT_EQ(code, 0);
            }
            if (code == 0) {
                const Vec3 touching{std::cos(angle(station)), std::sin(angle(station)), 0};
                EXPECT_LT(qvx::geo::length(cross(touching, point - on_axis(station))), 0.01) << station;
            }
        }
    }
}

TEST_F(TangentSearch, MissesNoTouchingWhereTheRunStopsWhereTheAxisRunsStraight) {
    // A clothoid from curvature 0 to 1/40 over 100 whose secondary axis lies 40 to its left, on its end radius: the
    // axis stops at its end. Where the clothoid starts its axis runs straight, and a run that stopped there was
    // taken as touching whatever point was asked, so points on tangents further on got the start, up to 2.9 from
    // them, answered below 128 without the flat bit.
    constexpr double k1 = 1.0 / 40;
    constexpr double length = 100;
    const auto angle = [](double s) { return k1 * s * s / (2 * length); };
    const auto on_axis = [](double s) { return testing_lines::offset_transition_point(0, k1, length, s, 40); };
    const LineHandle line = transition_with_offset_axis(0, k1, length, 40);
    for (const double taken : {3.0, 9.8, 30.0, 60.0}) {
        for (const double along : {-20.0, 10.0, 40.0}) {
            const Vec3 direction{std::cos(angle(taken)), std::sin(angle(taken)), 0};
            const Vec3 point = on_axis(taken) + direction * along;
            SCOPED_TRACE(testing::Message() << taken << " " << along);
            double station = 0;
            const int code = QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), point, station);
            EXPECT_LT(code, 128);
            EXPECT_EQ(code & solver_status::flat, 0);
            const Vec3 touching{std::cos(angle(station)), std::sin(angle(station)), 0};
            EXPECT_LT(qvx::geo::length(cross(touching, point - on_axis(station))), 0.01) << station;
        }
    }
}

TEST_F(TangentSearch, TouchesAnAxisWhoseVaryingOffsetReachesTheRadiusAtOnePoint) {
    // A clothoid from curvature 0 to 1/40 over 100 whose secondary axis is offset d = 346/3 - 23/45 s - s² / 200 to
    // its left: the offset times the curvature, s d / 4000, rises to 1 at station 60 alone, where the axis nearly
    // stops without turning back, between the samples that look for such places and, by differences, a hair below 1.
    // The axis's tangent at s runs along (1 - k d) t + d' n, t and n the line's direction and normal. Points out on
    // those tangents were answered below 128, without the flat bit, up to 3.8e4 from them.
    const auto angle = [](double s) { return s * s / 8000; };
    const LineHandle line = clothoid_with_reaching_offset();
    const auto axis_direction = [&](double s) {
        const Vec3 along{std::cos(angle(s)), std::sin(angle(s)), 0};
        const Vec3 normal{-std::sin(angle(s)), std::cos(angle(s)), 0};
        const Vec3 direction = along * (1 - s / 4000 * reaching_offset(s)) + normal * reaching_offset_slope(s);
        return direction / qvx::geo::length(direction);
    };
    for (const double taken : {20.0, 45.0, 75.0, 90.0}) {
        for (const double along : {-1e5, -1e3, 40.0, 1e3, 1e5}) {
            const Vec3 point = on_reaching_offset(taken) + axis_direction(taken) * along;
            SCOPED_TRACE(testing::Message() << taken << " " << along);
            double station = 0;
            const int code = QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), point, station);
            EXPECT_LT(code, 128);
            EXPECT_EQ(code & solver_status::flat, 0);
            const double miss = qvx::geo::length(cross(axis_direction(station), point - on_reaching_offset(station)));
            EXPECT_LT(miss, 1e-6 * std::fabs(along) + 0.01) << station;
        }
    }
}

TEST_F(TangentSearch, TouchesBesideWhereAVaryingOffsetComesUpToTheRadiusAndTurnsBack) {
    // An arc of radius 40 about the origin over stations 0 to 60 whose secondary axis is offset d = 40 - q (s - 30)²
    // to its left, towards the centre: the axis is q (s - 30)² (cos s/40, sin s/40), which comes into the centre at
    // station 30 and goes back out, while d reaches the radius only there. Points on the axis's tangents beside that
    // stop were answered with the stop itself and the flat bit, as if no tangent passed them.
    for (const double q : {0.01, 0.002}) {
        geometry_store().reset();
        const LineHandle line = axis({arc(40, 0, 60.0 / 40)});
        testing_lines::offset_secondary_axis_by(*line, {testing_lines::variable_segment(0, 40 - 900 * q, 60 * q, -q)});
        const auto on_axis = [&](double s) { return on_circle(q * (s - 30) * (s - 30), s / 40); };
        const auto axis_direction = [&](double s) {
            const Vec3 direction =
                on_circle(2 * q * (s - 30), s / 40) + on_circle(q * (s - 30) * (s - 30) / 40, s / 40 + pi / 2);
            return direction / qvx::geo::length(direction);
        };
        for (const double taken : {27.0, 29.5, 30.3, 31.0, 31.8}) {
            for (const double along : {-300.0, -5.0, 40.0}) {
                const Vec3 point = on_axis(taken) + axis_direction(taken) * along;
                SCOPED_TRACE(testing::Message() << q << " " << taken << " " << along);
                double station = 0;
                const int code = QDB_GEO_GAXTAN8(view_line(line.get(), 1), Options(), point, station);
                EXPECT_EQ(code, 0);
                const double miss = qvx::geo::length(cross(axis_direction(station), point - on_axis(station)));
                EXPECT_LT(miss, 1e-6 * std::fabs(along) + 0.01) << station;
            }
        }
    }
}

/// A NURBS line in the plane of `degree` through `points` (x, y, z and, where `weighted`, the weight), its
/// stations its parameters, with secondary axis 1 at `dy` to its left, or searched on its main axis where `dy` is 0.
struct NurbsAxis {
    int degree;
    bool weighted;
    std::vector<double> points;
    std::vector<double> knots;
    double dy;
};

/// A point and the stations of the axis whose tangent passes through it.
struct Touching {
    Vec3 point;
    std::vector<double> stations;
};

struct NurbsTouchingRow {
    NurbsAxis axis;
    std::vector<Touching> touchings;
};

LineHandle nurbs_axis_of(const NurbsAxis& given) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    const int type = given.weighted ? line_type::rational_nurbs : line_type::nurbs;
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | type, given.degree,
                                     PointList{given.points, given.weighted ? 4 : 3}, given.knots),
              GeoStatus::ok);
    if (given.dy != 0) {
        add_offset_axis(*line, given.dy);
    }
    return line;
}

/// Expects each point of `row` answered 0 at one of the stations whose tangent passes through it.
void expect_touchings(const NurbsTouchingRow& row) {
    const LineHandle line = nurbs_axis_of(row.axis);
    for (const Touching& touching : row.touchings) {
        SCOPED_TRACE(testing::Message() << touching.point.x << " " << touching.point.y);
        double station = 0;
        const LineView view = view_line(line.get(), row.axis.dy != 0 ? 1 : 0);
        EXPECT_EQ(QDB_GEO_GAXTAN8(view, Options(), touching.point, station), 0);
        const double nearest = *std::ranges::min_element(
            touching.stations, {}, [&](double candidate) { return std::fabs(candidate - station); });
        EXPECT_NEAR(station, nearest, 1e-8);
    }
}

TEST_F(TangentSearch, AnswersSuccessBesideANurbsLineOnlyWhereTheTangentPassesThePoint) {
    // Secondary axes beside NURBS lines in the plane that turn back: a rational quadratic whose curvature leaps at a
    // knot from 0.009 to -15, so that its axis 0.103 to the right turns back there at once; a quadratic with two
    // knots 8e-4 apart; a quartic with its axis 0.006 to the right. Where the run settled beside the turn the search
    // looked further, and took stations just past it, where the axis's tangent taken by differences points anywhere,
    // as touching: answered 0 with the tangent up to 0.55 from the point. The stations: roots of the point's offset
    // from the tangent of the exact offset curve, in mpmath at 40 digits.
    // clang-format off
    const std::vector<NurbsTouchingRow> rows{
    {{2, true, {3.362095296076605, 8.065235814148897, 0.0, 0.5320199981773823, 1.266066711746725,
     0.3963888790382586, 0.0, 1.6862045531501841, 4.928812799268693, 3.905706949513287, 0.0, 0.5671540184647526,
     7.189643043945168, 4.066484559675763, 0.0, 1.6607609257543763, 2.8679892832140776, 1.1300198711086362, 0.0,
     0.9656347674923056},
      {0.0, 0.0, 0.8314329990429467, 0.8340084638551161, 1.0, 1.0}, -0.10291149534991789},
     {{{4.715972479907143, 4.321586061464785, 0.0}, {0.866794287671351}}, {{4.7642606387817565,
      3.5564954689232144, 0.0}, {0.749054416395006}}, {{5.142498146941545, 4.669733005079769, 0.0},
      {0.874752004339144}}}},
    {{2, false, {8.410139067319582, 8.960342015847534, 0.0, 6.170474976754249, 1.4051145395806441, 0.0,
     6.149095136281872, 3.583901323567227, 0.0, 7.165307748829482, 9.047246199845379, 0.0, 3.910095568296117,
     3.428373708107999, 0.0},
      {0.0, 0.0, 0.3167230581224992, 0.31750759481572705, 1.0, 1.0}, -0.11683754650762397},
     {{{6.493786957638314, 4.45860349876166, 0.0}, {0.473374290937318}}}},
    {{4, false, {3.0036538266911728, 5.556929208587381, 0.0, 4.6920692460054845, 1.6312155731541411, 0.0,
     0.774778508454893, 7.0476486442891275, 0.0, 6.7057649961420065, 4.3527420470242255, 0.0, 9.771835133808752,
     3.5446843317140733, 0.0, 1.0696254439345354, 3.685414951890472, 0.0, 0.7619708592154228, 8.682432303998162,
     0.0, 7.050751821680608, 6.207172755848763, 0.0, 3.789650606130884, 6.629265820506058, 0.0, 3.3309521395459143,
     1.6915911642670567, 0.0, 0.9128106786411916, 6.199959340047833, 0.0, 3.0456944805743746, 1.5559227734560244,
     0.0},
      {0.0, 0.0, 0.0, 0.0, 0.16399442966153543, 0.16737051398460565, 0.1735514857072032, 0.1737643047481193,
       0.7247388756378775, 0.7667231570038775, 0.8390560491034017, 1.0, 1.0, 1.0, 1.0}, -0.006041253259048527},
     {{{9.129682931356449, 3.701176971152946, 0.0}, {0.0364234103501342, 0.681143250365701}}}},
    };
    // clang-format on
    for (const NurbsTouchingRow& row : rows) {
        SCOPED_TRACE(row.axis.dy);
        expect_touchings(row);
    }
}

TEST_F(TangentSearch, FindsTheTouchingBesideANurbsLineWhereItsAxisTurnsBackBetweenSegmentEnds) {
    // Secondary axes beside NURBS lines in the plane that turn back within a segment, and points whose one tangent
    // touches the axis beside the turn. The search looked along pieces cut only at the cusps a segment's ends show,
    // none here, and passed over a touching between two samples on either side of a turn: answered with bit 1 or 3
    // as if no tangent passed through the point. The stations: roots as above, in mpmath.
    // clang-format off
    const std::vector<NurbsTouchingRow> rows{
    {{2, false, {4.485800608669425, 2.109171390159472, 0.0, 1.6867599502981667, 9.071679585880071, 0.0,
     3.1850686482700796, 4.106701682303977, 0.0, 9.609278407639932, 9.588592991949426, 0.0, 9.666405808919068,
     5.972840457120051, 0.0},
      {0.0, 0.0, 0.23186485643976723, 0.2333003185649268, 1.0, 1.0}, 0.014844536556685824},
     {{{3.3547648134065198, 3.7641840200728347, 0.0}, {0.232154692065084}}}},
    {{3, true, {1.1257806454435493, 7.5742176523062055, 0.0, 1.8927254071491797, 2.121046617865281,
     8.253262838571278, 0.0, 1.247257206402368, 4.210344525572726, 3.275671947902552, 0.0, 2.085657998398896,
     0.029001501048235845, 0.831465313396994, 0.0, 1.0403829423005613, 8.531909287298259, 0.5762749798239064, 0.0,
     1.2072222335862728, 6.6442706087247245, 1.9870080079970942, 0.0, 2.527002093325853},
      {0.0, 0.0, 0.0, 0.17384167102146142, 0.1743690211176081, 1.0, 1.0, 1.0}, -0.2059140585170515},
     {{{3.4515959841723545, 3.0347446096079147, 0.0}, {0.172857026396651}}}},
    {{3, false, {7.961007803909325, 7.465827914488948, 0.0, 9.614848244239463, 6.706420470041289, 0.0,
     6.8098847272712595, 4.520196581155598, 0.0, 7.1387806416391655, 4.56851524280376, 0.0, 7.445975395138023,
     9.86381713201389, 0.0, 9.362036807421035, 4.821317901168946, 0.0, 1.0085482294351522, 9.109511050381592, 0.0},
      {0.0, 0.0, 0.0, 0.559831695163714, 0.5807363441464045, 0.5818821325040837, 1.0, 1.0, 1.0}, 0.010392640723495133},
     {{{6.505556462574596, 4.223826376179298, 0.0}, {0.563024422307629}}}},
    {{3, false, {0.029351714330834167, 0.4153051437599087, 0.0, 2.2106139106095712, 8.026783237211506, 0.0,
     7.185854158039624, 9.642759812908126, 0.0, 9.381085657269848, 6.872616252568663, 0.0, 5.221791691717433,
     6.745857317708551, 0.0, 2.0306012904701887, 0.6867535728944485, 0.0},
      {0.0, 0.0, 0.0, 0.38147070998990107, 0.3818506310661808, 1.0, 1.0, 1.0}, -0.9263686961969201},
     {{{7.976491147434368, 7.747923678323014, 0.0}, {0.343949419568613}}}},
    };
    // clang-format on
    for (const NurbsTouchingRow& row : rows) {
        SCOPED_TRACE(row.axis.dy);
        expect_touchings(row);
    }
}

TEST_F(TangentSearch, AnswersSuccessOnlyWhereTheTangentPassesThePointWhereTheRunSettlesAtANearestApproach) {
    // A run settles where the offset of the point from the tangent stops falling, which may be a nearest approach that
    // misses the point: on the main axis of a rational quadratic, and on axes 4.4e-4 and 0.018 to the left of a
    // rational quartic and cubic, which never turn back. Answered 0 with the tangent 0.03, 0.31 and 3.56 from the
    // point, where each point has a tangent through it elsewhere on the line. The stations: roots as above, in mpmath.
    // clang-format off
    const std::vector<NurbsTouchingRow> rows{
    {{2, true, {9.527808798677198, 1.6882154879257905, 0.0, 2.289020385851877, 1.7198896248026896,
     8.242437930825483, 0.0, 1.0678913675197201, 8.583876722416065, 7.145173803655829, 0.0, 0.1899934418552921,
     2.136959988570349, 9.99548452851674, 0.0, 4.927051468679966, 0.029682454249032597, 1.9569815414490077, 0.0,
     5.357818570677167, 3.341003026492284, 5.818246557167132, 0.0, 11.095982797168535, 5.745649824738743,
     2.6985635057147164, 0.0, 8.666694433722368, 8.510044340534273, 4.541686913713287, 0.0, 0.781447836387092,
     4.930564050082386, 6.990555130489824, 0.0, 0.08021707497318081},
      {0.0, 0.0, 0.2818679204159163, 0.378572089538513, 0.4159707612011897, 0.6383778441011926,
       0.7953084202813425, 0.8664807744243895, 1.0, 1.0}, 0.0},
     {{{2.220662147928433, 9.925736882405506, 0.0}, {0.231966690008798}}}},
    {{4, true, {6.518076378002319, 4.88817565503339, 0.0, 1.6743636690789292, 6.437264560880437,
     1.3852339361526478, 0.0, 0.11994863410797359, 4.109197866418553, 3.1520967217855125, 0.0, 0.1093109313852914,
     6.751080963285197, 6.78606857587679, 0.0, 9.562695710582206, 2.266509101266853, 3.0039886772233104, 0.0,
     0.11316880729793594, 8.78607330813849, 5.599157782364409, 0.0, 0.35638971715273465, 5.054191581709241,
     1.9429122453550995, 0.0, 0.6088957965252341, 7.462249272209231, 5.935428256075843, 0.0, 5.089804620569063,
     2.9939029074680032, 1.6041088230074019, 0.0, 2.2825296526713506, 6.270460525793402, 8.77191037329277, 0.0,
     0.051707568402322976},
      {0.0, 0.0, 0.0, 0.0, 0.17554269226180835, 0.17565501804485695, 0.3061404824011048, 0.39292590453471354,
       0.7016538457357803, 1.0, 1.0, 1.0, 1.0}, 0.0004373338924445399},
     {{{6.540919441246989, 6.484532313844226, 0.0}, {0.25462504732348}}}},
    {{3, true, {3.179508267267208, 5.706181607228107, 0.0, 0.07776219049944534, 6.024765954628894,
     1.3423266754257313, 0.0, 0.20963633843193447, 9.16582790546842, 5.2137755021081675, 0.0, 12.4081530359725,
     9.268298702571032, 4.449204305756332, 0.0, 0.10401338687345357, 2.9237993815625885, 9.837652618850049, 0.0,
     1.148124006612122, 1.982382969459393, 5.430131822758012, 0.0, 0.053187023527038725},
      {0.0, 0.0, 0.0, 0.2914431442025132, 0.9151331196407944, 1.0, 1.0, 1.0}, 0.01837940016124915},
     {{{12.771774707082539, 7.0701708593776145, 0.0}, {0.0898915999957734}}}},
    };
    // clang-format on
    for (const NurbsTouchingRow& row : rows) {
        SCOPED_TRACE(row.axis.dy);
        expect_touchings(row);
    }
}

TEST_F(TangentSearch, GivesTheSameStationThroughEveryMember) {
    const LineHandle stored = written_and_read(*axis({arc(10, 0, pi / 2)}));
    double station = 0;
    ASSERT_EQ(QDB_GEO_GAXTAN8(view_line(stored.get()), Options(), {20, 0, 0}, station), 0);
    float narrow = 0;
    EXPECT_EQ(QDB_GEO_GAXTAN1(descriptor, Options(), {20, 0, 0}, narrow), 0);
    EXPECT_EQ(narrow, static_cast<float>(station));
    narrow = 0;
    EXPECT_EQ(QDB_GEO_GAXTAN2(stored.get(), Options(), {20, 0, 0}, narrow), 0);
    EXPECT_EQ(narrow, static_cast<float>(station));

    const std::array<int, 3> missing{0, line_kind::axis, axis_number + 1};
    narrow = 3;
    EXPECT_EQ(QDB_GEO_GAXTAN1(missing, Options(), {20, 0, 0}, narrow), 128);
    EXPECT_EQ(QDB_GEO_GAXTAN2(nullptr, Options(), {20, 0, 0}, narrow), 128);
    EXPECT_EQ(narrow, 3);
    const LineHandle empty = axis({});
    EXPECT_EQ(QDB_GEO_GAXTAN8(view_line(empty.get()), Options(), {20, 0, 0}, station), 128);
}

}  // namespace
}  // namespace qvx::geo

// The station at a distance from a point. Expected stations are closed forms: on the x axis the station at
// distance d from (0, 3, 0) is sqrt(d² - 9); on a circle of radius r the chord d spans 2 asin(d / 2r).

#include "qvx/geo/evaluation/station_at_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "qvx/geo/evaluation/line_evaluation.h"
#include "line_fixtures.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/q/settings.h"
#include "search_fixture.h"

namespace qvx::geo {
namespace {

using namespace search_fixture;
constexpr double pi = std::numbers::pi;

class StationAtDistance : public SearchTest {};

TEST_F(StationAtDistance, FindsWhereACircleCutsAStraight) {
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    struct Case {
        double start;
        double station;
        int code;
    };
    // From 2 the first step overshoots and is cut at 0, from where the solve still reaches 4. From -2 the start
    // is clamped to 0, the point's foot, where the slope vanishes: that run stopped there at distance 3 and
    // answered success.
    for (const Case& c : {Case{5, 4, 0}, Case{2, 4, 2}, Case{-2, 4, 0}}) {
        SCOPED_TRACE(c.start);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get()), Options(), {0, 3, 0}, 5, station), c.code);
        EXPECT_NEAR(station, c.station, 1e-7);
    }
}

TEST_F(StationAtDistance, ConvergesOnAFullCircle) {
    // From the point at station 0 of a full circle of radius 10, the chord d ends at 20 asin(d / 20).
    const LineHandle circle = axis(arcs(10, 0, 2 * pi, 4));
    double station = 20;
    EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(circle.get()), Options(), {10, 0, 0}, 12.85, station), 0);
    EXPECT_NEAR(station, 20 * std::asin(12.85 / 20), 1e-7);
}

TEST_F(StationAtDistance, ReachesADistanceTheLineOnlyTouches) {
    // A full circle of radius 10 lies at most 20 from its point at station 0, at the opposite point, station 10 pi.
    // The slope vanishes there, and the run crept to about 31.31, 2.7e-4 short of the distance, answered success.
    const LineHandle circle = axis(arcs(10, 0, 2 * pi, 4));
    for (const double start : {20.0, 45.0}) {
        SCOPED_TRACE(start);
        double station = start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(circle.get()), Options(), {10, 0, 0}, 20, station), 0);
        EXPECT_NEAR(station, 10 * pi, 1e-6);
    }
}

TEST_F(StationAtDistance, LooksBeyondARunThatSettlesWhereTheDistanceAlongTheLineTurns) {
    // The farthest point of a circle of radius 10 from (5.11707, 2.33815) lies 0.1 past a joint: the run crept to the
    // joint and the samples looked for the touching only on its near side, answered 0 at 1.7e-4 short of the distance.
    const Vec3 point{5.11707, 2.33815, 0};
    const LineHandle circle = axis(arcs(10, 0, 1.7 * pi, 3));
    for (const double start : {40.0, 20.0}) {
        SCOPED_TRACE(start);
        double station = start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(circle.get()), Options(), point, length(point) + 10, station), 0);
        EXPECT_NEAR(station, 10 * (pi + std::atan2(point.y, point.x)), 1e-6);
    }
    // A cubic NURBS line on which the points' distance has a nearest approach that is not the nearest: a run settled
    // there and answered 0 up to 1.9 off a distance reached elsewhere.
    const std::vector<double> points{0, 0, 0, 3, 5, 0, 6, -4, 0, 10, 2, 0, 12, 8, 0, 5, 9, 0};
    const std::vector<double> knots{0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1};
    LineHandle cubic = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*cubic, nurbs_setup::keep_parameters | line_type::nurbs, 3, PointList{points, 3},
                                     knots),
              GeoStatus::ok);
    struct Case {
        Vec3 point;
        double distance;
        double start;
    };
    for (const Case& c : {Case{{5.31497, 2.82628, 0}, 2.21379, 0.332903}, Case{{5.21428, 4.53279, 0}, 2.98486, 0.5}}) {
        SCOPED_TRACE(c.start);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(cubic.get()), Options(), c.point, c.distance, station), 0);
        LinePoint at;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(cubic.get()), Options(), station, LineRequest{}, at), 0);
        EXPECT_NEAR(length(at.point - c.point), c.distance, 1e-6);
    }
}

TEST_F(StationAtDistance, ReachesTheDistanceBesideAShortKnotSpanOfALongLine) {
    // A cubic NURBS axis 473 km long whose first knot span is short, so that the line runs about 160 times its mean
    // pace there and passes a point at stations 181.02 and 945.86 (the roots by SciPy). The run from 184 stopped
    // 4.6 short of the distance, and the samples of the scan, 1,479 apart, saw neither crossing: the search answered
    // 47,675, where the line comes back to the distance far away.
    const std::vector<double> points{-5752.699177703935, -92612.698608704,    87280.73262732234,   -12950.623156417294,
                                     3469.4463563318222, -63826.39946601611,  39919.31270896538,   726.3718263569707,
                                     -68278.92599179914, -16013.135776134053, -86108.10542088472,  59130.0101734328,
                                     -22408.19123210933, 29026.756072112097,  -29669.095927104187, -38434.2274931136,
                                     -94733.61660140265, 33307.894924144515,  10169.735869704155,  -44529.59640034923,
                                     99667.25233408631};
    const std::vector<double> knots{0, 0, 0, 0.005916856674772264, 0.03346114724134708, 0.5286413962058302, 1, 1, 1};
    LineHandle cubic = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000005);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*cubic, line_type::nurbs, 3, PointList{points, 3}, knots), GeoStatus::ok);
    ASSERT_NEAR(cubic->smax, 473262.148, 1e-3);
    const Vec3 point{-8130, -49831.4, 19861.2};
    struct Case {
        double start;
        double station;
    };
    for (const Case& c : {Case{184, 181.02443862}, Case{300, 181.02443862}, Case{900, 945.85891181}}) {
        SCOPED_TRACE(c.start);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(cubic.get()), Options(), point, 47326, station), 0);
        EXPECT_NEAR(station, c.station, 1e-6);
    }
}

TEST_F(StationAtDistance, AnswersAStationAtAnEndWithinTheDomain) {
    // Points whose distance is reached at an end of the line: the solver lets the station pass the end by its step
    // tolerance, and the straight along x from 0 to 100 was answered at 100.0000056, the transition from curvature
    // 1/600 to 1/70 over 120 at -1.9e-7, beyond the domain that holds the station where no station-handling bit is set.
    struct Case {
        int line;
        int options;
        Vec3 point;
        double distance;
        double start;
        double end;
    };
    const LineHandle lines[] = {
        axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight),
        axis({testing_lines::transition(1.0 / 600, 1.0 / 70, 120,
                                        testing_lines::offset_transition_point(1.0 / 600, 1.0 / 70, 120, 120, 0))},
             2)};
    const Case cases[] = {
        {0, 8, {1.0616922147617187, 0.061836128344047295, 0}, 98.938327108928362, 78.041660303222045, 100},
        {1,
         Options::start_value_mode | 4,
         {8.8053227097947264, 0.20379109749134552, 0},
         8.8076806728584032,
         87.906072620070319,
         0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " options " << c.options);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(lines[c.line].get()), Options(c.options), c.point, c.distance, station),
                  0);
        EXPECT_GE(station, lines[c.line]->smin);
        EXPECT_LE(station, lines[c.line]->smax);
        EXPECT_NEAR(station, c.end, 1e-4);
    }
}

TEST_F(StationAtDistance, StopsClosestWhereTheDistanceIsNeverReached) {
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    double station = 3;
    const int code = QDB_GEO_GAXDIST8(view_line(line.get()), Options(), {0, 3, 0}, 50, station);
    EXPECT_LT(code, 128);
    EXPECT_NEAR(station, 10, 1e-7);
}

TEST_F(StationAtDistance, ReachesADistanceCrossedOnlyWithinAShortLastKnotSpan) {
    // A cubic NURBS line 38.8 long whose last knot span is 4.1e-5 of its domain: within the last 0.0016 of its
    // stations it runs 14 and crosses the sphere twice, at 38.829106 and 38.829608 (SciPy's brentq). A run from 10.7
    // was held at the start, off by 0.19, and the scan, 32 samples a segment 4.85 long, saw no crossing.
    // clang-format off
    const std::vector<double> points{
        -2.9329844370688267, 0.8662682257470884, -1.4469789757110192, -7.549486984619995, 9.316562415250086,
        3.825908042729429, 6.660701555820516, -2.85078507421707, 8.897918203381746, 6.248942011056851,
        9.59012491175772, -6.05211495220389, -0.45661046798514704, -2.2830201185526118, 2.2778999120607395,
        -4.995605326640797, -7.990554204986273, -0.4676682634217073};
    // clang-format on
    const std::vector<double> knots{0.0, 0.0, 0.0, 0.43943266017047056, 0.9999591001099701, 1.0, 1.0, 1.0};
    LineHandle cubic = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000005);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*cubic, line_type::nurbs, 3, PointList{points, 3}, knots), GeoStatus::ok);
    const Vec3 point{-4.785505563525671, -2.1719185881518293, 0.6665235040950446};
    double station = 10.724302610585447;
    EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(cubic.get()), Options(), point, 3.9470250706565793, station), 0);
    EXPECT_NEAR(station, 38.82910558422508, 1e-7);
}

TEST_F(StationAtDistance, StopsClosestWhereANurbsLineNeverReachesTheDistance) {
    // Random NURBS lines and points, each line farther from its point than the distance, or nearer, everywhere.
    // Their closest approaches (SciPy, a bounded minimum beside the least of 200,001 samples) lie within a short
    // first knot span that the samples passed over, or beside one of two dips of the distance along the line where
    // the sample nearest the distance lay beside the other. The search answered 5,525.4, 0.0504 and 4,066.5 off.
    struct Case {
        int degree;
        std::vector<double> knots;
        std::vector<double> points;
        Vec3 point;
        double distance;
        double start;
        double station;  ///< of the closest approach
        double off;      ///< from the distance there
    };
    // clang-format off
    const Case cases[] = {
        {2, {0.0, 0.0, 0.3576761573973195, 0.630366827665499, 0.8803199376761629, 0.9889579538527395, 1.0, 1.0},
         {7879.212906396877, -5665.942567322039, 1393.7428977499148, 2485.2632394650805, -3988.7221715937303,
          4898.394854582035, 5057.166500992398, 2063.7675374145347, -5792.35285815971, -5011.504011784931,
          986.0807852151883, -5462.901929780104, 4204.544862009467, 4706.409434938008, -8217.13944231809,
          2574.470897041161, 3745.5234306806437, 3213.0651735628, 5879.632679010651, 3670.997627771822,
          -6806.95888831651},
         {6692.937875759352, -26.61242707396383, -6261.739839168347}, 15587.32736333649, 12555.55704193785,
         44245.0011073568, 5432.407856199812},
        {2, {0.0, 0.0, 0.0036807894030052024, 0.12268575953071525, 0.872225754284257, 1.0, 1.0},
         {0.025087133085393527, 0.01794057195747211, -0.08009078535688909, -0.07562426026117627, -0.08132619140949496,
          -0.01481480924972079, -0.043449414156623706, -0.01150774195258837, 0.08670922004816944,
          0.0019469897180443673, -0.02670785081728626, -0.019100926611130744, 0.02533444966557948,
          0.0857612667097438, -0.008075578423021207, 0.06232596603772251, 0.04844007527237622, 0.03454647811669506},
         {-0.05209048250163091, -0.011679103987858533, -0.05596485595572727}, 0.029463320129804904,
         0.33932816001995203, 0.0005445080680251238, 0.0050782440937036585},
        {3, {0.0, 0.0, 0.0, 0.008737448621894517, 0.25905666254642534, 0.5559605954175388, 1.0, 1.0, 1.0},
         {1984.7992910018934, 5543.343751782589, -9824.027892543261, -6513.491297751612, -8186.042596655295,
          -6414.740406900119, 7574.749032458609, 2506.2213686879068, 1555.1600285626516, -9363.600862684063,
          6288.549057237965, -9731.360170012193, 6933.373305615134, -263.36684195318935, -8911.035846190414,
          -6558.292324007302, 8743.235477465078, -309.907347214029, 9965.676561772423, 897.3320383704149,
          4011.27168884952},
         {5268.011869580097, 1751.7288833510634, -8630.191430991306}, 1007.0777945472594, 61486.28777988684,
         19.507468382397015, 3855.591840477324},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000005);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, line_type::nurbs, c.degree, PointList{c.points, 3}, c.knots),
                  GeoStatus::ok);
        double station = c.start;
        EXPECT_LT(QDB_GEO_GAXDIST8(view_line(line.get()), Options(), c.point, c.distance, station), 128);
        LinePoint at;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), station, {}, at), 0);
        EXPECT_NEAR(std::fabs(length(at.point - c.point) - c.distance), c.off, 1e-6 * c.off);
        EXPECT_NEAR(station, c.station, 1e-6 * line->smax);
    }
}

TEST_F(StationAtDistance, ReachesADistanceInsideTheLineFromARunHeldAtItsEnd) {
    // Three quarters of a circle of radius 10 about the origin, seen from (15, 0, 0): the distance at angle t is
    // sqrt(325 - 300 cos t), 18.03 at the end, falling beyond it. A distance of 10 is reached only at t = acos(0.75);
    // a run from the end or from t = 4 went out of the line, was held at its end and answered bit 2 there.
    const LineHandle line = axis(arcs(10, 0, 1.5 * pi, 2));
    const Vec3 point{15, 0, 0};
    for (const double start : {15 * pi, 40.0}) {
        SCOPED_TRACE(start);
        double station = start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get()), Options(), point, 10, station), 0);
        EXPECT_NEAR(station, 10 * std::acos(0.75), 1e-6);
    }
    // Nearer than the circle ever comes (5 at t = 0) the run still says it was held at the end.
    double station = 15 * pi;
    EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get()), Options(), point, 3, station) & 2, 2);
    EXPECT_NEAR(station, 0, 1e-6);
}

TEST_F(StationAtDistance, StopsClosestWhereTheDistanceIsNeverReachedFromARunHeldAtAnEnd) {
    // A straight from (0, 0) to (10, 0) and on to (0, 5), seen from (0, 1): the distance grows to sqrt(101) at the
    // joint and falls to 4 at the end. Runs from the second straight that were held at its end stayed there, 6.1
    // off a distance the joint comes within 0.1 of, where the distance never reached was answered where it comes
    // farthest off.
    const double second = std::sqrt(125.0);
    const LineHandle line =
        axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10), straight({10, 0, 0}, {0, 5, 0}, 10, 10 + second)});
    for (const double start : {10 + second, 10 + 0.8 * second, 30.0}) {
        SCOPED_TRACE(start);
        double station = start;
        EXPECT_LT(QDB_GEO_GAXDIST8(view_line(line.get()), Options(), {0, 1, 0}, std::sqrt(101.0) + 0.1, station), 128);
        EXPECT_NEAR(station, 10, 1e-4);
    }
}

TEST_F(StationAtDistance, ReachesADistanceTheLineOnlyTouchesFromARunThatEndedFlat) {
    // A circle of radius 10 over 1.8 pi seen from (2 cos 2, 2 sin 2, 0): the distance 8 is reached only at its
    // nearest point, station 20, and 12 only at its farthest, station 20 + 10 pi.
    const LineHandle line = axis(arcs(10, 0, 1.8 * pi, 1));
    const Vec3 point{2 * std::cos(2.0), 2 * std::sin(2.0), 0};
    int found = 0;
    for (const double distance : {8.0, 12.0}) {
        for (int k = 0; k <= 36; ++k) {
            double station = 18 * pi * k / 36;
            SCOPED_TRACE(testing::Message() << distance << " from " << station);
            const int code = QDB_GEO_GAXDIST8(view_line(line.get()), Options(), point, distance, station);
            EXPECT_EQ(code, 0);
            // Within the length tolerance of a touching, some 0.09 along the line.
            EXPECT_NEAR(length(on_circle(10, station / 10) - point), distance, 1e-4);
            EXPECT_NEAR(station, distance < 10 ? 20 : 20 + 10 * pi, 0.1);
            found += code == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 74);
}

TEST_F(StationAtDistance, ReachesTheDistanceOnASecondaryAxisWhoseOffsetBulges) {
    // A straight along x over 100 whose secondary axis 1 is offset along y by a cubic bulge rising to 10 at 60 and
    // back to 0 at 80; stations at the distance from scipy's brentq. The search took the main axis's derivatives,
    // whose tangent lies across the point's offset from the bulge where it stands above it, and stopped there at
    // the wrong distance, answered as found.
    const LineHandle line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
    testing_lines::offset_secondary_axis_by(*line, testing_lines::bulge_offset());
    struct Case {
        Vec3 point;
        double distance;
        double station;
    };
    for (const Case& c : {Case{{50, 14, 0}, 8, 45.881069722}, Case{{50, 14, 0}, 12, 41.476810106},
                          Case{{60, 0, 0}, 12, 52.024112549}, Case{{70, 3, 0}, 8, 65.250819131}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.distance);
        double station = 50;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get(), 1), Options(), c.point, c.distance, station), 0);
        EXPECT_NEAR(station, c.station, 1e-4);
        LinePoint reached;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get(), 1), Options(), station, {}, reached), 0);
        EXPECT_NEAR(length(reached.point - c.point), c.distance, 1e-4);
    }
}

TEST_F(StationAtDistance, RefusesANumberThatIsNotFinite) {
    // A start station of NaN ended at station 0, at distance 3 where 5 was asked, and was answered 0; an
    // infinite one was answered as a start at the end.
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Vec3 point;
        double distance;
        double start;
    };
    for (const Case& c : {Case{"NaN start", {0, 3, 0}, 5, nan}, Case{"infinite start", {0, 3, 0}, 5, -inf},
                          Case{"NaN distance", {0, 3, 0}, nan, 5}, Case{"infinite distance", {0, 3, 0}, inf, 5},
                          Case{"NaN point", {0, nan, 0}, 5, 5}, Case{"infinite point", {inf, 3, 0}, 5, 5}}) {
        SCOPED_TRACE(c.name);
        double station = c.start;
        EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get()), Options(), c.point, c.distance, station), 128);
        EXPECT_TRUE(std::isnan(c.start) ? std::isnan(station) : station == c.start);  // unchanged
        float narrow = static_cast<float>(c.start);
        EXPECT_EQ(QDB_GEO_GAXDIST2(line.get(), Options(), convert<float>(c.point), static_cast<float>(c.distance),
                                   narrow),
                  128);
    }
}

TEST_F(StationAtDistance, TracesTheStationFound) {
    q::settings().set_options(trace_option_group, debug_bit::searches);
    QDB_GEO_INITIALIZE(0);
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    double station = 5;
    QDB_GEO_GAXDIST8(view_line(line.get()), Options(), {0, 3, 0}, 5, station);
    ASSERT_EQ(process_.lines().size(), 1u);
    EXPECT_EQ(process_.lines()[0],
              "QDB_GEO_GAXDIST : GLN= 1000007 MODE=  0: XYZ=     0.000     3.000     0.000 "
              "DIST=     0.000 S=     4.000 IER=   0");
}

TEST_F(StationAtDistance, GivesTheSameStationThroughEveryMember) {
    const LineHandle stored = written_and_read(*axis(arcs(10, 0, pi, 2)));
    const Vec3f point{10, 0, 0};
    double station = 12;
    ASSERT_LT(QDB_GEO_GAXDIST8(view_line(stored.get()), Options(), convert<double>(point), 10, station), 128);
    EXPECT_NEAR(station, 10 * pi / 3, 1e-7);
    double wide = 12;
    EXPECT_LT(QDB_GEO_GAXDIST7(descriptor, Options(), convert<double>(point), 10, wide), 128);
    EXPECT_EQ(wide, station);
    float narrow = 12;
    EXPECT_LT(QDB_GEO_GAXDIST1(descriptor, Options(), point, 10, narrow), 128);
    EXPECT_EQ(narrow, static_cast<float>(station));
    narrow = 12;
    EXPECT_LT(QDB_GEO_GAXDIST2(stored.get(), Options(), point, 10, narrow), 128);
    EXPECT_EQ(narrow, static_cast<float>(station));

    const std::array<int, 3> missing{0, line_kind::axis, axis_number + 1};
    narrow = 3;
    EXPECT_EQ(QDB_GEO_GAXDIST1(missing, Options(), point, 10, narrow), 128);
    EXPECT_EQ(QDB_GEO_GAXDIST2(nullptr, Options(), point, 10, narrow), 128);
    EXPECT_EQ(narrow, 3);
    EXPECT_EQ(QDB_GEO_GAXDIST7(missing, Options(), convert<double>(point), 10, wide), 128);
}

TEST_F(StationAtDistance, ReachesTheDistanceOnASecondaryAxisBeyondItsCusp) {
    // A transition from curvature 1/600 to 1/70 over 100 whose secondary axis lies 91 to its left, beyond the radius
    // from about 73.9 on, where it stops and turns back. Each distance is that of a station of the axis from the
    // point. The solver's slope vanishes with the axis's pace at the cusp, where runs settled and answered success
    // up to 8 from the distance asked.
    constexpr double k0 = 1.0 / 600;
    constexpr double k1 = 1.0 / 70;
    constexpr double length = 100;
    constexpr double offset = 91;
    const auto on_axis = [](double s) { return testing_lines::offset_transition_point(k0, k1, length, s, offset); };
    const LineHandle line = transition_with_offset_axis(k0, k1, length, offset);
    const Vec3 point = on_axis(60) + Vec3{-8, 14, 0};
    for (const double reached : {5.0, 30.0, 70.0, 95.0}) {
        for (const double start : {20.0, 50.0, 76.0, 90.0}) {
            SCOPED_TRACE(testing::Message() << reached << " " << start);
            const double distance = qvx::geo::length(on_axis(reached) - point);
            double station = start;
            EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get(), 1), Options(), point, distance, station), 0);
            EXPECT_NEAR(qvx::geo::length(on_axis(station) - point), distance, 0.01) << station;
        }
    }
}

TEST_F(StationAtDistance, ReachesADistanceOnlyAnEndOfAnAxisWithACuspReaches) {
    // A clothoid from curvature 0 to 1/40 over 100 whose secondary axis lies 40 to its left, on its end radius: the
    // axis stops at its end. Each distance is the farthest the axis comes from the point, reached only at one end,
    // where the excess touches zero without changing sign. Runs settled at the cusp and answered success up to 30
    // from the distance.
    const auto on_axis = [](double s) { return testing_lines::offset_transition_point(0, 1.0 / 40, 100, s, 40); };
    const LineHandle line = transition_with_offset_axis(0, 1.0 / 40, 100, 40);
    struct Case {
        Vec3 point;
        double farthest;
    };
    for (const Case& c :
         {Case{{39.7, 32.1, 0}, 0}, Case{{45, 35, 0}, 0}, Case{{10, 30, 0}, 100}, Case{{20, 45, 0}, 100}}) {
        const double distance = qvx::geo::length(on_axis(c.farthest) - c.point);
        for (const double start : {5.0, 50.0, 95.0}) {
            SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << start);
            double station = start;
            EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get(), 1), Options(), c.point, distance, station) & ~2, 0);
            EXPECT_NEAR(qvx::geo::length(on_axis(station) - c.point), distance, 0.01) << station;
        }
    }
}

TEST_F(StationAtDistance, ReachesTheDistanceOnAnAxisWhoseVaryingOffsetReachesTheRadiusAtOnePoint) {
    // The axis nearly stops at station 60, where its varying offset times the curvature rises to 1 alone. Each
    // distance is that of a station of the axis from the point. Taken for an axis that never stops, runs that
    // settled there or at an end were answered up to 49 from the distance.
    const LineHandle line = clothoid_with_reaching_offset();
    const Vec3 point{42.399168, 48.246706, 0};
    // Station 0 is the farthest the axis comes from the point.
    for (const double reached : {0.0, 5.0, 30.0, 70.0, 95.0}) {
        for (const double start : {10.0, 50.0, 95.9}) {
            SCOPED_TRACE(testing::Message() << reached << " " << start);
            const double distance = qvx::geo::length(on_reaching_offset(reached) - point);
            double station = start;
            EXPECT_EQ(QDB_GEO_GAXDIST8(view_line(line.get(), 1), Options(), point, distance, station) & ~2, 0);
            EXPECT_NEAR(qvx::geo::length(on_reaching_offset(station) - point), distance, 0.01) << station;
        }
    }
}

}  // namespace
}  // namespace qvx::geo

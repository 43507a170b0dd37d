// A chord of given length on a line with a chosen point of it in a plane. On the x axis the chord's point
// at fraction e lies on the plane x = 50 when s1 = 50 - e L; on a half circle of radius 10 about the origin
// a chord of 5 centred on x = 0 spans the angles 90° ± asin(1/4).

#include "qvx/geo/evaluation/point_segment_intersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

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

class PointSegmentIntersection : public SearchTest {};

/// A chord of `chord` with its point at `fraction` in the plane through `plane_point` with `normal`, sought from
/// `start`.
struct ChordInPlane {
    double chord;
    double fraction;
    Vec3 plane_point;
    Vec3 normal;
    double start;
};

/// The chord `c` as a failure's trace shows it.
std::string described(const ChordInPlane& c) {
    return (testing::Message() << "chord " << c.chord << " at " << c.fraction << " from " << c.start).GetString();
}

/// Seeks the chord `c` on the axis from its start: the answer, and the stations found in `s1` and `s2`.
int sought(const ChordInPlane& c, double& s1, double& s2) {
    s1 = c.start;
    s2 = 0;
    return QDB_GEO_GAXPSEGMENT8(descriptor, Options(), c.plane_point, c.normal, c.chord, c.fraction, s1, s2);
}

/// The point at `station` of the half circle of radius 10 about the origin, stations by arc length.
Vec3 on_half_circle(double station) {
    return on_circle(10, station / 10);
}

TEST_F(PointSegmentIntersection, PlacesTheChordPointInThePlane) {
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    struct Case {
        double plane;
        double fraction;
        double start;
        int options;
        double s1;
    };
    // With extension the chord may reach beyond the end by up to its length.
    for (const Case& c : {Case{50, 0.5, 40, 0, 45}, Case{50, 0, 40, 0, 50}, Case{50, 1, 40, 0, 40},
                          Case{50, 0.5, 95, 0, 45}, Case{98, 0.5, 90, Options::extend, 93}}) {
        SCOPED_TRACE(testing::Message() << c.plane << " " << c.fraction << " from " << c.start);
        double s1 = c.start;
        double s2 = 0;
        EXPECT_LT(
            QDB_GEO_GAXPSEGMENT8(descriptor, Options(c.options), {c.plane, 0, 0}, {1, 0, 0}, 10, c.fraction, s1, s2),
            128);
        EXPECT_NEAR(s1, c.s1, 1e-6);
        EXPECT_NEAR(s2, c.s1 + 10, 1e-6);
    }
}

TEST_F(PointSegmentIntersection, PlacesTheChordFromAStartAtOrBeyondAnEnd) {
    // A start at the end or beyond either end started both stations at one bound: a chord of length 0, answered
    // as a flat system with both stations at 50 where the chord from 45 to 55 fits.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    for (const int options : {0, static_cast<int>(Options::extend)}) {
        for (const double start : {100.0, 150.0, 1e300, -50.0, -1e300}) {
            SCOPED_TRACE(testing::Message() << start << " options " << options);
            double s1 = start;
            double s2 = 0;
            const int code =
                QDB_GEO_GAXPSEGMENT8(descriptor, Options(options), {50, 0, 0}, {1, 0, 0}, 10, 0.5, s1, s2);
            EXPECT_LT(code, 128);
            EXPECT_EQ(code & 1, 0);
            EXPECT_NEAR(s1, 45, 1e-6);
            EXPECT_NEAR(s2, 55, 1e-6);
        }
    }
}

TEST_F(PointSegmentIntersection, PlacesTheChordFromAStartJustBeforeAnEndOrRunningBack) {
    // A start just inside an end, or a negative chord (run back from the first station) starting at or before the
    // lower bound, started both stations all but together: the run settled where they meet with the chord point
    // in the plane and answered a chord of length 4e-6 as placed (0), or length 0 as a flat system.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    const struct {
        double chord;
        double start;
    } cases[] = {{10, 99.999999}, {10, -9.9999999}, {-10, 0}, {-10, -50}, {-10, 150}, {-10, 1e300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chord " << c.chord << " from " << c.start);
        double s1 = c.start;
        double s2 = 0;
        EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {50, 0, 0}, {1, 0, 0}, c.chord, 0.5, s1, s2), 0);
        EXPECT_NEAR(s1, 50 - c.chord / 2, 1e-6);
        EXPECT_NEAR(s2, 50 + c.chord / 2, 1e-6);
    }
}

TEST_F(PointSegmentIntersection, AnswersAChordPlacedOnlyWhereItMeetsThePlane) {
    // Planes tilted by some 1e-4 from the half circle's, each through the point of a chord that exists. From a start
    // a few 1e-8 before the end both stations ended at the end and that chord of length 0 was answered as placed;
    // from before the start the run stopped 0.002 off the plane near the far end and answered that as placed.
    // Either the chord meets the plane and its length, or a bound bit says the search was held.
    written_and_read(*axis({testing_lines::arc(10, 0, pi, 0)}, line_type::arcs));
    const ChordInPlane cases[] = {
        {6.30944171126737, 0.74518604898844532, {-6.0264340927209767, 7.4915283813622713, 0},
         {0.00048865239212407085, -0.00025893847031622266, 1}, 31.415926526931624},
        {1.3741674403499049, 0.41498233032671955, {9.261321828403954, 3.7107253810771494, 0},
         {-0.00032277208528247106, 9.4118068818905841e-06, 1}, 31.415926443970161},
        {2.4821933865527384, 0.57756440569862733, {-1.9156977746449775, 9.7379078235096266, 0},
         {0.00049465447945616333, -0.00022208662647721874, 1}, -4.2745231253695168},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(described(c));
        double s1 = 0;
        double s2 = 0;
        const int code = sought(c, s1, s2);
        ASSERT_LT(code, 128);
        EXPECT_EQ(code & 1, 0);
        if ((code & 6) == 0) {
            const Vec3 first = on_half_circle(s1);
            const Vec3 second = on_half_circle(s2);
            const Vec3 unit = c.normal / length(c.normal);
            EXPECT_LT(std::fabs(dot((1 - c.fraction) * first + c.fraction * second - c.plane_point, unit)), 1e-4);
            EXPECT_NEAR(length(first - second), c.chord, 1e-4);
        }
    }
}

TEST_F(PointSegmentIntersection, AnswersAChordThatNoRunPlacesWithABoundBit) {
    // Planes a little above the top of the half circle, level or nearly so: no chord's point reaches them (a
    // chord of 0.5 centred at the top lies 0.0031 below it), and every run comes to rest about the top, held at
    // no bound. The stations nearest the plane were answered as a chord placed (0), 0.013 off the plane.
    written_and_read(*axis({testing_lines::arc(10, 0, pi, 0)}, line_type::arcs));
    const ChordInPlane cases[] = {
        {0.5, 0.5, {0, 10.01, 0}, {0, 1, 0}, 10},    {0.5, 0.5, {0, 10.01, 0}, {0, 1, 0}, 20},
        {0.5, 0.5, {0, 10.001, 0}, {0, 1, 0}, 15},   {2, 0.3, {1, 10.002, 0}, {0.001, 1, 0}, 12},
        {0.2, 1, {-2, 10.0002, 0}, {0, 1, 0.001}, 0}, {4, 0.5, {0, 10.01, 0}, {0, -1, 0}, pi * 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(described(c));
        double s1 = 0;
        double s2 = 0;
        const int code = sought(c, s1, s2);
        ASSERT_LT(code, 128);
        EXPECT_NE(code & 6, 0) << s1 << " " << s2;
    }
}

TEST_F(PointSegmentIntersection, PlacesAChordWithinTheLengthToleranceOnALineOfLargeStations) {
    // The half circle of radius 10 with its stations from 0 and from a billion up, and chords of 0.5 to 8 in planes
    // at 0.01° to 3° to them sought from near either end and from within. With stations of 1e9 the search took a
    // chord 1e-12 of their size (0.001) off its plane for placed, ten times the length tolerance, far beyond what
    // rounding leaves there, and answered such chords as placed; with stations of 1e11 and 1e12, 20 units in their
    // last place (up to 0.004). Each must be placed, within the length tolerance or where the stations' spacing
    // allows no less a few units in their last place, or answered with a bound bit, and nearly as many placed as
    // with stations from 0.
    std::vector<int> placed;
    for (const double s0 : {0.0, 1e9, 1e10, 1e11, -1e11, 1e12}) {
        SCOPED_TRACE(s0);
        const double last_place = std::nextafter(std::fabs(s0) + 10 * pi, 2e12) - (std::fabs(s0) + 10 * pi);
        const double tolerance = std::max(QDB_GEOX_GET_DLTOL(), 4 * last_place);
        geometry_store().reset();
        written_and_read(*axis({testing_lines::arc(10, 0, pi, s0)}, line_type::arcs));
        placed.push_back(0);
        for (int k = 0; k < 192; ++k) {
            // Spread by the fractional parts of multiples of the golden ratio and its square.
            const auto spread = [k](double step) { return std::fmod(k * step, 1.0); };
            const double chord = std::array<double, 4>{0.01, 0.5, 3, 8}[k % 4];
            const double fraction = std::array<double, 3>{0, 0.3, 1}[k / 4 % 3];
            const double a0 = (10 * pi - chord - 0.01) * spread(0.6180339887) / 10;
            const Vec3 p = on_circle(10, a0);
            const Vec3 q = on_circle(10, a0 + 2 * std::asin(chord / 20));
            const Vec3 along = (q - p) / chord;
            const Vec3 across = cross(along, Vec3{std::cos(2 * pi * spread(0.3819660113)), 0.5,
                                                  std::sin(2 * pi * spread(0.3819660113))});
            const double tilt = std::array<double, 4>{0.01, 0.1, 1, 3}[k / 12 % 4] * pi / 180;
            const Vec3 normal = std::sin(tilt) * along + std::cos(tilt) * across / length(across);
            const Vec3 plane_point = (1 - fraction) * p + fraction * q;
            for (const double start :
                 {s0, s0 + 1e-3, s0 + 10 * pi - 1e-3, s0 + 10 * pi, s0 + 10 * pi * spread(0.7548776662)}) {
                SCOPED_TRACE(testing::Message() << "chord " << chord << " at " << fraction << " from " << start);
                double s1 = start;
                double s2 = 0;
                const int code =
                    QDB_GEO_GAXPSEGMENT8(descriptor, Options(), plane_point, normal, chord, fraction, s1, s2);
                ASSERT_LT(code, 128);
                if ((code & 6) != 0) {
                    continue;
                }
                ++placed.back();
                const Vec3 first = on_circle(10, (s1 - s0) / 10);
                const Vec3 second = on_circle(10, (s2 - s0) / 10);
                EXPECT_LE(std::fabs(dot((1 - fraction) * first + fraction * second - plane_point, normal)), tolerance);
                EXPECT_LE(std::fabs(length(first - second) - chord), tolerance);
            }
        }
    }
    // Which chords are placed varies with the rounding; nearly as many are.
    for (std::size_t k = 1; k < placed.size(); ++k) {
        EXPECT_GE(placed[k], placed[0] * 0.95) << k;
    }
}

/// Seeks the chord `c` on the half circle, the plane's normal given `normal_scale` times as long, and expects it
/// placed (0) with its point within `accuracy` of the plane and its length within `accuracy` of the chord's.
void expect_placed_on_half_circle(const ChordInPlane& c, double normal_scale, double accuracy) {
    SCOPED_TRACE(described(c));
    double s1 = c.start;
    double s2 = 0;
    EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), c.plane_point, normal_scale * c.normal, c.chord, c.fraction,
                                   s1, s2),
              0);
    const Vec3 first = on_half_circle(s1);
    const Vec3 second = on_half_circle(s2);
    const Vec3 unit = c.normal / length(c.normal);
    EXPECT_LT(std::fabs(dot((1 - c.fraction) * first + c.fraction * second - c.plane_point, unit)), accuracy);
    EXPECT_NEAR(length(first - second), c.chord, accuracy);
}

TEST_F(PointSegmentIntersection, PlacesAChordThatExistsFromAStartAtAnEndOfAGrazingPlane) {
    // Chords of the half circle whose plane meets them at 0.1° to 5°, each through the point of a chord that
    // exists near an end, sought from that end or beyond it: the runs were held at a bound and answered so, their
    // chord up to 0.23 off the plane or its length.
    written_and_read(*axis({testing_lines::arc(10, 0, pi, 0)}, line_type::arcs));
    const ChordInPlane cases[] = {
        {2, 1, {0x1.28bdcf48a0689p+3, 0x1.df13097298fp+1, 0},
         {-0x1.e26f7c66ef5bp-1, -0x1.1379b225d1f32p-2, 0x1.987a089a3500ap-3}, 0},
        {2, 0, {-0x1.24e54197c0fp+3, 0x1.01c6d610cfcd2p+2, 0},
         {-0x1.9b6590381fa05p-1, 0x1.5b644a7402746p-3, 0x1.2427837d105e9p-1}, 10 * pi},
        {6, 0, {-0x1.6c9873ddcb81cp+2, 0x1.06ff487b4e433p+3, 0},
         {0x1.fd9ae67da07bp-2, -0x1.a21e3043fe138p-2, 0x1.87cf03837434ap-1}, 10 * pi + 3},
        {6, 0.3, {-0x1.f0285a7c8d096p+2, 0x1.6bf3fd250a7fep+2, 0},
         {-0x1.5f6afb86d9ec4p-1, 0x1.850460c6b098fp-2, -0x1.3d83e225f1eb4p-1}, 10 * pi},
    };
    for (const auto& c : cases) {
        expect_placed_on_half_circle(c, 1, 1e-4);
    }
}

TEST_F(PointSegmentIntersection, PlacesAChordOfAClothoidInAGrazingPlaneFromAStartBeyondItsEnd) {
    // The clothoid from curvature 0 to 1/40 over 100, and a plane at 0.3° to a chord of 0.5 that exists about two
    // units before its end. From starts beyond the end the runs, from there and from the further starts over the
    // domain, stalled where the offset's slopes are small, and the chord from 99.5 to 100 was answered as placed
    // (0) with its point 0.0027 off the plane. The points: Simpson's rule on the clothoid, within 2e-4 of the line.
    written_and_read(
        *axis({testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0))}, 2));
    const Vec3 plane_point{0x1.53dc602b09fd8p+6, 0x1.1e9d7a94f4f02p+5, 0};
    const Vec3 normal{0x1.daf1049a7623cp-3, -0x1.49da3ef2c9db1p-4, 0x1.f05519691e6dp-1};
    const auto on_clothoid = [](double s) { return testing_lines::offset_clothoid_point(s, 0); };
    for (const double start : {100.2062241, 141.7692414, 197.1265002}) {
        SCOPED_TRACE(start);
        double s1 = start;
        double s2 = 0;
        EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), plane_point, normal, 0.5, 0.3, s1, s2), 0);
        const Vec3 first = on_clothoid(s1);
        const Vec3 second = on_clothoid(s2);
        EXPECT_LT(std::fabs(dot(0.7 * first + 0.3 * second - plane_point, normal)), 5e-4) << s1 << " " << s2;
        EXPECT_NEAR(length(first - second), 0.5, 5e-4) << s1 << " " << s2;
    }
}

/// The rational quadratic NURBS axis of the control points `points` (x, y, z, weight) and `knots`.
LineHandle rational_quadratic(const std::vector<double>& points, const std::vector<double>& knots) {
    LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*curve, line_type::rational_nurbs, 2, PointList{points, 4}, knots),
              GeoStatus::ok);
    return curve;
}

/// The point of `line` at `station`, by its own evaluation.
Vec3 on_axis(const LineHandle& line, double station) {
    LinePoint at;
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), station, {}, at), 0);
    return at.point;
}

/// The station of `line` between `near` and `far` whose point lies `chord` from the point at `near`, by
/// bisection on its points (the one at `far` lying farther).
double station_at_chord_from(const LineHandle& line, double near, double far, double chord) {
    const Vec3 from = on_axis(line, near);
    for (int k = 0; k < 100; ++k) {
        const double middle = (near + far) / 2;
        (length(on_axis(line, middle) - from) < chord ? near : far) = middle;
    }
    return far;
}

/// Expects the chord of `chord` at `fraction` in the plane through `plane_point` with the unit normal `normal`
/// placed on `line`, the axis `descriptor` names, from `start`, within 1e-4 of the plane and its length.
void expect_placed_on_axis(const LineHandle& line, const Vec3& plane_point, const Vec3& normal, double chord,
                           double fraction, double start) {
    SCOPED_TRACE(start);
    double s1 = start;
    double s2 = 0;
    EXPECT_LT(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), plane_point, normal, chord, fraction, s1, s2), 128);
    const Vec3 first = on_axis(line, s1);
    const Vec3 second = on_axis(line, s2);
    EXPECT_LT(std::fabs(dot((1 - fraction) * first + fraction * second - plane_point, normal)), 1e-4) << s1 << " " << s2;
    EXPECT_NEAR(length(first - second), chord, 1e-4) << s1 << " " << s2;
}

TEST_F(PointSegmentIntersection, PlacesAChordAtTheEndOfALineThatRunsFastThereFromStartsNearIt) {
    // A rational quadratic NURBS line of eight control points whose points run some fifty times as fast as its
    // stations near its end, and a chord of 0.5 ending there with its second point at the end, in a plane through
    // the end at 5° to it. Stations half a unit apart lie some ten units apart there: the runs from a start at the
    // end, and from the further starts, settled where both stations meet at the end, a chord of length 0 answered
    // as placed (0) or held at a bound. Bisection on the line's own points for the station whose point lies 0.5
    // from the end's shows that the chord exists.
    // clang-format off
    const std::vector<double> points{
        6.0293147539138872, 6.9719834328388082, -2.5062064007118958, 2.8449267679928814,
        0.46700053108089712, 2.2989864359151468, 1.5637152347718868, 0.88208869728853911,
        7.8572777262424687, 5.3454590254850594, -0.46006475734679525, 2.5467811137272047,
        -9.4240509258226695, -4.3701905957476193, 1.2764155624262858, 1.3225056276251494,
        1.9477983183231409, 4.6582969051770142, -1.3173990891296929, 1.9116632748451721,
        0.055010936178536696, -7.2994468226736968, 0.81765290162676241, 1.4365589440037605,
        -3.9891756894185537, 8.9656939528216313, 1.1192286395152737, 2.265025425146395,
        -2.1591721499916101, -8.384464575261303, -0.66315119323230376, 0.58312625666918039};
    const std::vector<double> knots{0, 0, 0.23610645797222674, 0.37487319884338566, 0.71680463877692235,
                                    0.94776833845533082, 0.95552064564595096, 1, 1};
    // clang-format on
    const LineHandle line = written_and_read(*rational_quadratic(points, knots));
    const double end = line->smax;
    const Vec3 last = on_axis(line, end);
    const Vec3 normal{-0x1.fb87d74dce3dcp-2, -0x1.ad20c237e5c93p-5, -0x1.bb1eab53ea593p-1};
    const double from = station_at_chord_from(line, end, line->smin, 0.5);
    ASSERT_NEAR(length(on_axis(line, from) - last), 0.5, 1e-12);
    EXPECT_NEAR(std::asin(std::fabs(dot(last - on_axis(line, from), normal)) / 0.5) * 180 / pi, 5.06, 0.01);
    for (const double start : {end, end + 1e-3, end - 1e-3, end - 3, 3.0, 0.0}) {
        expect_placed_on_axis(line, last, normal, 0.5, 1, start);
    }
}

/// A rational quadratic NURBS axis from 0 to 67.98 whose points run 87 times as fast as its stations at its
/// start and 0.3 times in its middle.
LineHandle fast_at_its_start() {
    // clang-format off
    const std::vector<double> points{
        -0.20024904235586583, -2.7348051327129586, -1.5532489531253255, 0.74998935533997457,
        9.9441886575745784, 4.0810834667620384, -1.6143912548220114, 1.6758061464420158,
        -2.7196266064043382, -0.21906220760084061, 0.097257410030768196, 2.4138854610890914,
        -1.8096939316126548, 8.9242621747292681, -2.4327594968384485, 0.62055644535996968,
        -4.528345359303616, -1.6759523241520693, 0.26924739105817391, 0.5886013335967839,
        7.2207734760004492, -4.0611613492460661, -2.6471821027924411, 0.32557246198537576,
        -8.2293069141951563, 7.2171601254753384, -0.5169434685224068, 2.5691265616461871,
        -0.048865432726772795, 6.9950390921087937, -1.77749905596097, 2.1376782464379942};
    const std::vector<double> knots{0, 0, 0.0091658598863863239, 0.079803027029568888, 0.43261890072354553,
                                    0.98318690392756503, 0.98653515555676297, 1, 1};
    // clang-format on
    return rational_quadratic(points, knots);
}

TEST_F(PointSegmentIntersection, PlacesAChordOnAStretchOfALineFarFromItsStationsSpreadEvenly) {
    // A rational quadratic NURBS line whose points run 87 times as fast as its stations at its start and 0.3
    // times in its middle, and a chord of 3 from station 1.41 to 2.25, in a plane at 3° to it through its second
    // point. From starts near the far end the first runs settle far off, and no further start spread evenly over
    // the stations comes near the chord: the search answered stations whose chord lies 0.0177 off the plane.
    // Bisection on the line's own points shows that the chord exists.
    const LineHandle line = written_and_read(*fast_at_its_start());
    const Vec3 normal{-0x1.4764300b11d89p-5, -0x1.702a5f7f08268p-5, 0x1.01310e63d25cap+0};
    const Vec3 unit = normal / length(normal);
    const Vec3 plane_point{0x1.32212268cb784p+0, 0x1.292dcadec0e66p+0, -0x1.c8614fe55b19dp-2};
    const double chord = 3;
    const double first = 1.408457;
    const double second = station_at_chord_from(line, first, line->smax, chord);
    ASSERT_NEAR(second, 2.25440, 1e-4);
    ASSERT_LT(std::fabs(dot(on_axis(line, second) - plane_point, unit)), 1e-4);
    for (const double start : {line->smax - 1e-3, line->smax + 1e-3, line->smax - 3, line->smax + 3}) {
        expect_placed_on_axis(line, plane_point, unit, chord, 1, start);
    }
}

TEST_F(PointSegmentIntersection, KeepsTheChordWithinTheLengthBeyondTheEndsWithAStationHandlingBit) {
    // A straight along x from 0 to 100 and a chord of 10 centred on a plane x = c: with a station-handling bit
    // the chord may reach beyond either end by its length and no farther. The search ran free of those bounds and
    // answered chords far out on the extension as placed (0), as 195 to 205 for the plane x = 200.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    struct Case {
        double plane;
        double start;
        bool fits;
    };
    for (const int options : {1, 2, 3}) {
        for (const Case& c : {Case{200, 50, false}, Case{-100, 50, false}, Case{115.1, 100, false}, Case{104, 50, true},
                              Case{-4, 50, true}, Case{105, 120, true}}) {
            SCOPED_TRACE(testing::Message() << "plane " << c.plane << " from " << c.start << " options " << options);
            double s1 = c.start;
            double s2 = 0;
            const int code =
                QDB_GEO_GAXPSEGMENT8(descriptor, Options(options), {c.plane, 0, 0}, {1, 0, 0}, 10, 0.5, s1, s2);
            ASSERT_LT(code, 128);
            EXPECT_GE(std::min(s1, s2), -10);
            EXPECT_LE(std::max(s1, s2), 110);
            if (c.fits) {
                EXPECT_EQ(code, 0);
                EXPECT_NEAR(s1, c.plane - 5, 1e-6);
                EXPECT_NEAR(s2, c.plane + 5, 1e-6);
            } else {
                EXPECT_NE(code & 6, 0) << s1 << " " << s2;
            }
        }
    }
}

TEST_F(PointSegmentIntersection, LetsANegativeChordReachItsLengthBeyondTheEndsWithAStationHandlingBit) {
    // A negative chord runs back: on a straight along x from 0 to 100 its point at 0.5 lies on the plane x = c at
    // s1 = c + |L| / 2, s2 = c - |L| / 2. With a station-handling bit its stations may lie its length beyond
    // either end; the bounds were taken in by its length instead, to 10 ... 90 for a chord of -10 (and ran
    // backwards, 60 ... 40, for one of -60), and these chords were answered 7 with both stations at one bound.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    struct Case {
        double plane;
        double chord;
    };
    for (const int options : {1, 2, 3}) {
        for (const Case& c : {Case{3, -10}, Case{104, -10}, Case{-4, -10}, Case{97, -10}, Case{50, -60}}) {
            SCOPED_TRACE(testing::Message() << "plane " << c.plane << " chord " << c.chord << " options " << options);
            double s1 = 50;
            double s2 = 0;
            EXPECT_EQ(
                QDB_GEO_GAXPSEGMENT8(descriptor, Options(options), {c.plane, 0, 0}, {1, 0.2, 0}, c.chord, 0.5, s1, s2),
                0);
            EXPECT_NEAR(s1, c.plane - c.chord / 2, 1e-6);
            EXPECT_NEAR(s2, c.plane + c.chord / 2, 1e-6);
        }
    }
}

TEST_F(PointSegmentIntersection, PlacesAChordOfANurbsLineWithinTheLengthBeyondItsEnds) {
    // The NURBS line from 0 to 67.98 whose points run 87 times as fast as its stations at its start, extended
    // linearly beyond its ends. A chord of 2.44 exists from 65.32 to 66.93, found by bisection on the line's
    // points: the search answered one far out on the extension, from -17.11 to -17.14, as placed (0). A chord of
    // 0.49 that fits nowhere within its length beyond the ends keeps the bound bit.
    const LineHandle line = written_and_read(*fast_at_its_start());
    const ChordInPlane fits{0x1.38ce281de1ab7p+1,
                            0x1.2dbc5be2eb22p-4,
                            {-0x1.03dee4d5e7192p+0, 0x1.99aff802410cp-2, -0x1.3ab116cc9c788p+1},
                            {-0x1.f84f447c55p-8, 0x1.0cd392e49ea8p-6, 0x1.ffbe22634ceecp-2},
                            0x1.325bbc2f2a4dp+5};
    const ChordInPlane misses{0x1.f5a37680d38e6p-2,
                              0x1.ad47c9f18fcbp-3,
                              {-0x1.6a8f6f469d716p+1, 0x1.c31361f3a0771p+2, 0x1.b2c183bf2fbap-2},
                              {0x1.ddd766314bf8p-4, -0x1.5310263dd751p-2, -0x1.22b0d7a050c8p-2},
                              0x1.4863eab15e17cp+5};
    const double first = 65.319406;
    ASSERT_NEAR(station_at_chord_from(line, first, line->smax, fits.chord), 66.931, 1e-3);
    for (const int options : {1, 3}) {
        SCOPED_TRACE(options);
        for (const bool fitting : {true, false}) {
            const ChordInPlane& c = fitting ? fits : misses;
            SCOPED_TRACE(described(c));
            double s1 = c.start;
            double s2 = 0;
            const int code = QDB_GEO_GAXPSEGMENT8(descriptor, Options(options), c.plane_point, c.normal, c.chord,
                                                  c.fraction, s1, s2);
            ASSERT_LT(code, 128);
            EXPECT_GE(std::min(s1, s2), line->smin - c.chord);
            EXPECT_LE(std::max(s1, s2), line->smax + c.chord);
            if (!fitting) {
                EXPECT_NE(code & 6, 0);
                continue;
            }
            EXPECT_EQ(code, 0);
            EXPECT_NEAR(s1, first, 1e-4);
            const Vec3 one = on_axis(line, s1);
            const Vec3 two = on_axis(line, s2);
            EXPECT_LT(
                std::fabs(dot((1 - c.fraction) * one + c.fraction * two - c.plane_point, c.normal / length(c.normal))),
                1e-4);
            EXPECT_NEAR(length(one - two), c.chord, 1e-4);
        }
    }
}

TEST_F(PointSegmentIntersection, AnswersAChordAtAnEndWithItsStationsInTheDomain) {
    // Chords that start at the start of a straight from 0 to 100 or end at its end, in oblique planes: the solver
    // lets a station pass a bound by its step tolerance, and chords were answered placed from -8.3e-9 or to
    // 100 + 1e-7, outside the domain that holds the stations where no station-handling bit is set.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    const Vec3 normals[] = {{0x1.78c2d28e5cecp-2, -0x1.eaec40858134p-2, -0x1.ac4bd0e06e18p-2},
                            {0x1.8a529c5a134p-3, 0x1.92d72799a1fcp-2, 0x1.af5969a8bb2p-2},
                            {-0x1.09330fd568b2p-3, -0x1.6ddb0b53f11ap-4, -0x1.228fe8d1f73fp-2},
                            {0x1.cb7146867a9p-3, 0x1.a2f22dda58d2p-2, 0x1.d5f9fc6dbfdp-4}};
    for (const int options : {0, 4}) {
        for (const Vec3& normal : normals) {
            for (const double fraction : {0.2167, 0.2037, 0.6728, 0.5148}) {
                for (const double first : {0.0, 100 - 11.7058}) {
                    const double chord = 11.7058;
                    SCOPED_TRACE(testing::Message() << options << " " << fraction << " " << first << " " << normal[0]);
                    for (const double start : {0.0, 23.0, 77.0, 98.4}) {
                        double s1 = start;
                        double s2 = 0;
                        EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(options), {first + fraction * chord, 0, 0},
                                                       normal, chord, fraction, s1, s2),
                                  0);
                        EXPECT_GE(std::min(s1, s2), 0) << s1 << " " << s2;
                        EXPECT_LE(std::max(s1, s2), 100) << s1 << " " << s2;
                        EXPECT_NEAR(s1, first, 1e-6);
                    }
                }
            }
        }
    }
}

TEST_F(PointSegmentIntersection, AnswersAChordReachingTheLengthBeyondAnEndWithinThatLength) {
    // Chords of a straight along x from 0 to 100 that reach from an end out to the chord's length beyond it, the
    // farthest a station may lie with a station-handling bit, in oblique planes: the solver lets a station pass a
    // bound by its step tolerance, and such chords were answered placed to 123.0923553255 for a bound of
    // 123.0923553250, or from 5e-9 before -L.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    const Vec3 normals[] = {
        {0.555773, 0.334923, 0.0488772}, {1.06594, 1.25817, -1.82112}, {0.18898, 1.28492, -1.45297}};
    for (const int options : {1, 2, 3}) {
        for (const Vec3& normal : normals) {
            for (const double fraction : {0.587, 0.2, 0.93}) {
                for (const double chord : {23.0923553249603, 11.41785024689113, 5.779532956177918}) {
                    for (const double first : {100.0, -chord}) {
                        SCOPED_TRACE(testing::Message() << options << " " << normal[0] << " " << fraction << " "
                                                        << chord << " from " << first);
                        for (const double start : {0.0, 50.0, 99.0}) {
                            double s1 = start;
                            double s2 = 0;
                            EXPECT_EQ(
                                QDB_GEO_GAXPSEGMENT8(descriptor, Options(options), {first + fraction * chord, 0, 0},
                                                     normal, chord, fraction, s1, s2),
                                0);
                            EXPECT_GE(std::min(s1, s2), -chord) << s1 << " " << s2;
                            EXPECT_LE(std::max(s1, s2), 100 + chord) << s1 << " " << s2;
                            // The solve stops when r1² + r2² falls below (1e-7 of the bounds' width)².
                            EXPECT_NEAR(s1, first, 2e-5);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(PointSegmentIntersection, PlacesAChordThatRunsBackWhereNoneFitsInItsOrder) {
    // Chords whose second station lies before their first meet both conditions. On a straight along x from 0 to
    // 100 the chord point at e of a chord running back lies on the plane x = c at s1 = c + e L, s2 = s1 - L, and
    // at s1 = c - e L, s2 = s1 + L for one in order; these planes leave only the one running back within the
    // bounds (within L beyond the ends with a station-handling bit). The search answered 4 at 82.48 / 100 for the
    // plane x = 85.1 or 2 at 0 / 23.9 for x = 20.488, the stations held at an end.
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    struct Case {
        double plane;
        double chord;
        double fraction;
        int options;
    };
    for (const Case& c : {Case{85.1, 19.345, 0.0543, 0}, Case{20.488, 26.647, 0.9906, 0}, Case{107, 10, 0.2, 1},
                          Case{-3, 10, 0.8, 3}}) {
        for (const Vec3& normal : {Vec3{1, 0, 0}, Vec3{1, 0.5, 0.3}}) {
            for (const double start : {0.0, 50.0, 99.0}) {
                SCOPED_TRACE(testing::Message() << "plane " << c.plane << " options " << c.options << " normal "
                                                << normal[1] << " from " << start);
                double s1 = start;
                double s2 = 0;
                EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(c.options), {c.plane, 0, 0}, normal, c.chord,
                                               c.fraction, s1, s2),
                          0);
                EXPECT_NEAR(s1, c.plane + c.fraction * c.chord, 1e-6);
                EXPECT_NEAR(s2, c.plane + c.fraction * c.chord - c.chord, 1e-6);
            }
        }
    }
    // On the half circle of radius 10 the chord from station 30 back to 20 spans 20 sin(1/2); a plane through its
    // point at 0.1 holds no chord in order (a scan of the pairs of stations finds this one alone).
    geometry_store().reset();
    written_and_read(*axis({testing_lines::arc(10, 0, pi, 0)}, line_type::arcs));
    const double chord = 20 * std::sin(0.5);
    const Vec3 plane_point = 0.9 * on_half_circle(30) + 0.1 * on_half_circle(20);
    for (const Vec3& normal : {Vec3{1, 0, 0}, Vec3{1, 0.5, 0.3}, Vec3{0.3, 1, 0}}) {
        for (const double start : {0.0, 15.0, 30.0}) {
            SCOPED_TRACE(testing::Message() << "half circle, normal " << normal[1] << " from " << start);
            double s1 = start;
            double s2 = 0;
            EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), plane_point, normal, chord, 0.1, s1, s2), 0);
            EXPECT_NEAR(s1, 30, 3e-6);
            EXPECT_NEAR(s2, 20, 3e-6);
        }
    }
}

TEST_F(PointSegmentIntersection, PlacesALongChordAsAShortOne) {
    // A straight along x from -3 k to 3 k, and chords of a few k: the squared length residual's slopes grew with
    // the chord and drowned the offset's, so that from a chord of some twenty million units the placement
    // settled off the plane, answered as flat: s1 -9.4e6 for -1.7e7. Every scale places the chord as at k = 1,
    // up to chords whose squared length squared no double holds, which the solver refuses.
    struct Case {
        double plane;
        double chord;
        double fraction;
        double s1;
    };
    for (const double k : {1.0, 1e7, 1e12, 1e20, 1e50, 1e100}) {
        geometry_store().reset();
        written_and_read(*axis({straight({-3 * k, 0, 0}, {3 * k, 0, 0}, -3 * k, 3 * k)}, line_type::straight));
        for (const Case& c :
             {Case{0, 3.4, 0.5, -1.7}, Case{1, 3, 0, 1}, Case{-3, 1, 1, -4}, Case{2, 0.5, 0.25, 1.875}}) {
            SCOPED_TRACE(testing::Message() << k << ": " << c.plane << " " << c.chord << " " << c.fraction);
            double s1 = c.plane * k;
            double s2 = 0;
            const int code = QDB_GEO_GAXPSEGMENT8(descriptor, Options(Options::extend), {c.plane * k, 0, 0}, {1, 0, 0},
                                                  c.chord * k, c.fraction, s1, s2);
            if (k > 1e77) {
                EXPECT_EQ(code, 128);
                EXPECT_EQ(s1, c.plane * k);
                continue;
            }
            EXPECT_EQ(code, 0);
            EXPECT_NEAR(s1, c.s1 * k, 1e-7 * k);
            EXPECT_NEAR(s2, (c.s1 + c.chord) * k, 1e-7 * k);
        }
    }
}

TEST_F(PointSegmentIntersection, ConvergesOnAnArcFromEveryStart) {
    const LineHandle half = written_and_read(*axis(arcs(10, 0, pi, 2)));
    const double half_angle = std::asin(0.25);
    for (const double start : {5.0, 14.0, 16.0}) {
        SCOPED_TRACE(start);
        double s1 = start;
        double s2 = 0;
        EXPECT_LT(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {0, 0, 0}, {1, 0, 0}, 5, 0.5, s1, s2), 128);
        // The solve stops when r1² + r2² falls below (1e-7 of the bounds' width)².
        EXPECT_NEAR(s1, 10 * (pi / 2 - half_angle), 3e-6);
        EXPECT_NEAR(s2, 10 * (pi / 2 + half_angle), 3e-6);
    }
}

TEST_F(PointSegmentIntersection, PlacesTheChordInAPlaneMeetingTheLineAtAGrazingAngle) {
    // Planes nearly holding the half circle of radius 10 about the origin, each through the point of a chord that
    // exists: the solver stopped where the slope of the chord point's offset is small, answered 0 with the point
    // up to 3.7e-3 off the plane, beyond the length tolerance of 1e-4.
    written_and_read(*axis({testing_lines::arc(10, 0, pi, 0)}, line_type::arcs));
    const ChordInPlane cases[] = {
        {0x1.ed092c6821652p-2, 0x1.d4d6cc8764501p-1, {-0x1.81fb8cb80124p+2, 0x1.fe6f6b1e74134p+2, 0},
         {0x1.721402156d737p-4, -0x1.e00eb8df3cb45p-4, -0x1.fa5cd91253864p-1}, 0x1.ac867610a00fap+4},
        {0x1.249f0b64089d2p-2, 0x1.f15629cee8bcep-6, {-0x1.8ac8abc64e096p+2, 0x1.f7b8d4c9de95dp+2, 0},
         {-0x1.771ffe3fd7539p-3, 0x1.e83d57a48c631p-3, 0x1.e8505b4a5d541p-1}, 0x1.bf151a28d68cdp+4},
        {0x1.4db78653b91b8p+1, 0x1.3c82a2e3642a3p-2, {0x1.0164128a7ebd4p+2, 0x1.226eb9cc29fa1p+3, 0},
         {0x1.321d1329a7432p-9, 0x1.2441e3f070c35p-8, 0x1.fffe56d68d401p-1}, 0x1.2718065bcef96p+1},
        // Tilted by 1e-4 from the circle's plane, the chord 7 units away from the start: a whole Newton step
        // leaves the domain.
        {0x1.93b7ec705e1dcp-2, 0x1.2c084b5a4d2fp-2, {-0x1.ef572f8a8d524p+2, 0x1.95198b42f5308p+2, 0},
         {-0x1.aee3009bb1cd4p-14, 0x1.23d9c346380bp-17, 0x1.ffffffd258dbep-1}, 0x1.5ea58dad05e2ep+1},
        {0x1.59e80e948397fp-1, 0x1.f624a785ddc8p-1, {0x1.10596f49ba4cfp+3, 0x1.4ff556e50833ap+2, 0},
         {0x1.1bb27e7003519p-14, -0x1.79decdecab14cp-11, 0x1.fffff73551b9p-1}, 0x1.9f6b713bfc7a6p+3},
    };
    for (const auto& c : cases) {
        expect_placed_on_half_circle(c, 3, 1e-5);
    }
}

TEST_F(PointSegmentIntersection, PlacesTheChordInThePlaneWhateverTheLengthOfTheNormal) {
    // The offset from the plane was weighed times the length of the normal: along one of length 1e-5 the
    // chord of the right length placed anywhere passed, answered 0 at stations 4.97 and 10.03, and one of
    // length 1e100 stayed at its start. The chord of 5 centred on the plane x = 0 of a half circle of radius
    // 10 subtends 2 asin(1 / 4) about the top.
    written_and_read(*axis(arcs(10, 0, pi, 2)));
    const double half_angle = std::asin(0.25);
    for (const double scale : {1e-5, 1e-9, 1e-150, 1e5, 1e100, 1e300}) {
        SCOPED_TRACE(scale);
        double s1 = 5;
        double s2 = 0;
        EXPECT_LT(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {0, 0, 0}, {-scale, 0, 0}, 5, 0.5, s1, s2), 128);
        EXPECT_NEAR(s1, 10 * (pi / 2 - half_angle), 3e-6);
        EXPECT_NEAR(s2, 10 * (pi / 2 + half_angle), 3e-6);
    }
}

TEST_F(PointSegmentIntersection, AnswersEveryChordItPlacesWithoutABoundBit) {
    // Chords that exist on the half circle, their planes at any angle, sought from anywhere in the domain: one in
    // six runs was cut at a bound on its way and answered 2, 4 or 6, the answer where no chord fits, although the
    // chord it gave was placed.
    written_and_read(*axis({testing_lines::arc(10, 0, pi, 0)}, line_type::arcs));
    for (int k = 0; k < 120; ++k) {
        // Spread by the fractional parts of multiples of irrational steps.
        const auto spread = [k](double step) { return std::fmod(k * step, 1.0); };
        const double chord = 0.2 + 7 * spread(0.6180339887);
        const double fraction = spread(0.4142135624);
        const double turn = 2 * std::asin(chord / 20);
        const double a0 = (pi - turn) * spread(0.7320508076);
        const Vec3 plane_point = (1 - fraction) * on_circle(10, a0) + fraction * on_circle(10, a0 + turn);
        const double heading = 2 * pi * spread(0.2360679775);
        const Vec3 normal{std::cos(heading), spread(0.3166247904) - 0.5, std::sin(heading)};
        const ChordInPlane c{chord, fraction, plane_point, normal, 10 * pi * spread(0.1622776602)};
        SCOPED_TRACE(described(c));
        double s1 = 0;
        double s2 = 0;
        EXPECT_EQ(sought(c, s1, s2), 0);
        const Vec3 first = on_half_circle(s1);
        const Vec3 second = on_half_circle(s2);
        EXPECT_LE(std::fabs(dot((1 - fraction) * first + fraction * second - plane_point, normal / length(normal))),
                  1e-4);
        EXPECT_NEAR(length(first - second), chord, 1e-4);
    }
}

TEST_F(PointSegmentIntersection, HoldsBothStationsAtTheEndsWhenNoChordFits) {
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    // The plane x = 200 lies beyond the line: both stations are held at its end.
    double s1 = 50;
    double s2 = 0;
    const int code = QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {200, 0, 0}, {1, 0, 0}, 10, 0.5, s1, s2);
    EXPECT_LT(code, 128);
    EXPECT_NE(code & 6, 0);
    EXPECT_EQ(std::max(s1, s2), 100);

    // Without extension a chord centred on x = 98 cannot reach beyond 100: the second station is held there.
    s1 = 90;
    EXPECT_NE(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {98, 0, 0}, {1, 0, 0}, 10, 0.5, s1, s2) & 4, 0);
    EXPECT_NEAR(s2, 100, 1e-6);
}

TEST_F(PointSegmentIntersection, RefusesANumberThatIsNotFinite) {
    // A first station of NaN or infinity placed both stations at one end, a chord of length 0 where 10 was
    // asked, with answer 0.
    written_and_read(*axis(arcs(10, 0, pi, 2)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double start;
        Vec3 plane_point;
        double chord;
        double fraction;
    };
    for (const Case& c : {Case{"NaN start", nan, {}, 10, 0.5}, Case{"infinite start", inf, {}, 10, 0.5},
                          Case{"NaN plane point", 5, {0, nan, 0}, 10, 0.5}, Case{"infinite chord", 5, {}, inf, 0.5},
                          Case{"NaN fraction", 5, {}, 10, nan}}) {
        SCOPED_TRACE(c.name);
        double s1 = c.start;
        double s2 = -7;
        EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), c.plane_point, {1, 0, 0}, c.chord, c.fraction, s1, s2),
                  128);
        EXPECT_EQ(s2, -7);  // unchanged
        float narrow1 = static_cast<float>(c.start);
        float narrow2 = -7;
        EXPECT_EQ(QDB_GEO_GAXPSEGMENT1(descriptor, Options(), convert<float>(c.plane_point), {1, 0, 0},
                                       static_cast<float>(c.chord), static_cast<float>(c.fraction), narrow1, narrow2),
                  128);
        EXPECT_EQ(narrow2, -7);
    }
}

TEST_F(PointSegmentIntersection, TracesThePlanePointAndTheStations) {
    q::settings().set_options(trace_option_group, debug_bit::searches);
    QDB_GEO_INITIALIZE(0);
    written_and_read(*axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)}, line_type::straight));
    double s1 = 40;
    double s2 = 0;
    QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {50, 0, 0}, {1, 0, 0}, 10, 0.5, s1, s2);
    ASSERT_EQ(process_.lines().size(), 1u);
    EXPECT_EQ(process_.lines()[0],
              "QDB_GEO_GAXPSEGM: GLN= 1000007 MODE=  0: X0=    50.000     0.000     0.000 "
              "S1=    45.000 S2=    55.000 IER=   0");
}

TEST_F(PointSegmentIntersection, PlacesTheChordOnASecondaryAxisBeyondTheRadius) {
    // A transition from curvature 1/600 to 1/70 over 100, read back, whose item follows its secondary axis 91 to the
    // left: beyond the radius from about station 73.9 on, and running at 1 - k d of the line's pace before it. Each
    // chord joins two of the axis's own points (the transition's closed form), and the plane passes through its
    // middle. Led by the line's own slopes, which run far faster than the axis beside its cusp and the other way
    // beyond it, runs stopped 0.01 to 0.02 off the plane or the chord's length and answered success.
    constexpr double k0 = 1.0 / 600;
    constexpr double k1 = 1.0 / 70;
    constexpr double length = 100;
    constexpr double offset = 91;
    const auto on_axis = [](double s) { return testing_lines::offset_transition_point(k0, k1, length, s, offset); };
    const LineHandle read = written_and_read(*axis(
        {testing_lines::transition(k0, k1, length, testing_lines::offset_transition_point(k0, k1, length, length, 0))},
        2));
    SecondaryAxis secondary;
    secondary.id = 1;
    secondary.dy = offset;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*read, secondary);
    read->secondary = 1;
    for (const double first : {20.0, 35.0, 50.0, 62.0}) {
        for (const double angle : {0.0, 0.7, 1.4, 2.1}) {
            SCOPED_TRACE(testing::Message() << first << " " << angle);
            const Vec3 a = on_axis(first);
            const Vec3 b = on_axis(first + 9);
            const double chord = qvx::geo::length(b - a);
            const Vec3 normal{std::cos(angle), std::sin(angle), 0};
            double s1 = first + 1.5;
            double s2 = 0;
            EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), (a + b) / 2.0, normal, chord, 0.5, s1, s2), 0);
            const Vec3 x1 = on_axis(s1);
            const Vec3 x2 = on_axis(s2);
            EXPECT_LT(std::fabs(dot((x1 + x2) / 2.0 - (a + b) / 2.0, normal)), 0.01) << s1 << " " << s2;
            EXPECT_LT(std::fabs(qvx::geo::length(x2 - x1) - chord), 0.01) << s1 << " " << s2;
        }
    }
}

TEST_F(PointSegmentIntersection, PlacesTheChordWhereTheFirstRunSettlesBesideTheCusp) {
    // The transition above with its secondary axis 91 and 140 to the left (cusps near 73.9 and 42.6). Each chord
    // joins the axis's points at two stations, its point at the fraction lying in the plane. From these starts the
    // first run settled where the axis creeps, 0.01 to 0.17 off the plane or the chord's length, and answered it.
    constexpr double k0 = 1.0 / 600;
    constexpr double k1 = 1.0 / 70;
    constexpr double length = 100;
    const LineHandle read = written_and_read(*axis(
        {testing_lines::transition(k0, k1, length, testing_lines::offset_transition_point(k0, k1, length, length, 0))},
        2));
    for (const auto& [id, offset] : {std::pair{1, 91.0}, std::pair{2, 140.0}}) {
        SecondaryAxis secondary;
        secondary.id = id;
        secondary.dy = offset;
        QDB_GEO_GLN_ADD_SECONDARY_AXIS(*read, secondary);
    }
    struct Case {
        int id;
        double first;
        double second;
        double fraction;
        double angle;
        double start;
    };
    for (const Case& c : {Case{1, 49.3992291, 70.4356556, 0.617761723, 1.02710208, 49.7282608},
                          Case{1, 59.6978195, 76.9383496, 0.21596923, 3.10752567, 57.3437409},
                          Case{1, 63.5236276, 76.7734148, 0.326571936, 3.4446754, 61.0038171},
                          Case{2, 38.0325827, 54.0973602, 0.487552484, 1.65267555, 38.1962974},
                          Case{2, 36.7059536, 60.2482018, 0.638477024, 5.42168975, 37.5257129},
                          Case{2, 51.3391356, 60.2130594, 0.324372309, 0.442432117, 53.3072347},
                          Case{2, 42.8717366, 52.8797248, 0.101198754, 4.78409428, 40.382345}}) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.first << " " << c.second);
        read->secondary = c.id;
        const double offset = c.id == 1 ? 91.0 : 140.0;
        const auto on_axis = [&](double s) {
            return testing_lines::offset_transition_point(k0, k1, length, s, offset);
        };
        const Vec3 a = on_axis(c.first);
        const Vec3 b = on_axis(c.second);
        const double chord = qvx::geo::length(b - a);
        const Vec3 normal{std::cos(c.angle), std::sin(c.angle), 0};
        const Vec3 point = (1 - c.fraction) * a + c.fraction * b;
        double s1 = c.start;
        double s2 = 0;
        EXPECT_LT(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), point, normal, chord, c.fraction, s1, s2), 128);
        const Vec3 x1 = on_axis(s1);
        const Vec3 x2 = on_axis(s2);
        EXPECT_LT(std::fabs(dot((1 - c.fraction) * x1 + c.fraction * x2 - point, normal)), 0.01) << s1 << " " << s2;
        EXPECT_LT(std::fabs(qvx::geo::length(x2 - x1) - chord), 0.01) << s1 << " " << s2;
    }
}

TEST_F(PointSegmentIntersection, GivesTheSameStationsInSinglePrecision) {
    written_and_read(*axis(arcs(10, 0, pi, 2)));
    double s1 = 14;
    double s2 = 0;
    ASSERT_LT(QDB_GEO_GAXPSEGMENT8(descriptor, Options(), {0, 0, 0}, {1, 0, 0}, 5, 0.5, s1, s2), 128);
    float f1 = 14;
    float f2 = 0;
    EXPECT_LT(QDB_GEO_GAXPSEGMENT1(descriptor, Options(), {0, 0, 0}, {1, 0, 0}, 5, 0.5f, f1, f2), 128);
    EXPECT_EQ(f1, static_cast<float>(s1));
    EXPECT_EQ(f2, static_cast<float>(s2));

    const std::array<int, 3> missing{0, line_kind::axis, axis_number + 1};
    f1 = 1;
    f2 = 2;
    EXPECT_EQ(QDB_GEO_GAXPSEGMENT1(missing, Options(), {0, 0, 0}, {1, 0, 0}, 5, 0.5f, f1, f2), 128);
    EXPECT_EQ(QDB_GEO_GAXPSEGMENT8(missing, Options(), {0, 0, 0}, {1, 0, 0}, 5, 0.5, s1, s2), 128);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 2);
}


TEST_F(PointSegmentIntersection, InSinglePrecisionRefusesAChordReachingBeyondTheLargestFloat) {
    // With extension the chord may end beyond a straight ending at 3e38: its second station past the largest
    // float was written as infinity with a success answer. A chord that ends within it is placed.
    written_and_read(*axis({straight({0, 0, 0}, {3e38, 0, 0}, 0, 3e38)}, line_type::straight));
    const struct {
        float plane;
        float chord;
        bool fits;
    } cases[] = {{3e38f, 1e37f, true}, {2.9e38f, 4e37f, true}, {3e38f, 1e38f, false}, {3.3e38f, 1e38f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plane << " " << c.chord);
        float s1 = 0;
        float s2 = 0;
        const int code = QDB_GEO_GAXPSEGMENT1(descriptor, Options(Options::extend), {c.plane, 0, 0}, {1, 0, 0},
                                              c.chord, 0.5f, s1, s2);
        if (!c.fits) {
            EXPECT_EQ(code, 128);
            EXPECT_EQ(s1, 0);
            EXPECT_EQ(s2, 0);
            continue;
        }
        EXPECT_LT(code, 128);
        const double half = static_cast<double>(c.chord) / 2;
        EXPECT_NEAR(s1, c.plane - half, 1e-6 * c.plane);
        EXPECT_NEAR(s2, c.plane + half, 1e-6 * c.plane);
    }
}

}  // namespace
}  // namespace qvx::geo

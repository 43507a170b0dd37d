// Plane lines, arcs, their chains and the chain builder. Expected values are worked by hand from the closed
// forms: a line is A + u (B - A), an arc C + r (cos a, sin a) with its length r |a1 - a0|.

#include "qvx/geo/classes/curves2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "qvx/geo/classes/poly_curve2d.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

void expect_point(const Point2d& actual, const Point2d& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

void expect_vector(const Vector2d& actual, const Vector2d& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(Line2d, ClampsOrExtendsByMode) {
    const Line2d line({0, 0}, {3, 4});
    EXPECT_DOUBLE_EQ(line.domain().end(), 5);
    Point2d p;
    Vector2d t;
    ASSERT_TRUE(line.eval(10, p, t));
    expect_point(p, {3, 4});
    expect_vector(t, {0.6, 0.8});
    ASSERT_TRUE(line.eval(10, p, t, Curve2d::ALTERNATE));
    expect_point(p, {6, 8});

    EXPECT_FALSE(Line2d({1, 1}, {1, 1}).eval(0, p, t));
    expect_point(p, {1, 1});
    expect_vector(t, {0, 0});
}

TEST(Line2d, ExtendsFarBeyondAShortLine) {
    // The fraction of the line, or its products with the ends, overflowed: 1e306 beyond a line 1e-4 long, and
    // 1e295 beyond a line near 1e300, the point was not a number and answered as found.
    struct Case {
        Line2d line;
        double s;
        Point2d p;
    };
    for (const Case& c :
         {Case{Line2d({0, 0}, {1e-4, 0}), 1e306, {1e306, 0}}, Case{Line2d({0, 0}, {0, -1e-4}), -1e306, {0, 1e306}},
          Case{Line2d({1e300, 1}, {1e300 + 1e285, 1}), 1e295, {1e300 + 1e295, 1}}}) {
        SCOPED_TRACE(c.s);
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(c.line.eval(c.s, p, t, Curve2d::ALTERNATE));
        EXPECT_DOUBLE_EQ(p.x(), c.p.x());
        EXPECT_DOUBLE_EQ(p.y(), c.p.y());
    }
    // A point beyond the largest double, or at a station that is not a number, is none.
    Point2d p;
    Vector2d t;
    EXPECT_FALSE(Line2d({0, 0}, {1e-4, 0}).eval(1e305 * 1e4, p, t, Curve2d::ALTERNATE));
    EXPECT_FALSE(Line2d({0, 0}, {1, 0}).eval(std::numeric_limits<double>::quiet_NaN(), p, t, Curve2d::ALTERNATE));
}

TEST(Line2d, GivesNoPointOnALineLongerThanTheLargestDouble) {
    // Its domain ends at infinity, so every station was taken at its start with a tangent that is not a number,
    // answered as found, and a polygon over its first half was its start twice.
    const Line2d line({-1e308, 0}, {1e308, 0});
    for (const double s : {0.0, 1e308, -1.0}) {
        for (const auto mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
            SCOPED_TRACE(testing::Message() << s << " " << mode);
            Point2d p(7, 7);
            Vector2d t(7, 7);
            EXPECT_FALSE(line.eval(s, p, t, mode));
            expect_point(p, {7, 7});
            expect_vector(t, {7, 7});
        }
    }
    std::vector<Point2d> points;
    EXPECT_FALSE(line.getPolygonalApproximation(points, Interval(0, 1e308), 0.001));
    EXPECT_TRUE(points.empty());
    // Its ends themselves are points.
    EXPECT_TRUE(line.getPolygonalApproximation(points, 0.001));
    EXPECT_EQ(points.size(), 2u);
}

TEST(Line2d, CrossesFarBeyondAShortLine) {
    // The fraction of the short line overflowed where the station of the crossing does not: 1e306 beyond a line
    // 1e-4 long there was no crossing, and clamped to the segment it was taken at the middle, not at the end.
    struct Case {
        Line2d line;
        Line2d other;
        double station;
        double end;
    };
    for (const Case& c : {Case{Line2d({0, 0}, {1e-4, 0}), Line2d({1e306, -1}, {1e306, 1}), 1e306, 1e-4},
                          Case{Line2d({0, 0}, {0, -1e-4}), Line2d({-1, -1e300}, {1, -1e300}), 1e300, 1e-4},
                          Case{Line2d({0, 0}, {1e-5, 0}), Line2d({1e305, -1}, {1e305, 1}), 1e305, 1e-5}}) {
        SCOPED_TRACE(c.station);
        double s = 0;
        double t = 0;
        EXPECT_TRUE(c.line.intersect(c.other, s, t, Curve2d::ALTERNATE));
        EXPECT_DOUBLE_EQ(s, c.station);
        EXPECT_DOUBLE_EQ(t, 1);
        EXPECT_FALSE(c.line.intersect(c.other, s, t, Curve2d::STANDARD));
        EXPECT_DOUBLE_EQ(s, c.end);
        EXPECT_DOUBLE_EQ(t, 1);
    }
}

TEST(Line2d, CrossesNearTheStartOfALongLineANearlyParallelOne) {
    // The crossing's fraction, kept scaled by the offset between the starts, was multiplied by the long line's
    // length before being scaled back, which overflowed: a crossing 1e10 along a line 1e300 long was none. Lines
    // so nearly parallel that their determinant lies near the bottom of the range overflowed the fraction itself;
    // the direction of the 1e300 line's partner then keeps only some 44 bits of its slope.
    struct Case {
        Line2d line;
        Line2d other;
        double station;
        double other_station;
        double relative_error;
    };
    for (const Case& c :
         {Case{Line2d({0, 0}, {1e300, 0}), Line2d({0, 1e-10}, {2e10, -1e-10}), 1e10, 1e10, 1e-15},
          Case{Line2d({0, 0}, {0, -1e290}), Line2d({-1e-20, 0}, {1e-20, -2e5}), 1e5, 1e5, 1e-15},
          Case{Line2d({0, 0}, {1e300, 0}), Line2d({0, 1e-300}, {2e10, -1e-300}), 1e10, 1e10, 1e-13},
          Case{Line2d({0, 0}, {0, 1e300}), Line2d({1e-300, 0}, {-1e-300, 3e10}), 1.5e10, 1.5e10, 1e-13}}) {
        SCOPED_TRACE(c.station);
        for (const Curve2d::EvaluationMode mode : {Curve2d::ALTERNATE, Curve2d::STANDARD}) {
            double s = 0;
            double t = 0;
            EXPECT_TRUE(c.line.intersect(c.other, s, t, mode));
            EXPECT_NEAR(s, c.station, c.relative_error * c.station);
            EXPECT_NEAR(t, c.other_station, c.relative_error * c.other_station);
        }
    }
}

TEST(Line2d, ExtendsAShortLineFarFromTheOriginAlongItself) {
    // The point was interpolated between the ends also beyond them, where the two terms grow with the distance
    // and cancel: 1e6 beyond a line 1.5e-4 long some 2e10 from the origin it lay 2,000 off. The ends and the
    // direction (3, 4) / 5 are exact in doubles, so the points along the line are too.
    const Point2d start(0x1p33, 0x1p34);
    const Line2d line(start, {start.x() + 3 * 0x1p-15, start.y() + 4 * 0x1p-15});
    for (const double s : {1e6, -1e6, 2.5e9, line.domain().end() + 1.0}) {
        SCOPED_TRACE(s);
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(line.eval(s, p, t, Curve2d::ALTERNATE));
        EXPECT_NEAR(p.x() - start.x(), 0.6 * s, 1e-5 * std::max(1.0, std::abs(s) * 1e-6));
        EXPECT_NEAR(p.y() - start.y(), 0.8 * s, 1e-5 * std::max(1.0, std::abs(s) * 1e-6));
    }
}
TEST(Line2d, FindsFeetOnTheInfiniteLineOrTheSegment) {
    const Line2d line({0, 0}, {1, 0});
    double s = 0;
    double d = 0;
    ASSERT_TRUE(line.nearest({10, 0}, s, d));
    EXPECT_DOUBLE_EQ(s, 10);
    EXPECT_DOUBLE_EQ(d, 0);
    ASSERT_TRUE(line.nearest({10, 0}, s, d, Curve2d::ALTERNATE));
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(d, 9);

    EXPECT_FALSE(Line2d({2, 0}, {2, 0}).nearest({2, 3}, s, d));
    EXPECT_DOUBLE_EQ(d, 3);
}

TEST(Line2d, MeasuresFromItsExtensionFarBeyondItsEnds) {
    // Far along the line the foot's fraction of it is rounded by as much as the point is near the line: the
    // x axis from 0 to 0.7 was answered 4.12 from (3e16, 1), and a line 1e307 long 1.25e291 from a point 3.9e8
    // beside it. So does a rounding of the line's heading, where its ends' difference is rounded, or of a far
    // point's offset from its start: (0.1, 0.2) to (1.1, 3.2) was answered 2.53 from (1e16, 3e16 + 8), and a
    // point on the line of the rounded heading 1e233 along was answered on the line. The distances are those
    // across the line of the exact ends and points, worked out by hand or in fractions.
    struct Case {
        Point2d a, b, q;
        double distance;
    };
    const Case cases[] = {
        {{0, 0}, {0.7, 0}, {3e16, 1}, 1},
        {{0.1, -2}, {0.8, -2}, {-3.3e16, 1}, 3},
        {{5, 7}, {5, 7.3}, {6, -1e17}, 1},
        {{0, 0}, {0.7, 0.7}, {3e16, 3e16 + 8}, 4 * std::sqrt(2.0)},
        {{-1e307, -387715522.06806946},
         {2.2598439314554187e299, -387715522.06806946},
         {-1.0891395151960814e306, 0.8968064903665731},
         387715522.96487594},
        {{0.1, 0.2}, {1.1, 3.2}, {1e16, 3e16 + 8}, 2.82475741487964},
        {{0.1, 0.3}, {0.8, 1.0}, {3e16, 3e16 + 8}, 6.356553853264236},
        {{-0.3, 0.1}, {0.4, 0.3}, {-7e300, -2e300}, 3.5403206088395895e+284},
        {{1.5450895976003734e+144, 1.0024246996030538e+144},
         {2.8005119234495366e+145, 1.7272428605132433e+146},
         {-8.590989303921186e+233, -5.575430921154448e+234},
         1.6696997082728857e+216},
        {{0.24580338977940386, 0.4835739785214588},
         {0.5903871311313933, 0.8849005675541006},
         {2.7390591629395535e+233, 3.1901019668198796e+233},
         0.12852392394052647},
        // A far point's small offset across a line along an axis, lost as the offset was scaled near length 1:
        // each was answered 0.
        {{0, 0}, {2.1e235, 0}, {5.19e248, -7.47e-119}, 7.47e-119},
        {{0, -1}, {0, 1e250}, {-3e-200, 4e290}, 3e-200},
        {{-1e-300, 0}, {-7e307, 0}, {-1.7e308, 5e-300}, 5e-300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x() << " " << c.q.y());
        double s = 0;
        double d = 0;
        ASSERT_TRUE(Line2d(c.a, c.b).nearest(c.q, s, d));
        EXPECT_NEAR(d, c.distance, 1e-14 * c.distance);
    }
}

TEST(Line2d, CrossesOtherLinesWithinOrBeyondTheirEnds) {
    const Line2d a({0, 0}, {2, 0});
    double sa = -1;
    double sb = -1;
    ASSERT_TRUE(a.intersect(Line2d({1, -1}, {1, 1}), sa, sb, Curve2d::STANDARD));
    EXPECT_DOUBLE_EQ(sa, 1);
    EXPECT_DOUBLE_EQ(sb, 1);

    const Line2d beyond({3, 1}, {3, 2});  // meets the x axis at x = 3, one unit below its start
    EXPECT_FALSE(a.intersect(beyond, sa, sb, Curve2d::STANDARD));
    ASSERT_TRUE(a.intersect(beyond, sa, sb, Curve2d::ALTERNATE));
    EXPECT_DOUBLE_EQ(sa, 3);
    EXPECT_DOUBLE_EQ(sb, -1);

    EXPECT_FALSE(a.intersect(Line2d({0, 1}, {2, 1}), sa, sb, Curve2d::ALTERNATE));
    EXPECT_DOUBLE_EQ(sa, 1);  // the parallel case writes the middles
    sa = 7;
    EXPECT_FALSE(a.intersect(Arc2d({0, 0}, {1, 0}, {0, 1}), sa, sb, Curve2d::STANDARD));
    EXPECT_DOUBLE_EQ(sa, 7);
}

TEST(Line2d, CrossesLinesHoweverLongOrShort) {
    // The determinant and the numerators were products of the lines' coordinates, which overflowed from about
    // 1e154: the crossing came out not a number and was answered as found. Each pair crosses at the middle of
    // both lines.
    struct Case {
        Line2d a;
        Line2d b;
    };
    for (const Case& c : {Case{Line2d({0, 0}, {2e200, 0}), Line2d({1e200, -1e200}, {1e200, 1e200})},
                          Case{Line2d({0, 0}, {1e160, 1e160}), Line2d({0, 1e160}, {1e160, 0})},
                          Case{Line2d({-1e300, -1e300}, {1e300, 1e300}), Line2d({-1e300, 1e300}, {1e300, -1e300})},
                          Case{Line2d({0, 0}, {2e5, 0}), Line2d({1e5, -1e-5}, {1e5, 1e-5})}}) {
        SCOPED_TRACE(c.a.length());
        double sa = -1;
        double sb = -1;
        ASSERT_TRUE(c.a.intersect(c.b, sa, sb, Curve2d::STANDARD));
        EXPECT_DOUBLE_EQ(sa, c.a.length() / 2);
        EXPECT_DOUBLE_EQ(sb, c.b.length() / 2);
    }
    // Lines so far apart that the offset between them is beyond the largest double have no crossing to give.
    double sa = -1;
    double sb = -1;
    EXPECT_FALSE(
        Line2d({-1.7e308, 0}, {-1.7e308, 1}).intersect(Line2d({1.7e308, 0}, {1.6e308, 1}), sa, sb, Curve2d::ALTERNATE));
}

TEST(Curve2d, TrimAndSplitAreNotImplemented) {
    const Line2d line({0, 0}, {1, 0});
    EXPECT_THROW(line.trim({0, 0.5}), std::runtime_error);
    EXPECT_THROW(Arc2d().split(0.5), std::runtime_error);
    EXPECT_THROW(PolyCurve2d().split(0.5), std::runtime_error);
}

TEST(Arc2d, IsBuiltFromCentreAndEnds) {
    const Arc2d arc({0, 0}, {1, 0}, {0, 1});
    EXPECT_DOUBLE_EQ(arc.radius(), 1);
    EXPECT_DOUBLE_EQ(arc.start_angle(), 0);
    EXPECT_DOUBLE_EQ(arc.end_angle(), pi / 2);
    EXPECT_DOUBLE_EQ(arc.length(), pi / 2);
    Point2d p;
    Vector2d t;
    ASSERT_TRUE(arc.eval(pi / 4, p, t));
    expect_point(p, {std::sqrt(0.5), std::sqrt(0.5)});
    expect_vector(t, {-std::sqrt(0.5), std::sqrt(0.5)});

    // From the third quadrant round to the first: the end angle gains a full turn.
    const Arc2d wide({0, 0}, {-1, -1}, {1, 1});
    EXPECT_NEAR(wide.end_angle() - wide.start_angle(), pi, 1e-12);
}

TEST(Arc2d, TurnsRightForANegativeRadius) {
    const Arc2d arc({0, 0}, Vector2d(1, 0), -2, pi / 2);
    expect_point(arc.center(), {0, -2});
    EXPECT_DOUBLE_EQ(arc.domain().end(), pi);
    Point2d p;
    Vector2d t;
    arc.eval(pi, p, t);
    expect_point(p, {2, -2});
    expect_point(arc.endPoint(), {2, -2});
    // Tangents have the length of the radius.
    expect_vector(arc.directionAtStart(), {2, 0});
    expect_vector(arc.directionAtEnd(), {0, -2});
}

TEST(Arc2d, IsBuiltFromChordAndRadius) {
    const Arc2d half({0, 0}, {2, 0}, 1.0);
    expect_point(half.center(), {1, 0});
    EXPECT_NEAR(half.end_angle() - half.start_angle(), pi, 1e-12);

    const Arc2d short_radius({0, 0}, {2, 0}, 0.5);
    expect_point(short_radius.center(), {1, 0});
    EXPECT_DOUBLE_EQ(short_radius.radius(), 0.5);
    expect_point(short_radius.startPoint(), {0.5, 0});
    expect_point(short_radius.endPoint(), {1.5, 0});

    // A quarter circle of radius sqrt 2 over the chord from (0, 0) to (2, 0), centre (1, -1) right of it.
    const Arc2d right({0, 0}, {2, 0}, -std::sqrt(2.0));
    expect_point(right.center(), {1, -1});
    expect_point(right.endPoint(), {2, 0});
    EXPECT_NEAR(right.length(), std::sqrt(2.0) * pi / 2, 1e-12);

    // Coinciding ends give an empty arc at them, not a centre of NaN.
    const Arc2d empty({1, 1}, {1, 1}, 2.0);
    EXPECT_DOUBLE_EQ(empty.length(), 0);
    expect_point(empty.startPoint(), {1, 1});
    expect_point(empty.endPoint(), {1, 1});
    EXPECT_DOUBLE_EQ(empty.center().distanceTo({1, 1}), 2);
}

TEST(Arc2d, IsBuiltFromAChordAndARadiusHoweverLarge) {
    // The centre's distance from the chord went through the squares of the radius and the chord, which
    // overflowed from about 1e154: the centre and the angles were not numbers.
    for (const double k : {1e160, 1e300, 1e-160}) {
        SCOPED_TRACE(k);
        const Arc2d half({0, 0}, {2 * k, 0}, k);
        EXPECT_DOUBLE_EQ(half.center().x(), k);
        EXPECT_NEAR(half.center().y(), 0, 1e-15 * k);
        EXPECT_DOUBLE_EQ(half.start_angle(), pi);
        EXPECT_DOUBLE_EQ(half.end_angle(), 2 * pi);
        const Arc2d quarter({0, 0}, {k, k}, k);  // about (0, k)
        EXPECT_NEAR(quarter.center().x(), 0, 1e-15 * k);
        EXPECT_DOUBLE_EQ(quarter.center().y(), k);
        EXPECT_DOUBLE_EQ(quarter.end_angle() - quarter.start_angle(), pi / 2);
    }
}

TEST(Arc2d, IsBuiltFromAChordLongerThanTheLargestDouble) {
    // The chord from end to end overflowed, and the centre and the angles were not numbers. From (-1e308, 0) to
    // (1e308, 0) with radius 1.5e308 the centre lies sqrt(1.25) 1e308 left of the chord, and the arc turns
    // through 2 atan(1 / sqrt(1.25)) from the angle -atan(sqrt(1.25)) seen from it.
    const double height = std::sqrt(1.25) * 1e308;
    const Arc2d arc({-1e308, 0}, {1e308, 0}, 1.5e308);
    EXPECT_EQ(arc.radius(), 1.5e308);
    EXPECT_NEAR(arc.center().x(), 0, 1e-15 * 1e308);
    EXPECT_NEAR(arc.center().y(), height, 1e-15 * height);
    EXPECT_NEAR(arc.start_angle(), pi + std::atan(std::sqrt(1.25)), 1e-15);
    EXPECT_NEAR(arc.end_angle() - arc.start_angle(), 2 * std::atan(1 / std::sqrt(1.25)), 1e-15);
}

TEST(Arc2d, IsBuiltFromAHalfChordLongerThanTheLargestDoubleAndAShorterRadius) {
    // A radius shorter than half the chord puts the centre at the chord's middle; where the half chord is itself
    // beyond the largest double the centre and the angles were not numbers. From (1.5e308, -1.2e308) to
    // (-1.5e308, 1.2e308) the middle is the origin, and the arc of radius 1e308 turns half a turn from the
    // direction of the start.
    const Arc2d arc({1.5e308, -1.2e308}, {-1.5e308, 1.2e308}, 1e308);
    EXPECT_EQ(arc.center().x(), 0);
    EXPECT_EQ(arc.center().y(), 0);
    EXPECT_EQ(arc.radius(), 1e308);
    EXPECT_NEAR(arc.start_angle(), 2 * pi - std::atan(0.8), 1e-15);
    EXPECT_NEAR(arc.end_angle() - arc.start_angle(), pi, 1e-15);
}

TEST(Arc2d, KeepsTheDigitsOfItsCentreFromAChordAndARadiusCloseToHalfIt) {
    // The centre's distance from the chord is the root of the radius squared less the half chord squared; as a
    // difference of rounded squares it lost digits where the two are close, putting the centre of an arc of
    // radius 1.0000001 over a chord of 2 hundreds of units of the radius's last digit off. The expected centres
    // are worked to 700 digits from the ends and radii as given.
    struct Case {
        Point2d start, end;
        double radius;
        Point2d centre;
    };
    const Case cases[] = {
        {{0, 0}, {2, 0}, 1.0000001, {1, 0.00044721360681085435}},
        {{0.3, -1.7}, {2.9, 4.1}, 3.1780497164236747, {1.5999928964426453, 1.2000031843532968}},
        {{1e200, 3e199},
         {-7e199, 2.5e200},
         1.3901438774499549e+200,
         {1.4999730555274978e+199, 1.3999979179271249e+200}},
        {{-2.5e-150, 1e-151},
         {3.25e-150, -7e-151},
         2.902692715402468e-150,
         {3.75000979787564e-151, -2.9999295777688372e-151}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Arc2d arc(c.start, c.end, c.radius);
        const double ulp = std::nextafter(c.radius, 2 * c.radius) - c.radius;
        expect_point(arc.center(), c.centre, 4 * ulp);
        expect_point(arc.endPoint(), c.end, 16 * ulp);  // through the rounded angle and its cosine and sine
    }
}

TEST(Arc2d, BringsParametersRoundTheCircleBeforeClamping) {
    const Arc2d arc({0, 0}, {1, 0}, {0, 1});  // a quarter, middle pi / 4
    Point2d p;
    Vector2d t;
    arc.eval(-0.5, p, t);  // before the start, clamped
    expect_point(p, {1, 0});
    arc.eval(2 * pi + 0.5, p, t);  // a full turn on: the point at 0.5
    expect_point(p, {std::cos(0.5), std::sin(0.5)});
    arc.eval(100 * pi + 0.5, p, t);
    expect_point(p, {std::cos(0.5), std::sin(0.5)});
    arc.eval(pi, p, t, Curve2d::ALTERNATE);  // other modes go on round the circle
    expect_point(p, {-1, 0});
}

TEST(Arc2d, FindsFeetOnTheArcOrItsEnds) {
    const Arc2d arc({0, 0}, {1, 0}, {0, 1});
    double s = 0;
    double d = 0;
    struct Case {
        Point2d q;
        double s;
        double d;
    };
    for (const Case& c : {Case{{2, 2}, pi / 4, 2 * std::sqrt(2.0) - 1}, Case{{0, 0}, 0, 1},
                          Case{{2, -1}, 0, std::sqrt(2.0)}, Case{{-1, 3}, pi / 2, std::sqrt(5.0)}}) {
        SCOPED_TRACE(testing::Message() << c.q.x() << ", " << c.q.y());
        ASSERT_TRUE(arc.nearest(c.q, s, d));
        EXPECT_NEAR(s, c.s, 1e-12);
        EXPECT_NEAR(d, c.d, 1e-12);
    }
    ASSERT_TRUE(arc.nearest({2, -1}, s, d, Curve2d::ALTERNATE));  // on the circle, before the start
    EXPECT_NEAR(s, std::atan2(-1, 2), 1e-12);
    EXPECT_NEAR(d, std::sqrt(5.0) - 1, 1e-12);
}

TEST(Arc2d, TakesItsEndAngleFromAnEndFartherFromItsCentreThanTheLargestDouble) {
    // The end's offset from the centre overflowed, and its angle became that of an axis: each of these arcs of
    // radius 1e308 from the origin came out empty, its end angle its start angle.
    struct Case {
        Point2d centre;
        Point2d end;
        double start_angle;
        double end_angle;
    };
    for (const Case& c : {Case{{-1e308, 0}, {1.5e308, 1e308}, 0, std::atan(0.4)},
                          Case{{1e308, 0}, {-1.5e308, -1e308}, pi, pi + std::atan(0.4)},
                          Case{{0, 1e308}, {1e308, -1.2e308}, -pi / 2, -std::atan(2.2)}}) {
        SCOPED_TRACE(c.end.x());
        const Arc2d arc(c.centre, {0, 0}, c.end);
        EXPECT_EQ(arc.radius(), 1e308);
        EXPECT_NEAR(arc.start_angle(), c.start_angle, 1e-15);
        EXPECT_NEAR(arc.end_angle(), c.end_angle, 1e-15);
    }
}

TEST(Arc2d, FindsFeetOfPointsFartherFromItsCentreThanTheLargestDouble) {
    // The offset from the centre overflowed: a point at (1e308, 1e308) from an arc about (-1e308, 0) was taken
    // at the angle 0 where it lies at atan(1 / 2), and answered at an infinite distance where it is 1.736e308 from
    // the circle. A point whose distance is beyond the largest double has no foot.
    const double radius = 5e307;
    const Arc2d arc({-1e308, 0}, {-1e308, -radius}, {-1e308, radius});  // a half turn through (-5e307, 0)
    const double along = (std::atan(0.5) + pi / 2) * radius;
    const double away = 2 * (std::sqrt(5.0) * 5e307 - radius / 2);  // its halves: the whole would overflow
    for (const auto mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
        SCOPED_TRACE(mode);
        double s = 0;
        double d = 0;
        ASSERT_TRUE(arc.nearest({1e308, 1e308}, s, d, mode));
        EXPECT_NEAR(s, along, 1e-15 * along);
        EXPECT_NEAR(d, away, 1e-15 * away);
        s = -1;
        d = -1;
        EXPECT_FALSE(arc.nearest({1e308, 1.7e308}, s, d, mode));
        EXPECT_EQ(s, -1);
        EXPECT_EQ(d, -1);
    }
}

TEST(Arc2d, FindsFeetOfFarPointsWhoseOffsetsFromItsCentreAreEachInRange) {
    // Only an offset with a coordinate beyond the largest double was halved: a point 1.3e308 right of and above
    // the centre of a circle of 8e307 lies 1.838e308 from it and 1.038e308 from the circle, and was answered as
    // having no foot. In the standard mode the foot on a quarter arc from the x axis is its end (0, 8e307).
    const double radius = 8e307;
    const Arc2d arc({0, 0}, {radius, 0}, {0, radius});
    const double far = 1.3e308;
    const double along = pi / 4 * radius;
    const double away = far / std::sqrt(0.5) - radius;
    double s = 0;
    double d = 0;
    ASSERT_TRUE(arc.nearest({far, far}, s, d, Curve2d::STANDARD));
    EXPECT_NEAR(s, along, 1e-15 * along);
    EXPECT_NEAR(d, away, 1e-15 * away);
    // Beside the arc's start, below the x axis: the start is nearest, sqrt(0.5² + 1.3²) 1e308 away.
    ASSERT_TRUE(arc.nearest({far, -far}, s, d, Curve2d::STANDARD));
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(d, std::sqrt(0.25 + 1.69) * 1e308, 1e-15 * 1.4e308);
    ASSERT_TRUE(arc.nearest({far, -far}, s, d, Curve2d::ALTERNATE));
    EXPECT_NEAR(s, -along, 1e-15 * along);
    EXPECT_NEAR(d, away, 1e-15 * away);
}

TEST(Arc2d, FindsTheNearerEndOfAnArcWhoseTurnIsBeyondTheLargestDouble) {
    // A point's station was brought round the circle by whole turns of 2 pi r, which for a radius above 2.9e307
    // is beyond the largest double, so that it never was: a point at 200 degrees beside a quarter arc from 0 to
    // 90 degrees of radius 8e307 got the arc's start, 160 degrees round, and the distance to it, where its end
    // lies 110 degrees round and nearer.
    const double radius = 8e307;
    const Arc2d arc({0, 0}, {radius, 0}, {0, radius});
    const double angle = 200 * pi / 180;
    const Point2d point(1e307 * std::cos(angle), 1e307 * std::sin(angle));
    double s = 0;
    double d = 0;
    ASSERT_TRUE(arc.nearest(point, s, d, Curve2d::STANDARD));
    EXPECT_EQ(s, arc.length());
    const double away = std::hypot(point.x(), point.y() - radius);
    EXPECT_NEAR(d, away, 1e-15 * away);
}

TEST(Arc2d, FindsTheNearerEndOfAnArcLongerThanTheLargestDouble) {
    // Beside an arc whose length is beyond the largest double every station lay within it, so that a point
    // beyond its end by angle got its distance from the circle, answered as the foot. The arc of radius 1e308
    // about the origin turns from 0 to 160 degrees; a point at 1.5e307 and -30 degrees lies 30 degrees beyond
    // its start, a point at 5e307 and 190 degrees 30 degrees beyond its end.
    const double radius = 1e308;
    const double end = 160 * pi / 180;
    const Arc2d arc({0, 0}, {radius, 0}, {std::cos(end), std::sin(end)});
    ASSERT_FALSE(std::isfinite(arc.length()));
    struct Case {
        double distance;
        double degrees;
        double station;
        double end_angle;
    };
    for (const Case& c : {Case{1.5e307, -30, 0, 0}, Case{5e307, 190, arc.length(), end}}) {
        SCOPED_TRACE(c.degrees);
        const double angle = c.degrees * pi / 180;
        const Point2d point(c.distance * std::cos(angle), c.distance * std::sin(angle));
        double s = -1;
        double d = 0;
        ASSERT_TRUE(arc.nearest(point, s, d, Curve2d::STANDARD));
        EXPECT_EQ(s, c.station);
        // The law of cosines, 30 degrees between the point and the end.
        const double ratio = c.distance / radius;
        const double away = std::sqrt(ratio * ratio + 1 - 2 * ratio * std::cos(30 * pi / 180)) * radius;
        EXPECT_NEAR(d, away, 1e-14 * away);
    }
}

TEST(Arc2d, GivesNoStationBeyondTheLargestDoubleButItsEnd) {
    // The arc of radius 1.5e308 about the origin turns from 30 to 300 degrees, longer than the largest double. A
    // point at 100 degrees has its foot 70 degrees along, a station no double holds: it was answered as found at
    // an infinite station, which is the end's. The end's own station evaluated to a point that was not a number,
    // answered as found, and so did an infinite station on any arc.
    const double radius = 1.5e308;
    const auto on_circle = [](double r, double degrees) {
        return Point2d(r * std::cos(degrees * pi / 180), r * std::sin(degrees * pi / 180));
    };
    const Arc2d arc({0, 0}, on_circle(radius, 30), on_circle(1, 300));
    ASSERT_FALSE(std::isfinite(arc.length()));
    double s = -1;
    double d = -1;
    EXPECT_FALSE(arc.nearest(on_circle(0.5 * radius, 100), s, d));
    EXPECT_EQ(s, -1);
    EXPECT_EQ(d, -1);

    // 10 degrees beyond the end: the end, at the arc's length, and its point.
    ASSERT_TRUE(arc.nearest(on_circle(radius, 310), s, d));
    EXPECT_EQ(s, arc.length());
    Point2d p;
    Vector2d t;
    ASSERT_TRUE(arc.eval(s, p, t));
    expect_point(p, arc.endPoint(), 1e-15 * radius);
    EXPECT_NEAR(d, 2 * std::sin(5 * pi / 180) * radius, 1e-14 * radius);

    const Arc2d unit({0, 0}, {1, 0}, {0, 1});
    for (const Arc2d* a : {&arc, &unit}) {
        for (const double station :
             {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
            EXPECT_FALSE(a->eval(station, p, t));
        }
    }
    EXPECT_FALSE(unit.eval(std::numeric_limits<double>::infinity(), p, t));
}

TEST(Arc2d, BringsAStationBeyondAnArcLongerThanTheLargestDoubleToTheNearerEnd) {
    // The arc of radius 7e307 about the origin from 0 to 216.87 degrees is longer than the largest double. The
    // station -1.4e308 is 1.98 radians back from the start, 0.52 beyond the end round the circle: it was brought
    // to the end's station, which is infinite, and answered true with a point that was not a number.
    const double radius = 7e307;
    const Arc2d arc({0, 0}, {radius, 0}, {-0.8, -0.6});
    ASSERT_FALSE(std::isfinite(arc.length()));
    struct Case {
        double station;
        Point2d point;
    };
    const Case cases[] = {
        {-1.4e308, arc.endPoint()},
        {-1e307, arc.startPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(arc.eval(c.station, p, t));
        expect_point(p, c.point, 1e-15 * radius);
    }
    Point2d p;
    Vector2d t;
    ASSERT_TRUE(arc.eval(-1.4e308, p, t, Curve2d::ALTERNATE));
    expect_point(p, {radius * std::cos(-2.0), radius * std::sin(-2.0)}, 1e-15 * radius);
}

TEST(Arc2d, BringsAStationBeforeAnArcOfMoreThanATurnLongerThanTheLargestDoubleRoundTheCircle) {
    // Arcs of 7 radians leaving the origin along x, turning left: a station before the start is brought one
    // turn on, into the arc, near its start. Their middles are no stations, and such stations were brought to
    // the end, 0.72 radians on round the circle.
    struct Case {
        double radius;
        double station;
        double turned;  // the angle from the start the station is brought to
    };
    const Case cases[] = {
        {2.8e307, -5, 2 * pi},
        {2.8e307, -1e308, 2 * pi - 1e308 / 2.8e307},
        {1e308, -5, 2 * pi},
        {1e308, -1e308, 2 * pi - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        SCOPED_TRACE(c.station);
        const Arc2d arc({0, 0}, {1, 0}, c.radius, 7);
        ASSERT_FALSE(std::isfinite(arc.length()));
        // The centre lies at (0, r), and the start below it.
        const double angle = -pi / 2 + c.turned;
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(arc.eval(c.station, p, t));
        expect_point(p, {c.radius * std::cos(angle), c.radius + c.radius * std::sin(angle)}, 1e-14 * c.radius);
    }
}

TEST(Arc2d, BringsAStationRoundTheCircleWhereItsWayRoundIsBeyondTheLargestDouble) {
    // Arcs of several turns leaving the origin along x, their lengths within the doubles: a station so far
    // before the start that its distance from the arc's middle is beyond the largest double was brought to the
    // end, where four turns on bring it into the arc.
    struct Case {
        double radius;  // negative: turning right
        double angle;
        double station;
    };
    const Case cases[] = {{8e306, 17.5, -1.45e308}, {7.8e306, 9.8, -1.65e308}, {-8e306, 17.5, -1.45e308}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Arc2d arc({0, 0}, {1, 0}, c.radius, c.angle);
        ASSERT_TRUE(std::isfinite(arc.length()));
        const double turned = c.station / std::abs(c.radius) + 4 * 2 * pi;
        ASSERT_TRUE(turned > 0 && turned < c.angle);
        // The centre lies at (0, radius), and the start straight below or above it.
        const double sigma = c.radius > 0 ? 1 : -1;
        const double angle = -sigma * pi / 2 + sigma * turned;
        const double r = std::abs(c.radius);
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(arc.eval(c.station, p, t));
        expect_point(p, {r * std::cos(angle), c.radius + r * std::sin(angle)}, 1e-14 * r);
    }
}

TEST(Arc2d, BringsAStationRoundACircleWhoseTurnIsBelowTheNormalDoubles) {
    // Arcs of 1 radian leaving the origin along x on circles so small that a turn, 2 pi r, holds only a few
    // digits: counted in such turns, a station many turns before the start was brought to an arbitrary place and
    // clamped, here the start, where 0.3 radians into the arc is right.
    struct Case {
        double radius;
        double turns;
    };
    const Case cases[] = {{1e-318, 1e6}, {3e-320, 1e4}, {-1e-318, 1e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const double r = std::abs(c.radius);
        const Arc2d arc({0, 0}, {1, 0}, c.radius, 1);
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(arc.eval(-(2 * pi * c.turns - 0.3) * r, p, t));
        // The centre lies at (0, radius).
        expect_point(p, {r * std::sin(0.3), c.radius - c.radius * std::cos(0.3)}, 2e-3 * r);
    }
}

TEST(Arc2d, GivesNoPointBeyondTheLargestDouble) {
    // The half circle of radius 1e308 about (0, 1e308) from (1e308, 1e308) reaches beyond the largest double in
    // y: its points there were answered true with an infinite coordinate, both along the arc and clamped to it.
    // Its points below keep their places.
    const Arc2d arc({0, 1e308}, {1e308, 1e308}, {-1e308, 1e308});
    struct Case {
        double station;
        Curve2d::EvaluationMode mode;
        bool found;
    };
    const Case cases[] = {
        {0.5e308, Curve2d::STANDARD, true}, {0.5e308, Curve2d::ALTERNATE, true}, {1e308, Curve2d::STANDARD, false},
        {1e308, Curve2d::ALTERNATE, false}, {-1e308, Curve2d::ALTERNATE, true},  {1.5e308, Curve2d::ALTERNATE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.station << " " << c.mode);
        Point2d p(7, 7);
        Vector2d t(7, 7);
        ASSERT_EQ(arc.eval(c.station, p, t, c.mode), c.found);
        if (c.found) {
            const double angle = c.station / 1e308;
            expect_point(p, {1e308 * std::cos(angle), 1e308 + 1e308 * std::sin(angle)}, 1e-15 * 1e308);
        } else {
            EXPECT_EQ(p.x(), 7);
            EXPECT_EQ(t.y(), 7);
        }
    }
}

TEST(Arc2d, GivesNoPointOfAnArcMadeOfValuesThatAreNoNumbers) {
    // Arcs made from a direction, a radius or points that are no numbers or infinite answered true with their
    // centre of NaN as the point, also within a chain.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Arc2d arcs[] = {
        Arc2d({0, 0}, Vector2d(1, inf), 0, 1), Arc2d({nan, 0}, Vector2d(1, 0), 0, 1), Arc2d({0, 0}, {1, 1}, nan),
        Arc2d({0, 0}, {nan, 1}, {1, 0}),       Arc2d({nan, 0}, {1, 1}, {1, 0}),
    };
    for (const Arc2d& arc : arcs) {
        SCOPED_TRACE(testing::Message() << arc.center().x() << " " << arc.center().y() << " r " << arc.radius());
        for (const Curve2d::EvaluationMode mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
            Point2d p(7, 7);
            Vector2d t(7, 7);
            EXPECT_FALSE(arc.eval(0, p, t, mode));
            EXPECT_EQ(p.x(), 7);
            EXPECT_EQ(t.y(), 7);
        }
        PolyCurve2d chain;
        chain.push_back(std::unique_ptr<Curve2d>(arc.duplicate()));
        Point2d p;
        Vector2d t;
        EXPECT_FALSE(chain.eval(0, p, t));
    }
    // An arc of no radius is its centre.
    Point2d centre;
    Vector2d tangent(7, 7);
    EXPECT_TRUE(Arc2d({2, 3}, Vector2d(1, 0), 0, 1).eval(0, centre, tangent));
    EXPECT_EQ(centre.x(), 2);
    EXPECT_EQ(centre.y(), 3);
    EXPECT_EQ(tangent.x(), 0);
}

/// Arcs whose sweep or radius is no number: made with an end point or a turn of NaN, about a centre from a
/// start of NaN, and through two points with a radius of NaN.
std::vector<Arc2d> arcs_of_no_number() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        Arc2d({0, 0}, {1, 0}, {nan, nan}),
        Arc2d({0, 0}, Vector2d(1, 0), 2, nan),
        Arc2d({0, 0}, {nan, 0}, {0, 1}),
        Arc2d({0, 0}, {1, 0}, nan),
    };
}

TEST(Arc2d, FindsNoPointOrFootOfAnArcWhoseSweepOrRadiusIsNoNumber) {
    // An end point or a turn of NaN gave an arc of NaN length whose evaluation answered true with a point of
    // the circle, however far along, and whose foot answered true at a station on it; a start of NaN about a
    // centre gave the centre's foot at the distance NaN.
    for (const Arc2d& arc : arcs_of_no_number()) {
        SCOPED_TRACE(testing::Message() << arc.radius() << " " << arc.end_angle());
        for (const Curve2d::EvaluationMode mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
            for (const double station : {0.0, 0.5, 1e9}) {
                Point2d p(7, 7);
                Vector2d t(7, 7);
                EXPECT_FALSE(arc.eval(station, p, t, mode));
                EXPECT_EQ(p.x(), 7);
            }
            for (const Point2d q : {Point2d(0.3, 0.4), Point2d(0, 0)}) {
                double s = 7;
                double distance = 7;
                EXPECT_FALSE(arc.nearest(q, s, distance, mode));
                EXPECT_EQ(s, 7);
            }
        }
        PolyCurve2d chain;
        chain.push_back(std::make_unique<Line2d>(Point2d(-1, 0), Point2d(0, 0)));
        chain.push_back(std::unique_ptr<Curve2d>(arc.duplicate()));
        Point2d p;
        Vector2d t;
        EXPECT_FALSE(chain.eval(1.5, p, t));
        // A foot, if any, is the line's.
        PolyCurve2d line_alone;
        line_alone.push_back(std::make_unique<Line2d>(Point2d(-1, 0), Point2d(0, 0)));
        double s = 0;
        double distance = 0;
        double line_s = 0;
        double line_distance = 0;
        ASSERT_TRUE(line_alone.nearest({0.6, 0.8}, line_s, line_distance));
        if (chain.nearest({0.6, 0.8}, s, distance)) {
            EXPECT_EQ(s, line_s);
            EXPECT_EQ(distance, line_distance);
        }
    }
}

TEST(Arc2d, DrawsNoPolylineOfAnArcWhoseSweepOrRadiusIsNoNumber) {
    // Over a range of the caller's, such an arc was drawn round its circle in a sense of its own choosing, and
    // one of a radius of NaN as its centre twice, answered true.
    for (const Arc2d& arc : arcs_of_no_number()) {
        SCOPED_TRACE(testing::Message() << arc.radius() << " " << arc.end_angle());
        for (const double tolerance : {0.0, 1e-3}) {
            std::vector<Point2d> points(1, Point2d(7, 7));
            EXPECT_FALSE(arc.getPolygonalApproximation(points, Interval(0, 0.5), tolerance));
            EXPECT_FALSE(arc.getPolygonalApproximation(points, tolerance));
            EXPECT_EQ(points.size(), 1u);
        }
    }
}

TEST(Arc2d, GivesNoPointBeyondItsDomainWhereNoDoubleHoldsTheAngle) {
    // A station of 1e10 on a circle of radius 1e-300 is an angle of 1e310: going on round the circle it was
    // answered true with a point and tangent that were not numbers, and brought round the circle it gave the
    // start, or any point of the arc, for the turns no double counts. A station whose angle a double holds keeps
    // its point.
    const Arc2d arc({0, 0}, {1e-300, 0}, {0, 1e-300});
    for (const double station : {1e10, -1e10, 1e300}) {
        for (const auto mode : {Curve2d::ALTERNATE, Curve2d::STANDARD}) {
            SCOPED_TRACE(testing::Message() << station << " " << mode);
            Point2d p(7, 7);
            Vector2d t(7, 7);
            EXPECT_FALSE(arc.eval(station, p, t, mode));
            EXPECT_EQ(p.x(), 7);
            EXPECT_EQ(t.y(), 7);
        }
    }
    Point2d p;
    Vector2d t;
    ASSERT_TRUE(arc.eval(1e-300 * pi, p, t, Curve2d::ALTERNATE));
    expect_point(p, {-1e-300, 0}, 1e-315);
}

TEST(Arc2d, BringsStationsRoundTheCircleOfAnArcWhoseTurnIsBeyondTheLargestDouble) {
    // A station beyond the domain was brought round by whole turns of 2 pi r, which for a radius above 2.9e307
    // is beyond the largest double, so that it was only clamped. On the arc of radius 3e307 from 0 to 10
    // degrees the station -1.7e308 lies at -1.7e308 / 3e307 radians, 35.3 degrees once brought round: beyond
    // the end, which it gives.
    const double radius = 3e307;
    const double end = 10 * pi / 180;
    const Arc2d arc({0, 0}, {radius, 0}, {std::cos(end), std::sin(end)});
    Point2d p;
    Vector2d t;
    ASSERT_TRUE(arc.eval(-1.7e308, p, t, Curve2d::STANDARD));
    EXPECT_NEAR(p.x(), radius * std::cos(end), 1e-15 * radius);
    EXPECT_NEAR(p.y(), radius * std::sin(end), 1e-15 * radius);
}

TEST(Curves2d, MeasureTheDistanceOfFarAndNearPoints) {
    // The distance went through the squares of its coordinates, which overflowed or vanished: a point 5e200
    // away was infinitely far, and one 1e-200 away on the line. A point 1e306 from a line 1e-4 long, scaled to
    // the line's length, overflowed: its distance was not a number.
    const Line2d line({0, 0}, {1, 0});
    const Line2d short_line({0, 0}, {1e-4, 0});
    const Line2d short_diagonal({0, 0}, {1e-4, 1e-4});
    const Arc2d arc({0, 0}, {1, 0}, {0, 1});
    struct Case {
        const Curve2d& curve;
        Point2d q;
        double distance;
    };
    for (const Case& c :
         {Case{line, {0.5, 5e200}, 5e200}, Case{line, {0.5, -1e-200}, 1e-200}, Case{line, {3e200, -4e200}, 4e200},
          Case{arc, {3e200, 4e200}, 5e200}, Case{arc, {-3e200, -4e200}, 5e200}, Case{arc, {1, -1e-200}, 1e-200},
          Case{short_line, {5e-5, 1e306}, 1e306}, Case{short_diagonal, {1e305, -1e305}, std::sqrt(2.0) * 1e305}}) {
        SCOPED_TRACE(testing::Message() << c.q.x() << " " << c.q.y());
        double s = 0;
        double d = 0;
        ASSERT_TRUE(c.curve.nearest(c.q, s, d));
        EXPECT_DOUBLE_EQ(d, c.distance);
    }
    // The foot on a line of length 5e200, whose squared length overflowed: u was NaN.
    double s = 0;
    double d = 0;
    ASSERT_TRUE(Line2d({0, 0}, {3e200, 4e200}).nearest({4e200, 3e200}, s, d));
    EXPECT_DOUBLE_EQ(s, 4.8e200);
    EXPECT_DOUBLE_EQ(d, 1.4e200);
}

TEST(Curves2d, FindTheFootOfAPointFarAlongAShortLineOrNearTheStartOfALongOne) {
    // The foot's place along the line, as a fraction of the line's length, overflowed for a point more than the
    // largest double times that length along it: the foot and the distance were not numbers, answered as found.
    struct Case {
        Line2d line;
        Point2d q;
        double s;
        double distance;
    };
    const double step = 1.0 / 1024;  // the diagonal (3, 4) / 1024 is 5 / 1024 long, exactly
    for (const Case& c :
         {Case{Line2d({0, 0}, {1e-4, 0}), {1e306, 0}, 1e306, 0}, Case{Line2d({0, 0}, {1e-4, 0}), {1e306, 1}, 1e306, 1},
          Case{Line2d({0, 0}, {1e-5, 0}), {-1e307, 5e306}, -1e307, 5e306},
          Case{Line2d({0, 0}, {3 * step, 4 * step}), {1e308, -1e308}, -1e308 / 5, 1e308 / 5 * 7}}) {
        SCOPED_TRACE(testing::Message() << c.q.x() << " " << c.q.y());
        double s = 0;
        double d = 0;
        ASSERT_TRUE(c.line.nearest(c.q, s, d));
        EXPECT_DOUBLE_EQ(s, c.s);
        EXPECT_NEAR(d, c.distance, 1e-15 * std::abs(c.s));
    }
    // Near the start of a long line the fraction vanished: the foot was taken at the start, 5e-30 away.
    for (const auto mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
        double s = 0;
        double d = 0;
        ASSERT_TRUE(Line2d({0, 0}, {1e300, 0}).nearest({3e-30, 4e-30}, s, d, mode));
        EXPECT_DOUBLE_EQ(s, 3e-30);
        EXPECT_DOUBLE_EQ(d, 4e-30);
    }
    // A point whose offset from the start is beyond the largest double, and a line longer than it, have no foot.
    double s = 0;
    double d = 0;
    EXPECT_FALSE(Line2d({-1e308, 0}, {-9e307, 0}).nearest({1e308, 1}, s, d));
    EXPECT_FALSE(Line2d({-1e308, 0}, {1e308, 0}).nearest({0, 1}, s, d));
}

TEST(Line2d, FindsFeetAndCrossingsFromStartsFartherApartThanTheLargestDouble) {
    // The offset between the starts, or from the start to the point, overflowed: feet and crossings 1.4e308 along
    // a line were none, and a point 2.1e308 from a line was answered as found at an infinite distance.
    const double diagonal = std::sqrt(2.0) * 1e308;
    const Line2d rising({-1e308, 0}, {-9e307, 1e307});
    const Line2d falling({1e308, 0}, {9e307, 1e307});
    double s = -1;
    double t = -1;
    ASSERT_TRUE(rising.intersect(falling, s, t, Curve2d::ALTERNATE));
    EXPECT_NEAR(s, diagonal, 1e-14 * diagonal);
    EXPECT_NEAR(t, diagonal, 1e-14 * diagonal);
    double d = -1;
    ASSERT_TRUE(rising.nearest({1e308, 0}, s, d));
    EXPECT_NEAR(s, diagonal, 1e-14 * diagonal);
    EXPECT_NEAR(d, diagonal, 1e-14 * diagonal);
    // A foot or a distance beyond the largest double is none, and nothing is written.
    s = 7;
    d = 7;
    EXPECT_FALSE(Line2d({0, 0}, {1, -1}).nearest({1.5e308, 1.5e308}, s, d));
    EXPECT_FALSE(Line2d({-1e308, 0}, {-9e307, 0}).nearest({1e308, 0}, s, d));
    EXPECT_EQ(s, 7);
    EXPECT_EQ(d, 7);
}

TEST(Curves2d, GiveNoPolygonOverARangeThatIsNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Arc2d quarter({0, 0}, {10, 0}, {0, 10});
    const Line2d line({0, 0}, {3, 4});
    for (const Interval range : {Interval(nan, 1), Interval(0, inf), Interval(-inf, inf), Interval(0, nan)}) {
        SCOPED_TRACE(::testing::Message() << range.start() << " " << range.end());
        for (const Curve2d* curve : std::initializer_list<const Curve2d*>{&quarter, &line}) {
            std::vector<Point2d> points{Point2d(7, 7)};
            EXPECT_FALSE(curve->getPolygonalApproximation(points, range, 0.001));
            EXPECT_EQ(points.size(), 1u);
        }
    }
    // A range whose length overflows turns an arc by no number of radians.
    std::vector<Point2d> points;
    EXPECT_FALSE(quarter.getPolygonalApproximation(points, Interval(1e308, -1e308), 0.001));
    EXPECT_TRUE(points.empty());
}

TEST(Arc2d, ApproximatesWithAtLeastOneChord) {
    const Arc2d quarter({0, 0}, {10, 0}, {0, 10});
    std::vector<Point2d> points;
    // Chord height tol * l for l = 5 pi: half angle acos(1 - 5 pi tol / 10), count pi/2 / (2 h) rounded up.
    ASSERT_TRUE(quarter.getPolygonalApproximation(points, 0.001));
    const auto n = static_cast<std::size_t>(std::ceil(pi / 2 / (2 * std::acos(1 - 5 * pi * 0.001 / 10))));
    ASSERT_EQ(points.size(), n + 1);
    expect_point(points.front(), {10, 0});
    expect_point(points.back(), {0, 10});

    struct Case {
        const char* what;
        Arc2d arc;
        double tol;
        std::size_t points;
    };
    const Case cases[] = {
        {"short arc", Arc2d({0, 0}, Vector2d(1, 0), 10, 1e-4), 0.001, 2},
        {"zero sweep", Arc2d({0, 0}, Vector2d(1, 0), 10, 0), 0.001, 2},
        {"coarse tolerance", quarter, 5, 2},
        {"zero tolerance", quarter, 0, 1001},
        {"zero radius", Arc2d({1, 1}, {1, 1}, {1, 1}), 0.001, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        points.assign(1, Point2d(-7, -7));
        ASSERT_TRUE(c.arc.getPolygonalApproximation(points, c.tol));
        ASSERT_EQ(points.size(), c.points + 1);
        expect_point(points[0], {-7, -7});
        for (const Point2d& p : points) {
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        }
        expect_point(points[1], c.arc.startPoint());
        expect_point(points.back(), c.arc.endPoint());
    }
}

TEST(Arc2d, KeepsEveryChordHeightWithinTheTolerance) {
    // The height of a chord c on a circle of radius r is r - sqrt(r² - c²/4); the tolerance allows tol times
    // the arc's length. Counts a whole chord short gave heights of up to 3.4 times that.
    for (const double sweep : {0.3, 1.9, pi / 2, pi, 5.0}) {
        for (const double tol : {0.2, 0.05, 0.013, 0.001, 1e-5}) {
            SCOPED_TRACE(testing::Message() << sweep << " rad, tol " << tol);
            const Arc2d arc({0, 0}, Vector2d(1, 0), 10, sweep);
            std::vector<Point2d> points;
            ASSERT_TRUE(arc.getPolygonalApproximation(points, tol));
            ASSERT_GE(points.size(), 2u);
            double highest = 0;
            for (std::size_t k = 1; k < points.size(); ++k) {
                const double c = points[k].distanceTo(points[k - 1]);
                highest = std::max(highest, 10 - std::sqrt(100 - c * c / 4));
            }
            EXPECT_LE(highest, tol * arc.length() * (1 + 1e-9));
            // And no more chords than that takes.
            const double needed = sweep / (2 * std::acos(1 - arc.length() * tol / 10));
            if (points.size() < 1001 && needed < 1000) {
                EXPECT_LE(points.size() - 1, static_cast<std::size_t>(std::max(1.0, std::ceil(needed))));
            }
        }
    }
}

TEST(Arc2d, GivesNoPolygonWhereTheToleranceNeedsMoreChordsThanAnArcGets) {
    // A unit half circle needs pi / (2 acos(1 - pi tol)) chords: 886 for 5e-7, 1,981 for 1e-7. Cut at 1,000
    // chords, the polyline left the circle by 1.2e-6 where 3.1e-7 was allowed, with success, alone and in a chain.
    const auto half = Arc2d::create({0, 0}, {1, 0}, {-1, 0});
    PolyCurve2dMaker maker;
    maker.line_to({1, 0}).arc_to({0, 0}, {-1, 0});
    for (const Curve2d* curve :
         {static_cast<const Curve2d*>(half.get()), static_cast<const Curve2d*>(&maker.curve())}) {
        for (const double tol : {1e-7, 1e-12, 1e-320}) {
            SCOPED_TRACE(tol);
            std::vector<Point2d> points{Point2d(7, 7)};
            EXPECT_FALSE(curve->getPolygonalApproximation(points, tol));
            EXPECT_EQ(points.size(), 1u);
        }
        std::vector<Point2d> points;
        ASSERT_TRUE(curve->getPolygonalApproximation(points, 5e-7));
        double highest = 0;
        for (std::size_t k = 1; k < points.size(); ++k) {
            if (std::abs(points[k - 1].distanceTo({0, 0}) - 1) < 1e-12) {  // a chord of the arc
                const double c = points[k].distanceTo(points[k - 1]);
                highest = std::max(highest, 1 - std::sqrt(1 - c * c / 4));
            }
        }
        EXPECT_GT(highest, 0);
        EXPECT_LE(highest, 5e-7 * pi * (1 + 1e-9));
    }
    std::vector<Point2d> points;
    EXPECT_FALSE(half->getPolygonalApproximation(points, Interval(0, pi), 1e-7));
    ASSERT_TRUE(half->getPolygonalApproximation(points, Interval(0, pi), 0));
    EXPECT_EQ(points.size(), 1001u);  // a tolerance of 0 asks for the finest polyline
}

TEST(Arc2d, TransformsIntoTheImageCircle) {
    struct Case {
        const char* what;
        Xform x;
    };
    const Case cases[] = {
        {"rotation", Xform::rotation(0.7, Point2d(1, 2))},
        {"uniform scale", Xform::scaling(Point2d(1, 0), Vector2d(3, 3))},
        {"mirror", Xform::scaling(Vector2d(-1, 1))},
        {"mirror, scale and shift", Xform::translation(4.0, 1.0, 0.0) * Xform::scaling(Vector2d(2, -2))},
    };
    const Arc2d arc({1, 1}, {3, 1}, {1, 3});  // a quarter of radius 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arc2d image = arc;
        image.transform(c.x);
        for (const double s : {0.0, 0.5, 1.0, pi}) {
            Point2d p;
            Point2d q;
            Vector2d t;
            arc.eval(s, p, t);
            image.eval(s * image.length() / arc.length(), q, t);
            expect_point(q, c.x * p);
        }
    }
}

/// Two lines and a half circle: (0, 0) to (4, 0), the half circle of radius 1 turning left to (4, 2), and
/// back to (0, 2). Parameters: [0, 4], [4, 4 + pi], [4 + pi, 8 + pi].
std::unique_ptr<PolyCurve2d> slot() {
    PolyCurve2dMaker maker;
    maker.set_start({0, 0}).line_along(4).arc_along(1, pi).line_to({0, 2});
    return maker.get();
}

TEST(Curve2d, FindsNoFootOfAPointThatIsNotFinite) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto line = Line2d::create({0, 0}, {5, 0});
    const auto arc = Arc2d::create({0, 0}, {5, 0}, {0, 5});
    auto chain = PolyCurve2d::create();
    chain->push_back(Line2d::create({0, 0}, {5, 0}));
    const Curve2d* curves[] = {line.get(), arc.get(), chain.get()};
    for (const Curve2d* curve : curves) {
        for (const Point2d& point : {Point2d(nan, 1), Point2d(1, std::numeric_limits<double>::infinity())}) {
            double s = -7;
            double distance = -7;
            EXPECT_FALSE(curve->nearest(point, s, distance)) << curve->type();
        }
    }
}

TEST(PolyCurve2d, KeepsStationsWhenSegmentsArePrepended) {
    auto chain = PolyCurve2d::create();
    chain->push_back(Line2d::create({0, 0}, {5, 0}));
    chain->push_back(nullptr);
    EXPECT_EQ(chain->nCurves(), 1);
    chain->push_front(Line2d::create({0, -3}, {0, 0}));
    EXPECT_DOUBLE_EQ(chain->domain().start(), -3);
    EXPECT_DOUBLE_EQ(chain->domain().end(), 5);
    const std::unique_ptr<PolyCurve2d> copy(chain->duplicate());
    EXPECT_DOUBLE_EQ(copy->domain().start(), 0);
    EXPECT_DOUBLE_EQ(copy->domain().end(), 8);
    EXPECT_EQ(chain->curve(1)->type(), Curve2d::LINE2D);
    EXPECT_THROW(chain->curve(2), std::out_of_range);
    EXPECT_THROW(chain->curve(-1), std::out_of_range);
    chain->clear();
    EXPECT_EQ(chain->nCurves(), 0);
    EXPECT_DOUBLE_EQ(chain->domain().end(), 0);
}

TEST(PolyCurve2d, EvaluatesTheSegmentOfTheParameter) {
    const auto chain = slot();
    ASSERT_EQ(chain->nCurves(), 3);
    EXPECT_NEAR(chain->length(), 8 + pi, 1e-12);
    struct Case {
        double s;
        Point2d p;
    };
    for (const Case& c : {Case{-1, {0, 0}}, Case{2, {2, 0}}, Case{4 - 1e-11, {4, 0}}, Case{4 + pi / 2, {5, 1}},
                          Case{6 + pi, {2, 2}}, Case{20, {0, 2}}}) {
        SCOPED_TRACE(c.s);
        Point2d p;
        Vector2d t;
        ASSERT_TRUE(chain->eval(c.s, p, t));
        expect_point(p, c.p);
    }
    // At the joint the arc is evaluated: its tangent has the length of the radius, 1.
    Point2d p;
    Vector2d t;
    chain->eval(4, p, t);
    expect_vector(t, {1, 0});

    PolyCurve2d empty;
    EXPECT_FALSE(empty.eval(0, p, t));
    expect_point(p, {0, 0});
}

TEST(PolyCurve2d, FindsTheFootOfAPointHoweverFar) {
    // The search started at the distance 1e30: a point farther from every segment was answered as found at
    // 1e30, with its parameter never written.
    const auto chain = slot();
    for (const double far : {1e40, 1e200, 1e307}) {
        for (const auto mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
            SCOPED_TRACE(testing::Message() << far << " mode " << mode);
            double s = -1;
            double d = 0;
            ASSERT_TRUE(chain->nearest({2, -far}, s, d, mode));
            EXPECT_EQ(s, 2);
            EXPECT_EQ(d, far);
        }
    }
    // A chain none of whose segments gives a foot: a line longer than the largest double.
    PolyCurve2d beyond;
    beyond.push_back(Line2d::create({-1e308, 0}, {1e308, 0}));
    double s = -1;
    double d = 0;
    EXPECT_FALSE(beyond.nearest({0, 1}, s, d));
}

TEST(PolyCurve2d, GivesNoFootWhoseStationNoDoubleHolds) {
    // After the arc of radius 1.5e308 about the origin from 0 to 270 degrees, longer than the largest double,
    // every station of the chain is infinite: a foot on the line after it was answered found at the station
    // that gives the arc's end. Before that arc, a foot on the line was answered where the arc, whose foot has
    // no station a double holds, comes nearer. The arc's own end keeps its station, as the arc alone does.
    const double radius = 1.5e308;
    const auto big_arc = [radius] {
        return std::make_unique<Arc2d>(Point2d(0, 0), Point2d(radius, 0), Point2d(0, -1));
    };
    PolyCurve2d after;
    after.push_back(big_arc());
    after.push_back(Line2d::create({0, -radius}, {1e307, -radius}));
    PolyCurve2d before;
    before.push_back(Line2d::create({0, 0}, {1e307, 0}));
    before.push_back(big_arc());
    const double degrees = pi / 180;
    const Point2d beside_arc(1.4e308 * std::cos(80 * degrees), 1.4e308 * std::sin(80 * degrees));
    // After a line of 1.5e308, the arc of radius 7e307 about (-5e307, 7e307) from its bottom, clockwise, is
    // longer than the largest double too: its foot 5e307 along it, which the arc alone gives, is beyond the
    // largest double along the chain.
    PolyCurve2d long_line_first;
    long_line_first.push_back(Line2d::create({1e308, 0}, {-5e307, 0}));
    long_line_first.push_back(std::make_unique<Arc2d>(Point2d(-5e307, 0), Vector2d(-1, 0), -7e307, 3.785));
    const double turned = -pi / 2 - 5e307 / 7e307;
    const Point2d beside_second_arc(-5e307 + 6e307 * std::cos(turned), 7e307 + 6e307 * std::sin(turned));
    // A chain whose every station a double holds: the foot on its last line's extension 1.5e308 along it is
    // beyond the largest double along the chain.
    PolyCurve2d short_chain;
    short_chain.push_back(Line2d::create({0, 0}, {1e308, 0}));
    short_chain.push_back(Line2d::create({1e308, 0}, {1e308, 1e307}));
    // A line of 1.5e308 up to the origin put before one along x: the foot 3e307 along its extension beyond the
    // origin is 1.8e308 along the line alone, which no double holds, but at the chain's station 3e307. The chain
    // answered the foot at the origin's side of the line along x, 3e307 away, for the one 1 away.
    PolyCurve2d pushed_before;
    pushed_before.push_back(Line2d::create({0, 0}, {1e307, 0}));
    pushed_before.push_front(Line2d::create({0, -1.5e308}, {0, 0}));
    for (const auto& [chain, q] :
         {std::pair{&after, Point2d(5e306, -radius - 1e306)}, std::pair{&before, beside_arc},
          std::pair{&long_line_first, beside_second_arc}, std::pair{&short_chain, Point2d(1e308, 1.5e308)},
          std::pair{&pushed_before, Point2d(-1, 3e307)}}) {
        SCOPED_TRACE(testing::Message() << q.x() << " " << q.y());
        double s = -1;
        double d = -1;
        EXPECT_FALSE(chain->nearest(q, s, d));
        EXPECT_EQ(s, -1);
    }
    // 10 degrees beyond the arc's end, nearer it than the line before: the end, at the chain's last station.
    double s = -1;
    double d = -1;
    ASSERT_TRUE(before.nearest({radius * std::cos(280 * degrees), radius * std::sin(280 * degrees)}, s, d));
    EXPECT_EQ(s, before.domain().end());
    EXPECT_NEAR(d, 2 * std::sin(5 * degrees) * radius, 1e-14 * radius);
    // On that extension where a double holds the station.
    ASSERT_TRUE(short_chain.nearest({1e308, 0.5e308}, s, d));
    EXPECT_DOUBLE_EQ(s, 1.5e308);
    EXPECT_EQ(d, 0);
    // Beside that line where it holds the station alone, and clamped to its ends.
    ASSERT_TRUE(pushed_before.nearest({-1, -1e300}, s, d));
    EXPECT_NEAR(s, -1e300, 1e-15 * 1.5e308);
    EXPECT_EQ(d, 1);
    ASSERT_TRUE(pushed_before.nearest({-1, 3e307}, s, d, Curve2d::ALTERNATE));
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(d, 3e307);
    // A line of no length whose start lies beyond the largest double from the point, though its direction runs
    // through it, gives no foot and is no nearer than the line after it.
    const double towards = std::atan2(1e308, 1.7e308);
    PolyCurve2d after_point;
    after_point.push_back(Line2d::create({0, 0}, {1e-6 * std::cos(towards), 1e-6 * std::sin(towards)}));
    after_point.push_back(Line2d::create({1.7e308, 9e307}, {1.6e308, 9e307}));
    ASSERT_TRUE(after_point.nearest({1.7e308, 1e308}, s, d));
    EXPECT_DOUBLE_EQ(d, 1e307);
}

TEST(PolyCurve2d, GivesNoFootWhereAChainWithinItHasNone) {
    // From (1e308, 1) the line from (-1e308, 0) to (-9.9e307, 0) runs by 1 away, at a station beyond the largest
    // double: the chain has no foot, though the upright line at 1.5e308 gives one 5e307 away. A chain holding it
    // was answered found at its start, 2e308 from the point, with that distance.
    auto inner = PolyCurve2d::create();
    inner->push_back(Line2d::create({-1e308, 0}, {-9.9e307, 0}));
    inner->push_back(Line2d::create({1.5e308, 0}, {1.5e308, 5}));
    const Point2d q(1e308, 1);
    PolyCurve2d outer;
    outer.push_back(std::unique_ptr<Curve2d>(inner->duplicate()));
    for (const PolyCurve2d* chain : {inner.get(), &outer}) {
        double s = -1;
        double d = -1;
        EXPECT_FALSE(chain->nearest(q, s, d));
        EXPECT_EQ(s, -1);
        EXPECT_EQ(d, -1);
    }
}

TEST(PolyCurve2d, FindsAFootBesideALineFarAlongWhichItHasNone) {
    // The line from (-1.5e308, 0) to (-1.4e308, 0) has no foot for a point at x = 1e308, whose station along it
    // is beyond the largest double; a point on the upright line after it, a small offset beside the first, was
    // answered without a foot as that offset was lost where the first line's distance was taken of its halves
    // scaled near length 1.
    for (const double beside : {5e-101, 5e-201, 5e-291}) {
        SCOPED_TRACE(beside);
        PolyCurve2d chain;
        chain.push_back(Line2d::create({-1.5e308, 0}, {-1.4e308, 0}));
        chain.push_back(Line2d::create({1e308, 0}, {1e308, 1}));
        double s = -1;
        double d = -1;
        ASSERT_TRUE(chain.nearest({1e308, beside}, s, d));
        EXPECT_EQ(s, -1.4e308 - -1.5e308);
        EXPECT_EQ(d, 0);
    }
}

TEST(PolyCurve2d, FindsAFootBesideALineFarAlongWhichItHasNoneBelowTheNormalDoubles) {
    // As above, with offsets below the normal doubles beside lines along either axis: halved and scaled down with
    // the far part of the offset, the small part vanished, and the chain was answered without a foot.
    for (const double beside : {5e-324, -1e-320, 4e-317}) {
        for (const bool upright : {false, true}) {
            SCOPED_TRACE(testing::Message() << beside << (upright ? " upright" : " level"));
            const auto point = [upright](double along, double across) {
                return upright ? Point2d(across, along) : Point2d(along, across);
            };
            PolyCurve2d chain;
            chain.push_back(Line2d::create(point(-1.5e308, 0), point(-1.4e308, 0)));
            chain.push_back(Line2d::create(point(1e308, 0), point(1e308, 1)));
            double s = -1;
            double d = -1;
            ASSERT_TRUE(chain.nearest(point(1e308, beside), s, d));
            EXPECT_EQ(s, -1.4e308 - -1.5e308);
            EXPECT_EQ(d, 0);
        }
    }
}

TEST(PolyCurve2d, PassesOverAChainWithinItThatHasNoSegments) {
    // A chain without segments answers the distance 1e30 with no foot: a chain holding one took that as the
    // distance of a foot, at the empty chain's station, for any point farther from its real segments.
    const struct {
        bool empty_first;
        Point2d q;
        double station, distance;
    } cases[] = {
        {true, {0.5, 1e300}, 0.5, 1e300},
        {false, {-3, -2e30}, -3, 2e30},
        {true, {7, 4}, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q.y());
        PolyCurve2d chain;
        if (c.empty_first) {
            chain.push_back(PolyCurve2d::create());
        }
        chain.push_back(Line2d::create({0, 0}, {1, 0}));
        if (!c.empty_first) {
            chain.push_back(PolyCurve2d::create());
        }
        double s = -1;
        double d = -1;
        ASSERT_TRUE(chain.nearest(c.q, s, d));
        EXPECT_EQ(s, c.station);
        EXPECT_EQ(d, c.distance);
    }
    // One holding only chains without segments has no foot.
    PolyCurve2d hollow;
    hollow.push_back(PolyCurve2d::create());
    double s = -1;
    double d = -1;
    EXPECT_FALSE(hollow.nearest({1, 2}, s, d));
    EXPECT_EQ(d, -1);
}

/// A chain holding only `depth` chains one inside the other, the innermost without segments.
std::unique_ptr<PolyCurve2d> hollow_chain(int depth) {
    auto chain = PolyCurve2d::create();
    for (int level = 1; level < depth; ++level) {
        auto outer = PolyCurve2d::create();
        outer->push_back(std::move(chain));
        chain = std::move(outer);
    }
    return chain;
}

TEST(PolyCurve2d, TakesItsEndsPastChainsWithinItThatHaveNoSegments) {
    // A chain within a chain that has no segments, or holds only such chains, has no point: where one stood
    // first or last, the chain's start or end was (0, 0), and it gave no point before its start or at its end.
    // The upright line from (3, 1) to (3, 4) with such chains before it, after it or both, as deep as given, made
    // by appending or by putting in front; stations from the chain's start.
    const struct {
        const char* name;
        int before, after;
        bool put_in_front;
    } cases[] = {{"one before", 1, 0, false},
                 {"three deep after", 0, 3, false},
                 {"both", 2, 1, false},
                 {"one put in front", 1, 0, true},
                 {"line put in front", 0, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolyCurve2d chain;
        if (c.put_in_front) {
            if (c.after > 0) {
                chain.push_back(hollow_chain(c.after));
            }
            chain.push_front(Line2d::create({3, 1}, {3, 4}));
            if (c.before > 0) {
                chain.push_front(hollow_chain(c.before));
            }
        } else {
            if (c.before > 0) {
                chain.push_back(hollow_chain(c.before));
            }
            chain.push_back(Line2d::create({3, 1}, {3, 4}));
            if (c.after > 0) {
                chain.push_back(hollow_chain(c.after));
            }
        }
        expect_point(chain.startPoint(), {3, 1});
        expect_point(chain.endPoint(), {3, 4});
        expect_vector(chain.directionAtStart(), {0, 1});
        expect_vector(chain.directionAtEnd(), {0, 1});
        const struct {
            double s;
            Curve2d::EvaluationMode mode;
            Point2d p;
        } stations[] = {{-1, Curve2d::STANDARD, {3, 1}}, {-1, Curve2d::ALTERNATE, {3, 0}},
                        {3, Curve2d::STANDARD, {3, 4}},  {3 - 1e-11, Curve2d::STANDARD, {3, 4}},
                        {5, Curve2d::STANDARD, {3, 4}},  {5, Curve2d::ALTERNATE, {3, 6}}};
        for (const auto& station : stations) {
            SCOPED_TRACE(testing::Message() << station.s << " mode " << station.mode);
            Point2d p;
            Vector2d t;
            ASSERT_TRUE(chain.eval(chain.domain().start() + station.s, p, t, station.mode));
            expect_point(p, station.p);
            expect_vector(t, {0, 1});
        }
    }
    // One holding only such chains has no point, as one without segments.
    const auto hollow = hollow_chain(3);
    Point2d p(7, 7);
    Vector2d t(7, 7);
    EXPECT_FALSE(hollow->eval(0, p, t));
    expect_point(p, {0, 0});
    expect_vector(t, {1, 0});
    expect_point(hollow->startPoint(), {0, 0});
    expect_vector(hollow->directionAtEnd(), {1, 0});
}

TEST(PolyCurve2d, SearchesAndApproximatesOverAllSegments) {
    const auto chain = slot();
    double s = 0;
    double d = 0;
    ASSERT_TRUE(chain->nearest({5.5, 1}, s, d));
    EXPECT_NEAR(s, 4 + pi / 2, 1e-12);
    EXPECT_NEAR(d, 0.5, 1e-12);

    PolyCurve2d empty;
    s = 5;
    EXPECT_TRUE(empty.nearest({1, 1}, s, d));
    EXPECT_DOUBLE_EQ(d, 1e30);
    EXPECT_DOUBLE_EQ(s, 5);

    double so = 0;
    ASSERT_TRUE(chain->intersect(Line2d({1, -1}, {1, 5}), s, so, Curve2d::ALTERNATE));
    EXPECT_NEAR(s, 1, 1e-12);
    EXPECT_NEAR(so, 1, 1e-12);
    EXPECT_FALSE(chain->intersect(Line2d({-1, -1}, {-1, 5}), s, so, Curve2d::STANDARD));
    EXPECT_DOUBLE_EQ(s, 0);

    std::vector<Point2d> lines;
    PolyCurve2dMaker maker;
    maker.line_to({1, 0}).line_to({1, 1});
    ASSERT_TRUE(maker.curve().getPolygonalApproximation(lines));
    EXPECT_EQ(lines.size(), 3u);
    std::vector<Point2d> points;
    ASSERT_TRUE(chain->getPolygonalApproximation(points, 0.01));
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_GT(points[i].distanceTo(points[i - 1]), 1e-9) << "a joint repeats at " << i;
    }
    EXPECT_FALSE(chain->getPolygonalApproximation(points, Interval(0, 1), 0.01));
}

TEST(PolyCurve2d, GivesNoPolygonWhereASegmentHasNone) {
    // A segment drawn to a point or along a length that is not finite has no polygon; the chain left it out
    // and answered the polygon of the others, joined across the gap.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PolyCurve2dMaker to_nan;
    to_nan.line_to({1, 0}).line_to({nan, 0});
    PolyCurve2dMaker along_inf;
    along_inf.line_to({1, 0}).arc_along(inf, pi / 2).line_along(1);
    PolyCurve2dMaker far;
    far.line_to({1, 0}).line_along(inf).line_along(1);
    PolyCurve2dMaker about_nan;
    about_nan.line_to({1, 0}).arc_to({nan, 0}, {2, 0}).line_along(1);
    const struct {
        const char* name;
        const PolyCurve2dMaker& maker;
    } cases[] = {{"to NaN", to_nan}, {"radius inf", along_inf}, {"length inf", far}, {"about NaN", about_nan}};
    for (const auto& [name, maker] : cases) {
        SCOPED_TRACE(name);
        std::vector<Point2d> points{Point2d(7, 7)};
        EXPECT_FALSE(maker.curve().getPolygonalApproximation(points, 0.01));
        EXPECT_EQ(points.size(), 1u);
    }
}

TEST(PolyCurve2d, GivesNoPolygonForAToleranceThatIsNotANumber) {
    // The arc's chord count took a tolerance that is not a number as met by one chord: a half circle of
    // radius 5 came back as its diameter, with success, alone and in a chain.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto half = Arc2d::create({0, 0}, {5, 0}, {-5, 0});
    PolyCurve2dMaker maker;
    maker.line_to({5, 0}).arc_to({0, 0}, {-5, 0});
    for (const Curve2d* curve :
         {static_cast<const Curve2d*>(half.get()), static_cast<const Curve2d*>(&maker.curve())}) {
        std::vector<Point2d> points{Point2d(7, 7)};
        EXPECT_FALSE(curve->getPolygonalApproximation(points, nan));
        EXPECT_EQ(points.size(), 1u);
    }
    std::vector<Point2d> points;
    EXPECT_FALSE(half->getPolygonalApproximation(points, Interval(0, 5), nan));
    EXPECT_TRUE(points.empty());
}

TEST(PolyCurve2d, FindsTheFootThatAskingEverySegmentFindsBitForBit) {
    // Lines and arcs of both senses, long and short, one line too short to have a direction, and points near the
    // chain, far from it and on its joints: the chain's foot and distance are those of the first nearest of the
    // segments' own feet, however the chain's search goes about finding it.
    std::mt19937 random(58);
    std::uniform_real_distribution<double> unit(0, 1);
    PolyCurve2dMaker maker;
    maker.set_start({3, -2});
    for (int k = 0; k < 90; ++k) {
        maker.rotate_direction(2 * pi * unit(random));
        if (k == 45) {
            maker.line_along(1e-7);
        } else if (k % 3 == 0) {
            maker.line_along(0.1 + 10 * unit(random));
        } else {
            const double radius = (0.5 + 20 * unit(random)) * (k % 2 == 0 ? 1 : -1);
            maker.arc_along(radius, 0.05 + 3 * unit(random));
        }
    }
    const PolyCurve2d& chain = maker.curve();
    std::vector<Point2d> points;
    for (int k = 0; k < 400; ++k) {
        points.emplace_back(-150 + 300 * unit(random), -150 + 300 * unit(random));
    }
    for (int i = 0; i < chain.nCurves(); i += 7) {
        points.push_back(chain.curve(i)->startPoint());
    }

    for (const auto mode : {Curve2d::STANDARD, Curve2d::ALTERNATE}) {
        for (const Point2d& q : points) {
            double expected_s = 0;
            double expected_d = 1e30;
            double station = chain.domain().start();
            for (int i = 0; i < chain.nCurves() && expected_d >= 1e-10; ++i) {
                const Curve2d& segment = *chain.curve(i);
                double t = 0;
                double d = 1e30;
                segment.nearest(q, t, d, mode);
                if (d < expected_d) {
                    expected_d = d;
                    expected_s = t - segment.domain().start() + station;
                }
                station += segment.domain().length();
            }
            double s = 0;
            double d = 0;
            ASSERT_TRUE(chain.nearest(q, s, d, mode));
            EXPECT_EQ(s, expected_s) << q.x() << " " << q.y() << " mode " << mode;
            EXPECT_EQ(d, expected_d) << q.x() << " " << q.y() << " mode " << mode;
        }
    }
}

TEST(PolyCurve2d, TakesSegmentsOfAnyClassWithTheirOwnDomains) {
    // A chain inside a chain: (0, -3) up to (0, 0) on the parameters [-3, 0], then on to (5, 0) on [0, 5].
    auto inner = PolyCurve2d::create();
    inner->push_back(Line2d::create({0, 0}, {5, 0}));
    inner->push_front(Line2d::create({0, -3}, {0, 0}));
    PolyCurve2d chain;
    chain.push_back(Line2d::create({-2, -3}, {0, -3}));
    chain.push_back(std::move(inner));
    ASSERT_EQ(chain.nCurves(), 2);
    EXPECT_EQ(chain.curve(1)->type(), Curve2d::POLYCURVE2D);
    EXPECT_DOUBLE_EQ(chain.domain().end(), 10);

    Point2d p;
    Vector2d t;
    chain.eval(2, p, t);
    expect_point(p, {0, -3});
    chain.eval(6, p, t);
    expect_point(p, {1, 0});
    double s = 0;
    double d = 0;
    ASSERT_TRUE(chain.nearest({4, 0.5}, s, d));
    EXPECT_NEAR(s, 9, 1e-12);
    EXPECT_NEAR(d, 0.5, 1e-12);

    // Moving the chain moves the segments kept as copies and those kept as they came.
    chain.transform(Xform::translation(Vector2d(1, 1)));
    expect_point(chain.curve(0)->startPoint(), {-1, -2});
    chain.eval(6, p, t);
    expect_point(p, {2, 1});
}

TEST(PolyCurve2dMaker, DrawsLinesAndArcsTurtleFashion) {
    PolyCurve2dMaker maker;
    maker.set_start({0, 0}).line_along(2).rotate_direction(pi / 2).line_along(1).close();
    EXPECT_EQ(maker.curve().nCurves(), 3);
    EXPECT_NEAR(maker.curve().length(), 3 + std::sqrt(5.0), 1e-12);
    maker.close();
    EXPECT_EQ(maker.curve().nCurves(), 3);

    maker.set_start({0, 0}).close();
    EXPECT_EQ(maker.curve().nCurves(), 0);

    maker.set_start({0, 0}).arc_along(1, pi);
    Point2d p;
    Vector2d t;
    maker.curve().eval(pi / 2, p, t);
    expect_point(p, {1, 1});
    expect_point(maker.curve().endPoint(), {0, 2});

    // A set direction lasts for one segment only; arc_to runs counter-clockwise about its centre.
    maker.set_start({1, 1}).set_direction({0, 5}).line_along(1).arc_to({1, 0}, {0, 0});
    expect_point(maker.curve().curve(0)->endPoint(), {1, 2});
    expect_point(maker.curve().endPoint(), {-1, 0});
    EXPECT_NEAR(maker.curve().curve(1)->length(), 2 * pi / 2, 1e-12);
}

}  // namespace
}  // namespace qvx::geo

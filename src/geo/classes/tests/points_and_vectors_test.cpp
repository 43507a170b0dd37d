// The value types against their closed forms and their documented thresholds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "qvx/geo/classes/infinite_plane.h"
#include "qvx/geo/classes/interval.h"
#include "qvx/geo/classes/quadrilaterals.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

void expect_vector(const Vector3d& got, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(got.x(), x, tolerance);
    EXPECT_NEAR(got.y(), y, tolerance);
    EXPECT_NEAR(got.z(), z, tolerance);
}

TEST(Vectors, LeaveVectorsOfNoLengthAsTheyAre) {
    EXPECT_EQ(Vector2d(0, 0).normal().length(), 0);
    EXPECT_EQ(Vector2d(1e-11, 0).normal().x(), 0);  // the 2D normal of a null vector is (0, 0)
    expect_vector(Vector3d(0, 0, 1e-11).normal(), 0, 0, 1e-11, 0);
    Vector3d tiny(0, 0, 1e-11);
    expect_vector(tiny.normalize(), 0, 0, 1e-11, 0);
    expect_vector(Vector3d(0, 3, 4).normal(), 0, 0.6, 0.8);
}

TEST(Vectors, KeepTheirDirectionAndAngleHoweverLongOrShort) {
    // Lengths and products whose squares overflowed or vanished: a long vector came out null at length 1, two
    // perpendicular short ones counted as parallel, and two long ones stood at a quarter of pi.
    expect_vector(Vector3d(0, 3e200, -4e200).normal(), 0, 0.6, -0.8);
    Vector3d long_one(-3e300, 0, 4e300);
    expect_vector(long_one.normalize(), -0.6, 0, 0.8);
    EXPECT_NEAR(Vector2d(3e200, 4e200).normal().y(), 0.8, 1e-15);
    EXPECT_NEAR(InfinitePlane(Point3d(0, 0, 0), Vector3d(0, 0, 1e300)).normal().z(), 1, 1e-15);
    EXPECT_NEAR(angleBetween(Vector3d(1e-200, 0, 0), Vector3d(0, 1e-200, 0)), pi / 2, 1e-15);
    EXPECT_FALSE(Vector3d(1e-200, 0, 0).isParallelTo(Vector3d(0, 1e-200, 0)));
    EXPECT_NEAR(angleBetween(Vector3d(1e200, 0, 0), Vector3d(1e200, 1e199, 0)), std::atan(0.1), 1e-15);
    EXPECT_NEAR(angleBetween(Vector3d(1, 0, 0), Vector3d(1, 1e-200, 0)), 1e-200, 1e-215);
}

TEST(Vectors, MeasureTheLengthOfLongAndShortVectorsAndTheDistanceOfTheirPoints) {
    // The squares of the coordinates overflowed or vanished: a length of 5e200 came out infinite, and one of
    // 5e-200 as 0.
    EXPECT_DOUBLE_EQ(Vector3d(0, 3e200, -4e200).length(), 5e200);
    EXPECT_DOUBLE_EQ(Vector3d(-3e-200, 0, 4e-200).length(), 5e-200);
    EXPECT_DOUBLE_EQ(Vector3d(1e300, 1e-300, -0.0).length(), 1e300);
    EXPECT_DOUBLE_EQ(Vector2d(3e300, -4e300).length(), 5e300);
    EXPECT_DOUBLE_EQ(Vector2d(-3e-320, 4e-320).length(), 5e-320);
    EXPECT_DOUBLE_EQ(Point3d(1e200, 0, 0).distanceTo(Point3d(-2e200, 0, 4e200)), 5e200);
    EXPECT_DOUBLE_EQ(Point2d(3e-170, 0).distanceTo(Point2d(0, 4e-170)), 5e-170);
    EXPECT_TRUE(std::isnan(Vector3d(std::nan(""), 0, 1).length()));
    EXPECT_EQ(Vector3d(-INFINITY, 0, 1).length(), INFINITY);
}

TEST(Vectors, AZeroVectorOfNegativeZerosStandsAtNoAngle) {
    // With negative zeros the dot product could be -0, and atan2(0, -0) is pi: the reversed zero vector
    // counted as antiparallel to (1, 2, 3).
    struct Case {
        Vector3d zero, other;
    };
    for (const Case& c : {Case{Vector3d().reversed(), {1, 2, 3}}, Case{{-0.0, 0, 0}, {4, -1, -2}},
                          Case{{0, -0.0, 0}, {-3, 5, -0.0}}, Case{{-0.0, 0, -0.0}, {0, -0.0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.other.x() << " " << c.other.y() << " " << c.other.z());
        EXPECT_EQ(angleBetween(c.zero, c.other), 0.0);
        EXPECT_EQ(c.other.angleTo(c.zero), 0.0);
        EXPECT_TRUE(c.zero.isParallelTo(c.other));
        EXPECT_FALSE(c.other.isAntiParallelTo(c.zero));
    }
}

TEST(Vectors, HoldingAValueOfNoNumberAreParallelToNone) {
    // A zero vector stood at no angle from any other, so a vector of NaN or infinite coordinates was answered
    // as parallel to it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Vector3d& odd :
         {Vector3d(nan, 0, 0), Vector3d(0, nan, 1), Vector3d(INFINITY, 0, 0), Vector3d(0, -INFINITY, 0)}) {
        SCOPED_TRACE(testing::Message() << odd.x() << " " << odd.y() << " " << odd.z());
        for (const Vector3d& other : {Vector3d(), Vector3d(1, 0, 0), odd}) {
            EXPECT_TRUE(std::isnan(angleBetween(odd, other)));
            EXPECT_TRUE(std::isnan(angleBetween(other, odd)));
            EXPECT_FALSE(other.isParallelTo(odd, 4));
            EXPECT_FALSE(odd.isParallelTo(other, 4));
            EXPECT_FALSE(odd.isAntiParallelTo(other, 4));
        }
    }
}

TEST(Vectors, KeepAValueOfNoNumberInTheirUnitVector) {
    // A plane vector whose length is no number was given the zero vector as its unit vector, a direction
    // that stands at no angle from any and is parallel to all, while normalising it and the unit vector of
    // a space vector kept the NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Vector2d& odd : {Vector2d(nan, 0), Vector2d(0, nan), Vector2d(INFINITY, nan), Vector2d(nan, nan)}) {
        SCOPED_TRACE(testing::Message() << odd.x() << " " << odd.y());
        const Vector2d unit = odd.normal();
        EXPECT_TRUE(std::isnan(unit.length()));
        EXPECT_FALSE(unit.isParallel(Vector2d(1, 0)));
        EXPECT_FALSE(unit.isAntiParallel(Vector2d(-1, 0)));
        Vector2d normalised = odd;
        normalised.normalize();
        EXPECT_TRUE(std::isnan(normalised.length()));
    }
    EXPECT_TRUE(std::isnan(Vector3d(nan, 0, 0).normal().length()));
}

TEST(Vectors, GiveTheScalarCrossProductTwiceIn2D) {
    const Vector2d c = Vector2d(1, 2).crossProduct(Vector2d(3, 4));
    EXPECT_EQ(c.x(), -2);
    EXPECT_EQ(c.y(), 2);
    expect_vector(crossProduct(Vector3d(1, 0, 0), Vector3d(0, 1, 0)), 0, 0, 1);
    EXPECT_EQ(dotProduct(Vector3d(1, 2, 3), Vector3d(4, 5, 6)), 32);
    EXPECT_EQ(Vector2d(1, 2) * Vector2d(3, 4), 11);
}

TEST(Vectors, MeasureSignedPlaneAnglesWithinHalfATurn) {
    const struct {
        Vector2d from, to;
        double angle;
    } cases[] = {
        {{1, 0}, {-1, 0}, pi},
        {{-1, 0}, {1, 0}, -pi},
        {{0, -1}, {-1, 0}, -pi / 2},
        {{1e-11, -1e-11}, {0, 1}, pi / 2},             // a null vector points along +x
        {{-1, -0.1}, {-1, 0.1}, -2 * std::atan(0.1)},  // the short way round, through -x
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.angle);
        EXPECT_NEAR(angleBetween(row.from, row.to), row.angle, 1e-12);
    }
    EXPECT_EQ(Vector2d(1e-11, -1e-11).atanXY(), 0);
    EXPECT_NEAR(angleBetween(Vector3d(1, 0, 0), Vector3d(-2, 0, 0)), pi, 1e-15);
    EXPECT_NEAR(angleBetween(Vector3d(1, 1, 0), Vector3d(0, 0, 5)), pi / 2, 1e-15);
}

TEST(Vectors, TurnByExactQuarterTurns) {
    const Vector2d turned = Vector2d(1, 0).rotated(1.5707963267948966);
    EXPECT_EQ(turned.x(), 0);
    EXPECT_TRUE(std::signbit(turned.x()));
    EXPECT_EQ(turned.y(), 1);
    const Vector2d back = Vector2d(1, 2).rotated(-1.5707963267948966);
    EXPECT_EQ(back.x(), 2);
    EXPECT_EQ(back.y(), -1);
    const Vector2d near = Vector2d(1, 0).rotated(1.5707963267948966 + 1e-15);
    EXPECT_NE(near.x(), 0);  // through cos and sin
    EXPECT_NEAR(near.y(), 1, 1e-15);
}

TEST(Vectors, TestParallelismByAngle) {
    EXPECT_TRUE(Vector2d(1, 0).isParallel(Vector2d(2, 1e-7)));
    EXPECT_FALSE(Vector2d(1, 0).isParallel(Vector2d(1, 1e-5)));
    EXPECT_TRUE(Vector2d(1, 0).isAntiParallel(Vector2d(-1, 1e-7)));
    EXPECT_FALSE(Vector2d(1, 0).isAntiParallel(Vector2d(1, 0)));
    EXPECT_TRUE(Vector3d(0, 0, 1).isParallelTo(Vector3d(0, 0, 7)));
    EXPECT_TRUE(Vector3d(0, 0, 1).isParallelTo(Vector3d(1e-3, 0, 1), 1e-3));
    EXPECT_TRUE(Vector3d(0, 0, 1).isAntiParallelTo(Vector3d(0, 1e-7, -1)));
    EXPECT_FALSE(Vector3d(0, 0, 1).isAntiParallelTo(Vector3d(0, 1, 0)));
}

TEST(Points, AreEqualOnlyWithinAStrictTolerance) {
    EXPECT_FALSE(Point3d(1, 2, 3).isEqualTo(Point3d(1, 2, 3), 0));
    EXPECT_TRUE(Point3d(1, 2, 3).isEqualTo(Point3d(1, 2, 3 + 5e-7)));
    EXPECT_FALSE(Point2d(0, 0).isEqualTo(Point2d(3e-6, 4e-6), 5e-6));
    EXPECT_EQ(Point3d(1, 1, 1).distanceTo(Point3d(3, 4, 7)), 7);
    const Vector3d from_origin = Point3d(3, 4, 5) - Point3d::Origin;
    expect_vector(from_origin, 3, 4, 5);
    const float widened[] = {0.1f, 0.2f, 0.3f};
    EXPECT_EQ(Point3d(widened).y(), static_cast<double>(0.2f));
}

TEST(Interval, HonoursItsStoredOrder) {
    EXPECT_FALSE(Interval(2, 1).contains(1.5));
    EXPECT_TRUE(Interval(1, 2).contains(2.0000009));
    EXPECT_FALSE(Interval(1, 2).contains(2.000002));
    EXPECT_FALSE(Interval(1, 2).contains(0.999998));
    EXPECT_EQ(Interval(2, 1).minVal(), 1);
    EXPECT_EQ(Interval(2, 1).length(), 1);
    EXPECT_EQ(Interval(3, 3).sFromXi(0.7), 3);
    EXPECT_EQ(Interval(3, 3).xiFromS(5), 0);
    EXPECT_EQ(Interval(2, 6).sFromXi(0.5), 5);
    EXPECT_EQ(Interval(2, 6).xiFromS(5), 0.5);
    EXPECT_EQ(Interval(6, 2).xiFromS(5), -0.5);
}

TEST(Interval, GivesParametersFarBeyondItsEnds) {
    // The ends' weights have opposite signs there and cancelled what the ends share: 1e9 beyond the range from
    // 1e8 to 1e8 + 1 the parameter came out 1 short.
    struct Case {
        double start;
        double end;
        double xi;
        double parameter;
    };
    for (const Case& c : {Case{1e8, 1e8 + 1, 2e9 + 1, 1.1e9 + 1}, Case{1e8 + 1, 1e8, -(2e9 + 1), 1.1e9 + 1},
                          Case{1e8 + 1, 1e8, 2e9 + 1, -9e8}, Case{-1e8, -1e8 - 1, 2e9 + 1, -1.1e9 - 1}}) {
        SCOPED_TRACE(c.xi);
        EXPECT_EQ(Interval(c.start, c.end).sFromXi(c.xi), c.parameter);
    }
    // Where a chord from station 1e8 to 1e8 + 1, extended, meets a plane 1e9 farther along.
    const InfinitePlane plane(Point3d(0, 0, 1.1e9 + 1), Vector3d(0, 0, 1));
    double xi = 0;
    ASSERT_TRUE(plane.intersect(Point3d(0, 0, 1e8), Point3d(0, 0, 1e8 + 1), xi));
    EXPECT_EQ(Interval(1e8, 1e8 + 1).sFromXi(xi), 1.1e9 + 1);
}

TEST(Interval, ContainsNothingWhereAnEndOrTheToleranceIsNoNumber) {
    // A range whose start was not a number contained every parameter up to its end.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double start, end, x, tolerance;
    } cases[] = {
        {no_number, 1, 0, 1e-6},
        {0, no_number, 0.5, 1e-6},
        {0, 1, no_number, 1e-6},
        {0, 1, 0.5, no_number},
        {no_number, no_number, no_number, 1e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FALSE(Interval(c.start, c.end).contains(c.x, c.tolerance));
    }
    EXPECT_TRUE(Interval(0, std::numeric_limits<double>::infinity()).contains(1e308));
}

TEST(Interval, GivesItsMiddleAndLocalCoordinatesNearTheLargestDouble) {
    // Sums of two ends near the largest double overflow: the middle of [1e308, 1e308] came out infinite, and a
    // parameter's local coordinate over [-1e308, 1e308] was not a number.
    constexpr double largest = std::numeric_limits<double>::max();
    struct Case {
        double start;
        double end;
        double middle;
        double s;
        double xi;
    };
    for (const Case& c : {Case{1e308, 1e308, 1e308, 1e308, 0}, Case{-1e308, 1e308, 0, 5e307, 0.5},
                          Case{1e308, -1e308, 0, -5e307, 0.5}, Case{largest, largest / 2, 0.75 * largest, largest, -1},
                          Case{-largest, -largest / 2, -0.75 * largest, -largest / 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const Interval range(c.start, c.end);
        EXPECT_DOUBLE_EQ(range.mid(), c.middle);
        EXPECT_DOUBLE_EQ(range.xiFromS(c.s), c.xi);
        EXPECT_DOUBLE_EQ(range.sFromXi(c.xi), c.s);
    }
}

TEST(InfinitePlane, MeetsSegmentsAndRaysReachingNearTheLargestDouble) {
    // A difference of two such points overflows: a segment from z = -1e308 to 1e308 was met by the plane z = 0
    // at its start, and a ray from -1e308 towards a plane at 1e308 at no finite parameter.
    const InfinitePlane ground(Point3d(0, 0, 0), Vector3d(0, 0, 1));
    struct Case {
        double from;
        double to;
        double xi;
    };
    for (const Case& c :
         {Case{-1e308, 1e308, 0}, Case{-1.5e308, 0.5e308, 0.5}, Case{-1e308, 3e307, 10.0 / 13 * 2 - 1}}) {
        SCOPED_TRACE(c.from);
        double xi = 7;
        ASSERT_TRUE(ground.intersect(Point3d(0, 0, c.from), Point3d(0, 0, c.to), xi));
        EXPECT_DOUBLE_EQ(xi, c.xi);
    }
    const InfinitePlane far(Point3d(0, 0, 1e308), Vector3d(0, 0, 1));
    double t = 7;
    ASSERT_TRUE(far.intersect(Point3d(0, 0, -1e308), Vector3d(0, 0, 4), t));
    EXPECT_DOUBLE_EQ(t, 5e307);
}

TEST(InfinitePlane, MeetsNothingWhereAPointOrDirectionIsNoNumberOrInfinite) {
    // These met the plane z = 1 with success: at t or xi not a number, and a segment ending at z = inf at its
    // start, z = 0, which is not on the plane.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const InfinitePlane plane(Point3d(0, 0, 1), Vector3d(0, 0, 1));
    struct Case {
        const char* what;
        Point3d from;
        Point3d to;
    };
    for (const Case& c :
         {Case{"start no number", {no_number, 0, 0}, {0, 0, 2}}, Case{"end no number", {0, 0, 0}, {0, 0, no_number}},
          Case{"end infinite", {0, 0, 0}, {0, 0, infinite}}, Case{"start infinite", {0, -infinite, 0}, {0, 0, 2}}}) {
        SCOPED_TRACE(c.what);
        double xi = 7;
        EXPECT_FALSE(plane.intersect(c.from, c.to, xi));
        EXPECT_EQ(xi, 7);
        double t = 7;
        EXPECT_FALSE(plane.intersect(c.from, c.to - c.from, t));
        EXPECT_EQ(t, 7);
    }
    const InfinitePlane damaged(Point3d(0, 0, no_number), Vector3d(0, 0, 1));
    double t = 7;
    EXPECT_FALSE(damaged.intersect(Point3d(0, 0, 0), Vector3d(0, 0, 1), t));
    EXPECT_EQ(t, 7);
}

TEST(InfinitePlane, CrossesOnlyFromItsNegativeSide) {
    const InfinitePlane plane(Point3d(0, 0, 0), Vector3d(0, 0, 2));
    expect_vector(plane.normal(), 0, 0, 1);
    double t = 42;
    EXPECT_TRUE(plane.intersect(Point3d(0, 0, -1), Vector3d(0, 0, 1), t));
    EXPECT_EQ(t, 1);
    t = 42;
    EXPECT_FALSE(plane.intersect(Point3d(0, 0, -1), Vector3d(0, 0, -1), t));
    EXPECT_FALSE(plane.intersect(Point3d(0, 0, 1), Vector3d(1, 0, 0), t));
    EXPECT_EQ(t, 42);
    double xi = 0;
    EXPECT_TRUE(plane.intersect(Point3d(0, 0, -1), Point3d(0, 0, 3), xi));
    EXPECT_EQ(xi, -0.5);
    EXPECT_FALSE(plane.intersect(Point3d(0, 0, 3), Point3d(0, 0, -1), xi));
    EXPECT_EQ(plane.evalHesseForm(Point3d(5, 5, -2)), -2);
    EXPECT_EQ(plane.distanceTo(Point3d(5, 5, -2)), 2);
    const InfinitePlane moved = plane + Vector3d(0, 0, 1);
    EXPECT_EQ(moved.evalHesseForm(Point3d(0, 0, 0)), -1);
}

TEST(Quadrilaterals, MapNaturalCoordinatesBothWays) {
    const double corners[4][3] = {{0, 0, 0}, {4, 0, 0}, {5, 3, 1}, {-1, 2, 1}};
    const double natural[] = {0.3, -0.6};
    Point3d point;
    evalQuad(corners, natural, point);
    double xi[3] = {};
    double weights[4] = {};
    EXPECT_EQ(pointInQuad(point, corners, 1e-9, xi, weights), 0);
    EXPECT_NEAR(xi[0], 0.3, 1e-6);
    EXPECT_NEAR(xi[1], -0.6, 1e-6);
    EXPECT_NEAR(xi[2], 0, 1e-6);
    EXPECT_NEAR(weights[0] + weights[1] + weights[2] + weights[3], 1, 1e-12);
    // Beyond eta = -1 and above the quadrilateral.
    EXPECT_EQ(pointInQuad(Point3d(2, -2, 0.5), corners, 1e-9, xi, weights), 2);
}

}  // namespace
}  // namespace qvx::geo

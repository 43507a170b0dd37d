#include "qvx/geo/numeric/vector_algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

TEST(VectorLength, HoldsHoweverLongOrShort) {
    // The squared length overflowed from about 1e154 (1e19 in single precision) and the length came out
    // infinite; below about 1e-154 it vanished or lost its digits.
    for (const double scale : {1.0, 1e-200, 1e-160, 1e155, 1e200, 1e300}) {
        SCOPED_TRACE(scale);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DLENGTH({3 * scale, -4 * scale, 12 * scale}), 13 * scale);
    }
    for (const float scale : {1.0F, 1e-25F, 1e19F, 1e30F}) {
        SCOPED_TRACE(scale);
        EXPECT_FLOAT_EQ(QDB_GEOX_RLENGTH({3 * scale, -4 * scale, 12 * scale}), 13 * scale);
    }
    EXPECT_EQ(QDB_GEOX_DLENGTH({0, 0, 0}), 0.0);
    EXPECT_EQ(QDB_GEOX_DLENGTH({1, std::numeric_limits<double>::infinity(), 0}), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(QDB_GEOX_DLENGTH({1, std::numeric_limits<double>::quiet_NaN(), 0})));
}

TEST(UnitVector, LeavesTinyVectorsUnchanged) {
    EXPECT_EQ(QDB_GEOX_DUNIT({0, 0, 0}), (Vec3{0, 0, 0}));
    EXPECT_EQ(QDB_GEOX_DUNIT({1e-13, 0, 0}), (Vec3{1e-13, 0, 0}));
    EXPECT_EQ(QDB_GEOX_DUNIT({0, 3, 4}), (Vec3{0, 0.6, 0.8}));
    EXPECT_EQ(QDB_GEOX_RUNIT({0, 0, 2}), (Vec3f{0, 0, 1}));
}

TEST(UnitVector, ComesToLengthOneHoweverLong) {
    // The squared length of a long vector overflowed, and the vector divided by it came out null.
    EXPECT_EQ(QDB_GEOX_DUNIT({0, 3e300, -4e300}), (Vec3{0, 0.6, -0.8}));
    EXPECT_EQ(QDB_GEOX_DUNIT({3e200, 4e200, 0}), (Vec3{0.6, 0.8, 0}));
    EXPECT_LT(length(QDB_GEOX_RUNIT({0, 3e30f, 4e30f}) - Vec3f{0, 0.6f, 0.8f}), 1e-7f);
    EXPECT_LT(length(QDB_GEOX_RUNIT({-3e20f, 0, 4e20f}) - Vec3f{-0.6f, 0, 0.8f}), 1e-7f);
}

TEST(Direction, ComesToLengthOneOrIsEmpty) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(direction_of(Vec3{0, 3e300, 4e300}), (Vec3{0, 0.6, 0.8}));
    EXPECT_EQ(direction_of(Vec3{0, -3e-300, 4e-300}), (Vec3{0, -0.6, 0.8}));
    // A NaN after a larger finite component was passed over, and the direction came out of NaNs.
    for (const Vec3& v : {Vec3{0, 0, 0}, Vec3{nan, 1, 0}, Vec3{1, nan, 0}, Vec3{2, 1, nan}, Vec3{1, inf, 0}}) {
        SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z);
        EXPECT_FALSE(direction_of(v).has_value());
    }
}

TEST(VectorAngle, IsAccurateForNearlyParallelVectors) {
    EXPECT_DOUBLE_EQ(QDB_GEOX_DANGLE({1, 0, 0}, {-1, 0, 0}), pi);
    EXPECT_NEAR(QDB_GEOX_DANGLE({1, 0, 0}, {1, 1e-9, 0}), 1e-9, 1e-20);
    EXPECT_EQ(QDB_GEOX_DANGLE({0, 0, 0}, {1, 0, 0}), 0.0);
    EXPECT_FLOAT_EQ(QDB_GEOX_RANGLE({2, 0, 0}, {0, 0, 5}), static_cast<float>(pi / 2));
    EXPECT_DOUBLE_EQ(QDB_GEOX_DSINVEC({2, 0, 0}, {3, 3, 0}), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(QDB_GEOX_DCOSVEC({2, 0, 0}, {-3, 3, 0}), -std::sqrt(0.5));
    EXPECT_EQ(QDB_GEOX_DCOSVEC({0, 0, 0}, {-3, 3, 0}), 0.0);
}

TEST(VectorAngle, GivesSinesAndCosinesNoLargerThanOne) {
    // Between vectors at right angles, or parallel, rounding put the single-precision sine or cosine a unit of the
    // last place beyond 1, and the square root of 1 less its square was no number. Oblique vectors of a turning
    // sequence, each with its normal and itself, cover many roundings.
    int beyond = 0;
    for (int k = 1; k <= 2000; ++k) {
        const float t = 0.001f * static_cast<float>(k);
        const Vec3f a{std::cos(3 * t), std::sin(5 * t), std::cos(7 * t) + 0.3f};
        const Vec3f normal = cross(a, Vec3f{std::sin(11 * t), 1, std::cos(2 * t)});
        const Vec3f scaled = a * (1.7f + t);
        beyond += QDB_GEOX_RSINVEC(a, normal) > 1 ? 1 : 0;
        beyond += std::fabs(QDB_GEOX_RCOSVEC(a, scaled)) > 1 ? 1 : 0;
        beyond += QDB_GEOX_DSINVEC(convert<double>(a), convert<double>(normal)) > 1 ? 1 : 0;
        beyond += std::fabs(QDB_GEOX_DCOSVEC(convert<double>(a), convert<double>(scaled))) > 1 ? 1 : 0;
    }
    EXPECT_EQ(beyond, 0);
}

TEST(VectorAngle, GivesNoSineBetweenAVectorHoldingANaNAndAny) {
    // The sine of (NaN, 0, 0) and (0, 1, 0) was 0: the length of their cross product (0, NaN, NaN) came out 0, so
    // that such a vector passed for parallel to every other.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Vec3& odd : {Vec3{nan, 0, 0}, Vec3{0, nan, 0}, Vec3{1, 0, nan}}) {
        SCOPED_TRACE(testing::Message() << odd.x << " " << odd.y << " " << odd.z);
        for (const Vec3& other : {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 0}}) {
            EXPECT_TRUE(std::isnan(QDB_GEOX_DSINVEC(odd, other)));
            EXPECT_TRUE(std::isnan(QDB_GEOX_DSINVEC(other, odd)));
            EXPECT_TRUE(std::isnan(QDB_GEOX_RSINVEC(convert<float>(odd), convert<float>(other))));
        }
    }
}

TEST(VectorAngle, HoldsForVectorsOfAnyLength) {
    // Lengths whose squares overflowed gave a null vector and an angle of 0, and two vectors of 1e-200
    // multiplied to nothing. Between X and (1, 1, 0) the angle is pi / 4 however long either is.
    for (const double scale : {1e-200, 1e-300, 1e200, 1e300}) {
        SCOPED_TRACE(scale);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DANGLE({scale, 0, 0}, {scale, scale, 0}), pi / 4);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DANGLE({1, 0, 0}, {0, scale, 0}), pi / 2);
    }
    for (const double scale : {1e200, 1e300}) {
        SCOPED_TRACE(scale);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DSINVEC({scale, 0, 0}, {scale, scale, 0}), std::sqrt(0.5));
        EXPECT_DOUBLE_EQ(QDB_GEOX_DCOSVEC({1, 0, 0}, {-scale, scale, 0}), -std::sqrt(0.5));
    }
    for (const float scale : {1e20f, 3e38f}) {
        SCOPED_TRACE(scale);
        EXPECT_FLOAT_EQ(QDB_GEOX_RANGLE({scale, 0, 0}, {scale, scale, 0}), static_cast<float>(pi / 4));
        EXPECT_FLOAT_EQ(QDB_GEOX_RSINVEC({0, scale, 0}, {scale, 0, 0}), 1.0f);
    }
}

TEST(VectorAngle, KeepsTheSmallestAnglesAndGivesZeroForANegativeZero) {
    // The squared length of the cross product of nearly parallel unit vectors vanished, so that their angle
    // and sine came out 0; and a zero vector with negative zeros made the product -0, whose angle is pi.
    struct Case {
        Vec3 a, b;
        double angle;
    };
    for (const Case& c : {Case{{1, 0, 0}, {1, 1e-200, 0}, 1e-200}, Case{{0, 0, 3e300}, {1e100, 0, 3e300}, 1e-200 / 3},
                          Case{{1e-300, 1, 1e300}, {1e-300, 1e-150, 1e300}, 1e-300},
                          Case{{-0.0, -0.0, -0.0}, {1, 2, 3}, 0}, Case{{4, -5, 6}, {-0.0, 0, -0.0}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.a.x << " " << c.a.y << " " << c.a.z << " / " << c.b.x);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DANGLE(c.a, c.b), c.angle);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DSINVEC(c.a, c.b), c.angle);
    }
    EXPECT_FLOAT_EQ(QDB_GEOX_RANGLE({1, 0, 0}, {1, 1e-23f, 0}), 1e-23f);
    EXPECT_FLOAT_EQ(QDB_GEOX_RSINVEC({0, 2e30f, 0}, {2e10f, 2e30f, 0}), 1e-20f);
    EXPECT_EQ(QDB_GEOX_RANGLE({-0.0f, 0, -0.0f}, {1, -1, 1}), 0.0f);
}

TEST(Azimuth, IsSignedAboutTheAxis) {
    EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), pi / 2);
    EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), -pi / 2);
    EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({2, 0, 7}, {0, 5, -3}, {0, 0, 3}), pi / 2);
    // The length of the axis does not change the angle.
    EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {1, 1, 0}, {0, 0, 3}), pi / 4);
    EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {-1, -1, 5}, {0, 0, 0.5}), -3 * pi / 4);
    EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {-1, 0, 0}, {0, 0, 1}), pi);
    EXPECT_EQ(QDB_GEOX_DAZIMUTH({0, 0, 1}, {0, 1, 0}, {0, 0, 1}), 0.0);
}

TEST(Azimuth, HoldsForVectorsOfAnyLength) {
    // The products of the lengths vanished or overflowed: an axis of length 1e-200 gave 0, and one of 1e200
    // pi / 4 for every vector. The azimuth of (1, 2, 0) about Z from X is atan(2).
    const double expected = std::atan(2.0);
    for (const double scale : {1e-200, 1e-300, 1e200, 1e300}) {
        SCOPED_TRACE(scale);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {1, 2, 0}, {0, 0, scale}), expected);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({scale, 0, 0}, {1, 2, 0}, {0, 0, 1}), expected);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH({1, 0, 0}, {scale, 2 * scale, 0}, {0, 0, 1}), expected);
    }
}

TEST(Azimuth, KeepsTheSmallestAnglesFromAReferenceCloseToTheAxis) {
    // The reference's part across the axis was as short as the reference's slant, and its products with a
    // vector at a small azimuth vanished: the azimuth came out 0.
    struct Case {
        Vec3 reference, v, axis;
        double azimuth;
    };
    for (const Case& c : {Case{{1e-200, 0, 1}, {1, 1e-200, 0}, {0, 0, 1}, 1e-200},
                          Case{{1e-310, 0, 1}, {1, 1e-20, 0}, {0, 0, 1}, 1e-20},
                          Case{{1e-200, 0, 1}, {1, 1e-200, 0}, {0, 0, -1}, -1e-200},
                          Case{{0, -1e-250, 7}, {-1e-150, -1, 3}, {0, 0, 2}, -1e-150}}) {
        SCOPED_TRACE(testing::Message() << c.reference.x << " " << c.v.y << " " << c.axis.z);
        EXPECT_DOUBLE_EQ(QDB_GEOX_DAZIMUTH(c.reference, c.v, c.axis), c.azimuth);
    }
}

TEST(Azimuth, StaysWithinHalfATurnForNegativeZeros) {
    // Products of negative zeros are -0, and atan2(-0, -0) and atan2(-0, -1) are -pi: a zero vector, or one
    // along the axis, had the azimuth -pi, and one straight behind the reference could have it.
    struct Case {
        Vec3 reference, v, axis;
        double azimuth;
    };
    for (const Case& c : {Case{{1, 0, 0}, {-0.0, -0.0, -0.0}, {0, 0, 1}, 0},
                          Case{{1, 0, 0}, {-0.0, -0.0, -4}, {0, 0, 1}, 0},
                          Case{{1, 0, 0}, {-1, -0.0, -0.0}, {0, 0, 1}, pi}}) {
        SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
        EXPECT_EQ(QDB_GEOX_DAZIMUTH(c.reference, c.v, c.axis), c.azimuth);
    }
}

TEST(AngleSum, IsFoldedOnceOnly) {
    EXPECT_DOUBLE_EQ(QDB_GEOX_ADD_DANGLE(3, 3), 6 - 2 * pi);
    EXPECT_DOUBLE_EQ(QDB_GEOX_ADD_DANGLE(-3, -3), -6 + 2 * pi);
    EXPECT_DOUBLE_EQ(QDB_GEOX_ADD_DANGLE(10, 10), 20 - 2 * pi);
    EXPECT_DOUBLE_EQ(QDB_GEOX_ADD_DANGLE(1, 2), 3);
    EXPECT_FLOAT_EQ(QDB_GEOX_ADD_ANGLE(3.0f, 3.0f), 6.0f - 2 * std::numbers::pi_v<float>);
}

TEST(BoxTest, TouchingBoxesOverlap) {
    const CentredBox first{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    EXPECT_TRUE(QDB_GEOX_BBOX_TEST(first, {{2, 0, 0}, {0.5f, 0.5f, 0.5f}}, 1.0f));
    EXPECT_FALSE(QDB_GEOX_BBOX_TEST(first, {{2.01f, 0, 0}, {0.5f, 0.5f, 0.5f}}, 1.0f));
    EXPECT_FALSE(QDB_GEOX_BBOX_TEST(first, {{0, 0, -3}, {0.5f, 0.5f, 0.5f}}, 1.0f));
}

TEST(Projection, GivesTheFootAndTheSignedDistance) {
    const PlaneFoot foot = QDB_GEOX_PROJECT({1, 2, 3}, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(foot.foot, (Vec3f{1, 2, 0}));
    EXPECT_EQ(foot.distance, 3.0f);
    EXPECT_EQ(QDB_GEOX_PROJECT({1, 2, 3}, {0, 0, 5}, {0, 0, 1}).distance, -2.0f);
}

TEST(Rotation, TurnsCounterClockwiseAboutTheAxis) {
    const Mat3 quarter = QDB_GEOX_GET_ROTATION(pi / 2, {0, 0, 1});
    const Vec3 turned = quarter * Vec3{1, 0, 0};
    EXPECT_NEAR(turned.x, 0, 1e-15);
    EXPECT_NEAR(turned.y, 1, 1e-15);
    EXPECT_NEAR(turned.z, 0, 1e-15);
    const Vec3 axis = unit_vector(Vec3{1, 1, 1});
    const Mat3 third = QDB_GEOX_GET_ROTATION(2 * pi / 3, axis);
    const Vec3 cycled = third * Vec3{1, 0, 0};
    EXPECT_NEAR(cycled.x, 0, 1e-15);
    EXPECT_NEAR(cycled.y, 1, 1e-15);
    EXPECT_NEAR(cycled.z, 0, 1e-15);
}

}  // namespace
}  // namespace qvx::geo

/*
 * Checks frenet_frame, which turns the first and second derivatives of a curve into its curvature
 * and a frame whose columns 0, 1 and 2 are the unit tangent, normal and binormal. A circle and a
 * helix compare it with closed formulas, the helix with derivatives that are not by arc length.
 * The last test covers input that leaves directions undefined, where exact zeros are expected.
 */
#include "qvx/geo/evaluation/frenet_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qvx::geo {
namespace {

void expect_near(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

TEST(FrenetFrames, OfACircleByArcLengthPointToTheCentre) {
    constexpr double radius = 5;
    for (const double angle : {0.0, 1.0, 0.75 * std::numbers::pi}) {
        SCOPED_TRACE(angle);
        const Vec3 d1{-std::sin(angle), std::cos(angle), 0};
        // By arc length the second derivative has the length 1 / radius, here 1 / 5 = 0.2, which
        // is the curvature expected below.
        const Vec3 d2 = Vec3{-std::cos(angle), -std::sin(angle), 0} / radius;
        const FrenetFrame frenet = frenet_frame(d1, d2);
        EXPECT_NEAR(frenet.curvature, 0.2, 1e-14);
        expect_near(frenet.frame.column(0), d1);
        expect_near(frenet.frame.column(1), {-std::cos(angle), -std::sin(angle), 0});
        expect_near(frenet.frame.column(2), {0, 0, 1});
    }
}

TEST(FrenetFrames, OfAHelixInAnyParameterGiveItsCurvature) {
    // (3 cos t, 3 sin t, 4 t) has the curvature 3 / (3² + 4²) and the binormal (4 sin t, -4 cos t, 3) / 5.
    const double t = 0.4;
    // The speed is 5 and the cross product of the derivatives, (12 sin t, -12 cos t, 9), has
    // length 15, so the curvature is 15 / 5³ = 0.12.
    const FrenetFrame frenet =
        frenet_frame({-3 * std::sin(t), 3 * std::cos(t), 4}, {-3 * std::cos(t), -3 * std::sin(t), 0});
    EXPECT_NEAR(frenet.curvature, 0.12, 1e-14);
    expect_near(frenet.frame.column(2), Vec3{4 * std::sin(t), -4 * std::cos(t), 3} / 5.0);
    expect_near(frenet.frame.column(1), {-std::cos(t), -std::sin(t), 0});
}

TEST(FrenetFrames, OfAStraightHaveNoNormal) {
    // No second derivative, one along the tangent, and one whose sideways part of 1e-9 is small
    // enough to count as straight.
    for (const Vec3& d2 : {Vec3{}, Vec3{2, 0, 0}, Vec3{0, 1e-9, 0}}) {
        const FrenetFrame frenet = frenet_frame({2, 0, 0}, d2);
        EXPECT_EQ(frenet.curvature, 0);
        EXPECT_EQ(frenet.frame.column(0), (Vec3{1, 0, 0}));
        EXPECT_EQ(frenet.frame.column(1), Vec3{});
        EXPECT_EQ(frenet.frame.column(2), Vec3{});
    }
    // Without a first derivative there is no tangent either, so the whole frame stays at its
    // default.
    EXPECT_EQ(frenet_frame({}, {0, 1, 0}).frame, Frame{});
}

}  // namespace
}  // namespace qvx::geo

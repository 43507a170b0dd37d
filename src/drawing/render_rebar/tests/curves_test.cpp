/*
 * Checks a library of 2D curves made of lines and arcs against values worked out by hand: rounding
 * a corner, drawing a chain leg by leg, and constructing single arcs. The fillet tests build a
 * two-line corner directly, so they do not depend on the builder. The builder tests drive
 * position, direction and curve together and then read all three, since each later leg starts from
 * what the earlier calls left. Angles here are in radians and positive turns go left.
 */
#include "qvx/geo/v2/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace qvx::gs::vg;
namespace v2 = qvx::geo::v2;

// A float, so that expected angles carry the same rounding as the sweeps passed in.
constexpr float pi = std::numbers::pi_v<float>;

// The tolerance is absolute and applies to each axis alone. Callers with very large or small
// coordinates must divide by their scale first, as the any-scale test does. A NaN coordinate
// fails, since no comparison with it holds.
void expect_point(Point actual, Point expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

PolyCurve2d corner(Point a, Point b, Point c) {
    PolyCurve2d curve;
    // The two lines share b exactly; the only corner is the one after segment 0, which is why the
    // tests pass 0 as the fillet's index.
    curve.segments = {Line2d{a, b}, Line2d{b, c}};
    return curve;
}

TEST(Fillet, RoundsALeftTurnWithTheArcFromTheFirstLineToTheSecond) {
    PolyCurve2d curve = corner({0, 0}, {10, 0}, {10, 10});
    // At a right angle the arc takes as much of each line as its radius: the first line ends at 10
    // - 2 = 8 and the second starts at 2, with the centre 2 from both.
    curve.fillet(0, 2);
    ASSERT_EQ(curve.size(), 3u);
    const auto& first = std::get<Line2d>(curve.segments[0]);
    const auto& arc = std::get<Arc2d>(curve.segments[1]);
    const auto& second = std::get<Line2d>(curve.segments[2]);
    expect_point(first.end, {8, 0});
    expect_point(second.start, {10, 2});
    expect_point(arc.center, {8, 2});
    EXPECT_NEAR(arc.radius, 2, 1e-6);
    // Seen from the centre {8, 2}, the tangent point {8, 0} lies straight down, at 3/2 pi; a
    // quarter turn on from there is {10, 2}.
    EXPECT_NEAR(arc.start_angle, 3 * pi / 2, 1e-5);
    EXPECT_NEAR(arc.sweep, pi / 2, 1e-5);
    // Two lines of 8 remain, and a quarter circle of radius 2 adds 2 * pi / 2.
    EXPECT_NEAR(curve.length(), 16 + pi, 1e-4);
}

TEST(Fillet, RunsTheArcOfARightTurnBackwards) {
    PolyCurve2d curve = corner({0, 0}, {10, 0}, {10, -10});
    curve.fillet(0, 2);
    ASSERT_EQ(curve.size(), 3u);
    const auto& arc = std::get<Arc2d>(curve.segments[1]);
    // The sweep stays positive on a right turn, so the arc is stored from the second line back to
    // the first. Code that walks the segments can't take an arc's start point for the end of the
    // segment before it.
    EXPECT_GE(arc.sweep, 0);
    expect_point(arc.start_point(), {10, -2});  // the tangent point on the second line
    expect_point(arc.end_point(), {8, 0});
}

TEST(Fillet, RoundsSlantedCornersAtBarLengthsFromTheOrigin) {
    // Ordinary corners whose tangent points, computed in floats, miss their lines by a few units in the last
    // place of coordinates near 10.
    for (const auto& curve :
         {corner({7.96129799f, 5.97730875f}, {9.11193752f, 8.74787331f}, {11.249053f, 10.8532801f}),
          corner({11.4631472f, 3.76866484f}, {13.1614037f, 6.24170446f}, {14.0790672f, 9.09790707f}),
          corner({0.998278618f, 10.241807f}, {-1.9864428f, 10.5441952f}, {0.662224293f, 9.13545036f})}) {
        PolyCurve2d changed = curve;
        changed.fillet(0, 0.05f);
        // A fillet that fails leaves two segments, so a third one shows that the arc went in.
        ASSERT_EQ(changed.size(), 3u);
        EXPECT_NEAR(std::get<Arc2d>(changed.segments[1]).radius, 0.05f, 1e-7);
    }
}

TEST(Fillet, LeavesCornersThatCannotBeRounded) {
    struct Case {
        const char* name;
        PolyCurve2d curve;
        float radius;
    };
    const float fold = 3.1415927f;  // a fold back as floats make it: sin leaves -8.742278e-8
    // Lands at about {0, -8.7e-7}: the second line runs back over the first, but not exactly, so a
    // test for exactly parallel lines would miss it.
    const Point back{10 + 10 * std::cos(fold), 10 * std::sin(fold)};
    for (const auto& [name, curve, radius] : {
             Case{"radius larger than a line", corner({0, 0}, {10, 0}, {10, 10}), 11},
             Case{"collinear lines", corner({0, 0}, {10, 0}, {20, 0}), 2},
             Case{"radius below 1e-6", corner({0, 0}, {10, 0}, {10, 10}), 1e-7f},
             Case{"fold back", corner({0, 0}, {10, 0}, back), 0.02f},
         }) {
        SCOPED_TRACE(name);
        PolyCurve2d changed = curve;
        changed.fillet(0, radius);
        // An impossible radius or angle is no exception: the curve simply keeps its two segments.
        EXPECT_EQ(changed.size(), 2u);
    }
    PolyCurve2d short_curve = corner({0, 0}, {10, 0}, {10, 10});
    // Segment 1 is the last and has no corner after it; a bad index throws, unlike a corner that
    // can't be rounded.
    EXPECT_THROW(short_curve.fillet(1, 2), std::out_of_range);
}

TEST(Builder, TurnsAndExtendsLikeATurtle) {
    CreatePolyCurve maker;
    // A new builder stands at the origin facing +x, so the legs of 10 and 5 with a left turn
    // between them end at {10, 5}.
    maker.line_along(10);
    maker.rotate_direction(pi / 2);
    maker.line_along(5);
    ASSERT_EQ(maker.curve.size(), 2u);
    expect_point(std::get<Line2d>(maker.curve.segments[1]).end, {10, 5});
    expect_point(maker.position, {10, 5});
    EXPECT_NEAR(maker.direction.x, 0, 1e-6);
    EXPECT_NEAR(maker.direction.y, 1, 1e-6);
    // Evaluating the chain: t = 2 is its end, 1.5 the middle of the second segment.
    expect_point(maker.curve.evaluate(2, false)->point, {10, 5});
    expect_point(maker.curve.evaluate(1.5f, false)->point, {10, 2.5f});
}

TEST(Builder, SplitsArcsOfAFullTurnAndMoreIntoHalfTurns) {
    struct Case {
        float degrees;
        std::size_t arcs;
        float first_sweep;
    };
    // The split begins at a full turn: 359 degrees stays one arc, 360 becomes two of pi, and 540
    // becomes three. The sign of the turn carries over to the pieces.
    for (const auto& [degrees, arcs, first_sweep] :
         {Case{90, 1, pi / 2}, Case{-90, 1, -pi / 2}, Case{359, 1, 6.265732f}, Case{360, 2, pi}, Case{-360, 2, -pi},
          Case{540, 3, pi}}) {
        SCOPED_TRACE(degrees);
        CreatePolyCurve maker;
        maker.arc_along(2, degrees * 3.1415927f * 2 / 360);
        ASSERT_EQ(maker.curve.size(), arcs);
        EXPECT_NEAR(std::get<Arc2d>(maker.curve.segments[0]).sweep, first_sweep, 1e-5);
    }
    CreatePolyCurve left;
    // Heading +x from the origin, a left turn has its centre above at {0, 2}, and the start lies
    // straight below that centre, at 3/2 pi. A right turn mirrors the centre to {0, -2}.
    left.arc_along(2, pi / 2);
    const auto& arc = std::get<Arc2d>(left.curve.segments[0]);
    expect_point(arc.center, {0, 2});
    EXPECT_NEAR(arc.start_angle, 4.712389f, 1e-5);
    expect_point(left.position, {2, 2});
    CreatePolyCurve right;
    right.arc_along(2, -pi / 2);
    expect_point(std::get<Arc2d>(right.curve.segments[0]).center, {0, -2});
    EXPECT_NEAR(right.direction.y, -1, 1e-5);
}

TEST(Builder, RefusesLengthsAnglesAndRadiiThatAreNotFiniteAndStaysAsItWas) {
    // A NaN taken in would put every later segment at NaN, and the bar's further legs would vanish unsaid.
    for (const float bad : {INFINITY, -INFINITY, NAN}) {
        SCOPED_TRACE(bad);
        CreatePolyCurve maker;
        // One good leg first, so that a state left untouched differs from that of a new builder.
        maker.line_along(1);
        EXPECT_THROW(maker.line_along(bad), std::invalid_argument);
        EXPECT_THROW(maker.rotate_direction(bad), std::invalid_argument);
        EXPECT_THROW(maker.arc_along(bad, pi / 2), std::invalid_argument);
        EXPECT_THROW(maker.line_to({bad, 1}), std::invalid_argument);
        EXPECT_THROW(maker.set_start({1, bad}), std::invalid_argument);
        ASSERT_EQ(maker.curve.size(), 1u);
        expect_point(maker.position, {1, 0});
        expect_point(Point{maker.direction.x, maker.direction.y}, {1, 0});
    }
}

TEST(Builder, RefusesTurnsThatAreNotFiniteOrBeyondAThousandTurns) {
    // 1001 turns lies just past the limit. 1e30 is finite, but in half turns it would need some
    // 3e29 arcs.
    for (const float sweep : {INFINITY, -INFINITY, NAN, 1001 * 2 * pi, 1e30f}) {
        CreatePolyCurve maker;
        EXPECT_THROW(maker.arc_along(1, sweep), std::invalid_argument) << sweep;
        EXPECT_EQ(maker.curve.size(), 0u);
    }
    CreatePolyCurve many;
    many.arc_along(1, 999 * 2 * pi);
    // 999 turns are 1998 half turns; rounding of the float sweep may leave a tiny remainder, hence
    // the margin of one.
    EXPECT_NEAR(static_cast<double>(many.curve.size()), 1998, 1);  // half turns and a rest
}

TEST(Arcs, AreBuiltThroughTwoPointsOrAboutACentre) {
    // The radius is exactly half the chord of 2, so the centre is the chord's middle and the arc a
    // half circle.
    const Arc2d through = v2::arc_through_points<VgGeoTraits>({0, 0}, {2, 0}, 1);
    expect_point(through.center, {1, 0});
    EXPECT_NEAR(through.sweep, pi, 1e-5);
    const Arc2d about = v2::arc_about_center<VgGeoTraits>({0, 0}, {0, 1}, {1, 0});  // p2 clockwise of p1
    EXPECT_NEAR(about.start_angle, 0, 1e-6);
    EXPECT_NEAR(about.sweep, pi / 2, 1e-5);
    // A mirroring map reverses the sense of an arc.
    Arc2d mirrored = about;
    // Maps y to -y: the arc from {1, 0} to {0, 1} now runs to {0, -1}, clockwise.
    mirrored.transform(Xform{{1, 0, 0, 0, -1, 0, 0, 0, 1}});
    EXPECT_NEAR(mirrored.sweep, -pi / 2, 1e-5);
}

// Both forms keep the radius and centre of an arc far beyond unit scale, where the squares of its chord and
// radius are beyond the floats.
TEST(Arcs, AreBuiltAtAnyScale) {
    // The square of 1e-30 falls to zero in floats, and that of 2e19 is 4e38, just past the largest
    // float of about 3.4e38.
    for (const float scale : {1e-30f, 1e-20f, 1.0f, 2e19f, 1e30f, 1e37f}) {
        SCOPED_TRACE(scale);
        // Circles about {0, 0} and about {scale, scale} both pass through these points with this
        // radius; the positive radius selects the second.
        const Arc2d through = v2::arc_through_points<VgGeoTraits>({scale, 0}, {0, scale}, scale);
        EXPECT_NEAR(through.radius / scale, 1, 1e-6);
        expect_point({through.center.x / scale, through.center.y / scale}, {1, 1});
        EXPECT_NEAR(through.sweep, pi / 2, 1e-5);
        const Arc2d about = v2::arc_about_center<VgGeoTraits>({0, 0}, {scale, 0}, {0, scale});
        EXPECT_NEAR(about.radius / scale, 1, 1e-6);
        EXPECT_NEAR(about.sweep, pi / 2, 1e-5);
    }
}

}  // namespace

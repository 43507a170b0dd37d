/*
 * Checks the bar axis without Lua: the turtle appends lines and arcs to the renderer's base curve,
 * and filleting, dimensions and the base line then work on that curve by index. Expected
 * coordinates follow from a start at the origin heading along x. Filleting returns a new chain,
 * while setting the base line turns the renderer's own curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qvx/model/cad/v1/barmark.h"

namespace {

using namespace quorvex::model::cad::v1;
using qvx::geo::Curve3d;
using qvx::geo::Point3d;
using qvx::geo::Vector3d;
using qvx::units::Angle;

const double pi = std::numbers::pi;

// The axis is expected to stay in the plane z = 0.
void expect_near(const Point3d& p, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x(), x, tolerance);
    EXPECT_NEAR(p.y(), y, tolerance);
    EXPECT_NEAR(p.z(), 0, tolerance);
}

int arcs_in(const qvx::geo::PolyCurve3d& curve) {
    int arcs = 0;
    for (int i = 0; i < curve.size(); ++i) {
        arcs += curve.at(i)->objectType() == Curve3d::ARC3D ? 1 : 0;
    }
    return arcs;
}

TEST(Turtle, DrawsLinesAfterTurningAndArcsToEitherSide) {
    BarmarkRenderer renderer;
    // The turn comes before the line it is given with, so the second line runs from (1, 0) up to
    // (1, 1).
    renderer.geometry().line(1).line(1, Angle(pi / 2));
    ASSERT_EQ(renderer.base_curve().size(), 2);
    expect_near(renderer.base_curve().at(1)->startPoint(), 1, 0);
    expect_near(renderer.base_curve().at(1)->endPoint(), 1, 1);

    // A positive radius turns right, a negative one left; the sweep is 0.0031853 radians beyond length / r.
    const double beyond = 2 * pi - 6.28;
    for (const double radius : {1.0, -1.0}) {
        SCOPED_TRACE(radius);
        BarmarkRenderer arc;
        arc.geometry().arc(pi / 2, radius);
        ASSERT_EQ(arc.base_curve().size(), 1);
        // With radius 1 the centre lies at (0, -1), with -1 at (0, 1); x is the same for both and
        // only the sign of y changes. The sweep of about 1.574 radians ends near (1, -1.0032) or
        // (1, 1.0032).
        const double side = radius > 0 ? -1 : 1;
        const double swept = pi / 2 + beyond;
        expect_near(arc.base_curve().at(0)->endPoint(), std::sin(swept), side * (1 - std::cos(swept)));
        EXPECT_NEAR(arc.geometry().heading().x(), std::cos(swept), 1e-9);
        EXPECT_NEAR(arc.geometry().heading().y(), side * std::sin(swept), 1e-9);
    }
}

TEST(Turtle, StartsAtTheEndOfAChainAndAddsNothingForALineWithoutLength) {
    auto chain = qvx::geo::PolyCurve3d::create(0);
    chain->push_back(qvx::geo::Line3d::create(Point3d(0, 0, 0), Point3d(0, 2, 0), 0));
    qvx::geo::make_polycurve_3d turtle(*chain);
    // The turtle takes over the end (0, 2) and the upward heading of the existing line, so the
    // line of length 1 ends at (0, 3). The zero length adds no curve, which keeps the size at 2.
    turtle.line(0).line(1);
    ASSERT_EQ(chain->size(), 2);
    expect_near(chain->at(1)->endPoint(), 0, 3);
    turtle.arc(Point3d(1, 4, 0), Point3d(0.2, 3.6, 0));
    EXPECT_EQ(chain->size(), 3);
    expect_near(turtle.position(), 1, 4);
}

// An arc takes radius * tan(turn / 2) from each leg. At 90 degrees and radius 0.1 that is 0.1,
// more than a leg of 0.05; at 160 degrees it is 0.57, which fits a leg of 1 but not one of 0.3. A
// turn of 180 degrees has no such arc at all.
TEST(Fillet, RoundsKinksBetweenLinesButNotStraightOrReversedJointsOrTooShortLegs) {
    struct Case {
        const char* name;
        double second_turn;
        double first_length;
        double radius;
        int arcs;
    };
    const Case cases[] = {
        {"kink", pi / 2, 1, 0.1, 1},
        {"straight on", 0, 1, 0.1, 0},
        {"turned back", pi, 1, 0.1, 0},
        {"radius longer than the first leg", pi / 2, 0.05, 0.1, 0},
        // Turning by 160 degrees, the arc starts 5.7 radii before the corner.
        {"sharp turn", 160 * pi / 180, 1, 0.1, 1},
        {"sharp turn with a leg shorter than its arc needs", 160 * pi / 180, 0.3, 0.1, 0},
        {"no radius", pi / 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarmarkRenderer renderer;
        renderer.geometry().line(c.first_length).line(1, Angle(c.second_turn));
        const auto filleted = fillet_base_curve(renderer, c.radius);
        EXPECT_EQ(arcs_in(*filleted), c.arcs);
        // Both legs remain, shortened, and each arc is inserted as a further curve.
        EXPECT_EQ(filleted->size(), 2 + c.arcs);
    }
    // The arc of a right-angle kink is tangent to both legs and has the bend radius.
    BarmarkRenderer renderer;
    renderer.geometry().line(1).line(1, Angle(pi / 2));
    const auto filleted = fillet_base_curve(renderer, 0.1);
    ASSERT_EQ(filleted->size(), 3);
    // The corner (1, 0) is replaced: the arc takes 0.1 from each leg, leaving the ends at (0.9, 0)
    // and (1, 0.1).
    expect_near(filleted->at(0)->endPoint(), 0.9, 0);
    expect_near(filleted->at(2)->startPoint(), 1, 0.1);
    const double arc_length = filleted->at(1)->domain().length();
    EXPECT_NEAR(arc_length, 0.1 * pi / 2, 1e-6);
}

TEST(Fillet, AppliesRequestsFromTheLargestIndexAndRefusesOnesOutsideTheAxis) {
    BarmarkRenderer renderer;
    renderer.geometry().line(1).line(1, Angle(pi / 2)).line(1, Angle(pi / 2)).line(1, Angle(pi / 2));
    // Requests name curves of the axis before any arc is inserted. An arc put between curves 0 and
    // 1 first would move curves 2 and 3 to 3 and 4, and the second request would meet the wrong
    // corner.
    renderer.fillet(0, 1, 0.2);
    renderer.fillet(2, 3, 0.3);
    const auto filleted = fillet_base_curve(renderer, 0.05);
    // Three corners: two requested, the middle one rounded with the bend.
    ASSERT_EQ(filleted->size(), 7);
    // Lines and arcs alternate in the result, so the three arcs sit at 1, 3 and 5.
    EXPECT_NEAR(filleted->at(1)->domain().length(), 0.2 * pi / 2, 1e-6);
    EXPECT_NEAR(filleted->at(3)->domain().length(), 0.05 * pi / 2, 1e-6);
    EXPECT_NEAR(filleted->at(5)->domain().length(), 0.3 * pi / 2, 1e-6);

    // The axis has curves 0 to 3, so the pairs (-1, 0) and (3, 4) each reach one step outside. The
    // request itself is accepted; the error comes when the fillets are applied.
    for (const int first : {-1, 3}) {
        BarmarkRenderer bad;
        bad.geometry().line(1).line(1, Angle(pi / 2)).line(1, Angle(pi / 2)).line(1, Angle(pi / 2));
        bad.fillet(first, first + 1, 0.1);
        EXPECT_THROW(fillet_base_curve(bad, 0.05), std::out_of_range) << first;
    }
    // A straight bar of one line stays as it is.
    BarmarkRenderer straight;
    straight.geometry().line(1);
    EXPECT_EQ(fillet_base_curve(straight, 0.1)->size(), 1);
}

TEST(Dimensions, TakeTheSideAwayFromTheNearestBend) {
    BarmarkRenderer single;
    single.geometry().line(1);
    // A lone line has no bend to avoid and gets side 0, the same as both legs of a left turn; a
    // right turn gives 1.
    EXPECT_EQ(dimension_side(single.base_curve(), 0), 0);

    BarmarkRenderer left;
    left.geometry().line(1).line(1, Angle(pi / 2));
    EXPECT_EQ(dimension_side(left.base_curve(), 0), 0);
    EXPECT_EQ(dimension_side(left.base_curve(), 1), 0);
    BarmarkRenderer right;
    right.geometry().line(1).line(1, Angle(-pi / 2));
    EXPECT_EQ(dimension_side(right.base_curve(), 0), 1);
    EXPECT_EQ(dimension_side(right.base_curve(), 1), 1);

    // The form with an index takes its end points from the curve, here (1, 0) to (1, -1); the
    // other form records the points it is given.
    right.linear_dimension(1, "B");
    right.linear_dimension(Point3d(0, 0, 0), Point3d(2, 0, 0), "x");
    const auto& records = right.dimensions().records();
    ASSERT_EQ(records.size(), 2u);
    expect_near(records[0].from, 1, 0);
    expect_near(records[0].to, 1, -1);
    EXPECT_EQ(records[0].side, 1);
    EXPECT_EQ(records[1].side, 1);
    EXPECT_FALSE(records[1].style);
    EXPECT_THROW(right.linear_dimension(2, "C"), std::out_of_range);
}

TEST(BaseLine, TurnsTheAxisAboutTheMiddleOfTheCurveButLeavesDimensionsAndTurtle) {
    BarmarkRenderer renderer;
    renderer.geometry().line(1).line(2, Angle(pi / 2));
    renderer.linear_dimension(1, "B");
    // Curve 1 runs from (1, 0) to (1, 2). Turned level about its middle (1, 1), it runs from (0,
    // 1) to (2, 1).
    renderer.set_base_line(1);
    expect_near(renderer.base_curve().at(1)->startPoint(), 0, 1);
    expect_near(renderer.base_curve().at(1)->endPoint(), 2, 1);
    // The dimension recorded before the turn keeps its old points, and the turtle still stands at
    // (1, 2).
    expect_near(renderer.dimensions().records()[0].from, 1, 0);
    expect_near(renderer.geometry().position(), 1, 2);
}

}  // namespace

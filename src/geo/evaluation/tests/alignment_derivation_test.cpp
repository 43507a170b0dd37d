// Reference values from closed forms; the fitted element's from alignment_oracles.py, which integrates the
// clothoids with scipy and solves for the transition length that puts the tangent intersection 150 ahead.

#include "qvx/geo/evaluation/alignment_derivation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "qvx/geo/builders/alignment_elements.h"

namespace qvx::geo {
namespace {

namespace given = alignment_given;
constexpr double pi = std::numbers::pi;

/// The start of a chain at the origin, heading along x.
CGAXD_ATB chain_start() {
    CGAXD_ATB start;
    start.direction = {1, 0, 0};
    return start;
}

CGAXD_ATB element(int options, double radius, double start_radius = 0, double end_radius = 0) {
    CGAXD_ATB record;
    record.options = options;
    record.arc_radius = radius;
    record.start_radius = start_radius;
    record.end_radius = end_radius;
    return record;
}

Vec3 heading(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

TEST(AlignmentDerivation, FitsAFullElementBetweenItsTangents) {
    CGAXD_ATB e = element(given::direction | given::point, 300);
    e.point = {150, 0, 0};
    e.direction = heading(pi / 4);
    const ElementDerivation derived = QDB_GEO_GAXD_NEWS(chain_start(), e);
    EXPECT_EQ(derived.status, 0);
    EXPECT_NEAR(e.length, 286.802382, 2e-3);
    EXPECT_NEAR(e.entry_transition_length, 51.182933, 2e-3);
    EXPECT_NEAR(e.exit_transition_length, 51.182933, 2e-3);
    EXPECT_NEAR(e.arc_length, e.length - 2 * 51.182933, 4e-3);
    EXPECT_NEAR(e.station, e.length, 1e-9);
    EXPECT_NEAR(e.tangent_before, 150, 1e-3);
    EXPECT_NEAR(e.start_offset, 150, 1e-3);  // a symmetric element
    EXPECT_NEAR(e.entry_parameter, std::sqrt(51.182933 * 300), 0.01);
    EXPECT_NEAR(e.exit_parameter, -e.entry_parameter, 1e-9);
    EXPECT_NEAR(derived.breakpoints[2], e.entry_transition_length, 1e-9);
    EXPECT_NEAR(derived.breakpoints[3], e.length - e.exit_transition_length, 1e-9);

    // The end lies on the given direction's line through the given main point.
    const ElementPoint end = QDB_GEO_GAXD_EVAL0(chain_start(), e, e.station);
    EXPECT_NEAR(end.position.x, 150 + 150 * std::cos(pi / 4), 2e-3);
    EXPECT_NEAR(end.position.y, 150 * std::sin(pi / 4), 2e-3);
}

TEST(AlignmentDerivation, GivesUpOnAFullElementThatCannotReachAFarMainPoint) {
    CGAXD_ATB e = element(given::direction | given::point, 300);
    e.point = {400, 0, 0};
    e.direction = heading(pi / 4);
    EXPECT_NE(QDB_GEO_GAXD_NEWS(chain_start(), e).status & derivation_status::impossible, 0);
    EXPECT_EQ(e.straight_length, 0);
}

TEST(AlignmentDerivation, PutsAStraightBeforeAnArcWhoseMainPointLiesFurther) {
    CGAXD_ATB e = element(given::direction | given::point, 100, 100, 100);
    e.point = {150, 0, 0};
    e.direction = heading(pi / 2);
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), e).status, 0);
    EXPECT_NEAR(e.straight_length, 50, 1e-9);
    EXPECT_NEAR(e.length, 50 + 50 * pi, 1e-9);
    EXPECT_NEAR(e.tangent_before, 150, 1e-9);
    const ElementPoint end = QDB_GEO_GAXD_EVAL0(chain_start(), e, e.station);
    EXPECT_NEAR(end.position.x, 150, 1e-9);
    EXPECT_NEAR(end.position.y, 100, 1e-9);

    // A main point nearer than the arc needs does not fit.
    e = element(given::direction | given::point, 100, 100, 100);
    e.point = {80, 0, 0};
    e.direction = heading(pi / 2);
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), e).status, derivation_status::misfit);
}

TEST(AlignmentDerivation, CompletesStraights) {
    // Only the length: the direction continues, the main point is the end.
    CGAXD_ATB start = chain_start();
    start.point = {1, 2, 0};
    start.station = 10;
    CGAXD_ATB by_length = element(given::length, 0);
    by_length.length = 30;
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(start, by_length).status, 0);
    EXPECT_EQ(by_length.point, (Vec3{31, 2, 0}));
    EXPECT_EQ(by_length.direction, (Vec3{1, 0, 0}));
    EXPECT_EQ(by_length.station, 40);
    EXPECT_EQ(by_length.start_offset, 0);

    // Only the end point: the length is the distance to it.
    CGAXD_ATB by_point = element(given::point, 0);
    by_point.point = {41, 2, 0};
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(start, by_point).status, 0);
    EXPECT_EQ(by_point.length, 40);

    // Neither: nothing to derive from.
    CGAXD_ATB neither = element(0, 0);
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(start, neither).status, derivation_status::underdetermined);

    // A kink after a curved element does not fit.
    CGAXD_ATB curved = chain_start();
    curved.start_offset = 20;
    CGAXD_ATB kinked = element(given::point, 0);
    kinked.point = {20, 10, 0};
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(curved, kinked).status & derivation_status::misfit, derivation_status::misfit);
}

TEST(AlignmentDerivation, TurnsArcsByTheirLengthOrTheirDirection) {
    for (const double radius : {100.0, -100.0}) {
        SCOPED_TRACE(radius);
        CGAXD_ATB arc = element(given::length, radius, radius, radius);
        arc.length = 50 * pi;
        EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), arc).status, 0);
        EXPECT_NEAR(arc.deflection, std::copysign(pi / 2, radius), 1e-12);
        EXPECT_NEAR(arc.direction.y, std::copysign(1.0, radius), 1e-12);
        EXPECT_NEAR(arc.point.x, 100, 1e-9);  // the tangents meet R ahead
        EXPECT_NEAR(arc.start_offset, 100, 1e-9);
    }

    // With the direction given the radii take the sense of the turning, whatever the user's sign.
    CGAXD_ATB turned = element(given::length | given::direction, 100, 100, 100);
    turned.length = 50 * pi;
    turned.direction = heading(-pi / 2);
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), turned).status, 0);
    EXPECT_EQ(turned.arc_radius, -100);
    EXPECT_NEAR(turned.deflection, -pi / 2, 1e-12);

    // Start and end radii of opposite sense leave no arc between them.
    CGAXD_ATB reversing = element(given::length, 300, 200, -200);
    reversing.length = 100;
    QDB_GEO_GAXD_NEWS(chain_start(), reversing);
    EXPECT_EQ(reversing.arc_radius, 0);
    EXPECT_NEAR(reversing.entry_transition_length + reversing.exit_transition_length, 100, 1e-9);
}

TEST(AlignmentDerivation, AnswersSixteenForGivenTransitionLengthsWithoutAnArc) {
    // The length would follow from the turning left for an arc, divided by the arc's curvature.
    for (const double end_radius : {-200.0, 0.0, 400.0}) {
        SCOPED_TRACE(end_radius);
        CGAXD_ATB no_arc = element(given::transition_lengths | given::direction, 0, 200, end_radius);
        no_arc.entry_transition_length = no_arc.exit_transition_length = 50;
        no_arc.direction = heading(0.1);
        EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), no_arc).status, derivation_status::impossible);
        EXPECT_TRUE(std::isfinite(no_arc.length));
    }
}

TEST(AlignmentDerivation, AsksForADirectionWhereALengthAloneIsNotEnough) {
    CGAXD_ATB full = element(given::length, 300);
    full.length = 200;
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), full).status, derivation_status::direction_missing);
    CGAXD_ATB plain = element(given::point, 300, 300, 300);
    plain.point = {100, 0, 0};
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), plain).status, derivation_status::underdetermined);
}

TEST(AlignmentDerivation, CannotBuildFromNumbersThatAreNotFinite) {
    // A NaN or infinite station, direction, point, length, radius or transition length gave NaN lengths,
    // stations or points with status 0, or only with the misfit bit 8, which does not stop the set-up.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Damage = void (*)(CGAXD_ATB & before, CGAXD_ATB & element, double bad);
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"start station", [](CGAXD_ATB& before, CGAXD_ATB&, double bad) { before.station = bad; }},
        {"start direction", [](CGAXD_ATB& before, CGAXD_ATB&, double bad) { before.direction.y = bad; }},
        {"start point", [](CGAXD_ATB& before, CGAXD_ATB&, double bad) { before.point.x = bad; }},
        {"length", [](CGAXD_ATB&, CGAXD_ATB& e, double bad) { e.length = bad; }},
        {"arc radius", [](CGAXD_ATB&, CGAXD_ATB& e, double bad) { e.arc_radius = bad; }},
        {"start radius", [](CGAXD_ATB&, CGAXD_ATB& e, double bad) { e.start_radius = bad; }},
        {"transition length", [](CGAXD_ATB&, CGAXD_ATB& e, double bad) { e.entry_transition_length = bad; }},
        {"end direction", [](CGAXD_ATB&, CGAXD_ATB& e, double bad) { e.direction.x = bad; }},
    };
    for (const double bad : {nan, inf}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " " << bad);
            CGAXD_ATB before = chain_start();
            CGAXD_ATB e = element(given::length | given::transition_lengths | given::direction, 300);
            e.entry_transition_length = e.exit_transition_length = 60;
            e.length = 220;
            e.direction = heading(220.0 / 300 - 60.0 / 300);
            c.damage(before, e, bad);
            EXPECT_NE(QDB_GEO_GAXD_NEWS(before, e).status & derivation_status::impossible, 0);
        }
    }
    // Undamaged, the element is built.
    CGAXD_ATB e = element(given::length | given::transition_lengths | given::direction, 300);
    e.entry_transition_length = e.exit_transition_length = 60;
    e.length = 220;
    e.direction = heading(220.0 / 300 - 60.0 / 300);
    EXPECT_EQ(QDB_GEO_GAXD_NEWS(chain_start(), e).status, 0);
}

/// The chain's start at `point` in single precision.
tagQDB_AXIS_ATB single_start(const Vec3& point) {
    CGAXD_ATB wide = chain_start();
    wide.point = point;
    tagQDB_AXIS_ATB start;
    narrow_into(wide, start);
    start.options = 0;
    return start;
}

/// A straight of the given length in single precision.
tagQDB_AXIS_ATB single_straight(double length) {
    CGAXD_ATB wide = element(given::length, 0);
    wide.length = length;
    tagQDB_AXIS_ATB straight;
    narrow_into(wide, straight);
    straight.options = given::length;
    return straight;
}

TEST(AlignmentDerivation, KeepsTheGivenBitsOfSinglePrecisionRecords) {
    tagQDB_AXIS_ATB straight = single_straight(30);
    straight.transition_kind = 2;
    const ElementDerivationf derived = QDB_GEO_GAXA_NEWS(single_start({}), straight);
    EXPECT_EQ(derived.status, 0);
    EXPECT_EQ(derived.breakpoints[4], 30.0f);
    EXPECT_EQ(straight.values[11], 30.0f);  // the main point's x
}

TEST(AlignmentDerivation, SinglePrecisionRecordsThatCannotHoldTheElementAreImpossible) {
    // A straight of 3e38 from a main point at 2e38 ends beyond the largest float: its main point came back
    // infinite with status 0, as did one from 3e38. From the origin it fits.
    for (const double start_x : {0.0, 2e38, 3e38}) {
        SCOPED_TRACE(start_x);
        tagQDB_AXIS_ATB straight = single_straight(3e38);
        const ElementDerivationf derived = QDB_GEO_GAXA_NEWS(single_start({start_x, 0, 0}), straight);
        EXPECT_EQ(derived.status & derivation_status::impossible, start_x == 0 ? 0 : derivation_status::impossible);
    }
}

TEST(AlignmentDerivation, WorksInThePlaneOfAPlaneCode) {
    CGAXD_ATB start = chain_start();
    start.direction = {0, 1, 0};  // the first in-plane axis of code 1
    CGAXD_ATB arc = element(given::length, 100, 100, 100);
    arc.length = 50 * pi;
    EXPECT_EQ(QDB_GEO_GAXG_NEWS(1, start, arc).status, 0);
    EXPECT_NEAR(arc.direction.z, 1, 1e-12);
    EXPECT_NEAR(arc.point.y, 100, 1e-9);
    EXPECT_NEAR(arc.point.x, 0, 1e-12);
}

}  // namespace
}  // namespace qvx::geo

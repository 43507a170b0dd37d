// Reference values from closed forms, and for the clothoid from scipy's Fresnel integrals
// (src/geo/evaluation/tests/alignment_oracles.py).

#include "qvx/geo/builders/alignment_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

extern "C" {
// These share their names with the C++ functions in qvx::geo, so the tests call them with a
// leading `::`. `pair` points to the start record with the end record directly after it.
void QDB_GEO_GAXD_EVAL0(const qvx::geo::tagQDB_GAXD_ATB* pair, const double* station, double* position,
                        double* direction, double* part, double* transition_distance);
void QDB_GEO_GAXG_EVAL0(const int* plane_code, const qvx::geo::tagQDB_GAXD_ATB* pair, const double* station,
                        double* position, double* direction, double* part, double* transition_distance);
}

namespace qvx::geo {
namespace {

/// A main point at `point` heading along `heading` (radians) at `station`.
tagQDB_GAXD_ATB main_point(Vec2 point, double heading, double station) {
    // The direction is a unit vector by construction. The part lengths and radii stay at their
    // defaults, which suits a start record, as the element is described by its end record.
    tagQDB_GAXD_ATB record;
    record.point = {point.x, point.y, 0};
    record.direction = {std::cos(heading), std::sin(heading), 0};
    record.station = station;
    return record;
}

/// The end of an element of the given parts with stations equal to lengths from 0.
struct Parts {
    double straight = 0;
    double entry = 0;
    double arc = 0;
    double exit = 0;
    // The sign gives the side: positive turns left, negative right, and 0 means no curvature, as
    // for the two radii below.
    double arc_radius = 0;
    double start_radius = 0;
    double end_radius = 0;
};

// The point and direction are left unset, because evaluation works forward from the start record.
// The station equals the total length, so with a start at station 0 a station is simply the
// distance travelled: parts of 10, 20, 50 and 20 end at station 100.
tagQDB_GAXD_ATB element_end(const Parts& parts, int kind = 0) {
    tagQDB_GAXD_ATB record;
    record.transition_kind = kind;
    record.straight_length = parts.straight;
    record.entry_transition_length = parts.entry;
    record.arc_length = parts.arc;
    record.exit_transition_length = parts.exit;
    record.length = parts.straight + parts.entry + parts.arc + parts.exit;
    record.station = record.length;
    record.arc_radius = parts.arc_radius;
    record.start_radius = parts.start_radius;
    record.end_radius = parts.end_radius;
    return record;
}

// Shared start at station 0, heading along +x, so a left turn moves towards +y and a heading
// equals the angle turned.
const tagQDB_GAXD_ATB origin = main_point({0, 0}, 0, 0);

// Curvature grows linearly from 0 to 1/200 over 100, so the heading turned is half their product:
// 100 / (2 * 200) = 0.25. The station is the element's end, so the variant reporting the ending
// part is used; it still sees the transition and its distance of 100.
TEST(AlignmentElements, EndAClothoidWhereTheFresnelIntegralsDo) {
    const tagQDB_GAXD_ATB to = element_end({.entry = 100, .arc_radius = 200});
    const ElementPoint end = QDB_GEO_GAXD_EVAL_ATB(origin, to, 100);
    EXPECT_NEAR(end.position.x, 99.37680584295894, 1e-4 * 99.4);
    EXPECT_NEAR(end.position.y, 8.296204853709497, 1e-4 * 8.3);
    EXPECT_NEAR(std::atan2(end.direction.y, end.direction.x), 0.25, 1e-4 * 0.25);
    EXPECT_NEAR(end.part.curvature, 1.0 / 200, 1e-9);
    ASSERT_TRUE(end.transition_distance);
    EXPECT_DOUBLE_EQ(*end.transition_distance, 100);
}

// The angle turned is length / radius. For radius 10 and length 15 pi it is 3/2 pi, which puts the
// end at (10 sin, 10 - 10 cos) = (-10, 10). A radius of 0 must not be divided by: 30 along it ends
// at (30, 0).
TEST(AlignmentElements, TurnArcsOfAnySweepAndWalkARadiusOfZeroStraight) {
    struct Case {
        double radius;
        double length;
        Vec2 end;
        double heading;
    };
    const double pi = std::numbers::pi;
    for (const Case& c :
         {Case{10, 10 * pi, {0, 20}, pi}, Case{-10, 10 * pi, {0, -20}, -pi}, Case{10, 5 * pi, {10, 10}, pi / 2},
          Case{10, 15 * pi, {-10, 10}, -pi / 2}, Case{0, 30, {30, 0}, 0}}) {
        SCOPED_TRACE(c.radius * c.length);
        const tagQDB_GAXD_ATB to = element_end({.arc = c.length, .arc_radius = c.radius});
        const ElementPoint end = QDB_GEO_GAXD_EVAL0(origin, to, c.length);
        EXPECT_NEAR(end.position.x, c.end.x, 1e-12);
        EXPECT_NEAR(end.position.y, c.end.y, 1e-12);
        // Comparing cosine and sine instead of the angle makes 3/2 pi and the listed -pi / 2 the
        // same heading.
        EXPECT_NEAR(end.direction.x, std::cos(c.heading), 1e-12);
        EXPECT_NEAR(end.direction.y, std::sin(c.heading), 1e-12);
    }
}

// The parts cover stations 0 to 10, 10 to 30, 30 to 80 and 80 to 100. At 30 the entry transition
// of length 20 ends and the arc of length 50 begins, so one variant must report the arc and the
// other the transition, while position and direction agree.
TEST(AlignmentElements, ReportTheFollowingOrTheEndingPartAtABoundary) {
    const Parts parts{.straight = 10, .entry = 20, .arc = 50, .exit = 20, .arc_radius = 100};
    const tagQDB_GAXD_ATB to = element_end(parts);
    const double k = 1.0 / 100;
    const ElementPoint following = QDB_GEO_GAXD_EVAL0(origin, to, 30);
    const ElementPoint ending = QDB_GEO_GAXD_EVAL_ATB(origin, to, 30);
    EXPECT_EQ(following.part.part_length, 50);
    EXPECT_EQ(following.part.part_start_curvature, k);
    EXPECT_EQ(ending.part.part_length, 20);
    EXPECT_EQ(ending.part.part_start_curvature, 0);
    EXPECT_EQ(ending.part.part_end_curvature, k);
    EXPECT_NEAR(following.position.x, ending.position.x, 1e-9);
    EXPECT_NEAR(following.position.y, ending.position.y, 1e-9);
    EXPECT_NEAR(following.direction.y, ending.direction.y, 1e-12);

    // No part follows station 100, hence a part length of 0; the other variant still reports the
    // exit transition.
    const ElementPoint at_end = QDB_GEO_GAXD_EVAL0(origin, to, 100);
    EXPECT_EQ(at_end.part.part_length, 0);
    EXPECT_EQ(QDB_GEO_GAXD_EVAL_ATB(origin, to, 100).part.part_length, 20);

    // Just inside the transition the point has moved along it; it stood still at its start within 1e-4.
    const ElementPoint at_transition_start = QDB_GEO_GAXD_EVAL0(origin, to, 10 + 5e-5);
    EXPECT_NEAR(at_transition_start.position.x, 10 + 5e-5, 1e-12);
    // The curvature rises in proportion to the distance into the transition: 0.01 * 5e-5 / 20 =
    // 2.5e-8.
    EXPECT_NEAR(at_transition_start.part.curvature, k * 5e-5 / 20, 1e-15);
    // Station 50 lies in the arc, where there is no distance along a transition to report.
    EXPECT_FALSE(QDB_GEO_GAXD_EVAL0(origin, to, 50).transition_distance);
}

TEST(AlignmentElements, MapStationsOntoTheLengthAndExtrapolateAlongTheEndTangents) {
    tagQDB_GAXD_ATB to = element_end({.arc = 5 * std::numbers::pi, .arc_radius = 10});
    // Two station units now make one unit of length. The station to.length is therefore half way
    // along the arc, where the heading is pi / 4 and x is 10 sin(pi / 4), about 7.07.
    to.station = 2 * to.length;
    const ElementPoint middle = QDB_GEO_GAXD_EVAL0(origin, to, to.length);
    EXPECT_NEAR(middle.position.x, 10 * std::sin(std::numbers::pi / 4), 1e-12);

    // Outside the element the same scale applies: station -10 lies 5 back along the start tangent,
    // and 6 past the end becomes 3 beyond (10, 10) along +y, giving y = 13.
    const ElementPoint before = QDB_GEO_GAXD_EVAL0(origin, to, -10);
    EXPECT_NEAR(before.position.x, -5, 1e-12);
    EXPECT_NEAR(before.position.y, 0, 1e-12);
    const ElementPoint after = QDB_GEO_GAXD_EVAL0(origin, to, to.station + 6);
    EXPECT_NEAR(after.position.x, 10, 1e-12);
    EXPECT_NEAR(after.position.y, 13, 1e-12);

    // The offset shifts the start along its own direction: from (1, 1) heading along +y, an offset
    // of 2 puts station 0 at (1, 3).
    const tagQDB_GAXD_ATB offset_start = [] {
        tagQDB_GAXD_ATB record = main_point({1, 1}, std::numbers::pi / 2, 0);
        record.start_offset = 2;
        return record;
    }();
    const ElementPoint start = QDB_GEO_GAXD_EVAL0(offset_start, element_end({.straight = 4}), 0);
    EXPECT_NEAR(start.position.x, 1, 1e-12);
    EXPECT_NEAR(start.position.y, 3, 1e-12);
}

TEST(AlignmentElements, InSinglePrecisionAreClothoidsWhateverTheirKind) {
    const tagQDB_GAXD_ATB to = element_end({.entry = 100, .arc_radius = 200}, 2);
    tagQDB_AXIS_ATB single_from;
    tagQDB_AXIS_ATB single_to;
    narrow_into(origin, single_from);
    narrow_into(to, single_to);
    // Set after narrowing, so the single-precision record surely carries kind 2 and the clothoid
    // result cannot come from a kind left at 0.
    single_to.transition_kind = 2;
    const ElementPointf end = QDB_GEO_GAXA_EVAL0(single_from, single_to, 100);
    EXPECT_NEAR(end.position.x, 99.37680584295894, 1e-3);
    EXPECT_NEAR(end.position.y, 8.296204853709497, 1e-3);
    // As a Bloss curve the same element ends elsewhere.
    EXPECT_GT(std::abs(QDB_GEO_GAXD_EVAL0(origin, to, 100).position.y - end.position.y), 0.1);
}

// The same quarter turn of radius 10 is laid into different planes. Code 3 turns from x to y, 1
// from y to z and 2 from z to x; -3 starts along y and turns towards x, so its in-plane axes are
// exchanged.
TEST(AlignmentElements, LieInThePlaneOfTheirPlaneCode) {
    tagQDB_GAXD_ATB from = main_point({0, 0}, 0, 0);
    const tagQDB_GAXD_ATB to = element_end({.arc = 5 * std::numbers::pi, .arc_radius = 10});
    struct Case {
        int code;
        Vec3 direction;  ///< global start direction
        Vec3 end;
    };
    // A code that names no plane counts as 3, whatever its sign: a negative one exchanged the in-plane axes.
    constexpr int lowest = std::numeric_limits<int>::min();
    // The lowest int is included because its magnitude does not fit an int, so taking its absolute
    // value to find the plane would overflow.
    for (const Case& c :
         {Case{3, {1, 0, 0}, {10, 10, 0}}, Case{1, {0, 1, 0}, {0, 10, 10}}, Case{-3, {0, 1, 0}, {10, 10, 0}},
          Case{2, {0, 0, 1}, {10, 0, 10}}, Case{0, {1, 0, 0}, {10, 10, 0}}, Case{5, {1, 0, 0}, {10, 10, 0}},
          Case{-4, {1, 0, 0}, {10, 10, 0}}, Case{lowest, {1, 0, 0}, {10, 10, 0}}}) {
        SCOPED_TRACE(c.code);
        // The start direction is given in global coordinates, so it must change with the plane;
        // the element's end record serves all the codes unchanged.
        from.direction = c.direction;
        const ElementPoint3 end = QDB_GEO_GAXG_EVAL0(c.code, from, to, to.station);
        EXPECT_NEAR(end.position.x, c.end.x, 1e-12);
        EXPECT_NEAR(end.position.y, c.end.y, 1e-12);
        EXPECT_NEAR(end.position.z, c.end.z, 1e-12);
    }
}

TEST(AlignmentElements, AreCallableFromCWithTheirPairInOneArray) {
    // The C functions take both records through one pointer, so start and end must be neighbours
    // in this order.
    const tagQDB_GAXD_ATB pair[] = {origin, element_end({.entry = 20, .arc = 50, .arc_radius = 100})};
    const double in_transition = 15;
    const double in_arc = 40;
    double position[3] = {};
    double direction[3] = {};
    double part[4] = {};
    // A value no evaluation in this test yields, to show whether the callee wrote here. Station 40
    // lies in the arc, from 20 to 70, and leaves it untouched; station 15 lies in the transition
    // and overwrites it with 15.
    double distance = -1;
    ::QDB_GEO_GAXD_EVAL0(pair, &in_arc, position, direction, part, &distance);
    EXPECT_EQ(distance, -1);
    EXPECT_EQ(part[3], 50);
    // Exact equality is intended: the C and C++ calls must give the same numbers, not merely close
    // ones.
    const ElementPoint expected = QDB_GEO_GAXD_EVAL0(pair[0], pair[1], in_arc);
    EXPECT_EQ(position[0], expected.position.x);
    EXPECT_EQ(direction[1], expected.direction.y);
    ::QDB_GEO_GAXD_EVAL0(pair, &in_transition, position, direction, part, &distance);
    EXPECT_EQ(distance, 15);

    const int code = -3;
    ::QDB_GEO_GAXG_EVAL0(&code, pair, &in_arc, position, direction, part, &distance);
    const ElementPoint3 spatial = QDB_GEO_GAXG_EVAL0(code, pair[0], pair[1], in_arc);
    EXPECT_EQ(position[0], spatial.position.x);
    EXPECT_EQ(position[1], spatial.position.y);
    EXPECT_EQ(position[2], 0);
}

// Each entry of `ends` is the running count of points once a part is done, starting with the start
// point. The straight adds 1 and each curved part its share of 30 by length: 30 * 20 / 100 = 6, 15
// and 6 give 2, 8, 23 and 29. Absent parts repeat the previous count.
TEST(AlignmentPolylines, SpreadAboutThirtyPointsOverTheCurvedParts) {
    struct Case {
        Parts parts;
        part_ends ends;
    };
    for (const Case& c :
         {Case{{.straight = 10, .entry = 20, .arc = 50, .exit = 20, .arc_radius = 100}, {1, 2, 8, 23, 29}},
          Case{{.straight = 10}, {1, 2, 2, 2, 2}}}) {
        const tagQDB_GAXD_ATB to = element_end(c.parts);
        const auto line = QDB_GEO_GAXD_EVALN(origin, to);
        EXPECT_EQ(line.ends, c.ends);
        // An assertion that stops the test, since the last point is read next and an empty list
        // has none.
        ASSERT_EQ(line.points.size(), static_cast<std::size_t>(c.ends[4]));
        const ElementPoint end = QDB_GEO_GAXD_EVAL0(origin, to, to.station);
        EXPECT_NEAR(line.points.back().x, end.position.x, 1e-9);
        EXPECT_NEAR(line.points.back().y, end.position.y, 1e-9);
    }
}

TEST(AlignmentPolylines, NeverExceedTheirCapacityAndEndAtTheElementsEnd) {
    // The arc alone asks for 30 * 1000 / 1001 points, the transitions one each, until the capacity stops it.
    tagQDB_GAXD_ATB to = element_end({.entry = 0.5, .arc = 1000, .exit = 0.5, .arc_radius = 400});
    to.straight_length = 0;
    const auto short_line = QDB_GEO_GAXD_EVALN(origin, to);
    // With a total length of 1001 the arc's share of 29.97 comes out as 30 points, and a
    // transition's share of about 0.015 still gets one.
    EXPECT_EQ(short_line.ends, (part_ends{1, 1, 2, 32, 33}));

    // Equal parts of 99 points each, in more parts than fit: the polyline stops at 98 and adds the end.
    to = element_end({.entry = 100, .arc = 100, .exit = 100, .arc_radius = 400});
    to.length = 10;  // each part then asks for 300 points
    to.station = 300;
    const auto full_line = QDB_GEO_GAXD_EVALN(origin, to);
    // The entry transition alone fills the polyline to 98 points, the arc adds none, and the last
    // place goes to the element's end.
    EXPECT_EQ(full_line.ends, (part_ends{1, 1, 98, 98, 99}));
    EXPECT_EQ(full_line.points.size(), 99u);
    const ElementPoint end = QDB_GEO_GAXD_EVAL0(origin, to, 300);
    EXPECT_NEAR(full_line.points.back().x, end.position.x, 1e-9);

    // An element without length yields a single point, taken from the end record and not from the
    // start: position (3, 4) and direction +y, with the curvature from start_radius.
    to = element_end({});
    to.point = {3, 4, 0};
    to.direction = {0, 1, 0};
    to.start_radius = 50;
    const auto point = QDB_GEO_GAXD_EVALN(origin, to);
    ASSERT_EQ(point.points.size(), 1u);
    EXPECT_EQ(point.points[0].x, 3);
    EXPECT_EQ(point.points[0].ty, 1);
    EXPECT_EQ(point.points[0].curvature, 1.0 / 50);
    EXPECT_EQ(point.ends, (part_ends{1, 1, 1, 1, 1}));
}

TEST(AlignmentPolylines, InThreeCoordinatesAndSinglePrecisionFollowTheirRecords) {
    const tagQDB_GAXD_ATB to = element_end({.arc = 5 * std::numbers::pi, .arc_radius = 10});
    tagQDB_GAXD_ATB from = origin;
    // Plane code 1 needs a start direction in the yz plane; from +y the quarter turn ends at y = z
    // = 10, heading along +z.
    from.direction = {0, 1, 0};
    const auto spatial = QDB_GEO_GAXG_EVALN(1, from, to);
    EXPECT_NEAR(spatial.points.back().position.y, 10, 1e-12);
    EXPECT_NEAR(spatial.points.back().position.z, 10, 1e-12);
    EXPECT_NEAR(spatial.points.back().direction.z, 1, 1e-12);

    tagQDB_AXIS_ATB single_from;
    tagQDB_AXIS_ATB single_to;
    narrow_into(origin, single_from);
    narrow_into(to, single_to);
    const auto single = QDB_GEO_GAXA_EVALN(single_from, single_to);
    // The split into parts must not depend on precision, so the counts are compared exactly and
    // the coordinates only within 1e-5.
    EXPECT_EQ(single.ends, QDB_GEO_GAXD_EVALN(origin, to).ends);
    EXPECT_NEAR(single.points.back().x, 10, 1e-5);
    // The last point carries curvature 0, not the arc's 1/10.
    EXPECT_FLOAT_EQ(single.points.back().curvature, 0);
}

}  // namespace
}  // namespace qvx::geo

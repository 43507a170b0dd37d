// Reference values from closed forms, and for the transitions from alignment_oracles.py (the Fresnel
// integrals for the clothoid, scipy's quadrature of the direction angle for the Bloss curve): the parameter of a
// clothoid is sqrt(L R), a crest of radius R between grades g1 and g2 has tangent length (g1 - g2) R / 2 and lies d² /
// (2 R) below the corner at d from its end.

#include "qvx/geo/evaluation/alignment_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "qvx/geo/evaluation/alignment_derivation.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

namespace given = alignment_given;

CGAXD_ATB chain_start(double station = 0) {
    CGAXD_ATB start;
    start.direction = {1, 0, 0};
    start.station = station;
    start.label = {'P', '1', ' ', ' '};
    return start;
}

CGAXD_ATB straight(double length) {
    CGAXD_ATB record;
    record.options = given::length;
    record.length = length;
    return record;
}

/// An element of transitions of `transition` each around an arc of `arc`, radius `radius`.
CGAXD_ATB curve(double transition, double arc, double radius) {
    CGAXD_ATB record;
    record.options = given::length | given::transition_lengths;
    record.entry_transition_length = record.exit_transition_length = transition;
    record.length = 2 * transition + arc;
    record.arc_radius = radius;
    return record;
}

CGAXD_VTB vertical_point(double station, double height, double radius = 0) {
    CGAXD_VTB point;
    point.station = station;
    point.height = height;
    point.radius = radius;
    return point;
}

std::vector<double> cuts(const Line& item) {
    std::vector<double> stations;
    for (const LineSegment& segment : item.geo) {
        stations.push_back(segment.s0);
    }
    stations.push_back(item.geo.back().s1);
    return stations;
}

class AlignmentSetup : public testing::Test {
  protected:
    AlignmentSetup() { geometry_store().reset(); }
    ~AlignmentSetup() override { geometry_store().reset(); }

    LineHandle item = QDB_GEO_GLN_ALLOCATE(0, 3, 7);
};

TEST_F(AlignmentSetup, BuildsOneStraightAndClosesIt) {
    std::vector<CGAXD_ATB> records{chain_start(), straight(100)};
    records[1].label = {'K', '9', ' ', ' '};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    EXPECT_EQ(item->type, 2);
    EXPECT_EQ(item->smin, 0);
    EXPECT_EQ(item->smax, 100);
    EXPECT_EQ(item->tnorm, (Vec3{0, 0, 1}));
    ASSERT_EQ(item->geo.size(), 1u);
    const LineSegment& segment = item->geo[0];
    EXPECT_EQ(segment.type, 2);
    EXPECT_EQ(segment.radius, 0);
    EXPECT_EQ(segment.du, 100);
    EXPECT_EQ(segment.p1, (Vec3{100, 0, 0}));
    EXPECT_EQ(segment.t1, (Vec3{1, 0, 0}));
    ASSERT_EQ(item->atb.size(), 3u);
    const CGAXD_ATB closing = alignment_record_of(item->atb[2]);
    EXPECT_EQ(closing.options, alignment_record::closing_bits);
    EXPECT_EQ(closing.point, (Vec3{100, 0, 0}));
    EXPECT_EQ(std::string(closing.label.begin(), closing.label.end()), "Ka  ");
}

TEST_F(AlignmentSetup, CutsASegmentForEachPartOfAnElement) {
    const std::vector<CGAXD_ATB> records{chain_start(), straight(100), curve(60, 100, 300)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    EXPECT_EQ(cuts(*item), (std::vector<double>{0, 100, 160, 260, 320}));
    const double parameter = std::sqrt(60.0 * 300);
    const double radii[] = {0, parameter, 300, -parameter};
    ASSERT_EQ(item->geo.size(), 4u);
    for (std::size_t part = 0; part < 4; ++part) {
        SCOPED_TRACE(part);
        EXPECT_NEAR(item->geo[part].radius, radii[part], 1e-9);
        EXPECT_EQ(item->geo[part].subtype, 0);
        EXPECT_NEAR(item->geo[part].du, item->geo[part].s1 - item->geo[part].s0, 1e-9);
    }
    EXPECT_NEAR(item->geo[2].k0, 1.0 / 300, 1e-12);
    EXPECT_NEAR(item->geo[3].k1, 0, 1e-12);
    // Consecutive segments join.
    for (std::size_t part = 1; part < 4; ++part) {
        EXPECT_NEAR(item->geo[part].p0.x, item->geo[part - 1].p1.x, 1e-9);
        EXPECT_NEAR(item->geo[part].p0.y, item->geo[part - 1].p1.y, 1e-9);
    }
}

TEST_F(AlignmentSetup, KeepsTheTransitionKindAndOffsetOfOtherCurves) {
    CGAXD_ATB bloss = curve(60, 100, 300);
    bloss.transition_kind = 2;
    const std::vector<CGAXD_ATB> records{chain_start(), bloss};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    ASSERT_EQ(item->geo.size(), 3u);
    EXPECT_EQ(item->geo[0].subtype, 2);
    EXPECT_NEAR(item->geo[0].radius, std::sqrt(60.0 * 300), 1e-9);
    EXPECT_EQ(item->geo[0].extra2, 0);
    EXPECT_EQ(item->geo[1].subtype, 0);
    EXPECT_EQ(item->geo[2].subtype, 2);
}

/// The cubic parabola from curvature k1 to k2 over its length L, in the frame of its start tangent: y' is the
/// turning k1 s + (k2 - k1) s² / (2 L), so y = k1 s² / 2 + (k2 - k1) s³ / (6 L).
Vec3 cubic_parabola_point(const Vec3& start, double heading, double k1, double k2, double length, double s) {
    const double rise = k1 * s * s / 2 + (k2 - k1) * s * s * s / (6 * length);
    return {start.x + s * std::cos(heading) - rise * std::sin(heading),
            start.y + s * std::sin(heading) + rise * std::cos(heading), 0};
}

/// The first and second derivative of `cubic_parabola_point` by s: the abscissa runs with the station, so these
/// are the derivatives by the station. y' = k1 s + (k2 - k1) s² / (2 L), y'' = k1 + (k2 - k1) s / L.
std::pair<Vec3, Vec3> cubic_parabola_derivatives(double heading, double k1, double k2, double length, double s) {
    const double slope = k1 * s + (k2 - k1) * s * s / (2 * length);
    const double bend = k1 + (k2 - k1) * s / length;
    const Vec3 along{std::cos(heading), std::sin(heading), 0};
    const Vec3 across{-std::sin(heading), std::cos(heading), 0};
    return {along + slope * across, bend * across};
}

TEST_F(AlignmentSetup, LaysCubicParabolasAlongTheirStartTangentInAnyHeading) {
    struct Case {
        double heading;
        double radius;
    };
    for (const Case c : {Case{0, 308}, Case{0.5, -308}, Case{2, 308}, Case{-2.5, -308}, Case{3.1, 150}}) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.radius);
        std::vector<CGAXD_ATB> records{chain_start(), straight(100), curve(40, 50, c.radius)};
        records[0].direction = {std::cos(c.heading), std::sin(c.heading), 0};
        records[2].transition_kind = transition_kind::cubic_parabola;
        // A vertical curve from 116 to 134 and its middle cut the entry transition into four segments.
        const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), vertical_point(125, 2, 500), vertical_point(230, 0)};
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, 3), 0);
        ASSERT_EQ(item->geo.size(), 7u);
        const Vec3 entry = item->geo[1].p0;
        const double k = 1 / c.radius;
        const Vec3 entry_end = cubic_parabola_point(entry, c.heading, 0, k, 40, 40);
        EXPECT_NEAR(item->geo[4].p1.x, entry_end.x, 1e-6);
        EXPECT_NEAR(item->geo[4].p1.y, entry_end.y, 1e-6);
        const LineSegment& exit = item->geo[6];
        const Vec3 exit_end = cubic_parabola_point(exit.p0, std::atan2(exit.t0.y, exit.t0.x), k, 0, 40, 40);
        EXPECT_NEAR(exit.p1.x, exit_end.x, 1e-6);
        EXPECT_NEAR(exit.p1.y, exit_end.y, 1e-6);
        // The line evaluation follows the same curve between the stored ends, in each of its segments, with the
        // derivatives of that curve by the station (its tangent is not of unit length, as its abscissa runs with the
        // station; the unit tangent was up to 0.2 % short here, and the second derivative lay along the normal).
        for (const double along : {10.0, 25.0, 37.5}) {
            const Vec3 expected = cubic_parabola_point(entry, c.heading, 0, k, 40, along);
            const auto [tangent, second] = cubic_parabola_derivatives(c.heading, 0, k, 40, along);
            LinePoint point;
            const LineRequest request{.tangent = true, .second_derivative = true};
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item.get()), Options(), 100 + along, request, point), 0);
            EXPECT_NEAR(point.point.x, expected.x, 1e-6);
            EXPECT_NEAR(point.point.y, expected.y, 1e-6);
            EXPECT_NEAR(point.tangent.x, tangent.x, 1e-9);
            EXPECT_NEAR(point.tangent.y, tangent.y, 1e-9);
            EXPECT_NEAR(point.second_derivative.x, second.x, 1e-12);
            EXPECT_NEAR(point.second_derivative.y, second.y, 1e-12);
        }
    }
}

TEST_F(AlignmentSetup, RunsTransitionsOfTheStraightKindAlongTheirStartTangent) {
    // Around an arc of radius 300 and length 60, each transition of 40 runs straight on: the closing straight
    // heads 0.2 rad further and starts 40 beyond the arc.
    auto ahead = [](const Vec3& from, double angle, double length) {
        return Vec3{from.x + length * std::cos(angle), from.y + length * std::sin(angle), 0};
    };
    for (const double heading : {2.0, -2.5, 0.0}) {
        SCOPED_TRACE(heading);
        std::vector<CGAXD_ATB> records{chain_start(), straight(100), curve(40, 60, 300), straight(50)};
        records[0].direction = {std::cos(heading), std::sin(heading), 0};
        records[2].transition_kind = transition_kind::straight;
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
        ASSERT_EQ(item->geo.size(), 5u);
        const double turned = heading + 0.2;
        const Vec3 arc_start = ahead({0, 0, 0}, heading, 140);
        const Vec3 arc_end = arc_start + Vec3{300 * (std::sin(turned) - std::sin(heading)),
                                              300 * (std::cos(heading) - std::cos(turned)), 0};
        const Vec3 exit_end = ahead(arc_end, turned, 40);
        struct End {
            std::size_t segment;
            Vec3 point;
        };
        for (const End end : {End{1, arc_start}, End{2, arc_end}, End{3, exit_end}}) {
            SCOPED_TRACE(end.segment);
            EXPECT_NEAR(item->geo[end.segment].p1.x, end.point.x, 1e-6);
            EXPECT_NEAR(item->geo[end.segment].p1.y, end.point.y, 1e-6);
        }
        EXPECT_EQ(item->geo[1].radius, 0);
        EXPECT_EQ(item->geo[3].radius, 0);
        const Vec3 on_exit = ahead(arc_end, turned, 20);
        LinePoint point;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item.get()), Options(), 220, {}, point), 0);
        EXPECT_NEAR(point.point.x, on_exit.x, 1e-6);
        EXPECT_NEAR(point.point.y, on_exit.y, 1e-6);
    }
}

TEST_F(AlignmentSetup, TurnsTransitionsThatAreNotClothoidsByTheirOwnTurning) {
    // Each transition of length T into an arc of curvature k turns a cubic parabola by atan(k T / 2) and a
    // transition of the straight kind not at all, where a clothoid turns by k T / 2.
    struct Case {
        int kind;
        double transition;
        double radius;
        double deflection;  ///< given with the transition lengths; 0 where the arc's length of 30 is given
    };
    const double heading = 0.4;
    for (const Case c :
         {Case{transition_kind::cubic_parabola, 120, 100, 2.0}, Case{transition_kind::cubic_parabola, 40, -300, -1.2},
          Case{transition_kind::straight, 40, 300, 1.2}, Case{transition_kind::cubic_parabola, 120, 100, 0},
          Case{transition_kind::straight, 40, -300, 0}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.transition << " " << c.deflection);
        const double k = 1 / c.radius;
        const double transition_turning = c.kind == transition_kind::straight ? 0 : std::atan(k * c.transition / 2);
        CGAXD_ATB element = curve(c.transition, 30, c.radius);
        element.transition_kind = c.kind;
        double deflection = c.deflection;
        if (deflection != 0) {
            element.options = given::direction | given::transition_lengths;
            element.length = 0;
            element.direction = {std::cos(heading + deflection), std::sin(heading + deflection), 0};
        } else {
            deflection = 2 * transition_turning + 30 * k;
        }
        std::vector<CGAXD_ATB> records{chain_start(), straight(100), element, straight(50)};
        records[0].direction = {std::cos(heading), std::sin(heading), 0};
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
        EXPECT_NEAR(alignment_record_of(item->atb[2]).deflection, deflection, 1e-12);
        // The arc takes what the transitions leave of the turning, and the exit runs into the closing straight.
        ASSERT_EQ(item->geo.size(), 5u);
        EXPECT_NEAR(item->geo[2].s1 - item->geo[2].s0, (deflection - 2 * transition_turning) / k, 1e-9);
        const Vec3 exit_end = item->geo[3].t1;
        EXPECT_NEAR(std::atan2(exit_end.y, exit_end.x), heading + deflection, 1e-9);
        EXPECT_NEAR(std::atan2(item->geo[4].t0.y, item->geo[4].t0.x), heading + deflection, 1e-9);
    }
}

TEST_F(AlignmentSetup, FitsFullElementsOfTransitionsThatAreNotClothoidsByTheirOwnTurning) {
    // A full element from a straight heading 0.4 into an arc of radius R and back, given its end direction and
    // either its length or its main point. Each transition of length T turns a cubic parabola by atan(k T / 2),
    // one of the straight kind not at all, so the element turns by k Lc + 2 atan(k T / 2), or by k Lc. The element
    // was laid with the clothoid's parameters: kinks of up to 0.014 rad answered as success, and the straight kind
    // refused. The fit to a main point stops within 1e-4 of it and moves the length once more, as for clothoids,
    // which leaves kinks of about 1e-6.
    struct Case {
        int kind;
        double radius;
        double deflection;
        bool main_point;  ///< given with the direction; otherwise the length is, 80 more than the arc would need
    };
    const double heading = 0.4;
    const Vec3 start_direction{std::cos(heading), std::sin(heading), 0};
    const Case cases[] = {
        {transition_kind::cubic_parabola, 100, 1.2, true},  {transition_kind::cubic_parabola, -250, -2.5, true},
        {transition_kind::cubic_parabola, 300, 0.3, false}, {transition_kind::cubic_parabola, -250, -1.2, false},
        {transition_kind::straight, 300, 1.2, true},        {transition_kind::straight, -250, -2.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.radius << " " << c.deflection << " " << c.main_point);
        const double k = 1 / c.radius;
        CGAXD_ATB element;
        element.arc_radius = c.radius;
        element.transition_kind = c.kind;
        element.direction = {std::cos(heading + c.deflection), std::sin(heading + c.deflection), 0};
        const double reach = 100 + std::abs(c.radius) * std::tan(std::abs(c.deflection) / 2) + 30;
        if (c.main_point) {
            element.options = given::direction | given::point;
            element.point = start_direction * reach;
        } else {
            element.options = given::direction | given::length;
            element.length = std::abs(c.deflection * c.radius) + 80;
        }
        std::vector<CGAXD_ATB> records{chain_start(), straight(100), element, straight(50)};
        records[0].direction = start_direction;
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
        ASSERT_EQ(item->geo.size(), 5u);
        const double turning_tolerance = c.main_point ? 2e-6 : 1e-9;
        for (std::size_t joint = 0; joint + 1 < item->geo.size(); ++joint) {
            const Vec3 before = item->geo[joint].t1;
            const Vec3 after = item->geo[joint + 1].t0;
            EXPECT_NEAR(std::atan2(before.x * after.y - before.y * after.x, dot(before, after)), 0, turning_tolerance)
                << joint;
        }
        const CGAXD_ATB fitted = alignment_record_of(item->atb[2]);
        const double transition = fitted.entry_transition_length;
        EXPECT_NEAR(fitted.exit_transition_length, transition, 1e-9);
        const double transition_turning = c.kind == transition_kind::straight ? 0 : std::atan(k * transition / 2);
        EXPECT_NEAR(k * fitted.arc_length + 2 * transition_turning, c.deflection, turning_tolerance);
        const LineSegment& closing = item->geo.back();
        EXPECT_NEAR(std::atan2(closing.t0.y, closing.t0.x), heading + c.deflection, turning_tolerance);
        if (c.main_point) {
            // The closing straight's line runs through the main point.
            const Vec3 to_point = start_direction * reach - closing.p0;
            EXPECT_NEAR(closing.t0.x * to_point.y - closing.t0.y * to_point.x, 0, 1e-3 * length(closing.t0));
        } else {
            EXPECT_NEAR(fitted.arc_length + 2 * transition, element.length, 1e-9);
        }
    }
}

TEST_F(AlignmentSetup, LaysALoneCubicParabolaGivenItsEndDirectionAlongItsOwnTurning) {
    // A cubic parabola from the straight into a radius of 200, given only its end direction, turns by
    // atan(k L / 2): its length is 2 tan(tau) / k. It was given the clothoid's 2 tau / k, which left a kink of
    // 0.0085 rad at a turning of 0.3 answered as fitting. Beyond a quarter turn no cubic parabola turns so far.
    const double heading = 0.4;
    for (const double deflection : {0.05, 0.3, -0.6, 1.7}) {
        SCOPED_TRACE(deflection);
        CGAXD_ATB transition;
        transition.options = given::direction;
        transition.transition_kind = transition_kind::cubic_parabola;
        transition.arc_radius = transition.end_radius = 200;
        transition.direction = {std::cos(heading + deflection), std::sin(heading + deflection), 0};
        CGAXD_ATB arc = straight(50);
        arc.arc_radius = arc.start_radius = arc.end_radius = std::copysign(200, deflection);
        std::vector<CGAXD_ATB> records{chain_start(), straight(100), transition, arc};
        records[0].direction = {std::cos(heading), std::sin(heading), 0};
        const int status = QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3);
        if (std::abs(deflection) >= std::numbers::pi / 2) {
            EXPECT_EQ(status, derivation_status::impossible);
            continue;
        }
        ASSERT_EQ(status, 0);
        ASSERT_EQ(item->geo.size(), 3u);
        EXPECT_NEAR(item->geo[1].s1 - item->geo[1].s0, 2 * std::tan(std::abs(deflection)) * 200, 1e-9);
        const Vec3 end = item->geo[1].t1;
        EXPECT_NEAR(std::atan2(end.y, end.x), heading + deflection, 1e-12);
        EXPECT_NEAR(std::atan2(item->geo[2].t0.y, item->geo[2].t0.x), heading + deflection, 1e-12);
    }
}

TEST_F(AlignmentSetup, KeepsTheLawOfATransitionBeforeAnArcTooShortForASegment) {
    // A transition of 40 into a radius of 60 without a second one, given an end direction just beyond the
    // transition's own turning: the arc left is shorter than the station tolerance and gets no segment, and the
    // transition's segment took its curvatures from the arc, 1/60 at both ends, and a parameter of infinity:
    // refused with 128 for every kind but the clothoid. Turnings by the closed forms, atan(k L / 2) for the cubic
    // parabola and k L / 2 for the others.
    const double heading = 0.7;
    const double k = 1.0 / 60;
    for (const int kind : {transition_kind::cubic_parabola, transition_kind::bloss, transition_kind::cosine}) {
        for (const double margin : {1e-9, 1e-7}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", margin " << margin);
            const double turning = kind == transition_kind::cubic_parabola ? std::atan(k * 40 / 2) : k * 40 / 2;
            const double end_heading = heading + turning * (1 + margin);
            CGAXD_ATB element;
            element.options = given::direction | given::transition_lengths;
            element.transition_kind = kind;
            element.arc_radius = 60;
            element.entry_transition_length = 40;
            element.direction = {std::cos(end_heading), std::sin(end_heading), 0};
            std::vector<CGAXD_ATB> records{chain_start(), straight(100), element, straight(50)};
            records[0].direction = {std::cos(heading), std::sin(heading), 0};
            EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
            if (item->geo.size() != 3u) {
                ADD_FAILURE() << item->geo.size() << " segments";
                continue;
            }
            const LineSegment& transition = item->geo[1];
            EXPECT_EQ(transition.subtype, kind);
            EXPECT_EQ(transition.k0, 0);
            EXPECT_NEAR(transition.k1, k, 1e-15);
            EXPECT_NEAR(transition.radius, std::sqrt(40 * 60.0), 1e-6);
            const Vec3 after = item->geo[2].t0;
            EXPECT_NEAR(std::atan2(after.y, after.x), end_heading, 1e-9);
            // The transition's own end, integrated (the cosine kind's within 1e-8).
            EXPECT_NEAR(std::atan2(transition.t1.y, transition.t1.x), end_heading, 1e-7);
        }
    }
}

TEST_F(AlignmentSetup, SplitsATransitionThatReversesItsSenseInTheMiddle) {
    CGAXD_ATB reversing = straight(200);
    reversing.start_radius = 400;
    reversing.end_radius = -400;
    std::vector<CGAXD_ATB> records{chain_start(), reversing};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    ASSERT_EQ(item->atb.size(), 4u);
    const CGAXD_ATB first = alignment_record_of(item->atb[1]);
    const CGAXD_ATB second = alignment_record_of(item->atb[2]);
    EXPECT_NEAR(first.length, 100, 1e-12);
    EXPECT_EQ(first.arc_radius, 400);
    EXPECT_EQ(first.end_radius, 0);
    EXPECT_EQ(second.start_radius, 0);
    EXPECT_EQ(second.arc_radius, -400);
    ASSERT_EQ(item->geo.size(), 2u);
    EXPECT_NEAR(item->geo[0].radius, -200, 1e-9);
    EXPECT_NEAR(item->geo[1].radius, -200, 1e-9);

    records[1].start_radius = 100;
    records[1].end_radius = -1000;  // the sense changes at 91 %: one element
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    EXPECT_EQ(item->atb.size(), 3u);
}

TEST_F(AlignmentSetup, RunsATransitionBetweenRadiiOfOneSenseWithoutAnArc) {
    CGAXD_ATB transition = straight(100);
    transition.start_radius = 300;
    transition.end_radius = 600;
    const std::vector<CGAXD_ATB> records{chain_start(), transition};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    ASSERT_EQ(item->geo.size(), 1u);
    EXPECT_NEAR(item->geo[0].k0, 1.0 / 300, 1e-12);
    EXPECT_NEAR(item->geo[0].k1, 1.0 / 600, 1e-12);
    EXPECT_EQ(alignment_record_of(item->atb[1]).arc_length, 0);
}

TEST_F(AlignmentSetup, MapsGivenStationsOntoTheLengths) {
    CGAXD_ATB stretched = straight(100);
    stretched.options |= given::station;
    stretched.station = 200;
    const std::vector<CGAXD_ATB> records{chain_start(), stretched, straight(50)};
    const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), vertical_point(250, 3)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, 3), 0);
    ASSERT_EQ(item->geo.size(), 2u);
    EXPECT_EQ(item->geo[0].s1, 200);
    EXPECT_EQ(item->geo[0].du, 100);
    EXPECT_EQ(item->geo[1].s1, 250);
    EXPECT_EQ(item->geo[1].du, 50);
    // The grade line runs over the length: 3 over 150, so 2 at the station 200 after 100.
    EXPECT_NEAR(item->geo[0].t0.z, -0.02, 1e-12);
    EXPECT_NEAR(item->geo[0].p1.z, -2, 1e-12);
}

TEST_F(AlignmentSetup, RoundsVerticalCornersWithTheirRadius) {
    const std::vector<CGAXD_ATB> records{chain_start(), straight(200)};
    const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), vertical_point(100, 2, 2000), vertical_point(200, 0)};
    for (const int code : {3, -3}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, code), 0);
        EXPECT_EQ(cuts(*item), (std::vector<double>{0, 60, 100, 140, 200}));
        const double down = code > 0 ? -1 : 1;
        EXPECT_EQ(item->tnorm, (Vec3{0, 0, -down}));
        EXPECT_NEAR(item->geo[1].p1.z, 1.6 * down, 1e-12);
        EXPECT_NEAR(item->geo[1].t1.z, 0, 1e-12);
        EXPECT_NEAR(item->geo[0].p1.z, 1.2 * down, 1e-12);
        EXPECT_NEAR(item->geo[0].t1.z, 0.02 * down, 1e-12);
        EXPECT_NEAR(item->geo[3].t1.z, -0.02 * down, 1e-12);
        const double radius = code > 0 ? 2000 : -2000;
        EXPECT_EQ(item->geo[0].u0, 0);
        EXPECT_EQ(item->geo[1].u0, radius);
        EXPECT_EQ(item->geo[2].u0, radius);
        EXPECT_EQ(item->geo[3].u0, 0);
        const CGAXD_VTB corner = vertical_record_of(item->vtb[1]);
        EXPECT_NEAR(corner.tangent_length, 40, 1e-12);
        EXPECT_EQ(corner.path_length, 100);
    }
}

TEST_F(AlignmentSetup, TakesVerticalPointsInTheOrderOfTheirStations) {
    // Given out of order, the heights were looked up among the points that happened to follow: a crest of 2 at
    // station 100 given first came out flat at 0 with answer 0. The crest's closed form: grades 0.02 and -0.02,
    // a curve from 60 to 140 lying d² / 4000 below the corner at d from its ends.
    const std::vector<CGAXD_ATB> records{chain_start(), straight(200)};
    const CGAXD_VTB start = vertical_point(0, 0);
    const CGAXD_VTB corner = vertical_point(100, 2, 2000);
    const CGAXD_VTB end = vertical_point(200, 0);
    for (const auto& profile : {std::vector<CGAXD_VTB>{corner, start, end}, std::vector<CGAXD_VTB>{end, corner, start},
                                std::vector<CGAXD_VTB>{start, end, corner}}) {
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, 3), 0);
        EXPECT_EQ(cuts(*item), (std::vector<double>{0, 60, 100, 140, 200}));
        for (const auto& [station, height] : {std::pair{30.0, 0.6}, {60.0, 1.2}, {80.0, 1.5}, {100.0, 1.6},
                                              {120.0, 1.5}, {170.0, 0.6}}) {
            SCOPED_TRACE(station);
            LinePoint point;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item.get()), Options(), station, {}, point), 0);
            EXPECT_NEAR(point.point.z, -height, 1e-9);
        }
        ASSERT_EQ(item->vtb.size(), 3u);
        EXPECT_EQ(vertical_record_of(item->vtb[1]).station, 100);
        EXPECT_NEAR(vertical_record_of(item->vtb[1]).tangent_length, 40, 1e-12);
    }
}

TEST_F(AlignmentSetup, RoundsVerticalCornersOfAGivenTangentLength) {
    const std::vector<CGAXD_ATB> records{chain_start(), straight(200)};
    CGAXD_VTB corner = vertical_point(100, 2);
    corner.options = vertical_given::tangent_length;
    corner.tangent_length = 40;
    const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), corner, vertical_point(200, 0)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, 3), 0);
    EXPECT_EQ(cuts(*item), (std::vector<double>{0, 60, 100, 140, 200}));
    EXPECT_NEAR(vertical_record_of(item->vtb[1]).radius, 2000, 1e-9);
    EXPECT_NEAR(item->geo[1].p1.z, -1.6, 1e-12);
}

TEST_F(AlignmentSetup, TakesAsManyStationsAsTheAlignmentNeeds) {
    std::vector<CGAXD_ATB> records{chain_start()};
    for (int element = 0; element < 1500; ++element) {
        records.push_back(straight(1));
    }
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    EXPECT_EQ(item->geo.size(), 1500u);
    EXPECT_EQ(item->smax, 1500);
    EXPECT_EQ(item->geo.back().p1, (Vec3{1500, 0, 0}));
}

TEST_F(AlignmentSetup, KeepsADomainOfNegativeStations) {
    const std::vector<CGAXD_ATB> records{chain_start(-500), straight(100)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
    EXPECT_EQ(item->smin, -500);
    EXPECT_EQ(item->smax, -400);
}

TEST_F(AlignmentSetup, KeepsADomainBeyondAHundredMillionMillionMillion) {
    // The domain was sought from 1e20 and -1e20, so alignments wholly beyond either got that bound as one end.
    for (const double start : {3e20, -5e20}) {
        SCOPED_TRACE(start);
        const double length = std::fabs(start) / 4;
        const std::vector<CGAXD_ATB> records{chain_start(start), straight(length)};
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
        EXPECT_EQ(item->smin, start);
        EXPECT_EQ(item->smax, start + length);
        EXPECT_EQ(item->geo.back().s1, start + length);
    }
}

TEST_F(AlignmentSetup, PlacesTheAlignmentInThePlaneOfItsCode) {
    CGAXD_ATB start = chain_start();
    start.direction = {0, 1, 0};
    const std::vector<CGAXD_ATB> records{start, straight(100)};
    const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), vertical_point(100, 5)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, 1), 0);
    EXPECT_EQ(item->tnorm, (Vec3{1, 0, 0}));
    EXPECT_NEAR(item->geo[0].p1.y, 100, 1e-12);
    EXPECT_NEAR(item->geo[0].p1.x, -5, 1e-12);
    EXPECT_EQ(alignment_record_of(item->atb[1]).point, (Vec3{0, 100, 0}));
}

TEST_F(AlignmentSetup, GivesAnAlignmentOfOneStationASegmentBetweenItsGlobalMainPoints) {
    CGAXD_ATB start = chain_start();
    start.point = {1, 2, 3};
    start.direction = {0, 1, 0};  // the first in-plane axis of code 1
    const std::vector<CGAXD_ATB> records{start, straight(0)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 1), 0);
    ASSERT_EQ(item->geo.size(), 1u);
    EXPECT_EQ(item->geo[0].type, 2);
    EXPECT_EQ(item->geo[0].p0, (Vec3{1, 2, 3}));
    EXPECT_EQ(item->geo[0].p1, (Vec3{1, 2, 3}));
    EXPECT_EQ(item->geo[0].du, 0);
}

TEST_F(AlignmentSetup, GivesLinesThatTheLineEvaluationFollows) {
    struct Case {
        int kind;
        Vec3 end;
    };
    for (const Case& c : {Case{transition_kind::clothoid, {199.722579, 5.544542, 0}},
                          Case{transition_kind::bloss, {199.746806, 4.989811, 0}}}) {
        SCOPED_TRACE(c.kind);
        CGAXD_ATB transition = straight(100);
        transition.transition_kind = c.kind;
        transition.arc_radius = transition.end_radius = 300;
        const std::vector<CGAXD_ATB> records{chain_start(), straight(100), transition};
        const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), vertical_point(100, 2, 2000),
                                             vertical_point(200, 0)};
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, profile, 3), 0);
        EXPECT_EQ(cuts(*item), (std::vector<double>{0, 60, 100, 140, 200}));

        const LineRequest request{.tangent = true};
        LinePoint end;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item.get()), Options(), 200, request, end), 0);
        EXPECT_NEAR(end.point.x, c.end.x, 3e-4);
        EXPECT_NEAR(end.point.y, c.end.y, 3e-4);
        EXPECT_NEAR(end.point.z, 0, 1e-9);
        EXPECT_NEAR(std::atan2(end.tangent.y, end.tangent.x), 1.0 / 6, 1e-8);
        LinePoint top;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item.get()), Options(), 100, request, top), 0);
        EXPECT_NEAR(top.point.z, -1.6, 1e-9);
        EXPECT_NEAR(top.tangent.z, 0, 1e-9);
        for (const double station : {130.0, 150.0, 170.0}) {
            SCOPED_TRACE(station);
            LinePoint on_curve;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item.get()), Options(), station, {}, on_curve), 0);
            const double after_curve = std::max(station - 140, 0.0);
            const double in_curve = std::min(station, 140.0) - 60;
            const double height = 1.2 + 0.02 * in_curve - in_curve * in_curve / 4000 - 0.02 * after_curve;
            EXPECT_NEAR(on_curve.point.z, -height, 1e-9);
        }
    }
}

CGAXD_ATB towards(const Vec3& point) {
    CGAXD_ATB record;
    record.options = given::point;
    record.point = point;
    return record;
}

LinePoint evaluated(const Line& item, double station) {
    LinePoint point;
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(&item), Options(), station, {}, point), 0);
    return point;
}

TEST_F(AlignmentSetup, HeadsFromTheEndOfAStraightGivenByItsLengthTowardsTheNextMainPoint) {
    // The direction towards a main point given by its tangent point was taken from the raw point of the straight
    // before it, given by its length alone, so that the element after it ran along the wrong heading and the
    // alignment jumped at its end, with answer 0. Each straight runs from where the one before ends, the one given
    // by its point ending there, and the straight after it keeps that heading.
    struct Case {
        Vec3 start, heading;
        double first;
        Vec3 corner;
        double last;
    };
    for (const Case& c :
         {Case{{0, 0, 0}, {1, 0, 0}, 80, {20, -250, 0}, 40}, Case{{-30, 12, 0}, {0, 1, 0}, 55.5, {400, 90, 0}, 125},
          Case{{5, 5, 0}, {-0.6, 0.8, 0}, 10, {25, 5, 0}, 30}}) {
        SCOPED_TRACE(::testing::Message() << c.first << " " << c.corner.x);
        CGAXD_ATB start = chain_start(1000);
        start.point = c.start;
        start.direction = c.heading;
        const std::vector<CGAXD_ATB> records{start, straight(c.first), towards(c.corner), straight(c.last)};
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
        const Vec3 bend = c.start + c.first * c.heading;
        const double across = length(c.corner - bend);
        const Vec3 onwards = (1 / across) * (c.corner - bend);
        const double s1 = 1000 + c.first;
        const double s2 = s1 + across;
        const std::pair<double, Vec3> expected[] = {
            {s1, bend},
            {(s1 + s2) / 2, 0.5 * (bend + c.corner)},
            {s2, c.corner},
            {s2 + 0.25 * c.last, c.corner + 0.25 * c.last * onwards},
            {s2 + c.last, c.corner + c.last * onwards},
        };
        for (const auto& [station, point] : expected) {
            SCOPED_TRACE(station);
            const Vec3 p = evaluated(*item, station).point;
            EXPECT_NEAR(p.x, point.x, 1e-9 * across);
            EXPECT_NEAR(p.y, point.y, 1e-9 * across);
        }
    }
}

TEST_F(AlignmentSetup, KeepsTheHeadingWhereTheNextGivenPointIsTheMainPointItself) {
    // Towards a given point on the main point itself there is no heading: the direction was made nothing there,
    // and the straight given by its length after it stood still at that point for its whole length, with answer 0.
    // The straight now runs on along the heading it arrives with: from the origin along x to the given point, then
    // on by its length.
    struct Case {
        const char* name;
        std::vector<CGAXD_ATB> records;
        double reach;
    };
    const Case cases[] = {
        {"straight by its length ending on the given point",
         {chain_start(), straight(100), towards({100, 0, 0}), straight(50)},
         150},
        {"a given point repeated", {chain_start(), towards({50, 0, 0}), towards({50, 0, 0}), straight(10)}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), c.records, {}, 3), 0);
        ASSERT_NEAR(item->smax, c.reach, 1e-9);
        for (const double station : {0.3 * c.reach, c.reach - 5, c.reach}) {
            SCOPED_TRACE(station);
            const Vec3 p = evaluated(*item, station).point;
            EXPECT_NEAR(p.x, station, 1e-9);
            EXPECT_NEAR(p.y, 0, 1e-9);
        }
    }
}

TEST_F(AlignmentSetup, KeepsTheHeadingWhereTheNextGivenPointIsTheMainPointWithinRounding) {
    // A straight by its length along a slanting heading ends on the given point written after it, but for
    // rounding: the heading towards that point, some 1e-14 away, was a direction of rounding, and the straight
    // after it set off across the heading, with answer 0. It now runs on along the heading.
    for (const double degrees : {30.0, 45.0, 123.0, 300.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * std::numbers::pi / 180;
        const Vec3 heading{std::cos(a), std::sin(a), 0};
        CGAXD_ATB start = chain_start();
        start.direction = heading;
        for (const double length : {0.3, 100.0, 1234.567}) {
            SCOPED_TRACE(length);
            const Vec3 end{length * std::cos(a), length * std::sin(a), 0};
            const std::vector<CGAXD_ATB> records{start, straight(length), towards(end), straight(50)};
            ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
            ASSERT_NEAR(item->smax, length + 50, 1e-9);
            const Vec3 p = evaluated(*item, length + 50).point;
            EXPECT_NEAR(p.x, (length + 50) * heading.x, 1e-6);
            EXPECT_NEAR(p.y, (length + 50) * heading.y, 1e-6);
        }
    }
}

TEST_F(AlignmentSetup, KeepsTheHeadingWhereTheNextGivenPointIsTheMainPointAsWrittenRounded) {
    // The given point after a straight by its length is its end as written to a few decimals, up to a millimetre
    // aside or behind, which the straight still fits: the heading towards it was across or back along the
    // alignment, and the straight after it ran 50 that way, with answer 0. It now runs on. The straight to the
    // point then still ran its length along the heading, so that the alignment jumped by up to twice that
    // distance there, and from 0.75 mm aside or behind it was refused as not fitting.
    for (const double degrees : {0.0, 17.0, 200.0, 359.0}) {
        const double a = degrees * std::numbers::pi / 180;
        const Vec3 heading{std::cos(a), std::sin(a), 0};
        const Vec3 aside{-heading.y, heading.x, 0};
        for (const double base : {1e-3, 1e6}) {
            for (const Vec3& rounding : {aside * 2e-6, aside * -1e-5, aside * 5e-4, heading * -4e-4, aside * 7.5e-4,
                                         heading * -9.99e-4, (aside * 0.5 - heading * 0.866) * 9.99e-4}) {
                SCOPED_TRACE(testing::Message() << degrees << " degrees from " << base << ", rounded by " << rounding.x
                                                << ", " << rounding.y);
                CGAXD_ATB start = chain_start();
                start.point = {base, -base, 0};
                start.direction = heading;
                const double length = 123.456;
                const Vec3 end = start.point + heading * length;
                const std::vector<CGAXD_ATB> records{start, straight(length), towards(end + rounding), straight(50)};
                ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), 0);
                const Vec3 p = evaluated(*item, item->smax).point;
                const Vec3 expected = end + heading * 50.0;
                EXPECT_LT(std::hypot(p.x - expected.x, p.y - expected.y), 1e-3);
                for (std::size_t k = 1; k < item->geo.size(); ++k) {
                    const Vec3 jump = item->geo[k].p0 - item->geo[k - 1].p1;
                    EXPECT_LE(std::hypot(jump.x, jump.y), std::hypot(rounding.x, rounding.y) + 1e-9) << k;
                }
            }
        }
    }
}

TEST_F(AlignmentSetup, RefusesAnAlignmentThatWouldJumpAtAMainPoint) {
    // A given start heading that misses the next given point was followed, so that the straight towards that
    // point ended away from it and the alignment jumped there, with answer 0. Such a chain does not fit, as a curve
    // given by its length that cannot head towards the next given point does not, and the item is left as it was.
    CGAXD_ATB headed = chain_start();
    headed.options = given::direction;
    struct Case {
        const char* name;
        std::vector<CGAXD_ATB> records;
    };
    const Case cases[] = {
        {"curve before a given point", {chain_start(), straight(100), curve(60, 100, 300), towards({300, 200, 0})}},
        {"curve before a given point, then a straight",
         {chain_start(), curve(40, 50, -500), towards({150, -90, 0}), straight(50)}},
        {"given heading missing the given point", {headed, towards({50, 300, 0}), straight(20)}},
    };
    const std::vector<CGAXD_ATB> good{chain_start(), straight(100), towards({200, 30, 0})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), good, {}, 3), 0);
        const std::vector<LineSegment> before = item->geo;
        EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), c.records, {}, 3), derivation_status::misfit);
        ASSERT_EQ(item->geo.size(), before.size());
        EXPECT_EQ(item->geo.back().p1, before.back().p1);
    }
    // A given heading that meets the given point is followed.
    headed.direction = {0.6, 0.8, 0};
    EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), std::vector<CGAXD_ATB>{headed, towards({30, 40, 0})}, {}, 3), 0);
    EXPECT_NEAR(evaluated(*item, 50).point.x, 30, 1e-12);
    EXPECT_NEAR(evaluated(*item, 50).point.y, 40, 1e-12);
}

TEST_F(AlignmentSetup, RefusesNumbersThatLeaveTheGeometryUndefined) {
    // A NaN start direction, tangent point, given transition length, height or vertical station, or an
    // infinite vertical radius, was built into segments holding NaN with answer 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A main point's numbers stop the element derivation (16), a start direction and the vertical points'
    // numbers the set-up itself (128).
    const int underived = derivation_status::impossible;
    const int failed = setup_status::failed;
    const struct {
        const char* name;
        void (*damage)(std::vector<CGAXD_ATB>&, std::vector<CGAXD_VTB>&, double, double);
        int answer;
    } cases[] = {
        {"start direction", [](auto& main, auto&, double bad, double) { main[0].direction.x = bad; }, failed},
        {"start point", [](auto& main, auto&, double bad, double) { main[0].point.y = bad; }, underived},
        {"transition length", [](auto& main, auto&, double bad, double) { main[2].entry_transition_length = bad; },
         underived},
        {"height", [](auto&, auto& vertical, double bad, double) { vertical[1].height = bad; }, failed},
        {"vertical station", [](auto&, auto& vertical, double bad, double) { vertical[1].station = bad; }, failed},
        {"vertical radius", [](auto&, auto& vertical, double, double infinite) { vertical[1].radius = infinite; },
         failed},
        // These were taken as no curve, or as a point beyond the line's end, with answer 0.
        {"NaN vertical radius", [](auto&, auto& vertical, double bad, double) { vertical[1].radius = bad; }, failed},
        {"vertical station at infinity",
         [](auto&, auto& vertical, double, double infinite) { vertical[1].station = infinite; }, failed},
        {"given tangent length",
         [](auto&, auto& vertical, double bad, double) {
             vertical[1].options = vertical_given::tangent_length;
             vertical[1].tangent_length = bad;
         },
         failed},
    };
    const std::vector<CGAXD_ATB> good{chain_start(), straight(100), curve(60, 100, 300), straight(50)};
    const std::vector<CGAXD_VTB> profile{vertical_point(0, 0), vertical_point(150, 3, 2000), vertical_point(300, 0)};
    ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), good, profile, 3), 0);
    const std::size_t segments = item->geo.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CGAXD_ATB> main = good;
        std::vector<CGAXD_VTB> vertical = profile;
        c.damage(main, vertical, nan, inf);
        EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), main, vertical, 3), c.answer);
        EXPECT_EQ(item->geo.size(), segments);
        EXPECT_TRUE(has_finite_geometry(*item));
    }
}

TEST_F(AlignmentSetup, ReportsWhatItCouldNotBuild) {
    EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(nullptr, std::vector<CGAXD_ATB>{chain_start(), straight(1)}, {}, 3), 128);
    EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), std::vector<CGAXD_ATB>{chain_start()}, {}, 3), 128);

    std::vector<CGAXD_ATB> records{chain_start(), straight(10)};
    records[1].record_type = 101;
    EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3), setup_status::wrong_record_kind);
    EXPECT_EQ(item->type, 2);
    EXPECT_EQ(alignment_record_of(item->atb[1]).record_type, 121);

    // An element that cannot be derived leaves the item as it was.
    const std::size_t segments = item->geo.size();
    CGAXD_ATB unknown;  // neither length nor end point
    records.push_back(unknown);
    EXPECT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, 3),
              setup_status::wrong_record_kind | derivation_status::underdetermined);
    EXPECT_EQ(item->geo.size(), segments);
}

}  // namespace
}  // namespace qvx::geo

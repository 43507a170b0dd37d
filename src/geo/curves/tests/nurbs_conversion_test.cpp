// Lines of straights and arcs in NURBS form.

#include "qvx/geo/curves/nurbs_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "curve_fixtures.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/line_transforms.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

LineHandle arc_line(int options, const Vec3& first, const Vec3& second, const Vec3& third) {
    LineHandle line = testing::new_line();
    EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, options, first, second, third, Vec3{0, 0, 1}), GeoStatus::ok);
    return line;
}

// A line of `count` arcs of `radius` about the origin in the plane z = 0, each `each` long and turning `turn`
// counter-clockwise from the angle `start_of(k)`, stationed one after the other from 0.
LineHandle arcs_about_origin(double radius, int count, double each, double turn,
                             const std::function<double(int)>& start_of) {
    const LineHandle line = testing::new_line();
    line->type = line_type::arcs;
    line->tnorm = {0, 0, 1};
    const auto at = [&](double angle) { return radius * Vec3{std::cos(angle), std::sin(angle), 0}; };
    const auto tangent = [](double angle) { return Vec3{-std::sin(angle), std::cos(angle), 0}; };
    for (int k = 0; k < count; ++k) {
        const double start = start_of(k);
        LineSegment arc;
        arc.type = 1;
        arc.p0 = at(start);
        arc.p1 = at(start + turn);
        arc.t0 = tangent(start);
        arc.t1 = tangent(start + turn);
        arc.radius = radius;
        arc.du = each;
        arc.s0 = k * each;
        arc.s1 = (k + 1) * each;
        line->geo.push_back(arc);
    }
    line->smax = count * each;
    return line;
}

// The largest distance from the circle about the origin of `radius`, sampled over the whole domain.
double off_circle(const Line& line, double radius) {
    double worst = 0;
    for (int i = 0; i <= 200; ++i) {
        const double t = line.smin + (line.smax - line.smin) * i / 200;
        const Vec3 p = testing::point_at(line, t);
        worst = std::max(worst, std::abs(std::hypot(p.x, p.y, p.z) - radius));
    }
    return worst;
}

TEST(ToNurbs, MakesAStraightLineOfDegreeOne) {
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
    QDB_GEO_GLN_TONURBS(*line);
    EXPECT_EQ(line->type, line_type::nurbs);
    EXPECT_EQ(line->degree, 1);
    EXPECT_EQ(line->cpt, (std::vector<double>{0, 0, 0, 10, 0, 0}));
    EXPECT_EQ(line->knot, (std::vector<double>{0, 10}));
    ASSERT_EQ(line->geo.size(), 1u);
    EXPECT_NEAR(line->geo[0].du, 10, 1e-13);
}

TEST(ToNurbs, MakesTheDividedHalfCircleARationalCubicOnItsStations) {
    const LineHandle half =
        arc_line(arc_setup::through_points | arc_setup::divided, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0});
    QDB_GEO_GLN_TONURBS(*half);
    EXPECT_EQ(half->type, line_type::rational_nurbs);
    EXPECT_EQ(half->nseg, 13);
    EXPECT_EQ(half->geo.size(), 3u);
    EXPECT_NEAR(half->smin, 0, 1e-15);
    EXPECT_NEAR(half->smax, 10 * pi, 1e-12);
    EXPECT_LT(off_circle(*half, 10), 1e-10);
    EXPECT_NEAR(half->knot[5], 2.5 * pi, 1e-12);  // the joints at the old segment stations
}

TEST(ToNurbs, CutsArcsOfHalfACircleOrMoreIntoQuarterArcs) {
    const LineHandle half = arc_line(arc_setup::through_points, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0});
    QDB_GEO_GLN_TONURBS(*half);
    EXPECT_EQ(half->nseg, 7);
    EXPECT_LT(off_circle(*half, 10), 1e-10);
    EXPECT_NEAR(testing::point_at(*half, 5 * pi).y, 10, 1e-10);

    const LineHandle circle = arc_line(1, {10, 0, 0}, {10, 0, 0}, {0, 0, 0});
    QDB_GEO_GLN_TONURBS(*circle);
    EXPECT_EQ(circle->nseg, 13);
    EXPECT_LT(off_circle(*circle, 10), 1e-10);
    EXPECT_NEAR(circle->smax, 20 * pi, 1e-12);
    EXPECT_NEAR(testing::point_at(*circle, 5 * pi).y, 10, 1e-10);  // counter-clockwise about z
}

LineHandle closed_circle(double radius, double length) {
    LineHandle line = testing::new_line();
    line->type = line_type::arcs;
    line->tnorm = {0, 0, 1};
    LineSegment circle;
    circle.type = 1;
    circle.radius = radius;
    circle.p0 = circle.p1 = {radius, 0, 0};
    circle.t0 = circle.t1 = {0, 1, 0};
    circle.s1 = circle.du = length;
    line->geo.push_back(circle);
    line->smax = length;
    return line;
}

TEST(ToNurbs, TurnsAClosedCircleOfAThousandTurnsIntoNurbs) {
    using std::numbers::pi;
    const LineHandle line = closed_circle(2, 2 * pi * 2 * 1000);
    QDB_GEO_GLN_TONURBS(*line);
    ASSERT_EQ(line->type, line_type::rational_nurbs);
    const double station = 2 * pi * 2 * 700.125;  // an eighth of a turn beyond 700 turns
    EXPECT_NEAR(testing::point_at(*line, station).x, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(testing::point_at(*line, station).y, std::sqrt(2.0), 1e-6);
}

TEST(ToNurbs, LeavesAClosedCircleOfMoreTurnsThanAnyUseAsItWas) {
    // Its quarter arcs were counted from its length over its radius: a length of 1e6 on a radius of 1 made
    // some 640,000 of them, one of 1e10 on 1e-3 more than the integers hold, cast as it stood.
    for (const auto& [radius, length] : {std::pair{1.0, 1e6}, std::pair{1e-3, 1e10}, std::pair{1.0, 1.1e4}}) {
        SCOPED_TRACE(length);
        const LineHandle line = closed_circle(radius, length);
        QDB_GEO_GLN_TONURBS(*line);
        EXPECT_EQ(line->type, line_type::arcs);
        ASSERT_EQ(line->geo.size(), 1u);
        EXPECT_EQ(line->geo.front().du, length);
    }
}

TEST(ToNurbs, LeavesALineWhoseClosedCirclesTurnMoreTogetherThanAnyUseAsItWas) {
    // The bound was taken circle by circle: 300 circles of 1,591 turns each made 1.9 million quarter arcs
    // in 18 s and 1.4 GB. Two circles of 700 turns stay within it, two of 1,000 do not.
    using std::numbers::pi;
    const double radius = 2;
    for (const double turns : {700.0, 1000.0}) {
        SCOPED_TRACE(turns);
        const double length = 2 * pi * radius * turns;
        const LineHandle line = testing::new_line();
        line->type = line_type::arcs;
        line->tnorm = {0, 0, 1};
        for (int k = 0; k < 2; ++k) {
            LineSegment circle = closed_circle(radius, length)->geo.front();
            circle.s0 = k * length;
            circle.s1 = (k + 1) * length;
            line->geo.push_back(circle);
        }
        line->smax = 2 * length;
        QDB_GEO_GLN_TONURBS(*line);
        if (turns > 800) {
            EXPECT_EQ(line->type, line_type::arcs);
            EXPECT_EQ(line->geo.size(), 2u);
            continue;
        }
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        const double station = length + 2 * pi * radius * 300.125;  // an eighth of a turn into the second
        EXPECT_NEAR(testing::point_at(*line, station).x, std::sqrt(2.0), 1e-6);
        EXPECT_NEAR(testing::point_at(*line, station).y, std::sqrt(2.0), 1e-6);
    }
}

// A line of one arc about the origin in the plane z = 0, of `radius`, from the angle 0 to `turn`.
LineHandle arc_about_origin(double radius, double turn) {
    LineHandle line = testing::new_line();
    line->type = line_type::arcs;
    line->tnorm = {0, 0, 1};
    LineSegment arc;
    arc.type = 1;
    arc.radius = radius;
    arc.p0 = {radius, 0, 0};
    arc.t0 = {0, 1, 0};
    arc.p1 = {radius * std::cos(turn), radius * std::sin(turn), 0};
    arc.t1 = {-std::sin(turn), std::cos(turn), 0};
    arc.s1 = arc.du = radius * turn;
    line->geo.push_back(arc);
    line->smax = arc.s1;
    return line;
}

TEST(ToNurbs, ConvertsArcsOfAnySize) {
    // The arc's lengths went through their squares, which overflow from about 1e154: such an arc, read from a
    // file, was left unconverted.
    for (const double radius : {1e-3, 1.0, 1e150, 1e160, 1e200, 1e300}) {
        for (const double turn : {pi / 3, pi, 2 * pi}) {
            SCOPED_TRACE(::testing::Message() << radius << " " << turn);
            const LineHandle line =
                turn < 2 * pi ? arc_about_origin(radius, turn) : closed_circle(radius, turn * radius);
            QDB_GEO_GLN_TONURBS(*line);
            ASSERT_EQ(line->type, line_type::rational_nurbs);
            EXPECT_LT(off_circle(*line, radius), 1e-12 * radius);
            EXPECT_NEAR(line->smax - line->smin, turn * radius, 1e-12 * radius);
        }
    }
}

TEST(ToNurbs, ConvertsTiltedArcsWhateverTheLengthOfTheirStoredTangents) {
    // The tangents are derivatives by the station: a line whose stations run far faster than its length
    // stores them shorter than 1e-6, and its arcs were left unconverted, so that it could not be split or
    // trimmed. The arc lies about the origin in the plane of e1 and e2, tilted from the level one.
    const Vec3 e1{0.6, 0.8, 0};
    const Vec3 e2{-0.8 * 0.28, 0.6 * 0.28, 0.96};
    const Vec3 normal = cross(e1, e2);
    const double radius = 3;
    for (const double turn : {0.01, pi / 3, 1.4 * pi}) {
        for (const double tangent_length : {1e-300, 1e-8, 1.0, 1e8}) {
            SCOPED_TRACE(::testing::Message() << turn << " " << tangent_length);
            const LineHandle line = testing::new_line();
            line->type = line_type::arcs;
            line->tnorm = {0, 0, 1};
            LineSegment arc;
            arc.type = 1;
            arc.radius = radius;
            arc.p0 = radius * e1;
            arc.t0 = tangent_length * e2;
            arc.p1 = radius * (std::cos(turn) * e1 + std::sin(turn) * e2);
            arc.t1 = tangent_length * (std::cos(turn) * e2 - std::sin(turn) * e1);
            arc.s1 = arc.du = radius * turn;
            line->geo.push_back(arc);
            line->smax = arc.s1;
            QDB_GEO_GLN_TONURBS(*line);
            ASSERT_EQ(line->type, line_type::rational_nurbs);
            EXPECT_LT(off_circle(*line, radius), 1e-12);
            for (int i = 0; i <= 20; ++i) {
                const Vec3 p = testing::point_at(*line, line->smin + (line->smax - line->smin) * i / 20);
                EXPECT_NEAR(dot(p, normal), 0, 1e-12);
            }
            testing::expect_near(testing::point_at(*line, line->smax), arc.p1);
        }
    }
}

TEST(ToNurbs, ConvertsArcsOfAlmostAWholeTurnOnTheirCircle) {
    // The plane of an arc was taken from its start tangent and its chord, which within a hair of a whole turn runs
    // back along the tangent, its rounding far beyond the angle between them: the arc of radius 1e6 about a centre
    // 2.4e6 out, short of a whole turn by 1e-10, became a curve 1.6e6 radii off its circle, and the same about the
    // origin short by 1e-11 was left unconverted; its radius was taken of the chord, which left the arc of radius 1e6
    // short by 1e-12 6.4e-5 radii off, and that of 1e9 short by 2e-15 4 %. The arc about c in the tilted plane of e1
    // and e2; the tolerance grows as the chord's rounding over the angle between the end tangents where the plane
    // is the tangents' alone; arcs nearer a whole turn lie in the plane of the line's normal, on their radius.
    const Vec3 e1{0.6, 0.8, 0};
    const Vec3 e2{-0.8 * 0.28, 0.6 * 0.28, 0.96};
    const Vec3 normal = cross(e1, e2);
    struct Case {
        double radius, shortfall, centre, tolerance;
    };
    for (const Case& c :
         {Case{1e6, 1e-10, -3, 1e-4}, Case{1e6, 1e-11, 0, 1e-4}, Case{1.0, 1e-4, 0, 1e-10}, Case{1e6, 1e-12, 0, 1e-12},
          Case{3e8, 5e-15, 0, 1e-12}, Case{1e9, 2e-15, 1, 1e-12}, Case{1e8, 3e-14, 0, 1e-12}}) {
        SCOPED_TRACE(::testing::Message() << c.radius << " " << c.shortfall << " " << c.centre);
        const double turn = 2 * pi - c.shortfall;
        const Vec3 centre = c.centre * c.radius * Vec3{1, -1, 2};
        const LineHandle line = testing::new_line();
        line->type = line_type::arcs;
        line->tnorm = normal;
        LineSegment arc;
        arc.type = 1;
        arc.radius = c.radius;
        arc.p0 = centre + c.radius * e1;
        arc.t0 = e2;
        arc.p1 = centre + c.radius * (std::cos(turn) * e1 + std::sin(turn) * e2);
        arc.t1 = std::cos(turn) * e2 - std::sin(turn) * e1;
        arc.s1 = arc.du = c.radius * turn;
        line->geo.push_back(arc);
        line->smax = arc.s1;
        QDB_GEO_GLN_TONURBS(*line);
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        for (int i = 0; i <= 40; ++i) {
            const Vec3 p = testing::point_at(*line, line->smin + (line->smax - line->smin) * i / 40) - centre;
            EXPECT_NEAR(length(p), c.radius, c.tolerance * c.radius);
            EXPECT_NEAR(dot(p, normal), 0, c.tolerance * c.radius);
        }
        testing::expect_near(testing::point_at(*line, line->smax), arc.p1, 1e-12 * c.radius);
    }
}

TEST(ToNurbs, ConvertsArcsWhoseTurningRoundsToAWholeTurnOnTheirCircle) {
    // An arc set up so near a whole turn that its length over its radius rounds to 2 pi, while its chord is still
    // a micrometre or more, was converted on the plane and radius of its chord: a curve up to 9 radii off the
    // circle it is evaluated on. The arc of radius r about its centre c, set up about it, in the tilted plane of
    // e1 and e2, turning in the `sense` of e1 to e2.
    const Vec3 e1 = Vec3{2, -1, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 2, -1} / 3.0;
    const Vec3 normal = cross(e1, e2);
    struct Case {
        double radius, shortfall, sense, out;
    };
    for (const Case& c : {Case{5e9, 2e-16, 1, 0}, Case{1e10, 2e-16, -1, 0}, Case{1e11, 2e-16, 1, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.radius << " " << c.shortfall << " " << c.sense << " " << c.out);
        const double turn = c.sense * (2 * pi - c.shortfall);
        const Vec3 centre = c.out * c.radius * Vec3{1, -1, 2};
        const auto at = [&](double part) {
            return centre + c.radius * (std::cos(part * turn) * e1 + std::sin(part * turn) * e2);
        };
        const LineHandle line = testing::new_line();
        const int options = 1 | (c.sense < 0 ? arc_setup::clockwise : 0);
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, options, at(0), at(1), centre, normal), GeoStatus::ok);
        ASSERT_EQ(std::abs(line->geo.at(0).du / line->geo.at(0).radius), 2 * pi);
        QDB_GEO_GLN_TONURBS(*line);
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        for (int i = 0; i <= 40; ++i) {
            const Vec3 p = testing::point_at(*line, line->smin + (line->smax - line->smin) * i / 40) - centre;
            EXPECT_NEAR(length(p), c.radius, 1e-9 * c.radius);
            EXPECT_NEAR(dot(p, normal), 0, 1e-9 * c.radius);
        }
    }
}

TEST(ToNurbs, ConvertsMovedWholeCirclesWhoseEndsLieAHairApartOnTheirCircle) {
    // About a centre, an end direction within a millionth of a radian past the start makes a whole circle and that
    // hair more. Converted as a closed circle about the line's normal, which a mirror or a turn keeps, it became
    // the circle beside its own, two radii off. The circle of radius r about c in the plane z = 0 from the angle
    // 0.7, in the `sense` of x to y, then mirrored in the yz plane or turned half about the x axis.
    struct Case {
        double radius, hair, sense;
        bool mirrored;
    };
    for (const Case& c : {Case{1.0, 1e-7, 1, true}, Case{1e-3, 5e-7, -1, false}, Case{1e6, 3e-8, -1, true}}) {
        SCOPED_TRACE(::testing::Message() << c.radius << " " << c.hair << " " << c.sense << " " << c.mirrored);
        const Vec3 centre = c.radius * Vec3{3, -2, 1};
        const auto at = [&](double angle) { return centre + c.radius * Vec3{std::cos(angle), std::sin(angle), 0}; };
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1 | (c.sense < 0 ? arc_setup::clockwise : 0), at(0.7),
                                       at(0.7 + c.sense * c.hair), centre, Vec3{0, 0, 1}),
                  GeoStatus::ok);
        const Mat3 over =
            c.mirrored ? Mat3{{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}} : Mat3{{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}};
        QDB_GEO_GLN_TRANS_0(*line, over);
        QDB_GEO_GLN_TONURBS(*line);
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        for (int i = 0; i <= 40; ++i) {
            const Vec3 p = testing::point_at(*line, line->smin + (line->smax - line->smin) * i / 40) - over * centre;
            EXPECT_NEAR(std::hypot(p.x, p.y), c.radius, 1e-9 * c.radius);
            EXPECT_NEAR(p.z, 0, 1e-9 * c.radius);
        }
    }
}

TEST(ToNurbs, ConvertsArcsOfMoreThanAWholeTurnWhole) {
    // The ends and end tangents of an arc of a whole turn and a hair, or of a quarter more, are those of the short
    // arc between them: taken as one piece, a circle of radius 1000 with ends a ten-millionth of a radian apart
    // became a straight line a tenth of a millimetre long over the circle's stations. Past a whole turn and a quarter
    // the arc went the way of its chord, and so became the short arc too: stored turning three half turns, a half
    // circle; exactly three half turns, mirrored or turned over, it was left as it was, its opposite end tangents
    // giving no side. The circle of radius r about c in the plane z = 0 from the angle 0.7, turning `turn` radians
    // (negative: clockwise), as set up about its centre or, past a hair, as stored; then mirrored in the yz plane,
    // turned half about the x axis or tilted. At the part q of its domain the curve lies near c + r (cos a, sin a, 0),
    // a = 0.7 + q turn, as far as the quarter arcs' rational parameters stray from the angle.
    constexpr double whole_turn = 2 * std::numbers::pi;
    struct Case {
        double radius, turn;
        int move;  // 0 none, 1 mirrored, 2 turned over, 3 tilted
    };
    for (const Case& c :
         {Case{1e3, whole_turn + 1e-7, 0}, Case{1e6, -(whole_turn + 1e-10), 1}, Case{1e9, whole_turn + 5e-7, 2},
          Case{1.0, 1.25 * whole_turn, 0}, Case{20.0, -1.125 * whole_turn, 1}, Case{1e3, 1.375 * whole_turn, 0},
          Case{1.0, -(1.5 * whole_turn - 1e-3), 3}, Case{1e-3, 1.5 * whole_turn + 1e-3, 3},
          Case{1e6, 2 * whole_turn - 1e-2, 1}, Case{20.0, -1e3, 2}, Case{1e9, 1.3 * whole_turn, 3},
          Case{1e3, 1.5 * whole_turn, 1}, Case{1.0, -1.5 * whole_turn, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.radius << " " << c.turn << " " << c.move);
        const Vec3 centre = c.radius * Vec3{3, -2, 1};
        const auto at = [&](double angle) { return centre + c.radius * Vec3{std::cos(angle), std::sin(angle), 0}; };
        const double sense = c.turn < 0 ? -1 : 1;
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1 | (sense < 0 ? arc_setup::clockwise : 0), at(0.7), at(0.7 + c.turn),
                                       centre, Vec3{0, 0, 1}),
                  GeoStatus::ok);
        line->geo[0].du = std::abs(c.turn) * c.radius;
        line->smax = line->geo[0].s1 = line->geo[0].du;
        const Mat3 over = std::array{
            Mat3::identity(), Mat3{{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}, Mat3{{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}},
            Mat3{{{{0.36, 0.48, -0.8}, {-0.8, 0.6, 0}, {0.48, 0.64, 0.6}}}}}[static_cast<std::size_t>(c.move)];
        QDB_GEO_GLN_TRANS_0(*line, over);
        QDB_GEO_GLN_TONURBS(*line);
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        for (int i = 0; i <= 40; ++i) {
            const double part = i / 40.0;
            const Vec3 p = testing::point_at(*line, line->smin + (line->smax - line->smin) * part);
            EXPECT_NEAR(length(p - over * at(0.7 + part * c.turn)), 0, 0.1 * c.radius);
            EXPECT_NEAR(length(p - over * centre), c.radius, 1e-9 * c.radius);
        }
    }
}

TEST(ToNurbs, LeavesALineWhoseArcsTurnMoreTogetherThanAnyUseAsItWas) {
    // Arcs stored turning beyond a whole turn count with the closed circles: one of 1,000 turns on a chord of a
    // radius converts, two of them, or one of 2,000, ask for more quarter arcs than any use and stay as they were.
    using std::numbers::pi;
    const double radius = 2;
    for (const auto& [turns, count] : {std::pair{1000.25, 1}, std::pair{1000.25, 2}, std::pair{2000.25, 1}}) {
        SCOPED_TRACE(::testing::Message() << turns << " " << count);
        const double length = 2 * pi * radius * turns;
        // Quarter arcs from the angle 0 and from a quarter turn, by turns.
        const LineHandle line = arcs_about_origin(radius, count, length, pi / 2, [](int k) { return k % 2 * pi / 2; });
        QDB_GEO_GLN_TONURBS(*line);
        if (count * turns > 1600) {
            EXPECT_EQ(line->type, line_type::arcs);
            EXPECT_EQ(line->geo.size(), static_cast<std::size_t>(count));
            continue;
        }
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        const double station = 2 * pi * radius * 600.125;  // an eighth of a turn beyond 600 turns
        EXPECT_NEAR(testing::point_at(*line, station).x, std::sqrt(2.0), 1e-6);
        EXPECT_NEAR(testing::point_at(*line, station).y, std::sqrt(2.0), 1e-6);
    }
}

TEST(ToNurbs, ConvertsALineOfManyArcsOfLessThanAWholeTurnWhateverTheyTurnTogether) {
    // Arcs of three quarters of a turn or more, up to a whole turn, were counted towards the most a line's long
    // arcs may turn together, though each asks for four quarter arcs at most: a line of 2,200 arcs of 0.8 turns, or
    // of 1,700 arcs of a hair less than a whole turn, was left as it was. Consecutive arcs of radius 2 about the
    // origin from the angle 0.3, each turning `turn`; at the end of the arc k the line lies at the angle
    // 0.3 + k turn, and everywhere on the circle.
    using std::numbers::pi;
    const double radius = 2;
    const auto at = [&](double angle) { return radius * Vec3{std::cos(angle), std::sin(angle), 0}; };
    for (const auto& [count, turn] : {std::pair{2200, 1.6 * pi}, std::pair{1700, 2 * pi - 1e-6}}) {
        SCOPED_TRACE(::testing::Message() << count << " " << turn);
        const double each = turn * radius;
        const LineHandle line =
            arcs_about_origin(radius, count, each, turn, [step = turn](int k) { return 0.3 + k * step; });
        QDB_GEO_GLN_TONURBS(*line);
        ASSERT_EQ(line->type, line_type::rational_nurbs);
        for (const int k : {1, count / 3, count - 1}) {
            testing::expect_near(testing::point_at(*line, k * each), at(0.3 + k * turn), 1e-9);
            EXPECT_NEAR(length(testing::point_at(*line, (k + 0.4) * each)), radius, 1e-9);
        }
    }
}

TEST(ToNurbs, KnotsFollowTheArcLengthsAndTheStations) {
    // Two arcs of lengths 10 and 20 over the stations 100 to 130.
    const LineHandle line = testing::new_line();
    line->type = line_type::arcs;
    line->tnorm = {0, 0, 1};
    for (const auto& [from, to, radius] : {std::tuple{0.0, 0.5, 20.0}, std::tuple{0.5, 1.5, 20.0}}) {
        LineSegment arc;
        arc.type = 1;
        arc.radius = radius;
        arc.p0 = {radius * std::cos(from), radius * std::sin(from), 0};
        arc.t0 = {-std::sin(from), std::cos(from), 0};
        arc.p1 = {radius * std::cos(to), radius * std::sin(to), 0};
        arc.t1 = {-std::sin(to), std::cos(to), 0};
        arc.s0 = 100 + radius * from;
        arc.s1 = 100 + radius * to;
        line->geo.push_back(arc);
    }
    line->smin = 100;
    line->smax = 130;
    QDB_GEO_GLN_TONURBS(*line);
    ASSERT_EQ(line->nseg, 7);
    const std::vector<double> expected = {100, 100, 100, 110, 110, 110, 130, 130, 130};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(line->knot[i], expected[i], 1e-12) << i;
    }
    EXPECT_EQ(line->smin, 100);
    EXPECT_EQ(line->smax, 130);
}

TEST(ToNurbs, LeavesOtherTypesAndSegmentsWithoutAnArc) {
    for (const int type : {-1, 3, 4}) {
        const LineHandle line = testing::new_line();
        line->type = type;
        line->geo.resize(1);
        QDB_GEO_GLN_TONURBS(*line);
        EXPECT_EQ(line->type, type);
        EXPECT_TRUE(line->cpt.empty());
    }
    const LineHandle cubic = testing::sample_cubic();
    QDB_GEO_GLN_TONURBS(*cubic);
    EXPECT_EQ(cubic->nseg, 5);
    // A segment of no length and no radius gives no arc: the line stays as it was.
    const LineHandle line = arc_line(arc_setup::through_points, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0});
    LineSegment point = line->geo[0];
    point.p0 = point.p1;
    point.radius = 0;
    line->geo.push_back(point);
    QDB_GEO_GLN_TONURBS(*line);
    EXPECT_EQ(line->type, line_type::arcs);
    EXPECT_EQ(line->geo.size(), 2u);
}

TEST(ToNurbs, ConvertsTheEndOfTheReferenceChain) {
    const LineHandle arc =
        arc_line(arc_setup::through_points | arc_setup::divided, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0});
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, arc));
    referring->smax = 3;
    QDB_GEO_GLN_TONURBS(*referring);
    EXPECT_EQ(arc->type, line_type::rational_nurbs);
    EXPECT_EQ(referring->type, line_type::undefined);
    EXPECT_EQ(referring->smax, 3);
}

}  // namespace
}  // namespace qvx::geo

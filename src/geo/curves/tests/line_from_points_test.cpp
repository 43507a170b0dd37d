// Straight lines and arcs from points.

#include "qvx/geo/curves/line_from_points.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "curve_fixtures.h"
#include "qvx/geo/evaluation/line_definition.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/geometry_store.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

using testing::expect_near;

TEST(ArcSetUp, MakesAStraightLineAboutTheSlotsVerticalAxis) {
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
    EXPECT_EQ(line->type, line_type::straight);
    ASSERT_EQ(line->geo.size(), 1u);
    EXPECT_EQ(line->geo[0].du, 10);
    EXPECT_EQ(line->geo[0].t0, (Vec3{1, 0, 0}));
    EXPECT_EQ(line->geo[0].t1, (Vec3{1, 0, 0}));
    EXPECT_EQ(line->geo[0].s1, 10);
    EXPECT_EQ(line->smax, 10);
    EXPECT_EQ(line->tnorm, (Vec3{0, 0, 1}));
    EXPECT_EQ(line->closed, 0);
    EXPECT_EQ(line->cbox.half_extents, (Vec3{5, 0, 0}));

    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {1, 1, 1}, {1, 1, 1}, {}), GeoStatus::ok);
    EXPECT_EQ(line->closed, 1);
    EXPECT_EQ(line->geo[0].t0, Vec3{});
    EXPECT_EQ(line->geo[0].s1, 0);
}

TEST(ArcSetUp, TakesTheNormalFromTheAxisConventionOfTheLinesSlot) {
    constexpr int slot = 7;
    Slot& store_slot = *geometry_store().slot(slot);
    const int kept = store_slot.axis_convention;
    for (const auto& [convention, normal] : {std::pair{-3, Vec3{0, 0, -1}}, std::pair{1, Vec3{1, 0, 0}}}) {
        store_slot.axis_convention = convention;
        const LineHandle line = QDB_GEO_GLN_ALLOCATE(slot, line_kind::structural, 1);
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {0, 10, 0}, {}), GeoStatus::ok);
        EXPECT_EQ(line->tnorm, normal) << convention;
    }
    store_slot.axis_convention = kept;
}

TEST(ArcSetUp, MakesHalfCirclesThroughPointsAndAboutCentres) {
    struct Case {
        int options;
        Vec3 third;
        double radius;
        Vec3 start_tangent;
        Vec3 end_tangent;
    };
    for (const Case& c : {Case{arc_setup::through_points, {0, 1, 0}, 1, {0, 1, 0}, {0, -1, 0}},
                          Case{1 | arc_setup::clockwise, {0, 0, 0}, -1, {0, -1, 0}, {0, 1, 0}}}) {
        SCOPED_TRACE(c.options);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, c.options, {1, 0, 0}, {-1, 0, 0}, c.third, Vec3{0, 0, 1}), GeoStatus::ok);
        EXPECT_EQ(line->type, line_type::arcs);
        ASSERT_EQ(line->geo.size(), 1u);
        const LineSegment& arc = line->geo[0];
        EXPECT_EQ(arc.radius, c.radius);
        EXPECT_EQ(arc.k0, 1 / c.radius);
        EXPECT_NEAR(arc.du, pi, 1e-15);
        expect_near(arc.t0, c.start_tangent);
        expect_near(arc.t1, c.end_tangent);
        expect_near(arc.p1, {-1, 0, 0});
    }
}

TEST(ArcSetUp, TurnsAboutANormalOfAnyLength) {
    // A normal whose length overflowed was divided into the zero vector, and the arc refused as degenerate.
    // Counter-clockwise about -z, the arc from (10, 0, 0) about the origin to the ray along y turns three
    // quarters.
    for (const double size : {1.0, 1e-3, 1e200, 1e308}) {
        SCOPED_TRACE(size);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, Vec3{0, 0, -size}),
                  GeoStatus::ok);
        EXPECT_NEAR(line->smax - line->smin, 15 * pi, 1e-12);
        expect_near(line->tnorm, {0, 0, -1});
    }
}

TEST(ArcSetUp, LaysASmallArcThroughThreePointsInTheirPlane) {
    // The normal of the points' plane, a product of two chords, was taken for one too short below a radius of
    // about 1e-4, and the slot's vertical axis used: the half circle through (r, 0, 0), (0, 0, r) and
    // (-r, 0, 0) was laid in the plane z = 0, away from its third point.
    for (const double radius : {1e-5, 1e-6}) {
        SCOPED_TRACE(radius);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, {radius, 0, 0}, {-radius, 0, 0},
                                       {0, 0, radius}),
                  GeoStatus::ok);
        EXPECT_NEAR(line->smax - line->smin, pi * radius, 1e-12 * radius);
        expect_near(line->tnorm, {0, -1, 0});
        expect_near(line->geo[0].t0, {0, 0, 1});  // from (r, 0, 0) up towards the third point
    }
}

TEST(ArcSetUp, LaysASmallArcThroughThreePointsFarFromTheOrigin) {
    // The centre was solved from differences of the points' squared distances from the origin, which cancel
    // for a small circle far from it: through points of radius 1e-7 about (3, -2, 1) the arc came out 0.7 %
    // long, and at 1e-9 five hundred times too long. The circle of radius r in the plane of the orthonormal
    // e1, e2 about c, from 0 through 100 to 250 degrees, is r times 250 degrees long.
    const Vec3 c{3, -2, 1};
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    for (const double radius : {1e-5, 1e-7, 1e-9}) {
        SCOPED_TRACE(radius);
        const auto at = [&](double degrees) {
            const double angle = degrees * pi / 180;
            return c + radius * (std::cos(angle) * e1 + std::sin(angle) * e2);
        };
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, at(0), at(250), at(100)), GeoStatus::ok);
        EXPECT_NEAR(line->smax - line->smin, radius * 250 * pi / 180, 1e-6 * radius);
        expect_near(line->tnorm, cross(e1, e2), 1e-6);  // the points themselves hold no more
        EXPECT_NEAR(length(line->geo.back().p1 - at(250)), 0, 1e-6 * radius);
    }
}

TEST(ArcSetUp, LaysArcsThroughThreePointsOfAnySize) {
    // The centre's system, the plane's normal and the arc's angle were taken of products of the chords, which
    // vanish or overflow: below a radius of about 1e-160 and above about 1e150 the points were refused as
    // collinear, or their arc as degenerate. The circle of radius r in the plane of the orthonormal e1, e2 about
    // r (1, -1, 2), from 0 through 100 to 250 degrees, is r times 250 degrees long.
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    for (const double radius : {1e-300, 1e-200, 1e-160, 1e152, 1e200, 1e300}) {
        SCOPED_TRACE(radius);
        const Vec3 c = radius * Vec3{1, -1, 2};
        const auto at = [&](double degrees) {
            const double angle = degrees * pi / 180;
            return c + radius * (std::cos(angle) * e1 + std::sin(angle) * e2);
        };
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, at(0), at(250), at(100)), GeoStatus::ok);
        EXPECT_NEAR(line->smax - line->smin, radius * 250 * pi / 180, 1e-12 * radius);
        EXPECT_NEAR(std::abs(line->geo.front().radius), radius, 1e-12 * radius);
        expect_near(line->tnorm, cross(e1, e2), 1e-12);
        const Vec3 end = line->geo.back().p1 - at(250);
        EXPECT_NEAR(std::hypot(end.x, end.y, end.z), 0, 1e-12 * radius);
    }
}

TEST(ArcSetUp, LaysAnArcThroughThreePointsThatTurnsLessThanAMillionthAsThatArc) {
    // An angle below 1e-6 was taken a whole turn further, as for end directions that agree about a centre: the
    // flat arc through three points 0.5 apart on a circle of radius 1e6 became a circle 6.3e6 long. The arc of
    // radius r in the tilted plane of the orthonormal e1, e2 from 0 through 0.37 of its angle to its angle.
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    struct Case {
        double radius, angle;
    };
    for (const Case& arc : {Case{1e6, 5e-7}, Case{1e3, 1e-7}, Case{1.0, 9e-7}}) {
        const double radius = arc.radius;
        const double angle = arc.angle;
        for (const int options : {arc_setup::through_points, arc_setup::through_points | arc_setup::divided}) {
            SCOPED_TRACE(::testing::Message() << radius << " " << angle << " " << options);
            const Vec3 c = radius * Vec3{1, -1, 2};
            const auto at = [&](double part) {
                return c + radius * (std::cos(part * angle) * e1 + std::sin(part * angle) * e2);
            };
            const LineHandle line = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, options, at(0), at(1), at(0.37)), GeoStatus::ok);
            EXPECT_EQ(line->nseg, 1);
            EXPECT_NEAR(line->smax - line->smin, radius * angle, 1e-6 * radius * angle);
            EXPECT_NEAR(length(line->geo.back().p1 - at(1)), 0, 1e-15 * radius);
        }
    }
}

TEST(ArcSetUp, LaysAnArcOfAlmostAWholeTurnThroughThreePointsInTheirPlane) {
    // The plane's normal was the product of the sides at the third point, whose angle is all but zero where the
    // first and second lie close: its rounding tilted the plane by 5e-12, which put the end point as far out of
    // it, and the line, whose plane its chord gives, then ran 3e-4 radii off its circle halfway round. The arc
    // of radius r in the tilted plane of the orthonormal e1, e2, from 0 through 0.37 of its angle to its angle.
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    for (const double radius : {1.0, 1e3}) {
        for (const double angle : {2 * pi - 2e-4, 2 * pi - 1e-3}) {
            SCOPED_TRACE(::testing::Message() << radius << " " << angle);
            const Vec3 c = radius * Vec3{1, -1, 2};
            const auto at = [&](double part) {
                return c + radius * (std::cos(part * angle) * e1 + std::sin(part * angle) * e2);
            };
            const LineHandle line = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, at(0), at(1), at(0.37)), GeoStatus::ok);
            expect_near(line->tnorm, cross(e1, e2), 1e-10);
            for (const double part : {0.25, 0.5, 0.75}) {
                LinePoint point;
                ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(0), line->smin + part * radius * angle,
                                         LineRequest{}, point),
                          0);
                expect_near(point.point, at(part), 1e-7 * radius);
            }
        }
    }
}

TEST(ArcSetUp, EvaluatesAnArcOfAlmostAWholeTurnOnItsCircleWhateverItsSize) {
    // The plane of an arc was taken from its start tangent and its chord, which for an arc within a hair of a
    // whole turn runs back along the tangent, its rounding far beyond the angle between them: the arc of radius
    // 1e6 short of a whole turn by 1e-10 ran 1.4 radii out of its plane, and arcs short by 1e-4 3e-8 radii; arcs
    // whose chord was too short to give a plane with the start tangent, or whose end tangents were too nearly
    // parallel to give one, still ran up to 6e-8 and 1.5 radii out of it. The arc in the tilted plane of the
    // orthonormal e1, e2 from 0 through `part` of its angle to its angle, turning in the `sense` of e1 to e2,
    // about a centre `out` radii from the origin; the circle through the three points as they are rounded, in long
    // double, is the oracle. The tolerance grows as the inverse of the shortfall where the end tangents alone
    // could give the plane; arcs nearer a whole turn lie in the plane of the line's normal.
    using Wide = long double;
    const auto wide = [](const Vec3& v) { return std::array<Wide, 3>{v.x, v.y, v.z}; };
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    struct Case {
        double radius, shortfall, part, tolerance;
        double sense = 1;
        double out = 1;
    };
    for (const Case& arc :
         {Case{1e6, 1e-10, 0.03, 1e-5}, Case{1e6, 1e-11, 0.97, 1e-4}, Case{1e3, 1e-4, 0.37, 1e-10},
          Case{1.0, 1e-4, 0.03, 1e-10}, Case{1e3, 1e-8, 0.5, 1e-12, -1, 3}, Case{1e6, 1e-8, 0.97, 1e-12, 1, 0},
          Case{1e8, 1e-14, 0.97, 1e-12, -1, 0}, Case{1e8, 1e-14, 0.03, 1e-12, -1, 0}}) {
        SCOPED_TRACE(::testing::Message()
                     << arc.radius << " " << arc.shortfall << " " << arc.part << " " << arc.sense << " " << arc.out);
        const double angle = arc.sense * (2 * pi - arc.shortfall);
        const Vec3 c = arc.out * arc.radius * Vec3{1, -1, 2};
        const auto at = [&](double part) {
            return c + arc.radius * (std::cos(part * angle) * e1 + std::sin(part * angle) * e2);
        };
        const Vec3 first = at(0), second = at(1), third = at(arc.part);
        // The circle through the rounded points, about the first: a = second - first, b = third - first.
        const auto p = wide(first);
        std::array<Wide, 3> a{}, b{};
        for (int i = 0; i < 3; ++i) {
            a[i] = wide(second)[i] - p[i];
            b[i] = wide(third)[i] - p[i];
        }
        const auto cross_of = [](const std::array<Wide, 3>& u, const std::array<Wide, 3>& v) {
            return std::array<Wide, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        };
        const auto dot_of = [](const std::array<Wide, 3>& u, const std::array<Wide, 3>& v) {
            return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
        };
        const auto n = cross_of(a, b);
        std::array<Wide, 3> mixed{};
        for (int i = 0; i < 3; ++i) {
            mixed[i] = dot_of(a, a) * b[i] - dot_of(b, b) * a[i];
        }
        const auto offset = cross_of(mixed, n);
        std::array<Wide, 3> centre{}, normal{};
        for (int i = 0; i < 3; ++i) {
            centre[i] = p[i] + offset[i] / (2 * dot_of(n, n));
            normal[i] = n[i] / std::sqrt(dot_of(n, n));
        }
        const auto from_centre = [&](const Vec3& x) {
            std::array<Wide, 3> r{};
            for (int i = 0; i < 3; ++i) {
                r[i] = wide(x)[i] - centre[i];
            }
            return r;
        };
        const Wide radius = std::sqrt(dot_of(from_centre(first), from_centre(first)));

        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, first, second, third), GeoStatus::ok);
        for (const double part : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE(part);
            LinePoint point;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(0), line->smin + part * (line->smax - line->smin),
                                     LineRequest{}, point),
                      0);
            const auto r = from_centre(point.point);
            EXPECT_NEAR(static_cast<double>(std::sqrt(dot_of(r, r)) / radius), 1, arc.tolerance);
            EXPECT_NEAR(static_cast<double>(dot_of(r, normal) / radius), 0, arc.tolerance);
        }
    }
}

TEST(ArcSetUp, EvaluatesAWholeCircleWhoseEndDirectionIsAHairOnOnItsCircle) {
    // About a centre, an end direction within a millionth of a radian past the start makes a whole circle and that
    // hair more; its end tangents' product then points along its normal, not against it as short of a whole turn,
    // and the circle was evaluated, and fitted, as the one beside its own: two radii off. The circle of radius r
    // about c in the plane of the orthonormal e1, e2 from the angle 0.7, in the `sense` of e1 to e2: at station s
    // it lies at c + r (cos a, sin a) with a = 0.7 + sense s / r.
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    struct Case {
        double radius, hair, sense;
        bool tilted;
    };
    for (const Case& circle : {Case{1.0, 1e-7, 1, false}, Case{1e6, 5e-7, -1, false}, Case{1e-3, 3e-8, 1, true},
                               Case{1e3, 9e-7, -1, true}}) {
        SCOPED_TRACE(::testing::Message() << circle.radius << " " << circle.hair << " " << circle.sense);
        const Vec3 x = circle.tilted ? e1 : Vec3{1, 0, 0};
        const Vec3 y = circle.tilted ? e2 : Vec3{0, 1, 0};
        const Vec3 c = circle.radius * Vec3{3, -2, 1};
        const auto at = [&](double angle) { return c + circle.radius * (std::cos(angle) * x + std::sin(angle) * y); };
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1 | (circle.sense < 0 ? arc_setup::clockwise : 0), at(0.7),
                                       at(0.7 + circle.sense * circle.hair), c, cross(x, y)),
                  GeoStatus::ok);
        for (const double part : {0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE(part);
            LinePoint point;
            const double station = line->smin + part * (line->smax - line->smin);
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(0), station, LineRequest{}, point), 0);
            expect_near(point.point, at(0.7 + circle.sense * station / circle.radius), 1e-9 * circle.radius);
        }
        LineCircle<double> fitted;
        ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(line.get(), 0, fitted), circle_code::arc);
        expect_near(fitted.centre, c, 1e-9 * circle.radius);
    }
}

TEST(ArcSetUp, BoxesArcsOfMoreThanHalfATurn) {
    // The box held the Bezier points of the cubic through the arc's ends: beyond half a turn the arc ran out of
    // it, by 0.29 radii at 240 degrees and 2 radii for a whole circle, whose box was a line along its tangent.
    const double radius = 3;
    const Vec3 centre{10, -4, 2};
    for (const double degrees : {90.0, 180.0, 240.0, 300.0, 359.0, 360.0}) {
        for (const int divided : {0, arc_setup::divided}) {
            SCOPED_TRACE(::testing::Message() << degrees << " " << divided);
            const double angle = degrees * pi / 180;
            const auto at = [&](double a) { return centre + radius * Vec3{std::cos(a), std::sin(a), 0}; };
            const LineHandle line = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1 | divided, at(0.5), at(0.5 + angle), centre, Vec3{0, 0, 1}),
                      GeoStatus::ok);
            // The arc's extremes in x and y, from its end points and the quarter points it passes.
            Vec3 low = at(0.5);
            Vec3 high = at(0.5);
            for (int k = 0; k <= 400; ++k) {
                const Vec3 p = at(0.5 + angle * k / 400);
                low = {std::min(low.x, p.x), std::min(low.y, p.y), 2};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), 2};
            }
            const ItemBox& box = line->cbox;
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_LE(box.centre[axis] - box.half_extents[axis], low[axis] + 1e-12);
                EXPECT_GE(box.centre[axis] + box.half_extents[axis], high[axis] - 1e-12);
                // and not much larger than the arc: the Bezier points of quarter turns stray at most 0.42 radii.
                EXPECT_LE(2 * box.half_extents[axis], high[axis] - low[axis] + 0.9 * radius);
            }
        }
    }
}

TEST(ArcSetUp, DividesArcsIntoPiecesOfLessThanSixtyDegrees) {
    const LineHandle half = testing::new_line();
    ASSERT_EQ(
        QDB_GEO_GLN_SETUPARC(*half, arc_setup::through_points | arc_setup::divided, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}),
        GeoStatus::ok);
    ASSERT_EQ(half->nseg, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(half->geo[static_cast<std::size_t>(k)].s1, (k + 1) * pi / 4, 1e-15);
        EXPECT_NEAR(half->geo[static_cast<std::size_t>(k)].du, pi / 4, 1e-15);
    }
    expect_near(half->geo[1].p1, {0, 1, 0});
    expect_near(half->geo[3].p1, {-1, 0, 0});

    const LineHandle circle = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*circle, 1 | arc_setup::divided, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, Vec3{0, 0, 1}),
              GeoStatus::ok);
    EXPECT_EQ(circle->nseg, 7);
    EXPECT_EQ(circle->closed, 1);
    EXPECT_NEAR(circle->smax, 2 * pi, 1e-14);
}

TEST(ArcSetUp, EndsTheLastPieceOfADividedArcAtTheEndOfItsStations) {
    // The pieces' stations were summed step by step, and the last piece ended an ulp or more off the line's
    // end: past it, or short of it with the stations between in no piece; and where the steps rounded up, a piece
    // before the last passed the end and the last ran backwards.
    using Range = std::array<double, 2>;
    for (const std::optional<Range> range :
         {std::optional<Range>{}, std::optional{Range{0.1, 0.7}}, std::optional{Range{0.001, 7.7}},
          std::optional{Range{-0.7, -0.1}}, std::optional{Range{1e15, 1e15 + 7}}, std::optional{Range{-1e300, 0}},
          std::optional{Range{1e15, 1e15 + 1.375}}, std::optional{Range{-8e307, 8e307}}}) {
        for (const double degrees : {100.0, 200.0, 300.0, 350.0, 359.95}) {
            const double angle = degrees * pi / 180;
            const LineHandle line = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1 | arc_setup::divided | arc_setup::given_stations, {1, 0, 0},
                                           {std::cos(angle), std::sin(angle), 0}, {0, 0, 0}, Vec3{0, 0, 1}, range),
                      GeoStatus::ok);
            ASSERT_GT(line->nseg, 1);
            EXPECT_EQ(line->geo.front().s0, line->smin);
            for (std::size_t k = 1; k < line->geo.size(); ++k) {
                EXPECT_EQ(line->geo[k].s0, line->geo[k - 1].s1);
                EXPECT_LT(line->geo[k].s0, line->geo[k].s1);
            }
            EXPECT_EQ(line->geo.back().s1, line->smax) << degrees << " degrees from " << line->smin;
        }
    }
}

TEST(ArcSetUp, RefusesCollinearPointsAndDegenerateArcsWithoutTouchingTheLine) {
    const LineHandle line = testing::new_line();
    EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}),
              GeoStatus::collinear_points);
    // Ends that coincide were answered 0 with nothing set up.
    EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}),
              GeoStatus::collinear_points);
    EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, {3, 1, 0}, {3, 1, 0}, {3, 1, 0}),
              GeoStatus::collinear_points);
    EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, 1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, Vec3{0, 0, 1}),
              GeoStatus::degenerate_arc);
    EXPECT_EQ(line->type, line_type::undefined);
    EXPECT_TRUE(line->geo.empty());
}

TEST(ArcSetUp, TakesStationsFromTheRange) {
    const LineHandle line = testing::new_line();
    using Range = std::array<double, 2>;
    for (const auto& [range, end] : {std::pair{Range{100, 100}, 110.0}, std::pair{Range{100, 120}, 120.0}}) {
        ASSERT_EQ(
            QDB_GEO_GLN_SETUPARC(*line, arc_setup::given_stations, {0, 0, 0}, {10, 0, 0}, {}, std::nullopt, range),
            GeoStatus::ok);
        EXPECT_EQ(line->smin, 100);
        EXPECT_EQ(line->smax, end);
    }
}

}  // namespace
}  // namespace qvx::geo

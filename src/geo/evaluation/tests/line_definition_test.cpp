// The definition data of straight, circular and NURBS lines.

#include "qvx/geo/evaluation/line_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "query_fixture.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/storage/record_layouts.h"

namespace qvx::geo {
namespace {

constexpr double infinite_radius = std::numeric_limits<double>::max();

/// A rational NURBS axis of degree 2 through control points (0, 0, 0), (1, 1, 0), (2, 0, 0) with weights 1,
/// 0.5, 1, stored weighted; knots 0, 0, 0, 1, 1, 1, of which the store keeps the inner four.
LineHandle rational_parabola() {
    LineHandle item = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000007);
    item->type = line_type::rational_nurbs;
    item->degree = 2;
    item->nseg = 3;
    item->cpt_rows = 4;
    item->cpt = {0, 0, 0, 1, 0.5, 0.5, 0, 0.5, 2, 0, 0, 1};
    item->knot = {0, 0, 1, 1};
    return item;
}

class LineDefinition : public QueryTest {};

TEST_F(LineDefinition, FitTheCircleOfALineFromItsEnds) {
    struct Case {
        const char* name;
        LineHandle line;
        int code;
        Vec3 centre;
        double radius;
    };
    const Case cases[] = {
        {"quarter circle", quarter_circle(), circle_code::arc, {0, 0, 0}, 5},
        {"half circle: the chord's midpoint",
         axis_from_points(1000002, 1, {5, 0, 0}, {-5, 1e-12, 0}),
         circle_code::arc,
         {0, 0, 0},
         5},
        {"straight",
         straight_axis(1000003, {0, 0, 0}, {4, 0, 0}),
         circle_code::not_arc | circle_code::parallel_ends,
         {0, 0, 0},
         infinite_radius},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LineCircle<double> circle;
        ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(test.line.get(), 0, circle), test.code);
        EXPECT_NEAR(length(circle.centre - test.centre), 0, 1e-9);
        EXPECT_EQ(circle.radius == infinite_radius, test.radius == infinite_radius);
        if (test.radius != infinite_radius) {
            EXPECT_NEAR(circle.radius, test.radius, 1e-9);
        }
        EXPECT_EQ(circle.normal, (Vec3{0, 0, 1}));
    }
    LineCircle<double> circle;
    EXPECT_EQ(QDB_GEO_GET_GLN_CIRCLE8(nullptr, 0, circle), 128);
}

TEST_F(LineDefinition, FitTheCircleOfAnArcOnTheSideItTurnsTo) {
    // The stored radius moved the ends to the left of their tangents about the z reference, so an arc turning
    // clockwise about it, set up so (a negative radius) or mirrored (which keeps its radius), had the circle
    // beside its own, its centre 1.4 to 2 radii off, answered as found. The arc of radius 5 about (1, 2, 0)
    // from angle 0 through `turn` (negative: clockwise), in the plane z = 0, or mirrored in the yz plane.
    struct Case {
        double turn;
        bool mirrored;
    };
    constexpr double pi = std::numbers::pi;
    for (const Case& c : {Case{-pi / 2, false}, Case{-1.5 * pi - 1e-3, false}, Case{-2 * pi + 1e-8, false},
                          Case{pi / 2, true}, Case{2 * pi - 1e-4, true}, Case{pi / 3, false}}) {
        SCOPED_TRACE(::testing::Message() << c.turn << " " << c.mirrored);
        const Vec3 centre{1, 2, 0};
        const Vec3 end = centre + 5.0 * Vec3{std::cos(c.turn), std::sin(c.turn), 0};
        LineHandle arc = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, 1 | (c.turn < 0 ? arc_setup::clockwise : 0), centre + Vec3{5, 0, 0}, end,
                                       centre, Vec3{0, 0, 1}),
                  GeoStatus::ok);
        Vec3 expected = centre;
        if (c.mirrored) {
            ASSERT_TRUE(QDB_GEO_GLN_TRANS(*arc, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
            expected.x = -expected.x;
        }
        LineCircle<double> circle;
        ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(arc.get(), 0, circle), circle_code::arc);
        EXPECT_NEAR(length(circle.centre - expected), 0, 1e-9);
        EXPECT_NEAR(circle.radius, 5, 1e-9);
        // The z reference, which a mirror in an upright plane leaves pointing up.
        EXPECT_EQ(circle.normal, (Vec3{0, 0, 1}));
    }
}

TEST_F(LineDefinition, TakeTheMeanDistanceWhenTheStoredRadiusIsOffByMoreThanFivePercent) {
    // A quarter circle of radius 5.5 whose segment claims 5.
    LineHandle arc = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, 1, {5.5, 0, 0}, {0, 5.5, 0}, {}, Vec3{0, 0, 1}), GeoStatus::ok);
    arc->geo.front().radius = 5;
    LineCircle<double> circle;
    ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(arc.get(), 0, circle), 0);
    EXPECT_NEAR(circle.radius, 5.5, 1e-9);
    arc->geo.front().radius = 5.3;  // within 5 %: kept
    ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(arc.get(), 0, circle), 0);
    EXPECT_EQ(circle.radius, 5.3);
}

TEST_F(LineDefinition, GiveTheEndsOfAStraightLineAndSayWhetherItIsOne) {
    straight_axis(1000003, {1, 2, 3}, {4, 6, 3});
    quarter_circle();
    Vec3f start;
    Vec3f end;
    EXPECT_EQ(QDB_GEO_GET_GLN_STRAIGHT1(std::array{1000003}, 0, start, end), 0);
    EXPECT_EQ(start, (Vec3f{1, 2, 3}));
    EXPECT_EQ(end, (Vec3f{4, 6, 3}));
    EXPECT_EQ(QDB_GEO_GET_GLN_STRAIGHT1(std::array{1000001}, 0, start, end), 2);
    EXPECT_NEAR(end.y, 5, 1e-6);
    EXPECT_EQ(QDB_GEO_GET_GLN_STRAIGHT1(std::array{1000009}, 0, start, end), 128);

    // A structural line over part of the arc: its ends evaluated on request, else those of the geometry.
    put(31, 4, {records::record_of(records::LineReference{-1000001, 0, 0, 1})});
    LineCircle<float> circle;
    ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE1(std::array{4}, definition_option::evaluated_ends, circle), 0);
    EXPECT_NEAR(circle.end.x, 5 * std::cos(0.2), 1e-5);
    EXPECT_NEAR(circle.radius, 5, 1e-5);
    ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE1(std::array{4}, 0, circle), 0);
    EXPECT_NEAR(circle.end.y, 5, 1e-5);
}

TEST_F(LineDefinition, HandOutNurbsDataUnweightedOrAsStored) {
    const LineHandle parabola = rational_parabola();
    std::array<std::array<double, 4>, 5> points{};
    std::array<double, 8> knots{};
    NurbsArrays<double> query{-1, points, 0, knots, 0};
    ASSERT_EQ(QDB_GEO_GET_GLN_NURBS8(parabola.get(), 0, query), 0);
    EXPECT_EQ(query.degree, 2);
    EXPECT_EQ(query.point_count, 3);
    EXPECT_EQ(query.knot_count, 4);
    EXPECT_EQ(points[0], (std::array<double, 4>{}));  // no array touched

    NurbsArrays<double> all{0, points, 5, knots, 8};
    ASSERT_EQ(QDB_GEO_GET_GLN_NURBS8(parabola.get(), 0, all), 0);
    EXPECT_EQ(all.point_count, 3);
    EXPECT_EQ(points[1], (std::array<double, 4>{1, 1, 0, 0.5}));
    EXPECT_EQ(all.knot_count, 4);
    EXPECT_EQ(knots[2], 1);

    NurbsArrays<double> weighted{0, points, 2, knots, 3};
    ASSERT_EQ(QDB_GEO_GET_GLN_NURBS8(parabola.get(), definition_option::weighted, weighted), 0);
    EXPECT_EQ(points[1], (std::array<double, 4>{0.5, 0.5, 0, 0.5}));
    EXPECT_EQ(weighted.point_count, 2);
    EXPECT_EQ(weighted.knot_count, 3);

    // A line that refers to the NURBS line gives the data of the end of its own chain.
    Line referring(0, 31, 3);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(referring, parabola));
    std::array<std::array<float, 4>, 3> single{};
    std::array<float, 4> single_knots{};
    NurbsArrays<float> narrow{0, single, 3, single_knots, 4};
    ASSERT_EQ(QDB_GEO_GET_GLN_NURBS2(&referring, 0, narrow), 0);
    EXPECT_EQ(single[1], (std::array<float, 4>{1, 1, 0, 0.5f}));
    EXPECT_EQ(single_knots[3], 1);
}

TEST_F(LineDefinition, FailForLinesWithoutNurbsData) {
    const LineHandle arc = quarter_circle();
    std::array<std::array<float, 4>, 3> points{};
    std::array<float, 4> knots{};
    NurbsArrays<float> arrays{9, points, 3, knots, 4};
    EXPECT_EQ(QDB_GEO_GET_GLN_NURBS1(std::array{1000001}, 0, arrays), no_nurbs_data);
    EXPECT_EQ(arrays.degree, 0);
    arrays.degree = 9;
    EXPECT_EQ(QDB_GEO_GET_GLN_NURBS1(std::array{1000009}, 0, arrays), 128);
    EXPECT_EQ(arrays.degree, 0);

    // A polynomial NURBS line of three values a point has weights of 1.
    LineHandle polynomial = rational_parabola();
    polynomial->type = line_type::nurbs;
    polynomial->cpt_rows = 3;
    polynomial->cpt = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    NurbsArrays<float> plain{0, points, 3, knots, 4};
    ASSERT_EQ(QDB_GEO_GET_GLN_NURBS2(polynomial.get(), 0, plain), 0);
    EXPECT_EQ(points[1], (std::array<float, 4>{1, 1, 0, 1}));
}

}  // namespace
}  // namespace qvx::geo

// Small queries on one line item.

#include "qvx/geo/evaluation/line_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "query_fixture.h"

namespace qvx::geo {
namespace {

LineSegment arc_segment(double radius, double s0, double s1) {
    LineSegment segment;
    segment.type = 1;
    segment.radius = radius;
    segment.s0 = s0;
    segment.s1 = s1;
    return segment;
}

class LineQueries : public QueryTest {};

TEST_F(LineQueries, GiveTheStoredBoxInItsThreeForms) {
    Line item(0, 3, 1000001);
    item.cbox = {{1, 2, 3}, {4, 0.5, 6}};
    EXPECT_EQ(GLN_CBOX(item), item.cbox);
    const BoxCorners corners = GLN_EBOX(item);
    EXPECT_EQ(corners.lower, (Vec3{-3, 1.5, -3}));
    EXPECT_EQ(corners.upper, (Vec3{5, 2.5, 9}));
    const BoxCube cube = GLN_SBOX(item);
    EXPECT_EQ(cube.half, 6);
    EXPECT_EQ(cube.centre, (Vec3{1, 2, 3}));
}

TEST_F(LineQueries, TellCirclesByTheRadiiOfTheirGeometry) {
    struct Case {
        const char* name;
        int type;
        std::vector<double> radii;
        bool circle;
    };
    const Case cases[] = {
        {"one small arc", 1, {0.1}, true}, {"two arcs of one radius", 1, {5, 5}, true},
        {"two radii", 1, {5, 6}, false},   {"straight", 0, {0}, false},
        {"an alignment", 2, {5}, false},   {"no segments", 1, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto geometry = std::make_shared<Line>(0, 3, 1000002);
        geometry->type = test.type;
        for (const double radius : test.radii) {
            geometry->geo.push_back(arc_segment(radius, 0, 1));
        }
        EXPECT_EQ(GLN_ISCIRCLE(*geometry), test.circle);
        // A referring line is a circle when the end of its chain is, whatever its own type says.
        Line referring(0, 31, 7);
        ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(referring, geometry));
        EXPECT_EQ(GLN_ISCIRCLE(referring), test.circle);
    }
}

TEST_F(LineQueries, EvaluateAStraightItemAlongItsFirstSegment) {
    Line item(0, 3, 1000001);
    item.type = line_type::straight;
    Vec3 point;
    Vec3 tangent;
    EXPECT_EQ(GLN_EVAL_STRAIGHT(item, 1, point, tangent), 128);  // no segment to read

    LineSegment segment;
    segment.type = 1;
    segment.p0 = {1, 1, 0};
    segment.p1 = {5, 1, 0};
    segment.t0 = {1, 0, 0};
    item.geo.push_back(segment);
    item.smin = 10;
    item.smax = 14;
    struct Case {
        double station;
        Vec3 point;
    };
    for (const Case& test : {Case{11, {2, 1, 0}}, Case{14, {5, 1, 0}}, Case{16, {7, 1, 0}}, Case{8, {-1, 1, 0}}}) {
        SCOPED_TRACE(test.station);
        EXPECT_EQ(GLN_EVAL_STRAIGHT(item, test.station, point, tangent), 0);
        EXPECT_EQ(point, test.point);  // not clamped: beyond the domain the segment is extended
        EXPECT_EQ(tangent, (Vec3{1, 0, 0}));
    }
    item.smax = item.smin + 1e-11;
    EXPECT_EQ(GLN_EVAL_STRAIGHT(item, 12, point, tangent), 0);
    EXPECT_EQ(point, segment.p0);
    EXPECT_EQ(tangent, Vec3{});
}

TEST_F(LineQueries, EvaluateAStraightAtItsEndsAndFarBeyondThemOnIt) {
    // The ends weighed by the stations cancel beyond them what the ends share: a thousand million beyond a
    // straight 1.1 long, a million from the origin, the point lay 0.1 off the line; and at its end stations the
    // weighed ends did not always round to the ends (here the end's x and y).
    Line item(0, 3, 1000001);
    item.type = line_type::straight;
    LineSegment segment;
    segment.type = 1;
    segment.p0 = {1e6 + 0.3, -2e6 + 0.7, 12.1};
    segment.p1 = {1e6 + 0.96, -2e6 + 1.58, 12.1};
    segment.t0 = {0.6, 0.8, 0};
    item.geo.push_back(segment);
    item.smin = 0;
    item.smax = 1.1;
    Vec3 point;
    Vec3 tangent;
    EXPECT_EQ(GLN_EVAL_STRAIGHT(item, 0, point, tangent), 0);
    EXPECT_EQ(point, segment.p0);
    EXPECT_EQ(GLN_EVAL_STRAIGHT(item, 1.1, point, tangent), 0);
    EXPECT_EQ(point, segment.p1);
    const Vec3 step = segment.p1 - segment.p0;
    for (const double beyond : {1e9, -1e9}) {
        SCOPED_TRACE(beyond);
        EXPECT_EQ(GLN_EVAL_STRAIGHT(item, beyond > 0 ? 1.1 + beyond : beyond, point, tangent), 0);
        const Vec3 expected = (beyond > 0 ? segment.p1 : segment.p0) + (beyond / 1.1) * step;
        EXPECT_NEAR(point.x, expected.x, 1e-6);
        EXPECT_NEAR(point.y, expected.y, 1e-6);
        EXPECT_NEAR(point.z, expected.z, 1e-6);
    }
}

TEST_F(LineQueries, FindTheFirstSecondaryAxisOfANumber) {
    Line item(0, 3, 1000001);
    EXPECT_EQ(GLN_SECONDARY_INDEX(item, 2), 0);
    for (const int id : {4, 2, 2}) {
        SecondaryAxis axis;
        axis.id = id;
        item.sec.push_back(axis);
    }
    EXPECT_EQ(GLN_SECONDARY_INDEX(item, 2), 2);
    EXPECT_EQ(GLN_SECONDARY_INDEX(item, 4), 1);
    EXPECT_EQ(GLN_SECONDARY_INDEX(item, 3), 0);
}

TEST_F(LineQueries, GiveEndsFromTheSegmentsOrEvaluatedForAReferringLine) {
    const LineHandle arc = quarter_circle();
    EXPECT_NEAR(GLN_SMAX(*arc) - GLN_SMIN(*arc), 2.5 * std::numbers::pi, 1e-12);
    EXPECT_EQ(GLN_XYZA(*arc), arc->geo.front().p0);
    EXPECT_EQ(GLN_DXYZE(*arc), arc->geo.back().t1);
    EXPECT_EQ(GLN_TNORM(*arc), (Vec3{0, 0, 1}));
    EXPECT_NEAR(GLN_AL(*arc), 2.5 * std::numbers::pi, 1e-9);

    // A line that refers to the arc over part of its stations has no segments of its own.
    Line part(0, 31, 9);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(part, arc));
    part.type = arc->type;
    part.smin = 0;
    part.smax = 1.25 * std::numbers::pi;  // the first half: 45 degrees
    const double half = 5 / std::numbers::sqrt2;
    const Vec3 end = GLN_XYZE(part);
    EXPECT_NEAR(end.x, half, 1e-9);
    EXPECT_NEAR(end.y, half, 1e-9);
    const Vec3 start = GLN_XYZA(part);
    EXPECT_NEAR(start.x, 5, 1e-12);
    const Vec3 tangent = GLN_DXYZA(part);
    EXPECT_NEAR(tangent.y, 1, 1e-9);
    const Vec3 end_tangent = GLN_DXYZE(part);
    EXPECT_NEAR(end_tangent.x, -std::numbers::sqrt2 / 2, 1e-9);
    EXPECT_NEAR(GLN_AL(part), 1.25 * std::numbers::pi, 1e-9);

    // An item with neither segments nor a line to refer to: its evaluation fails without reading any, so
    // the ends, end tangents and length are zero.
    Line bare(0, 3, 1000002);
    bare.type = line_type::arcs;
    bare.smax = 4;
    EXPECT_EQ(GLN_XYZA(bare), Vec3{});
    EXPECT_EQ(GLN_XYZE(bare), Vec3{});
    EXPECT_EQ(GLN_DXYZA(bare), Vec3{});
    EXPECT_EQ(GLN_DXYZE(bare), Vec3{});
    EXPECT_EQ(GLN_AL(bare), 0);
}

}  // namespace
}  // namespace qvx::geo

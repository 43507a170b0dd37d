/*
 * Checks boxes, segment clipping, point helpers and the segment scope of the diagram geometry with
 * plain numbers, without laying out a diagram. The crossing tests are tables: a row holds a
 * segment and the points where it should meet a box's sides. Results are compared index by index,
 * so the order in which crossings returns its points is fixed here as well. Tolerances differ
 * between the tables, because the spacing of floats grows with the size of the coordinates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "diagram/geometry.h"
#include "qvx/g/testkit/recording_draw.h"

using namespace qvx::diagram;
using testing::ElementsAre;

namespace {

// Works for an argument with x and y members and ignores a z. A NaN coordinate does not match,
// since comparisons with NaN are false.
MATCHER_P2(PointIs, x, y, "") { return std::fabs(arg.x - x) < 1e-6 && std::fabs(arg.y - y) < 1e-6; }

const ValueBox unit_box{0, 0, 1, 1};

TEST(ValueBox, UnitesOnlyValidBoxes) {
    const ValueBox unset;
    EXPECT_FALSE(unset.isValid());
    // An unset box has its minima at -unset_bound and its maxima at unset_bound, so plain minima
    // and maxima would let it swallow the other box. unite has to leave invalid boxes out, and two
    // of them give an unset box again.
    const ValueBox both = unite(unset, unit_box);
    EXPECT_EQ(both.minX, 0);
    EXPECT_EQ(both.maxY, 1);
    const ValueBox none = unite(unset, unset);
    EXPECT_EQ(none.minX, -unset_bound);
    EXPECT_EQ(none.maxX, unset_bound);
    const ValueBox wide = unite(unit_box, ValueBox{-2, 0.5f, 0.5f, 3});
    EXPECT_EQ(wide.minX, -2);
    EXPECT_EQ(wide.maxY, 3);
    // One unset bound makes the whole box invalid. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_FALSE((ValueBox{-unset_bound, 0, 5, 5}).isValid());
    EXPECT_FALSE((ValueBox{0, 0, 5, unset_bound}).isValid());
}

TEST(ValueBox, BuildsFromValuesInTheirOwnOrderAndFromPoints) {
    // fromValues takes both x bounds and then both y bounds, while brace initialisation goes minX,
    // minY, maxX, maxY. Mixing the two orders up still compiles.
    const ValueBox a = ValueBox::fromValues(1, 2, 3, 4);
    EXPECT_EQ(a.minX, 1);
    EXPECT_EQ(a.minY, 3);
    EXPECT_EQ(a.maxX, 2);
    EXPECT_EQ(a.maxY, 4);
    // The points need not be the lower left and upper right corners: x is sorted to 1..3 and y to
    // -1..2.
    const ValueBox b = ValueBox::fromPoints({3, -1}, {1, 2});
    EXPECT_EQ(b.minX, 1);
    EXPECT_EQ(b.minY, -1);
    EXPECT_EQ(b.width(), 2);
    EXPECT_EQ(b.height(), 3);
}

TEST(ValueBox, ContainsPointsWithinTheTolerance) {
    EXPECT_TRUE(unit_box.contains({1 + 1e-8f, 0.5f}));
    EXPECT_TRUE(unit_box.contains({0, 0}));
    EXPECT_FALSE(unit_box.contains({1.001f, 0.5f}));
    EXPECT_FALSE(unit_box.contains({0.5f, -0.001f}));
}

TEST(ValueBox, MeasuresTheOverhangOnEachSide) {
    const Overhang o = overhang({-1, 0, 2, 1}, unit_box);
    EXPECT_EQ(o.left, 1);
    EXPECT_EQ(o.right, 1);
    EXPECT_EQ(o.top, 0);
    EXPECT_EQ(o.bottom, 0);
    const Overhang inside = overhang({0.2f, 0.2f, 0.8f, 0.8f}, unit_box);
    // A side that lies inside counts 0, not a negative distance; signed distances would add up to
    // -0.8 here.
    EXPECT_EQ(inside.left + inside.right + inside.top + inside.bottom, 0);
}

TEST(Crossings, FindsWhereSegmentsLeaveTheBox) {
    struct Row {
        Point p, q;
        std::vector<Point> expected;
    };
    // Vertical segments list the bottom before the top, the steep one in the last row the top
    // before the bottom. A corner lies on two sides and so comes twice: the segment from (0.5,
    // -0.5) to (1.5, 0.5) meets x = 1 and y = 0 in one point. In the last row y rises 6 per unit
    // of x, so y = 1 is met at x = 0.25 + 2/6 and y = 0 at 0.25 + 1/6.
    const Row rows[] = {
        {{-1, 0.5f}, {2, 0.5f}, {{0, 0.5f}, {1, 0.5f}}},            // horizontal: left and right only
        {{0.5f, -1}, {0.5f, 0.5f}, {{0.5f, 0}}},                      // vertical, one end inside
        {{0.5f, 0.5f}, {0.5f, 3}, {{0.5f, 1}}},                       // vertical, leaving at the top
        {{0.5f, -1}, {0.5f, 2}, {{0.5f, 0}, {0.5f, 1}}},              // vertical, through
        {{0.5f, -2}, {0.5f, -1}, {}},                                 // vertical, below
        {{0.5f, 2}, {0.5f, 3}, {}},                                   // vertical, above
        {{5, -1}, {5, 2}, {}},                                        // vertical, right of the box
        {{-1, 0.5f}, {-1, -1}, {}},                                   // vertical, left of the box
        {{1, -1}, {1, 2}, {{1, 0}, {1, 1}}},                          // vertical, along the right side
        {{0.2f, 0.2f}, {0.8f, 0.8f}, {}},                             // inside
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {}},                             // collapsed
        {{0.5f, -0.5f}, {1.5f, 0.5f}, {{1, 0}, {1, 0}}},              // through the corner (1, 0)
        {{0.5f, 0.5f}, {0.5f + 1e-8f, 5}, {{0.5f, 1}}},               // nearly vertical counts as vertical
        {{-1, -1}, {0.5f, 0.5f}, {{0, 0}, {0, 0}}},                   // into the corner (0, 0)
        {{0.25f, -1}, {0.75f, 2}, {{0.5833333f, 1}, {0.4166667f, 0}}},         // steep: top, then bottom
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p.x << "," << row.p.y << " - " << row.q.x << "," << row.q.y);
        const std::vector<Point> got = crossings(row.p, row.q, unit_box);
        // Ends the test on a wrong count, because the loop indexes both lists.
        ASSERT_EQ(got.size(), row.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_THAT(got[i], PointIs(row.expected[i].x, row.expected[i].y));
    }
}

// Far from the origin a float holds a few decimals only: the crossings of a steep segment must not be lost
// to the rounding of a line's offset there.
TEST(Crossings, FindsBothCrossingsOfASteepSegmentFarFromTheOrigin) {
    const ValueBox box{2001, 1, 2003, 2};
    struct Row {
        Point p, q;
        std::vector<Point> expected;  // from a clip in double precision
    };
    // In the first row y rises about 112 per unit of x, so the line's offset at x = 0 would be
    // near -225000, where floats lie 1/64 apart. The third segment starts inside the box and has
    // one crossing.
    const Row rows[] = {
        {{2002.0481f, 0.997869492f}, {2002.06812f, 3.24564743f}, {{2002.05702f, 2}, {2002.04811f, 1}}},
        {{2001.98389f, 0.986106634f}, {2001.98584f, 4.26513147f}, {{2001.98449f, 2}, {2001.98389f, 1}}},
        {{2002.49f, 1.96064758f}, {2002.49194f, 3.16910648f}, {{2002.49005f, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.p.x);
        const std::vector<Point> got = crossings(row.p, row.q, box);
        ASSERT_EQ(got.size(), row.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Floats near 2002 lie about 1.2e-4 apart, so x gets a little more than one step of
            // leeway. y must match exactly: a crossing takes the value of the side it lies on.
            EXPECT_NEAR(got[i].x, row.expected[i].x, 2e-4);
            EXPECT_EQ(got[i].y, row.expected[i].y);
        }
    }
}

// Over a long span a segment can rise by less than the tolerance per unit and still cross the top or bottom.
TEST(Crossings, FindsTheTopOrBottomCrossingOfAShallowSegmentOverALongSpan) {
    struct Row {
        Point p, q;
        ValueBox box;
        std::vector<Point> expected;  // worked by hand from the line through p and q
    };
    // The first row rises 1e-7 per unit of x: it enters at x = 4e5 with y = 0.95 + 0.04 and
    // reaches y = 1 at 5e5, before the right side. The last row is level and must still cross left
    // and right.
    const Row rows[] = {
        {{0, 0.95f}, {1e6f, 1.05f}, {4e5f, 0, 6e5f, 1}, {{4e5f, 0.99f}, {5e5f, 1}}},
        {{0, 0.5f}, {1e7f, 1.5f}, {1e6f, 0, 9e6f, 1}, {{1e6f, 0.6f}, {5e6f, 1}}},
        {{0, 0.5f}, {1e7f, -0.5f}, {1e6f, 0, 9e6f, 1}, {{1e6f, 0.4f}, {5e6f, 0}}},
        {{0, 0.5f}, {1e7f, 0.5f}, {1e6f, 0, 9e6f, 1}, {{1e6f, 0.5f}, {9e6f, 0.5f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.q.y);
        const std::vector<Point> got = crossings(row.p, row.q, row.box);
        ASSERT_EQ(got.size(), row.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Compared as a ratio, since floats near 5e6 are 0.5 apart and an absolute 1e-6 would
            // not allow one step of rounding.
            EXPECT_NEAR(got[i].x / row.expected[i].x, 1, 1e-6);
            EXPECT_NEAR(got[i].y, row.expected[i].y, 1e-6);
        }
    }
}

TEST(PointHelpers, CompareWithinTheToleranceAndMoveByVectors) {
    EXPECT_TRUE(nearlyEqual(Point{1, 2}, Point{1 + 1e-8f, 2}));
    EXPECT_FALSE(nearlyEqual(Point{1, 2}, Point{1, 2.001f}));
    EXPECT_TRUE(atLeast(1.0f, 1.0f + 1e-8f));
    EXPECT_FALSE(atLeast(1.0f, 1.001f));
    EXPECT_TRUE(isPositive(1e-6));
    // The threshold lies between 1e-8 and 1e-6, so tiny remainders of rounding do not count as
    // positive. NaN must be refused too, which a check written as "not at most the limit" would
    // let through.
    for (const double notPositive : {1e-8, 0.0, -1.0, double(NAN)})
        EXPECT_FALSE(isPositive(notPositive)) << notPositive;
    EXPECT_THAT((Point{1, 2} + qvx::geo::Vector2d(0.5, -1)), PointIs(1.5, 1));
    EXPECT_THAT((Point{1, 2} - qvx::geo::Vector2d(0.5, -1)), PointIs(0.5, 3));
    const qvx::geo::Vector2d d = Point{3, 4} - Point{1, 1};
    EXPECT_EQ(d.x(), 2);
    EXPECT_EQ(d.y(), 3);
    const QVX_Point3d p3 = toPoint3d({7, 8});
    EXPECT_EQ(p3.z, 0);
}

TEST(SegmentScope, OpensTheNamedSegmentAsUtf8AndClosesIt) {
    qvx::g::testkit::RecordingDraw drawer;
    {
        SegmentScope scope(&drawer, QString::fromUtf8("Ächse"));
        // The destructor closes the segment, so nothing may be closed while scope is alive; the
        // inner block ends its life before the calls are counted.
        EXPECT_EQ(drawer.calls("closeSegment").size(), 0u);
    }
    ASSERT_EQ(drawer.calls().size(), 2u);
    EXPECT_EQ(drawer.calls()[0].name, "openSegment");
    EXPECT_EQ(drawer.calls()[0].text, "Ächse");
    EXPECT_EQ(drawer.calls()[1].name, "closeSegment");
}

}  // namespace

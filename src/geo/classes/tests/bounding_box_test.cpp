// Boxes: construction, growth, containment and overlap.

#include "qvx/geo/classes/bounding_box.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace qvx::geo {
namespace {

void expect_box(const BoundingBox& box, const Point3d& centre, const Vector3d& half) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_DOUBLE_EQ(box.center()[axis], centre[axis]);
        EXPECT_DOUBLE_EQ(box.halfwidth()[axis], half[axis]);
    }
}

TEST(BoundingBox, GrowsFromEmptyByPoints) {
    BoundingBox box;
    expect_box(box, {0, 0, 0}, {-1, -1, -1});
    box.extendBy(Point3d(1, 2, 3));
    expect_box(box, {1, 2, 3}, {0, 0, 0});
    box.extendBy(Point3d(3, 2, 1));
    expect_box(box, {2, 2, 2}, {1, 0, 1});
    box.extendBy(std::vector<Point2d>{{0, 6}});
    expect_box(box, {1.5, 4, 1.5}, {1.5, 2, 1.5});
}

TEST(BoundingBox, OfAnEmptyListIsEmptyAndAnEmptyBoxAddsNothing) {
    BoundingBox none{std::vector<Point3d>{}};
    expect_box(none, {0, 0, 0}, {-1, -1, -1});
    none.extendBy(Point3d(5, 5, 5));
    expect_box(none, {5, 5, 5}, {0, 0, 0});

    BoundingBox box(Point3d(1, 1, 1), Point3d(2, 3, 4));
    box.extendBy(BoundingBox());
    expect_box(box, {1.5, 2, 2.5}, {0.5, 1, 1.5});
    BoundingBox empty;
    empty.extendBy(BoundingBox());
    expect_box(empty, {0, 0, 0}, {-1, -1, -1});
    empty.extendBy(box);
    expect_box(empty, {1.5, 2, 2.5}, {0.5, 1, 1.5});
}

TEST(BoundingBox, IsTheTightBoxOfItsPoints) {
    const BoundingBox box(std::vector<Point3d>{{1, 5, -1}, {3, 2, 0}, {2, 4, -3}});
    expect_box(box, {2, 3.5, -1.5}, {1, 1.5, 1.5});
    EXPECT_EQ(box.minimumCorner().z(), -3);
    EXPECT_EQ(box.maximumCorner().y(), 5);
    // Negative half widths are taken by magnitude: this is no empty box.
    const BoundingBox signed_half(Point3d(0, 0, 0), Vector3d(-1, 2, -3));
    expect_box(signed_half, {0, 0, 0}, {1, 2, 3});
}

TEST(BoundingBox, KeepsCornersAsFarApartAsTheDoubles) {
    // The centre and half widths were taken of the corners' sum and difference, which overflow for corners far
    // apart or far out: the box from (-1e308, 1.5e308, -1.7e308) to (1e308, 1.6e308, 1.7e308) had infinite
    // corners, and made from those two points an infinite centre.
    const Point3d low(-1e308, 1.5e308, -1.7e308);
    const Point3d high(1e308, 1.6e308, 1.7e308);
    BoundingBox grown;
    grown.extendBy(high);
    grown.extendBy(low);
    for (const BoundingBox& box : {BoundingBox(low, high), BoundingBox(std::vector<Point3d>{high, low}), grown}) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_DOUBLE_EQ(box.minimumCorner()[axis], low[axis]);
            EXPECT_DOUBLE_EQ(box.maximumCorner()[axis], high[axis]);
        }
    }
}

TEST(BoundingBox, KeepsCornersAtTheLargestDouble) {
    // Taken of halves, the centre and half width of a range ending at the largest double could sum to a little
    // more: a box from 1.1551377217303744e308 to the largest double had an infinite corner, and one grown on
    // from there, which reads its corners, an infinite centre and corners that are not a number.
    constexpr double most = std::numeric_limits<double>::max();
    const Point3d low(1.1551377217303744e308, -most, -1.649364199058097e308);
    const Point3d high(most, -1.1551377217303744e308, most);
    const Point3d inside(1.5e308, -1.5e308, 1.5e308);
    BoundingBox grown;
    for (const Point3d& point : {low, inside, high, inside}) {
        grown.extendBy(point);
    }
    BoundingBox of_boxes;
    for (const Point3d& point : {high, low}) {
        of_boxes.extendBy(BoundingBox(point, Vector3d(0, 0, 0)));
    }
    for (const BoundingBox& box :
         {BoundingBox(low, high), BoundingBox(std::vector<Point3d>{inside, high, low}), grown, of_boxes}) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_DOUBLE_EQ(box.minimumCorner()[axis], low[axis]);
            EXPECT_DOUBLE_EQ(box.maximumCorner()[axis], high[axis]);
        }
    }
}

TEST(BoundingBox, HoldsThePointsItIsMadeOf) {
    // The centre and half width round, and their sum or difference fell short of the points: the first pairs
    // lay outside the box made of them at tolerance 0, the one at 5e11 outside even the default tolerance, and a
    // box touching another at 1e308 did not meet it.
    constexpr double most = std::numeric_limits<double>::max();
    const struct {
        double low, high, tolerance;
    } cases[] = {
        {0.8257964863613815, 0.8943616755677566, 0},
        {0.7163835339525266, 0.9178825519599348, 0},
        {501053.02667555533, 881140.041228971, 0},
        {512722930496.7304, 770706236396.7483, default_tolerance},
        {8.555958848476399e+299, 8.607422037916343e+299, default_tolerance},
        {1e308, most, default_tolerance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.low);
        const Point3d low(c.low, -c.high, c.low);
        const Point3d high(c.high, -c.low, c.high);
        BoundingBox grown;
        grown.extendBy(low);
        grown.extendBy(high);
        for (const BoundingBox& box : {BoundingBox(low, high), BoundingBox(std::vector<Point3d>{high, low}), grown}) {
            for (const Point3d& corner : {low, high}) {
                EXPECT_TRUE(box.contains(corner, c.tolerance));
                EXPECT_TRUE(box.intersects(corner, c.tolerance));
                EXPECT_TRUE(box.contains(BoundingBox(corner, Vector3d(0, 0, 0)), c.tolerance));
            }
        }
    }
    const BoundingBox below(Point3d(-1e308, 0, 0), Point3d(1e308, 1, 1));
    const BoundingBox above(Point3d(1e308, 0, 0), Point3d(most, 1, 1));
    EXPECT_TRUE(below.intersects(above));
    EXPECT_TRUE(above.intersects(below));
}

TEST(BoundingBox, ContainsAndMeetsWithinTheTolerance) {
    const BoundingBox box(Point3d(0, 0, 0), Point3d(2, 2, 2));
    const struct {
        Point3d point;
        bool inside;
    } points[] = {
        {{2, 2, 2}, true},
        {{2 + 9e-7, 1, 1}, true},
        {{2 + 2e-6, 1, 1}, false},
        {{1, -2e-6, 1}, false},
    };
    for (const auto& row : points) {
        SCOPED_TRACE(row.point.x());
        EXPECT_EQ(box.contains(row.point), row.inside);
        EXPECT_EQ(box.intersects(row.point), row.inside);
    }
    EXPECT_TRUE(box.contains(BoundingBox(Point3d(0, 0, 0), Point3d(1, 2, 2))));
    EXPECT_FALSE(box.contains(BoundingBox(Point3d(1, 1, 1), Point3d(3, 2, 2))));
    EXPECT_TRUE(box.intersects(BoundingBox(Point3d(1, 1, 1), Point3d(3, 2, 2))));
    EXPECT_TRUE(box.intersects(BoundingBox(Point3d(2, 0, 0), Point3d(3, 1, 1))));  // touching
    EXPECT_FALSE(box.intersects(BoundingBox(Point3d(2.1, 0, 0), Point3d(3, 1, 1))));
}

TEST(BoundingBox, HoldsAndMeetsNothingThatIsNoNumber) {
    // A point that was not a number lay in every box and met it, and a box with a corner that was not a number
    // held and met every point and box.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const BoundingBox box(Point3d(0, 0, 0), Point3d(1, 1, 1));
    const BoundingBox damaged(Point3d(no_number, 0, 0), Point3d(1, 1, 1));
    const Point3d inside(0.5, 0.5, 0.5);
    const struct {
        const char* what;
        const BoundingBox& box;
        Point3d point;
        double tolerance;
    } cases[] = {
        {"point", box, {no_number, 0.5, 0.5}, 1e-6},
        {"tolerance", box, inside, no_number},
        {"box", damaged, inside, 1e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.box.contains(c.point, c.tolerance));
        EXPECT_FALSE(c.box.intersects(c.point, c.tolerance));
        EXPECT_FALSE(c.box.contains(BoundingBox(c.point, Vector3d(0, 0, 0)), c.tolerance));
        EXPECT_FALSE(c.box.intersects(BoundingBox(c.point, Vector3d(0, 0, 0)), c.tolerance));
    }
    EXPECT_FALSE(box.intersects(damaged));
    EXPECT_FALSE(box.contains(damaged));
}

TEST(BoundingBox, KeepsItsPointsWhenGrownByOneThatIsNotFinite) {
    // Growing by a point with a coordinate that was no number or infinite made that side of the box NaN, so
    // the box held none of the points it was made of; in a list, such a point first did the same, and one
    // later was taken on some sides and not on others.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const std::vector<Point3d> sound{{0, 0, 0}, {1, 2, 3}};
    for (const Point3d& bad :
         {Point3d(no_number, 0.5, 0.5), Point3d(0.5, -infinite, 0.5), Point3d(infinite, infinite, no_number)}) {
        SCOPED_TRACE(testing::Message() << bad.x() << " " << bad.y() << " " << bad.z());
        BoundingBox grown(sound);
        grown.extendBy(bad);
        BoundingBox from_empty;
        from_empty.extendBy(bad);
        from_empty.extendBy(sound);
        BoundingBox grown_by_box(sound);
        grown_by_box.extendBy(BoundingBox(bad, Vector3d(0, 0, 0)));
        for (const BoundingBox& box : std::vector<BoundingBox>{grown, from_empty, grown_by_box}) {
            expect_box(box, Point3d(0.5, 1, 1.5), Vector3d(0.5, 1, 1.5));
        }
        BoundingBox alone;
        alone.extendBy(bad);
        alone.extendBy(Point3d(4, 5, 6));
        expect_box(alone, Point3d(4, 5, 6), Vector3d(0, 0, 0));
    }
}

TEST(BoundingBox, MadeOfPointsOneOfWhichIsNoNumberHoldsAndMeetsNothing) {
    // Such a point was passed over, so the box of the others was answered as the box of all, where one made of
    // the same two points as corners held and met nothing.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Point3d> sound{{0, 0, 0}, {1, 2, 3}};
    const BoundingBox other(Point3d(-1, -1, -1), Point3d(2, 3, 4));
    for (const Point3d& bad : {Point3d(no_number, 0.5, 0.5), Point3d(0.5, 0.5, no_number),
                               Point3d(std::numeric_limits<double>::infinity(), 1, no_number)}) {
        SCOPED_TRACE(testing::Message() << bad.x() << " " << bad.y() << " " << bad.z());
        for (const std::vector<Point3d>& points :
             {std::vector<Point3d>{bad, sound[0], sound[1]}, std::vector<Point3d>{sound[0], sound[1], bad},
              std::vector<Point3d>{bad}}) {
            const BoundingBox box(points);
            EXPECT_FALSE(box.contains(sound[1], 1));
            EXPECT_FALSE(box.intersects(sound[0], 1));
            EXPECT_FALSE(box.intersects(other));
            EXPECT_FALSE(other.contains(box));
            EXPECT_EQ(box.intersects(other), BoundingBox(bad, sound[1]).intersects(other));
        }
    }
    // An infinite coordinate still takes no part: a box cannot reach it.
    const Point3d far(std::numeric_limits<double>::infinity(), 0.5, 0.5);
    expect_box(BoundingBox(std::vector<Point3d>{sound[0], far, sound[1]}), Point3d(0.5, 1, 1.5), Vector3d(0.5, 1, 1.5));
}

TEST(BoundingBox, ThatIsNoNumberStaysSoWhenGrown) {
    // Grown by a point or a box, such a box became the box of what it was grown by alone: the box of (0, 0, 0),
    // (1, NaN, 1) and (2, 2, 2) grown by (3, 3, 3) held (3, 3, 3) alone and was taken for the box of all four.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const BoundingBox sound(Point3d(0, 0, 0), Point3d(3, 3, 3));
    for (const BoundingBox& bad : {BoundingBox(std::vector<Point3d>{{0, 0, 0}, {1, no_number, 1}, {2, 2, 2}}),
                                   BoundingBox(Point3d(0, 0, 0), Point3d(2, no_number, 2))}) {
        BoundingBox by_point = bad;
        by_point.extendBy(Point3d(3, 3, 3));
        BoundingBox by_points = bad;
        by_points.extendBy(std::vector<Point2d>{{3, 3}, {-1, -1}});
        BoundingBox by_box = bad;
        by_box.extendBy(sound);
        for (const BoundingBox* grown : {&by_point, &by_points, &by_box}) {
            EXPECT_FALSE(grown->contains(Point3d(3, 3, 3), 1));
            EXPECT_FALSE(grown->intersects(sound));
            EXPECT_FALSE(sound.contains(*grown));
        }
        // A sound box grown by it stays as it was.
        BoundingBox kept = sound;
        kept.extendBy(bad);
        expect_box(kept, Point3d(1.5, 1.5, 1.5), Vector3d(1.5, 1.5, 1.5));
    }
}

TEST(BoundingBox, MeetsWithinTheToleranceAsFarApartAsTheDoubles) {
    // The distance of centres and the reach of half widths and tolerance were taken whole, and both overflow
    // where boxes reach to the ends of the doubles: the boxes below, 2e300 apart, were said to meet within
    // 1.5e300, and a point 1.2e308 from a box within 1.1e308, where its containment test said not.
    constexpr double most = std::numeric_limits<double>::max();
    const BoundingBox low_end(Point3d(-most, 0, 0), Point3d(-1e300, 1, 1));
    const BoundingBox high_end(Point3d(1e300, 0, 0), Point3d(most, 1, 1));
    const BoundingBox far_out(Point3d(0.3e308, 0, 0), Point3d(1.7e308, 1, 1));
    const Point3d far_point(-0.9e308, 0.5, 0.5);
    const struct {
        double tolerance;
        bool boxes_meet, point_within;
    } cases[] = {
        {1e-6, false, false},   {1.5e300, false, false}, {2.5e300, true, false},
        {1.1e308, true, false}, {1.3e308, true, true},   {std::numeric_limits<double>::infinity(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        EXPECT_EQ(low_end.intersects(high_end, c.tolerance), c.boxes_meet);
        EXPECT_EQ(high_end.intersects(low_end, c.tolerance), c.boxes_meet);
        EXPECT_EQ(far_out.intersects(far_point, c.tolerance), c.point_within);
        EXPECT_EQ(far_out.contains(far_point, c.tolerance), c.point_within);
    }
}

}  // namespace
}  // namespace qvx::geo

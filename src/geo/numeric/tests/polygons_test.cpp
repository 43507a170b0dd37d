#include "qvx/geo/numeric/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace qvx::geo {
namespace {

const std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST(PointInPolygon, CountsWindingsAndNamesTheEdgeLine) {
    const struct {
        Vec2 point;
        int result;
    } cases[] = {
        {{1, 1}, polygon_result::inside},
        {{3, 1}, polygon_result::outside},
        {{1, 0}, 1},
        {{3, 0}, 1},  // on the extension of edge 1: counts as on it
        {{2, 1}, 2},
        {{1, 2}, 3},
        {{0, 1}, 4},
        {{-1, 3}, polygon_result::outside},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x << ", " << row.point.y);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D(row.point, square), row.result);
        const std::vector<Vec2> repeated = {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}};
        const int with_repeat = QDB_GEOX_DPTINPOLY2D(row.point, repeated);
        EXPECT_EQ(with_repeat, row.result > 1 ? row.result + 1 : row.result);
    }
    EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({0, 0}, std::vector<Vec2>{}), polygon_result::outside);
}

TEST(PointInPolygon, WorksForClockwiseAndConcavePolygons) {
    const std::vector<Vec2> clockwise(square.rbegin(), square.rend());
    EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({1, 1}, clockwise), polygon_result::inside);
    const std::vector<Vec2> notch = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({2, 0.5}, notch), polygon_result::inside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({2, 3}, notch), polygon_result::outside);
}

TEST(PointInSpatialPolygon, ProjectsAlongTheNormal) {
    std::vector<Vec3> lifted;
    for (const Vec2& corner : square) {
        lifted.push_back({corner.x, corner.y, 5});
    }
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, 5}, lifted), polygon_result::inside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({3, 1, 5}, lifted), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({3, 0, 5}, lifted), 1);
    // A straight first corner in the plane z = 0: its neighbours give no normal, Newell's method does.
    const std::vector<Vec3> straight_corner = {{1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, 0}, straight_corner), polygon_result::inside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({3, 1, 0}, straight_corner), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 3, 0}, straight_corner), polygon_result::outside);
}

TEST(PointInSpatialPolygon, ProjectsPolygonsThatEncloseNoNetAreaOntoTheirPlane) {
    // Two loops of equal area turning opposite ways cancel Newell's normal: the polygon was projected onto a
    // line, and every point, in a loop or far away, was on edge 1.
    const std::vector<Vec2> bow_tie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const struct {
        Vec2 point;
        int result;
    } cases[] = {
        {{0.5, 1}, polygon_result::inside},
        {{1.5, 1}, polygon_result::inside},
        {{1, 0.5}, polygon_result::outside},
        {{-3, 1}, polygon_result::outside},
        {{5, 1}, polygon_result::outside},
        {{3, 3}, 1},
    };
    // In the plane z = 5, and tilted far from the origin, where the cancelled sums keep only their rounding.
    const auto level = [](const Vec2& p) { return Vec3{p.x, p.y, 5}; };
    const auto tilted = [](const Vec2& p) { return Vec3{1e6 + p.x + 0.25 * p.y, 2e6 + 0.5 * p.x - p.y, 3e6 + p.y}; };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x << ", " << row.point.y);
        ASSERT_EQ(QDB_GEOX_DPTINPOLY2D(row.point, bow_tie), row.result);
        for (const auto& place : {std::function<Vec3(const Vec2&)>(level), std::function<Vec3(const Vec2&)>(tilted)}) {
            std::vector<Vec3> spatial;
            for (const Vec2& corner : bow_tie) {
                spatial.push_back(place(corner));
            }
            EXPECT_EQ(QDB_GEOX_DPTINPOLY3D(place(row.point), spatial), row.result);
        }
    }
    // Vertices a little off the plane: Newell's sums kept that noise alone, along the plane, and the polygon was
    // projected across it onto a line again.
    for (const double noise : {2e-12, 2e-4}) {
        SCOPED_TRACE(noise);
        const std::vector<Vec3> noisy = {{0, 0, 5}, {2, 2, 5 + noise}, {2, 0, 5 - noise / 2}, {0, 2, 5}};
        for (const auto& row : cases) {
            SCOPED_TRACE(testing::Message() << row.point.x << ", " << row.point.y);
            EXPECT_EQ(QDB_GEOX_DPTINPOLY3D(level(row.point), noisy, 1e-3), row.result);
        }
    }
    // Two spikes out and back from the first vertex enclose nothing: no point lies on them but those on their lines.
    const std::vector<Vec3> spikes = {{0, 0, 5}, {0, 4, 5}, {0, 0, 5}, {3, 1, 5}};
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({5, 5, 5}, spikes), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, 5}, spikes), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({0, 7, 5}, spikes), 1);
    // Vertices on one line, in space: only points on the line lie on an edge.
    const std::vector<Vec3> on_a_line = {{1, 2, 3}, {3, 3, 4}, {7, 5, 6}};
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({9, 6, 7}, on_a_line), 1);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({9, 6, 8}, on_a_line), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({3, 2, 3}, on_a_line), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({2, 2, 5}, std::vector<Vec3>{{2, 2, 5}}), polygon_result::outside);
}

TEST(AngleSumTest, TellsInsideFromOutside) {
    const std::vector<Vec2f> closed = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    EXPECT_EQ(QDB_GEOX_PTINPOLY({1, 1}, closed, 1e-4f), polygon_result::inside);
    EXPECT_EQ(QDB_GEOX_PTINPOLY({3, 1}, closed, 1e-4f), polygon_result::outside);
    EXPECT_EQ(std::abs(QDB_GEOX_PTINPOLY({2, 1}, closed, 1e-4f)), 2);
    EXPECT_EQ(std::abs(QDB_GEOX_PTINPOLY({1, 2}, closed, 1e-4f)), 3);
    EXPECT_EQ(QDB_GEOX_PTINPOLY({1, 1}, std::vector<Vec2f>{{0, 0}}, 1e-4f), polygon_result::outside);
    // A point on the first vertex: the walk starts at the next one, and the right angle of the corner counts.
    EXPECT_EQ(QDB_GEOX_PTINPOLY({0, 0}, closed, 1e-4f), polygon_result::inside);
    const std::vector<Vec2f> sharp = {{0, 0}, {4, 1}, {4, 2}, {0, 0}};
    EXPECT_EQ(QDB_GEOX_PTINPOLY({0, 0}, sharp, 1e-4f), polygon_result::outside);
}

TEST(PointInPolygon, PlacesNoNumberInsideAPolygon) {
    // The angle sum of a point that is no number was no number, and it was inside; a NaN height of a point on a
    // level polygon was dropped with the projection, so it was inside too, and a NaN vertex put every point on
    // edge 2 of the plane it chose.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vec2f> closed = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    std::vector<Vec2f> damaged = closed;
    damaged[2] = {nan, 2};
    for (const auto& [point, polygon] : {std::pair{Vec2f{nan, 1}, closed}, std::pair{Vec2f{1, nan}, closed},
                                         std::pair{Vec2f{1, 1}, damaged}}) {
        EXPECT_EQ(QDB_GEOX_PTINPOLY(point, polygon, 1e-4f), polygon_result::outside);
    }
    const std::vector<Vec3> level = {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}};
    std::vector<Vec3> broken = level;
    broken[1].x = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, std::numeric_limits<double>::quiet_NaN()}, level), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, inf}, level), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, 5}, broken), polygon_result::outside);
    EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({1, 1, 5}, level), polygon_result::inside);
    // The edges to a NaN vertex crossed nothing, and the one edge left wound about the point.
    const std::vector<Vec2> open_left = {{0, 0}, {3, 0}, {3, 4}, {std::numeric_limits<double>::quiet_NaN(), 4}};
    EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({1, 1}, open_left), polygon_result::outside);
}

TEST(PointInPolygon, PlacesPointsInPolygonsOfAnySize) {
    // The edges' cross products with the point, and in single precision the lengths, went through products of
    // coordinates, which overflowed: inside a diamond of size 1e160 every point was outside, and outside a
    // single-precision one of size 1e19 every point inside; below about 1e-23 every single-precision vertex was
    // taken as the point itself.
    for (const double k : {1e160, 1e300}) {
        SCOPED_TRACE(k);
        const std::vector<Vec2> diamond = {{k, 0}, {0, k}, {-k, 0}, {0, -k}};
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({0.1 * k, 0.2 * k}, diamond), polygon_result::inside);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({0.8 * k, 0.8 * k}, diamond), polygon_result::outside);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({0.5 * k, 0.5 * k}, diamond), 1);
    }
    for (const float k : {1e19f, 1e30f, 1e-25f, 1e-35f}) {
        SCOPED_TRACE(k);
        const std::vector<Vec2f> diamond = {{k, 0}, {0, k}, {-k, 0}, {0, -k}, {k, 0}};
        EXPECT_EQ(QDB_GEOX_PTINPOLY({0.1f * k, 0.2f * k}, diamond, 0), polygon_result::inside);
        EXPECT_EQ(QDB_GEOX_PTINPOLY({0.8f * k, 0.8f * k}, diamond, 0), polygon_result::outside);
    }
}

TEST(PointInPolygon, PlacesPointsInPolygonsReachingTheTopOfTheRange) {
    // Near the largest numbers an edge, or a point's offset from a vertex, is longer than any number: a point
    // near a corner of a square of half-width 1e308 lay outside it, in all three tests.
    constexpr double k = 1e308;
    const std::vector<Vec2> square = {{-k, -k}, {k, -k}, {k, k}, {-k, k}};
    const std::vector<Vec3> tilted = {{-k, -k, -k / 2}, {k, -k, k / 2}, {k, k, k / 2}, {-k, k, -k / 2}};
    const struct {
        Vec2 point;
        int result;
    } cases[] = {
        {{0.9 * k, 0.9 * k}, polygon_result::inside},
        {{-0.9 * k, 0.95 * k}, polygon_result::inside},
        {{0.1 * k, -0.99 * k}, polygon_result::inside},
        {{-1.5 * k, 0.5 * k}, polygon_result::outside},
        {{1.7 * k, 1.7 * k}, polygon_result::outside},
        {{k, 0.5 * k}, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x << ", " << row.point.y);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D(row.point, square), row.result);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY3D({row.point.x, row.point.y, row.point.x / 2}, tilted), row.result);
    }
    constexpr float f = 3e38f;
    const std::vector<Vec2f> closed = {{-f, -f}, {f, -f}, {f, f}, {-f, f}, {-f, -f}};
    EXPECT_EQ(QDB_GEOX_PTINPOLY({0.9f * f, 0.9f * f}, closed, 0), polygon_result::inside);
    EXPECT_EQ(QDB_GEOX_PTINPOLY({-0.9f * f, 0.95f * f}, closed, 0), polygon_result::inside);
    EXPECT_EQ(QDB_GEOX_PTINPOLY({0.5f * f, 1.1f * f}, closed, 0), polygon_result::outside);
}

TEST(PointInPolygon, PlacesPointsInSmallPolygonsWithoutTolerance) {
    // With no tolerance the sign of each side decides; the side, a product of coordinates, vanished below
    // about 1e-162, so that every point of a diamond of size 1e-200 lay on its first edge.
    for (const double k : {1e-200, 1e-300}) {
        SCOPED_TRACE(k);
        const std::vector<Vec2> diamond = {{k, 0}, {0, k}, {-k, 0}, {0, -k}};
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({0.1 * k, 0.2 * k}, diamond, 0.0), polygon_result::inside);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({0.8 * k, 0.8 * k}, diamond, 0.0), polygon_result::outside);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY2D({-0.5 * k, -0.5 * k}, diamond, 0.0), 3);
    }
}

TEST(PointInSpatialPolygon, ProjectsPolygonsOfAnySizeAlongTheirNormal) {
    // Newell's sums, products of coordinates, vanished for small polygons and overflowed for large ones, so
    // that the polygon was projected onto a plane it stands upright on. A tilted square on z = x / 2 + y / 4;
    // in plan the point (0.5, 0.5) k is inside, (1.5, 0.5) k outside and (1, 0.5) k on the second edge.
    for (const double k : {1e-300, 1e-200, 1e-100, 1.0, 1e100, 1e160, 1e300}) {
        SCOPED_TRACE(k);
        const auto on_plane = [k](double x, double y) { return Vec3{x * k, y * k, (x / 2 + y / 4) * k}; };
        const std::vector<Vec3> square = {on_plane(0, 0), on_plane(1, 0), on_plane(1, 1), on_plane(0, 1)};
        EXPECT_EQ(QDB_GEOX_DPTINPOLY3D(on_plane(0.5, 0.5), square, 0.0), polygon_result::inside);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY3D(on_plane(1.5, 0.5), square, 0.0), polygon_result::outside);
        EXPECT_EQ(QDB_GEOX_DPTINPOLY3D(on_plane(1, 0.5), square, 0.0), 2);
        if (k >= 1) {  // smaller ones keep their sums, as their normal is shorter than 1e-12
            const Vec3 normal = QDB_GEOX_DPOLYNORM3D(square);
            const double size = std::sqrt(1.3125);
            EXPECT_NEAR(normal.x, -0.5 / size, 1e-15);
            EXPECT_NEAR(normal.y, -0.25 / size, 1e-15);
            EXPECT_NEAR(normal.z, 1 / size, 1e-15);
        }
    }
}

TEST(PolygonNormal, FollowsTheVertexOrder) {
    const std::vector<Vec3> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(QDB_GEOX_DPOLYNORM3D(ccw), (Vec3{0, 0, 1}));
    const std::vector<Vec3> cw(ccw.rbegin(), ccw.rend());
    EXPECT_EQ(QDB_GEOX_DPOLYNORM3D(cw), (Vec3{0, 0, -1}));
    EXPECT_EQ(QDB_GEOX_DPOLYNORM3D(std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}), (Vec3{0, 0, 0}));
}

TEST(PolygonNormal, IsOfLengthOneForALongNarrowPolygonOfAnySize) {
    // Where Newell's sums overflowed and those of the scaled polygon were too small to square, the sums came
    // back as they stood: a triangle 1e300 long and 1 wide had the normal (0, 0, 1e300).
    struct Case {
        double length;
        double width;
    };
    for (const Case c : {Case{1e300, 1}, Case{1e200, 1e-10}, Case{1e250, 1e50}, Case{1e3, 1e-3}}) {
        SCOPED_TRACE(testing::Message() << c.length << " x " << c.width);
        const std::vector<Vec3> triangle = {{0, 0, 0}, {c.length, 0, 0}, {0, 0.6 * c.width, 0.8 * c.width}};
        const Vec3 normal = QDB_GEOX_DPOLYNORM3D(triangle);
        EXPECT_NEAR(normal.x, 0, 1e-15);
        EXPECT_NEAR(normal.y, -0.8, 1e-15);
        EXPECT_NEAR(normal.z, 0.6, 1e-15);
    }
}

}  // namespace
}  // namespace qvx::geo

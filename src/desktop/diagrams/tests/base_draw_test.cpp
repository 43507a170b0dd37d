#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qvx/g/base_draw.h"
#include "qvx/g/testkit/recording_draw.h"

using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;

namespace {

// Compares each coordinate with an absolute tolerance, so it suits small values only. A coordinate
// that is not a number fails, since a comparison with it is false.
MATCHER_P3(PointNear, x, y, z, "") {
    return std::fabs(arg.x - x) < 1e-5 && std::fabs(arg.y - y) < 1e-5 && std::fabs(arg.z - z) < 1e-5;
}

TEST(BaseDraw, AcceptsEveryCallAndDrawsNothing) {
    CQvxBaseDraw drawer;
    QVX_Point3d points[3] = {};
    // A shell's index list gives each face as its corner count followed by that many point
    // indices: here 3 corners, points 0, 1 and 2.
    int indices[4] = {3, 0, 1, 2};
    drawer.setLineColor(3);
    drawer.setFillareaColor(1, 2, 3, 4);
    drawer.Polyline(3, points);
    drawer.Shell(3, points, 4, indices);
    drawer.Text({}, "x");
    // Both start at 7 so that the zeros expected below can only have been written by the call.
    float width = 7;
    float height = 7;
    drawer.getTextExtents("text", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(drawer.getBlackWhite());
    drawer.setBlackWhite(true);
    EXPECT_TRUE(drawer.getBlackWhite());
}

TEST(BaseDraw, DrawsACircleAsAClosedPolylineFromTenDegrees) {
    RecordingDraw drawer;
    // The length of the normal is the radius, so {0, 0, 5} asks for a circle of radius 5 in the
    // plane z = 3.
    drawer.CQvxBaseDraw::Circle({1, 2, 3}, {0, 0, 5});
    const auto lines = drawer.calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    const auto& points = lines[0].points;
    // 36 steps of 10° make the full turn, and the 37th point repeats the first to close it.
    ASSERT_EQ(points.size(), 37u);
    for (const QVX_Point3d& p : points) {
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 5, 1e-4);
        EXPECT_EQ(p.z, 3);
    }
    EXPECT_THAT(points.back(), PointNear(points.front().x, points.front().y, points.front().z));
    const double first = std::atan2(points[0].y - 2, points[0].x - 1);
    const double second = std::atan2(points[1].y - 2, points[1].x - 1);
    // M_PI / 18 is 10°. The absolute value leaves open which way round the circle runs.
    EXPECT_NEAR(std::fabs(second - first), M_PI / 18, 1e-5);
}

// A normal whose squared length lies beyond the floats still gives the circle its radius, where the radius was
// taken as infinite and every point of the circle lay at infinity or was no number.
TEST(BaseDraw, DrawsACircleOfARadiusWhoseSquareLiesBeyondTheFloats) {
    // Each length fits a float but its square does not: 3e19 squared is 9e38, while the largest
    // float is about 3.4e38.
    for (const QVX_Point3d normal : {QVX_Point3d{0, 0, 3e19f}, QVX_Point3d{-2e30f, 0, 0}, QVX_Point3d{1e38f, 1e38f, 0}}) {
        SCOPED_TRACE(normal.x);
        RecordingDraw drawer;
        drawer.CQvxBaseDraw::Circle({1, 2, 3}, normal);
        const auto points = drawer.calls("Polyline").at(0).points;
        ASSERT_EQ(points.size(), 37u);
        // The expected values are worked out in double, where even the squares, up to about 2e76,
        // fit easily.
        const double radius = std::hypot(double{normal.x}, double{normal.y}, double{normal.z});
        for (const QVX_Point3d& p : points) {
            const double from_centre = std::hypot(p.x - 1.0, p.y - 2.0, p.z - 3.0);
            // The error is measured relative to the radius, since at this size neighbouring floats
            // lie far more than 1e-5 apart.
            EXPECT_NEAR(from_centre / radius, 1, 1e-5);
            // This is the distance of the point from the plane through the origin; the centre's
            // own small offset vanishes beside the radius.
            const double along_normal = (p.x * double{normal.x} + p.y * double{normal.y} + p.z * double{normal.z}) / radius;
            EXPECT_LT(std::fabs(along_normal) / radius, 1e-5) << "in the plane across the normal";
        }
    }
}

TEST(BaseDraw, DrawsACircleOfNoRadiusAsItsCentre) {
    RecordingDraw drawer;
    drawer.CQvxBaseDraw::Circle({4, 5, 6}, {0, 0, 0});
    const auto points = drawer.calls("Polyline").at(0).points;
    // The number of points stays 37 even though they all coincide, so a caller still gets one
    // complete polyline.
    ASSERT_EQ(points.size(), 37u);
    for (const QVX_Point3d& p : points) {
        EXPECT_THAT(p, PointNear(4, 5, 6));
    }
}

// A circle of a radius beyond the largest float, or of a centre or normal that is not finite, has no point to
// draw: its 37 points were handed on at infinity or as no numbers. The longest normal that fits is drawn.
TEST(BaseDraw, LeavesOutACircleWithoutFinitePoints) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float largest = std::numeric_limits<float>::max();
    struct Row {
        QVX_Point3d centre;
        QVX_Point3d normal;
        bool drawn;
    };
    // In the first two rows every coordinate is finite but the length is not a float: 3e38 times
    // the square root of 2 is about 4.2e38. The row with the centre at nan has no radius, so the
    // centre must be checked on its own account.
    for (const Row row : {Row{{0, 0, 0}, {largest, largest, 0}, false}, Row{{0, 0, 0}, {0, 3e38f, -3e38f}, false},
                          Row{{0, 0, 0}, {nan, 0, 1}, false}, Row{{0, 0, 0}, {0, inf, 0}, false},
                          Row{{inf, 0, 0}, {0, 0, 1}, false}, Row{{0, nan, 0}, {0, 0, 0}, false},
                          Row{{0, 0, 0}, {0, 0, largest}, true}}) {
        SCOPED_TRACE(row.normal.y);
        RecordingDraw drawer;
        drawer.CQvxBaseDraw::Circle(row.centre, row.normal);
        const auto lines = drawer.calls("Polyline");
        ASSERT_EQ(lines.size(), row.drawn ? 1u : 0u);
        // Only the last row gets here with a line; for the others the list is empty and the loop
        // makes no pass.
        for (const DrawCall& line : lines) {
            for (const QVX_Point3d& p : line.points) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                EXPECT_NEAR(std::hypot(double{p.x}, double{p.y}) / largest, 1, 1e-5);
            }
        }
    }
}

TEST(PerpendicularAxes, AreUnitVectorsAcrossTheNormal) {
    for (const QVX_Point3d normal : {QVX_Point3d{0, 0, 5}, QVX_Point3d{1, 0, 0}, QVX_Point3d{1, 2, 3}}) {
        SCOPED_TRACE(normal.x);
        const auto [u, v] = perpendicularAxes(normal);
        const auto dot = [](const QVX_Point3d& a, const QVX_Point3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        EXPECT_NEAR(dot(u, u), 1, 1e-6);
        EXPECT_NEAR(dot(v, v), 1, 1e-6);
        EXPECT_NEAR(dot(u, v), 0, 1e-6);
        // The tolerance is wider than above because the normal is not of unit length, so rounding
        // errors grow with it.
        EXPECT_NEAR(dot(u, normal), 0, 1e-5);
        EXPECT_NEAR(dot(v, normal), 0, 1e-5);
    }
    // A zero normal has no direction to be perpendicular to; the answer is two zero vectors, not a
    // division by zero.
    const auto [u, v] = perpendicularAxes({0, 0, 0});
    EXPECT_THAT(u, PointNear(0, 0, 0));
    EXPECT_THAT(v, PointNear(0, 0, 0));
}

// Each index list goes through both the filled and the outlined drawing, which must agree on the
// faces they keep. Points 0, 1, 2 run from (0,0) up to (0,1) and over to (1,0), a clockwise turn,
// and with culling only that turn is drawn. A face with a bad corner is dropped and the walk goes
// on to the next, whereas a negative count stops it, since the start of the next face is then
// unknown.
TEST(BaseDraw, DrawsShellFacesByTheirTurnWhenCulling) {
    QVX_Point3d points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Case {
        const char* what;
        std::vector<int> indices;
        bool cull;
        std::size_t faces;
    };
    const Case cases[] = {
        {"clockwise, culled", {3, 0, 1, 2}, true, 1},
        {"counter-clockwise, culled", {3, 0, 2, 1}, true, 0},
        {"both, not culled", {3, 0, 1, 2, 3, 0, 2, 1}, false, 2},
        {"a face past the index list", {3, 0, 1, 2, 4, 0, 1}, false, 1},
        {"a corner outside the points", {3, 0, 1, 9, 3, 0, 1, 2}, false, 1},
        {"a negative corner", {3, 0, -1, 2}, false, 0},
        {"a negative count ends the walk", {-2, 3, 0, 1, 2}, false, 0},
        {"a large face", {4, 0, 1, 3, 2}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy is made because the cases are const, and data() on a const vector gives only a
        // pointer to const int.
        std::vector<int> indices = c.indices;
        RecordingDraw fills;
        fills.DrawShellAsFillarea(4, points, static_cast<int>(indices.size()), indices.data(), c.cull);
        EXPECT_EQ(fills.calls("Fillarea").size(), c.faces);
        RecordingDraw lines;
        lines.DrawShellAsLines(4, points, static_cast<int>(indices.size()), indices.data(), c.cull);
        EXPECT_EQ(lines.calls("Polyline").size(), c.faces);
    }
}

TEST(BaseDraw, OutlinesAShellFaceClosed) {
    QVX_Point3d points[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    int indices[] = {4, 0, 1, 2, 3};
    RecordingDraw drawer;
    drawer.DrawShellAsLines(4, points, 5, indices, false);
    const auto lines = drawer.calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    // Four corners give five points, the last repeating corner 0.
    ASSERT_EQ(lines[0].points.size(), 5u);
    EXPECT_THAT(lines[0].points[4], PointNear(0, 0, 0));
    EXPECT_THAT(lines[0].points[2], PointNear(2, 1, 0));
}

TEST(BaseDraw, WidensABoundingBox) {
    QVX_Point3d points[] = {{1, -2, 3}, {-4, 5, 0}};
    QVX_Point3d min{0, 0, 0};
    QVX_Point3d max{0, 0, 0};
    // A count of 0 must leave the box as it was, although the array holds points.
    CQvxBaseDraw::UpdateBoundingRect(0, points, min, max);
    EXPECT_THAT(min, PointNear(0, 0, 0));
    EXPECT_THAT(max, PointNear(0, 0, 0));
    // The first point moves max x to 1, min y to -2 and max z to 3; the second moves min x to -4
    // and max y to 5.
    CQvxBaseDraw::UpdateBoundingRect(2, points, min, max);
    EXPECT_THAT(min, PointNear(-4, -2, 0));
    EXPECT_THAT(max, PointNear(1, 5, 3));
}

TEST(RecordingDraw, MeasuresTextsByTheirCharacters) {
    RecordingDraw drawer;
    float width = 0;
    float height = 0;
    drawer.setTextHeight(-3);
    // The text has four bytes but three characters, as \xC3\xA4 is one character in UTF-8. At half
    // the height per character that is 3 × 1.5 = 4.5, where counting bytes would give 6. The
    // negative height counts by its size.
    drawer.getTextExtents("a\xC3\xA4z", width, height);
    EXPECT_FLOAT_EQ(width, 4.5f);
    EXPECT_FLOAT_EQ(height, 3);
    EXPECT_EQ(drawer.calls("getTextExtents").at(0).text, "a\xC3\xA4z");
}

}  // namespace

// Point location: natural coordinates recovered from points placed by the elements' own shape functions in
// distorted elements, and the documented edge and failure cases.

#include "qvx/geo/spatial/point_location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>

extern "C" {
// The flat face takes corners as consecutive x, y, z triples and returns the status or result as
// an int. These functions share their names with the C++ ones in qvx::geo, so the tests below call
// them with a leading ::.
int DCQHIDD4(const double* point, const double* corners, const double* tolerance, double* local, double* weights);
int CBHIDD4(const float* point, const float* corners, const float* tolerance, float* coordinates);
int CBHIDD8(const float* point, const float* corners, const float* tolerance, float* local, float* weights);
}

namespace qvx::geo {
namespace {

constexpr int random_points = 200;

// Weights in the corner order (-1, -1), (1, -1), (1, 1), (-1, 1). They sum to 1 for any xi and
// eta, and at a corner its own weight is 1 and the others are 0.
std::array<double, 4> bilinear(double xi, double eta) {
    return {(1 - xi) * (1 - eta) / 4, (1 + xi) * (1 - eta) / 4, (1 + xi) * (1 + eta) / 4, (1 - xi) * (1 + eta) / 4};
}

// The forward mapping that the locators invert: a point is the weighted sum of the corners. It
// serves quadrilaterals, tetrahedra and bricks alike, in either precision, as long as weights and
// corners come in the same order.
template <class Real, std::size_t count>
Vector3<Real> place(const std::array<Real, count>& weights, const std::array<Vector3<Real>, count>& corners) {
    Vector3<Real> sum;
    for (std::size_t k = 0; k < count; ++k) {
        sum += weights[k] * corners[k];
    }
    return sum;
}

// A separate statement of the brick's shape functions, since those of the solid code sit in an
// unnamed namespace. The sign rows must keep the same corner order as there, the face zeta = +1
// first, or the recovered coordinates would belong to a differently numbered brick.
std::array<float, 8> trilinear(const Vec3f& local) {
    constexpr float signs[8][3] = {{-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                                   {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    std::array<float, 8> weights{};
    for (std::size_t k = 0; k < 8; ++k) {
        weights[k] = (1 + signs[k][0] * local.x) * (1 + signs[k][1] * local.y) * (1 + signs[k][2] * local.z) / 8;
    }
    return weights;
}

TEST(SpatialQuadrilateral, RecoversNaturalCoordinatesOfDistortedWarpedQuadrilaterals) {
    // The corners do not lie in one plane, so the surface between them is curved and xi and eta
    // cannot be found by a single linear solve.
    const std::array<Vec3, 4> corners{{{0, 0, 0}, {5, 0.5, 0.3}, {6, 4, -0.4}, {-1, 3, 0.6}}};
    std::mt19937 generator(11);
    // Staying short of 1 keeps the points off the edges, where an error of rounding size could
    // turn the status into an outside one.
    std::uniform_real_distribution<double> natural(-0.98, 0.98);
    for (int i = 0; i < random_points; ++i) {
        const double xi = natural(generator);
        const double eta = natural(generator);
        const QuadLocation location = DCQHIDD4(place(bilinear(xi, eta), corners), corners, 1e-10);
        ASSERT_EQ(location.status, quad_status::located) << xi << ", " << eta;
        EXPECT_NEAR(location.xi, xi, 1e-4);
        EXPECT_NEAR(location.eta, eta, 1e-4);
        // The points are made on the surface itself, so the foot found must coincide with the
        // point.
        EXPECT_NEAR(location.distance, 0, 1e-4);
    }
}

TEST(SpatialQuadrilateral, FindsTheFootAboveAFlatSquare) {
    const std::array<Vec3, 4> square{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    // The point stands one unit above the centre: its foot has xi = eta = 0, hence four weights of
    // 1/4 and a distance of 1.
    const QuadLocation above = DCQHIDD4({0.5, 0.5, 1}, square, 0.001);
    EXPECT_EQ(above.status, quad_status::located);
    EXPECT_NEAR(above.xi, 0, 1e-15);
    EXPECT_NEAR(above.eta, 0, 1e-15);
    EXPECT_DOUBLE_EQ(above.distance, 1);
    for (const double weight : above.weights) {
        EXPECT_DOUBLE_EQ(weight, 0.25);
    }
    // On this unit square x = (1 + xi) / 2, so x = 3 gives xi = 5, while y = 0.5 gives eta = 0.
    // Only xi is flagged, and the coordinate is still reported far beyond the edge.
    const QuadLocation beside = DCQHIDD4({3, 0.5, 0}, square, 1e-9);
    EXPECT_EQ(beside.status, quad_status::xi_outside);
    EXPECT_NEAR(beside.xi, 5, 1e-6);
}

TEST(SpatialQuadrilateral, CornersThatSpanNoPlaneAnswerTheCentreAsSingular) {
    struct Case {
        const char* what;
        std::array<Vec3, 4> corners;
        Vec3 point;
        double distance;  // from the point to the corners' mean
    };
    // The expected distances are worked out by hand from the mean of the corners. On the slanted
    // line the mean is (0.15, 0.3, 0.45), and from there to (0, 0, 1) the differences are 0.15,
    // 0.3 and 0.55.
    const Case cases[] = {
        {"on a line", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {1, 1, 0}, std::hypot(0.5, 1.0)},
        {"on a slanted line", {{{0, 0, 0}, {0.1, 0.2, 0.3}, {0.3, 0.6, 0.9}, {0.2, 0.4, 0.6}}}, {0, 0, 1},
         std::hypot(0.15, 0.3, 0.55)},
        {"folded back", {{{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}}}, {1, 0, 2}, 2},
        {"at one point", {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}}, {1, 2, 7}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuadLocation location = DCQHIDD4(c.point, c.corners, 1e-6);
        EXPECT_EQ(location.status, quad_status::singular_start);
        EXPECT_EQ(location.xi, 0);
        EXPECT_EQ(location.eta, 0);
        EXPECT_NEAR(location.distance, c.distance, 1e-12);
        // The centre's equal weights must come back even though no iteration could start, so a
        // caller that interpolates gets the corners' mean.
        for (const double weight : location.weights) {
            EXPECT_EQ(weight, 0.25);
        }
    }
}

// CQHIDD works in two calls. A count of 0 prepares the quadrilateral from four corner columns, and
// a later call with a negative count maps points and overwrites them with their natural
// coordinates. The second call passes no corners, so it depends on what the preparing call left
// behind; another preparation in between would change the answers.
TEST(PlaneQuadrilateral, RecoversNaturalCoordinatesAndEdgeFlags) {
    const std::array<Vec2, 4> corners{{{0, 0}, {4, 0.5}, {5, 3}, {-1, 2.5}}};
    std::vector<int> npt{0};
    std::vector<PointColumn> pts;
    for (const auto& c : corners) {
        // The tolerance travels in the first member of the first column only. The argument is
        // built before push_back changes the vector, so empty() is true just for the first corner.
        pts.push_back({pts.empty() ? 1e-4f : 0.0f, static_cast<float>(c.x), static_cast<float>(c.y), 0});
    }
    CQHIDD(npt, pts);
    // The count still being 0 means that the corners were accepted; a refused quadrilateral leaves
    // -1 here, as the sliver further down shows.
    ASSERT_EQ(npt[0], 0);

    std::mt19937 generator(5);
    std::uniform_real_distribution<double> natural(-0.99, 0.99);
    std::vector<Vec2> expected;
    pts.clear();
    for (int i = 0; i < random_points; ++i) {
        // Braces evaluate their elements from left to right, so xi is drawn before eta under every
        // compiler.
        const Vec2 local{natural(generator), natural(generator)};
        const auto w = bilinear(local.x, local.y);
        const double x = w[0] * corners[0].x + w[1] * corners[1].x + w[2] * corners[2].x + w[3] * corners[3].x;
        const double y = w[0] * corners[0].y + w[1] * corners[1].y + w[2] * corners[2].y + w[3] * corners[3].y;
        pts.push_back({0, static_cast<float>(x), static_cast<float>(y), 0});
        expected.push_back(local);
    }
    // One entry for the count and one flag for each point. The filler 99 differs from the expected
    // flag, so an entry left unwritten fails the test.
    npt.assign(pts.size() + 1, 99);
    npt[0] = -static_cast<int>(pts.size());
    CQHIDD(npt, pts);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(npt[i + 1], quad_flag::inside);
        // The points were rounded to single precision before the call, so the match can't be as
        // close as the double arithmetic that made them.
        EXPECT_NEAR(pts[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(pts[i].y, expected[i].y, 1e-4);
    }
}

TEST(PlaneQuadrilateral, RecoversNaturalCoordinatesOfTrianglesLeftByMergedCorners) {
    const std::array<Vec2, 3> triangle{{{0, 0}, {4, 0.7}, {1.5, 3}}};
    // Which corners of the quadrilateral the triangle's vertices become; the repeated one is merged.
    const std::array<std::array<int, 4>, 4> merges{{{0, 1, 2, 0}, {0, 0, 1, 2}, {0, 1, 1, 2}, {0, 1, 2, 2}}};
    std::mt19937 generator(13);
    // On a collapsed edge the coordinate along it has no unique value. With corners 3 and 4
    // merged, any xi at eta = 1 gives the same vertex, so the samples stay away from the edges.
    std::uniform_real_distribution<double> natural(-0.95, 0.95);
    for (const auto& merge : merges) {
        SCOPED_TRACE(testing::Message() << merge[0] << merge[1] << merge[2] << merge[3]);
        std::array<Vec2, 4> corners;
        std::vector<PointColumn> prepare;
        for (std::size_t k = 0; k < 4; ++k) {
            corners[k] = triangle[static_cast<std::size_t>(merge[k])];
            prepare.push_back(
                {k == 0 ? 1e-4f : 0.0f, static_cast<float>(corners[k].x), static_cast<float>(corners[k].y), 0});
        }
        std::vector<int> npt{0};
        // Each merge has to be prepared anew before its points are mapped, since the mapping call
        // receives only points.
        CQHIDD(npt, prepare);
        std::vector<PointColumn> pts;
        std::vector<Vec2> expected;
        for (int i = 0; i < random_points; ++i) {
            const Vec2 local{natural(generator), natural(generator)};
            const auto w = bilinear(local.x, local.y);
            Vec2 point;
            for (std::size_t k = 0; k < 4; ++k) {
                point.x += w[k] * corners[k].x;
                point.y += w[k] * corners[k].y;
            }
            pts.push_back({0, static_cast<float>(point.x), static_cast<float>(point.y), 0});
            expected.push_back(local);
        }
        npt.assign(pts.size() + 1, 0);
        npt[0] = -static_cast<int>(pts.size());
        CQHIDD(npt, pts);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(npt[i + 1], quad_flag::inside) << i;
            EXPECT_NEAR(pts[i].x, expected[i].x, 1e-4) << i;
            EXPECT_NEAR(pts[i].y, expected[i].y, 1e-4) << i;
        }
    }
}

TEST(PlaneQuadrilateral, FlagsCornersEdgesAndPointsOutside) {
    std::vector<int> npt{0};
    std::vector<PointColumn> square{{0.001f, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}};
    CQHIDD(npt, square);
    // On the unit square the natural coordinates are 2x - 1 and 2y - 1, so these points become (0,
    // 0), (-1, -1), (1, 0) and (2, 0): the centre, a corner, an edge's middle and a point outside.
    std::vector<PointColumn> points{{0, 0.5f, 0.5f, 0}, {0, 0, 0, 0}, {0, 1, 0.5f, 0}, {0, 1.5f, 0.5f, 0}};
    npt = {-4, 0, 0, 0, 0};
    CQHIDD(npt, points);
    EXPECT_EQ(npt[1], quad_flag::inside);
    EXPECT_NEAR(points[0].x, 0, 1e-6);
    // Flags add up: a corner carries the inside value plus one flag for each of the two edges that
    // meet there.
    EXPECT_EQ(npt[2], quad_flag::inside + quad_flag::on_edge_eta_low + quad_flag::on_edge_xi_low);
    EXPECT_EQ(npt[3], quad_flag::inside + quad_flag::on_edge_xi_high);
    EXPECT_EQ(npt[4], 0);
    EXPECT_NEAR(points[3].x, 2, 1e-6);  // outside the box: the linear estimate

    // Corners 3 and 4 merged: a triangle whose merged corner is the middle of edge eta = +1.
    std::vector<PointColumn> triangle{{0.001f, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}};
    npt = {0};
    CQHIDD(npt, triangle);
    // The first point is the merged corner itself, where xi is ambiguous and is expected as 0. The
    // second lies strictly within the triangle, since 0.25 < 0.75 < 1, and so carries no edge
    // flag.
    std::vector<PointColumn> apex{{0, 1, 1, 0}, {0, 0.75f, 0.25f, 0}};
    npt = {-2, 0, 0};
    CQHIDD(npt, apex);
    EXPECT_EQ(npt[1], quad_flag::inside + quad_flag::on_edge_eta_high);
    EXPECT_FLOAT_EQ(apex[0].x, 0);
    EXPECT_FLOAT_EQ(apex[0].y, 1);
    EXPECT_EQ(npt[2], quad_flag::inside);

    // Narrower than half the tolerance.
    std::vector<PointColumn> sliver{{0.01f, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0.001f, 0}, {0, 0, 0.001f, 0}};
    npt = {0};
    CQHIDD(npt, sliver);
    EXPECT_EQ(npt[0], -1);
}

TEST(PlaneQuadrilateral, MapsOnlyThePointsGivenForACountOfAnyMagnitude) {
    // The magnitude of the lowest integer was taken in an int, which does not hold it.
    std::vector<int> npt{0};
    std::vector<PointColumn> square{{0.001f, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}};
    CQHIDD(npt, square);
    for (const int count : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(count);
        std::vector<PointColumn> points{{0, 0.5f, 0.5f, 0}, {0, 1.5f, 0.5f, 0}};
        // The count claims far more points than the two supplied, and npt has room for just two
        // flags. The mapping must stop at the supplied points, and the -1 fillers show that both
        // flags were written.
        npt = {count, -1, -1};
        CQHIDD(npt, points);
        // The count itself must come back unchanged. The first point gets the inside flag and the
        // second, outside the square, gets 0.
        EXPECT_EQ(npt, (std::vector<int>{count, quad_flag::inside, 0}));
        // A negative count writes the natural coordinates back: (0, 0) and the linear estimate (2, 0).
        EXPECT_FLOAT_EQ(points[0].x, count < 0 ? 0 : 0.5f);
        EXPECT_FLOAT_EQ(points[1].x, count < 0 ? 2 : 1.5f);
    }
}

TEST(Tetrahedron, RecoversVolumeCoordinates) {
    const std::array<Vec3f, 4> corners{{{0, 0, 0}, {3, 0.5f, 0}, {0.5f, 2, 0.2f}, {0.7f, 0.4f, 2.5f}}};
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> share(0, 1);
    for (int i = 0; i < random_points; ++i) {
        std::array<float, 4> l{share(generator), share(generator), share(generator), share(generator)};
        const float sum = l[0] + l[1] + l[2] + l[3];
        for (float& value : l) {
            // Dividing by the sum turns four numbers in [0, 1) into shares that add up to 1, which
            // places the point within the tetrahedron.
            value /= sum;
        }
        const TetrahedronLocation location = CBHIDD4(place(l, corners), corners, 1e-5f);
        EXPECT_EQ(location.result, solid_result::inside);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(location.coordinates[k], l[k], 1e-4);
        }
    }
    // No corner is higher than z = 2.5, so a point at z = 3 must lie outside.
    EXPECT_EQ(CBHIDD4({3, 3, 3}, corners, 1e-5f).result, solid_result::outside);
    // The coordinates are 0.25, 0.5, 0.25 and 0, with every intermediate value exact in binary.
    // That is why a tolerance of 0 still accepts the face and the last coordinate can be compared
    // for equality.
    const TetrahedronLocation on_face = CBHIDD4({1, 0.25f, 0}, {{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0);
    EXPECT_EQ(on_face.result, solid_result::inside);
    EXPECT_EQ(on_face.coordinates[3], 0);
    // All four corners have z = 0, so the volume is exactly 0. The answer is undetermined even
    // though the point coincides with a corner.
    const TetrahedronLocation flat = CBHIDD4({0, 0, 0}, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, 0);
    EXPECT_EQ(flat.result, solid_result::undetermined);
}

TEST(Brick, RecoversNaturalCoordinatesOfDistortedBricks) {
    // The corners follow the order of trilinear(), upper face first. The faces are uneven, so the
    // Jacobian changes from point to point and the search needs more than one step.
    const std::array<Vec3f, 8> corners{{{0, 0, 2},
                                        {3, 0.2f, 2.3f},
                                        {3.4f, 2.5f, 2.1f},
                                        {-0.3f, 2, 1.8f},
                                        {0.1f, 0, 0},
                                        {2.8f, -0.2f, 0.1f},
                                        {3, 2.2f, -0.2f},
                                        {0, 2.1f, 0}}};
    std::mt19937 generator(9);
    std::uniform_real_distribution<float> natural(-0.95f, 0.95f);
    for (int i = 0; i < random_points; ++i) {
        const Vec3f local{natural(generator), natural(generator), natural(generator)};
        const BrickLocation location = CBHIDD8(place(trilinear(local), corners), corners, 1e-6f);
        EXPECT_EQ(location.result, solid_result::inside);
        EXPECT_NEAR(location.local.x, local.x, 1e-4);
        EXPECT_NEAR(location.local.y, local.y, 1e-4);
        EXPECT_NEAR(location.local.z, local.z, 1e-4);
    }
    // The largest corner x is 3.4, so x = 10 is well outside. The search must still converge
    // there, because a failure would answer undetermined instead of outside.
    EXPECT_EQ(CBHIDD8({10, 1, 1}, corners, 1e-6f).result, solid_result::outside);
}

TEST(Brick, LocatesTheCentreAtOnceAndRefusesDegenerateBricks) {
    const std::array<Vec3f, 8> cube{
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}};
    // The search starts at the centre, so the first residual is 0 and the call returns before any
    // Jacobian is formed. The coordinates and weights are therefore exact.
    const BrickLocation centre = CBHIDD8({0, 0, 0}, cube, 1e-6f);
    EXPECT_EQ(centre.result, solid_result::inside);
    EXPECT_EQ(centre.local, (Vec3f{0, 0, 0}));
    for (const float weight : centre.weights) {
        EXPECT_EQ(weight, 0.125f);
    }
    std::array<Vec3f, 8> flat = cube;
    // With all z equal to 0 the upper and lower faces coincide, the Jacobian's zeta column cancels
    // to zero and its determinant is 0. The first step has nothing to fall back on and ends
    // undetermined.
    for (auto& corner : flat) {
        corner.z = 0;
    }
    EXPECT_EQ(CBHIDD8({0.5f, 0.5f, 0.5f}, flat, 1e-6f).result, solid_result::undetermined);
    // A tolerance that cannot be met: 50 steps end undetermined, whatever came before.
    EXPECT_EQ(CBHIDD8({0.3f, 0.2f, 0.1f}, cube, 0).result, solid_result::undetermined);
    // Repeats a success and a failure in alternation to show that no call's outcome depends on the
    // one before it.
    EXPECT_EQ(CBHIDD8({0, 0, 0}, cube, 1e-6f).result, solid_result::inside);
    EXPECT_EQ(CBHIDD8({0.3f, 0.2f, 0.1f}, cube, 0).result, solid_result::undetermined);
}

TEST(ExportedLocation, TakesAMissingToleranceAsZero) {
    // A missing tolerance was read through, which ended the calling program. It now answers as a tolerance
    // of 0: the quadrilateral's and the brick's iterations, which stop within the tolerance, do not
    // converge, and a point a hundredth beyond a face lies outside; with a tenth it lies inside.
    const double square[] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    const float tetrahedron[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float cube[] = {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1, -1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1};
    // Each point lies 0.01 beyond a boundary in natural coordinates: xi = 1.01 on the square,
    // -0.01 for one tetrahedron coordinate and xi = 1.01 in the brick. A tolerance of 0.1 allows
    // up to 1.1 and down to -0.1, so all three then count as inside.
    const double quad_point[] = {2.01, 1, 0};
    const float tetrahedron_point[] = {-0.01f, 0.2f, 0.2f};
    const float brick_point[] = {1.01f, 0, 0};
    struct Case {
        std::optional<float> tolerance;
        int quad_status;
        int tetrahedron_result;
        int brick_result;
    };
    // The first two rows must stay equal, since they state that a null tolerance and a tolerance
    // of 0 give the same answers. The quadrilateral's status is a sum: the iteration limit was
    // reached and the last xi lies outside.
    const Case cases[] = {
        {std::nullopt, quad_status::iteration_limit + quad_status::xi_outside, solid_result::outside,
         solid_result::undetermined},
        {0.0f, quad_status::iteration_limit + quad_status::xi_outside, solid_result::outside,
         solid_result::undetermined},
        {0.1f, quad_status::located, solid_result::inside, solid_result::inside},
    };
    for (const Case& test : cases) {
        // The trace shows -1 for the missing tolerance, to tell that case from the one with 0.
        SCOPED_TRACE(test.tolerance.value_or(-1));
        const double wide = test.tolerance.value_or(0);
        const double* quad_tolerance = test.tolerance ? &wide : nullptr;
        // The pointer refers into the case table, which outlives the call; a null pointer stands
        // for the missing tolerance.
        const float* tolerance = test.tolerance ? &*test.tolerance : nullptr;
        double quad_local[3] = {};
        double quad_weights[4] = {};
        EXPECT_EQ(::DCQHIDD4(quad_point, square, quad_tolerance, quad_local, quad_weights), test.quad_status);
        EXPECT_NEAR(quad_local[0], 1.01, 1e-6);  // x = 1 + xi on this square
        float coordinates[4] = {};
        EXPECT_EQ(::CBHIDD4(tetrahedron_point, tetrahedron, tolerance, coordinates), test.tetrahedron_result);
        EXPECT_NEAR(coordinates[1], -0.01f, 1e-6f);  // the coordinate of the corner on the x axis is x
        float brick_local[3] = {};
        float brick_weights[8] = {};
        EXPECT_EQ(::CBHIDD8(brick_point, cube, tolerance, brick_local, brick_weights), test.brick_result);
        // Checked for the undetermined cases too: the local coordinates are written back even when
        // the search ends without meeting its tolerance.
        EXPECT_NEAR(brick_local[0], 1.01f, 1e-5f);
    }
}

}  // namespace
}  // namespace qvx::geo

// Centres, distances and intersections against their closed forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <limits>
#include <tuple>
#include <utility>

#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/tolerances.h"

namespace qvx::geo {
namespace {

template <class Real>
void expect_near(const Vector3<Real>& got, const Vector3<Real>& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

TEST(ArcFromTangent, FindsTheCentreAndTurningNormal) {
    const auto arc = QDB_GEOX_DCENTER2({0, 0, 0}, {2, 0, 0}, {0, 1, 0});
    EXPECT_EQ(arc.status, 0);
    expect_near(arc.centre, {1, 0, 0});
    expect_near(arc.normal, {0, 0, -1});
    // A quarter circle of radius 5 about the origin, with a tangent of any length.
    const auto quarter = QDB_GEOX_CENTER2({5, 0, 0}, {0, 5, 0}, {0, 3, 0});
    EXPECT_EQ(quarter.status, 0);
    expect_near(quarter.centre, {0, 0, 0}, 1e-5);
    expect_near(quarter.normal, {0, 0, 1}, 1e-6);
}

TEST(ArcFromTangent, RefusesATangentAlongTheChordAndCoincidentEnds) {
    const auto along = QDB_GEOX_DCENTER2({0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    EXPECT_EQ(along.status, -1);
    EXPECT_EQ(along.centre, (Vec3{0, 0, 0}));
    const auto same = QDB_GEOX_DCENTER2({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
    EXPECT_EQ(same.status, -2);
    EXPECT_EQ(same.centre, (Vec3{0, 0, 0}));
    EXPECT_EQ(same.normal, (Vec3{0, 0, 0}));
}

TEST(CircleFromRadius, PutsTheCentreOnTheSideOfTheRadiusSign) {
    const struct {
        double radius;
        int status;
        Vec3 centre;
    } cases[] = {
        {1, 0, {1, 0, 0}},    {-5, 0, {1, -std::sqrt(24.0), 0}}, {5, 0, {1, std::sqrt(24.0), 0}},
        {0.95, 0, {1, 0, 0}},  // a chord between 2 R and 2.2 R gives its midpoint
        {0.5, -3, {0, 1, 0}},  // too short: the direction towards the centre
        {0, -2, {0, 0, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.radius);
        const auto circle = QDB_GEOX_DCENTER3({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, row.radius);
        EXPECT_EQ(circle.status, row.status);
        expect_near(circle.centre, row.centre);
    }
    EXPECT_EQ(QDB_GEOX_DCENTER3({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1).status, -1);
    EXPECT_EQ(QDB_GEOX_DCENTER3({2, 0, 0}, {2, 0, 0}, {0, 0, 1}, 1).status, -4);
}

TEST(ArcFromTwoTangents, UsesTheRadiusOrTheTangentNormals) {
    // Opposite tangents: a half circle, with or without a radius.
    for (const double radius : {0.0, 1.0}) {
        const auto half = QDB_GEOX_DCENTER4({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, -1, 0}, radius, {0, 0, 1});
        EXPECT_EQ(half.status, 0);
        expect_near(*half.centre, {1, 0, 0});
    }
    // A quarter circle of radius 2 about (0, 0, 3), from the tangent normals alone.
    const auto quarter = QDB_GEOX_DCENTER4({2, 0, 3}, {0, 2, 3}, {0, 1, 0}, {-1, 0, 0}, 0, {0, 0, 1});
    EXPECT_EQ(quarter.status, 0);
    expect_near(*quarter.centre, {0, 0, 3});
    const auto single = QDB_GEOX_CENTER4({2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {-1, 0, 0}, 0, {0, 0, 1});
    expect_near(*single.centre, {0, 0, 0}, 1e-6);
}

TEST(ArcFromTwoTangents, FindsTheCentreOfArcsJustShortOfOrBeyondAHalfCircle) {
    // Between one degree and the line distance's angular tolerance from a half circle, the tangents' normals
    // were taken as parallel, and the centre answered with status 0 half a radius from the true one.
    for (const double turn : {0.97, 0.98, 0.99, 1.01, 1.02}) {
        for (const double radius : {1.0, 250.0}) {
            SCOPED_TRACE(testing::Message() << turn << " of a half circle, radius " << radius);
            const double angle = turn * std::numbers::pi;
            const Vec3 centre{3, -2, 1};
            const Vec3 end = centre + radius * Vec3{std::cos(angle), std::sin(angle), 0};
            const auto arc = QDB_GEOX_DCENTER4(centre + Vec3{radius, 0, 0}, end, {0, 1, 0},
                                               {-std::sin(angle), std::cos(angle), 0}, 0, {0, 0, 1});
            ASSERT_EQ(arc.status, 0);
            ASSERT_TRUE(arc.centre);
            EXPECT_LT(length(*arc.centre - centre), 1e-9 * radius);
        }
    }
}

TEST(ArcFromTwoTangents, FindsTheCentreOfLargeArcsAndOfArcsFarOut) {
    // The tangents' normals were met as unit segments from the end points, whose directions were rounded by the
    // end points' size, and the meeting lies a radius away: an arc of radius 1e9 about the origin
    // was up to 2,800 off, one of radius 1e150 a whole radius, and one of radius 1,000 at 5e8 from the origin 0.002.
    const struct {
        Vec3 centre;
        double radius;
    } circles[] = {{{0.3e9, -0.7e9, 0.1e9}, 1e9}, {{0.3e150, -0.7e150, 0}, 1e150}, {{4e8, -3e8, 2e8}, 1e3}};
    for (const auto& circle : circles) {
        for (const double degrees : {5.0, 90.0, 179.0, 270.0, 359.0}) {
            SCOPED_TRACE(testing::Message() << "radius " << circle.radius << ", " << degrees << " degrees");
            const double start = 0.4;
            const double end = start + degrees * std::numbers::pi / 180;
            const auto on_circle = [&](double angle) {
                return circle.centre + circle.radius * Vec3{std::cos(angle), std::sin(angle), 0};
            };
            const auto tangent = [](double angle) { return Vec3{-std::sin(angle), std::cos(angle), 0}; };
            const auto arc =
                QDB_GEOX_DCENTER4(on_circle(start), on_circle(end), tangent(start), tangent(end), 0, {0, 0, 1});
            ASSERT_EQ(arc.status, 0);
            ASSERT_TRUE(arc.centre);
            // The end points far out are themselves rounded by about 1e-16 of their size.
            EXPECT_LT(length(*arc.centre - circle.centre), 1e-9 * circle.radius + 1e-14 * length(circle.centre));
        }
    }
}

TEST(CircleCentres, CountTangentsAndNormalsByTheirDirectionAlone) {
    // The lengths of the tangents and normals given entered the answers: a tangent of 1e-6 across the chord
    // was refused as running along it, a tangent and normal of 1e-6 as a tangent along the normal, and a
    // normal of 1e6 put the centre of the radius-5 circle 3.5 million away. The quarter circle of radius 5
    // about (1, 1, 1) from (6, 1, 1), leaving along y, to (1, 6, 1), arriving along -x, turns about z.
    const Vec3 p1{6, 1, 1};
    const Vec3 p2{1, 6, 1};
    const Vec3 centre{1, 1, 1};
    for (const double scale : {1e-6, 1e-3, 1e6, 1e300}) {
        SCOPED_TRACE(scale);
        const Vec3 t1{0, scale, 0};
        const Vec3 t2{-scale, 0, 0};
        const Vec3 normal{0, 0, scale};
        const auto from_tangent = QDB_GEOX_DCENTER2(p1, p2, t1);
        EXPECT_EQ(from_tangent.status, 0);
        expect_near(from_tangent.centre, centre);
        expect_near(from_tangent.normal, {0, 0, 1});
        const auto from_radius = QDB_GEOX_DCENTER3(p1, p2, normal, 5);
        EXPECT_EQ(from_radius.status, 0);
        expect_near(from_radius.centre, centre, 1e-12 * 5);
        for (const double radius : {0.0, 5.0}) {
            const auto from_tangents = QDB_GEOX_DCENTER4(p1, p2, t1, t2, radius, normal);
            EXPECT_EQ(from_tangents.status, 0);
            expect_near(from_tangents.centre.value_or(Vec3{}), centre);
        }
    }
}

TEST(CircleCentres, FindTheCentresOfArcsWhoseSquaresPassTheLargestNumber) {
    // The routines square the chord and the radius: beyond about 1.3e154 the arc from a tangent was refused as
    // not finite, the arc of a radius as a chord wider than its circle, and the arc between two tangents was
    // answered found with its centre at the chord's middle. The quarter circle of radius r about c from c + r e1,
    // with tangent e2, to c + r e2, with tangent -e1, in the plane of normal e1 x e2.
    struct Case {
        double r;
        Vec3 c;
    };
    const Vec3 e1 = Vec3{1, 2, 2} / 3.0;
    const Vec3 e2 = Vec3{2, 1, -2} / 3.0;
    const Vec3 normal = cross(e1, e2);
    for (const Case& arc : {Case{1e160, {}}, Case{1e300, {1e300, -2e300, 0}}, Case{1.5e308, {}}}) {
        SCOPED_TRACE(arc.r);
        const Vec3 p1 = arc.c + arc.r * e1;
        const Vec3 p2 = arc.c + arc.r * e2;
        const auto from_tangent = QDB_GEOX_DCENTER2(p1, p2, e2);
        EXPECT_EQ(from_tangent.status, 0);
        expect_near(from_tangent.centre, arc.c, 1e-14 * arc.r);
        expect_near(from_tangent.normal, normal, 1e-15);
        const auto of_radius = QDB_GEOX_DCENTER3(p1, p2, normal, arc.r);
        EXPECT_EQ(of_radius.status, 0);
        expect_near(of_radius.centre, arc.c, 1e-14 * arc.r);
        for (const double radius : {arc.r, 0.0}) {
            const auto between = QDB_GEOX_DCENTER4(p1, p2, e2, -e1, radius, normal);
            EXPECT_EQ(between.status, 0);
            ASSERT_TRUE(between.centre);
            expect_near(*between.centre, arc.c, 1e-14 * arc.r);
        }
    }
}

TEST(CircleCentres, TellNullLengthsByTheCallersUnitsBesideLengthsBeyondTheSquares) {
    // Where the chord or the radius passed the squares, the other was scaled with it and then measured against
    // the null lengths: a chord of 2 under a radius of 1e308 was refused as coincident end points, and a radius
    // of 5 under a chord of 1e308 as a null radius, where the circle has a centre or the chord is too wide.
    const Vec3 z{0, 0, 1};
    const auto wide_radius = QDB_GEOX_DCENTER3({0, 0, 0}, {2, 0, 0}, z, 1e308);
    EXPECT_EQ(wide_radius.status, 0);
    expect_near(wide_radius.centre, Vec3{1, 1e308, 0}, 1e293);
    EXPECT_NEAR(wide_radius.centre.x, 1, 1e-15);
    const auto long_chord = QDB_GEOX_DCENTER3({1e308, 0, 0}, {2, 0, 0}, z, 5);
    EXPECT_EQ(long_chord.status, -3);
    expect_near(long_chord.centre, Vec3{0, -1, 0}, 1e-15);
    // The quarter circle of radius 1 about (0, 1, 0), given a radius whose estimate does not fit.
    const auto between = QDB_GEOX_DCENTER4({0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 1e308, z);
    EXPECT_EQ(between.status, 0);
    ASSERT_TRUE(between.centre);
    expect_near(*between.centre, Vec3{0, 1, 0}, 1e-12);
}

TEST(CircleCentres, InSinglePrecisionRefuseACentreBeyondTheLargestFloat) {
    // The arc from the origin to (2 L, 0, 0) leaving along (1, k, 0) (and coming in along (1, -k, 0)) has its
    // centre at (L, -L / k, 0). Beyond the largest float it was written as infinity with status 0; the centre
    // routines now answer that they overflow, with the centre 0, as beyond the largest double.
    const Vec3f z{0, 0, 1};
    const struct {
        float half_chord;
        float k;
        bool fits;
    } arcs[] = {{1e38f, 0.5f, true}, {5e37f, 0.1f, false}, {1.5e38f, 0.4f, false}};
    for (const auto& arc : arcs) {
        SCOPED_TRACE(arc.half_chord);
        const Vec3f end{2 * arc.half_chord, 0, 0};
        const Vec3 centre{arc.half_chord, -static_cast<double>(arc.half_chord) / arc.k, 0};
        const auto from_tangent = QDB_GEOX_CENTER2({}, end, {1, arc.k, 0});
        const auto from_tangents = QDB_GEOX_CENTER4({}, end, {1, arc.k, 0}, {1, -arc.k, 0}, 0, z);
        if (!arc.fits) {
            EXPECT_EQ(from_tangent.status, centre_status::not_finite);
            EXPECT_EQ(from_tangent.centre, Vec3f{});
            EXPECT_EQ(from_tangent.normal, Vec3f{});
            EXPECT_EQ(from_tangents.status, centre_status::not_finite);
            EXPECT_FALSE(from_tangents.centre);
            continue;
        }
        EXPECT_EQ(from_tangent.status, 0);
        expect_near(convert<double>(from_tangent.centre), centre, 1e-6 * length(centre));
        EXPECT_EQ(from_tangents.status, 0);
        ASSERT_TRUE(from_tangents.centre);
        expect_near(convert<double>(*from_tangents.centre), centre, 1e-6 * length(centre));
    }
    // Through (3e38, 0, 0) and (3e38, 2 h, 0) with radius r the centre lies at (3e38 + r sqrt(1 - (h / r)²), h, 0).
    const auto within = QDB_GEOX_CENTER3({3e38f, 0, 0}, {3e38f, 2, 0}, z, 3e38f);
    EXPECT_EQ(within.status, 0);
    expect_near(convert<double>(within.centre), Vec3{0, 1, 0}, 1e-6);
    const auto beyond = QDB_GEOX_CENTER3({3e38f, 0, 0}, {3e38f, 2e38f, 0}, z, -3.4e38f);
    EXPECT_EQ(beyond.status, centre_status::not_finite);
    EXPECT_EQ(beyond.centre, Vec3f{});
}

TEST(ArcFromTwoTangents, ReportsDegenerateInput) {
    EXPECT_EQ(QDB_GEOX_DCENTER4({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0, {0, 0, 0}).status, -1);
    EXPECT_EQ(QDB_GEOX_DCENTER4({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0, {0, 0, 1}).status, -2);
    EXPECT_EQ(QDB_GEOX_DCENTER4({1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0, {0, 0, 1}).status, -3);
    const auto same_way = QDB_GEOX_DCENTER4({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0, {0, 0, 1});
    EXPECT_EQ(same_way.status, -4);
    EXPECT_FALSE(same_way.centre);
    // With a radius whose estimate does not fit, the double form keeps the estimate.
    const auto kept = QDB_GEOX_DCENTER4({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, 3, {0, 0, 1});
    EXPECT_EQ(kept.status, -4);
    expect_near(*kept.centre, {-2, 0, 0});
    EXPECT_FALSE(QDB_GEOX_CENTER4({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, 3, {0, 0, 1}).centre);
}

TEST(CircleThroughThreePoints, FindsTheUnitCircle) {
    const auto circle = QDB_GEOX_DCENTER5({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_EQ(circle.status, 0);
    expect_near(circle.centre, {0, 0, 0});
    EXPECT_NEAR(circle.radius, 1, 1e-15);
    EXPECT_LT(QDB_GEOX_DCENTER5({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).status, 0);
    EXPECT_LT(QDB_GEOX_DCENTER5({0, 0, 0}, {0, 0, 0}, {2, 2, 2}).status, 0);
}

TEST(CircleThroughThreePoints, AnswersPointsWhoseSolutionOverflowsAsDefiningNoCircle) {
    // So nearly collinear that the centre lies beyond the largest number: the solver's overflow was answered
    // as a centre that is not finite, where the points define no circle the solver can reach.
    for (const double offset : {1e-220, 3e-222}) {
        SCOPED_TRACE(offset);
        const int status = QDB_GEOX_DCENTER5({1e100, 0, 0}, {-1e100, offset, 0}, {0, 0, 0}).status;
        EXPECT_TRUE(status >= -3 && status <= -1) << status;
    }
    for (const float offset : {1e-18f, 1e-25f}) {
        SCOPED_TRACE(offset);
        const int status = QVX_FLIB_CENTER({1e12f, 0, 0}, {-1e12f, offset, 0}, {0, 0, 0}).status;
        EXPECT_TRUE(status >= 1 && status <= 3) << status;
    }
}

TEST(CircleThroughThreePoints, FindsTheCircleOfAThinTriangleWhicheverPointComesLast) {
    // Solved about the third point, where the angle was small the rows of the other two were nearly alike: the
    // circle through (-a, 0, 0), (a, 0, 0) and (0, h, 0) for a 1e20 times below h had its centre 16,384 off for a
    // radius of 0.9. Its centre is (0, (h^2 - a^2) / 2h, 0) and its radius (h^2 + a^2) / 2h, both h / 2 here.
    const double a = 1.8152061871066688e-20;
    const double h = 1.8152061871066687;
    for (const double scale : {1.0, 1e-280, 1e280}) {
        const Vec3 left{-a * scale, 0, 0};
        const Vec3 right{a * scale, 0, 0};
        const Vec3 top{0, h * scale, 0};
        const double radius = h * scale / 2;
        for (const auto& [p1, p2, p3] :
             {std::tuple{left, right, top}, std::tuple{top, left, right}, std::tuple{right, top, left}}) {
            SCOPED_TRACE(testing::Message() << scale << " " << p3.x << " " << p3.y);
            const auto circle = QDB_GEOX_DCENTER5(p1, p2, p3);
            EXPECT_EQ(circle.status, 0);
            EXPECT_NEAR(circle.centre.x, 0, 1e-12 * radius);
            EXPECT_NEAR(circle.centre.y, radius, 1e-12 * radius);
            EXPECT_NEAR(circle.centre.z, 0, 1e-12 * radius);
            EXPECT_NEAR(circle.radius, radius, 1e-12 * radius);
        }
    }
    // About a point 1e17 out the other two, 1 apart, were the same and the circle was refused as collinear:
    // through (0, 0, 0), (1, 0, 0) and (X, X, 0) its centre is (0.5, X - 0.5, 0).
    const Vec3 far_out{1e17, 1e17, 0};
    for (const auto& [p1, p2, p3] :
         {std::tuple{Vec3{0, 0, 0}, Vec3{1, 0, 0}, far_out}, std::tuple{far_out, Vec3{0, 0, 0}, Vec3{1, 0, 0}},
          std::tuple{Vec3{1, 0, 0}, far_out, Vec3{0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << p3.x);
        const auto circle = QDB_GEOX_DCENTER5(p1, p2, p3);
        EXPECT_EQ(circle.status, 0);
        EXPECT_NEAR(circle.centre.x, 0.5, 1e-15 * circle.radius);
        EXPECT_DOUBLE_EQ(circle.centre.y, 1e17 - 0.5);
        EXPECT_DOUBLE_EQ(circle.radius, std::hypot(0.5, 1e17 - 0.5));
    }
}

TEST(CircleThroughThreePoints, FindsTheCircleOfAThinTriangleInAPlaneOfAnyTilt) {
    // The points (-a, 0, 0), (a, 0, 0) and (0, h t, h) lie in a plane tilted by t from upright; their centre is
    // c (0, t, 1) with c = h / 2 - a^2 / (2 h (1 + t^2)). Solved as given, the plane's row was far shorter than
    // the others, or a pivot far below the rest of its row, and the elimination's rounding drowned it: the
    // centre came out 5 radii off at 1e150, 20 radii off in single precision at 1e-8.
    struct Case {
        double a, h, tilt, tolerance;
        bool single;
    };
    for (const Case& c : {Case{1e130, 1e150, 0x1p-54, 1e-13, false}, Case{1e-310, 1e-300, 0x1p-30, 1e-13, false},
                          Case{1e-11, 1e-8, 0x1p-30, 1e-13, false}, Case{1e-11, 1e-8, 0x1p-26, 1e-5, true},
                          Case{1e-6, 1, 0x1p-14, 1e-5, true}}) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.h << " " << c.tilt << " " << c.single);
        const double a = c.single ? static_cast<float>(c.a) : c.a;
        const double h = c.single ? static_cast<float>(c.h) : c.h;
        const Vec3 left{-a, 0, 0};
        const Vec3 right{a, 0, 0};
        const Vec3 top{0, h * c.tilt, h};
        const double along = h / 2 - a * (a / h) / (2 * (1 + c.tilt * c.tilt));
        const Vec3 centre{0, along * c.tilt, along};
        const double radius = std::hypot(along * std::sqrt(1 + c.tilt * c.tilt), a);
        for (const auto& [p1, p2, p3] : {std::tuple{left, right, top}, std::tuple{left, top, right},
                                         std::tuple{right, top, left}, std::tuple{top, right, left}}) {
            if (c.single) {
                const FlatCircle circle = QVX_FLIB_CENTER(convert<float>(p1), convert<float>(p2), convert<float>(p3));
                EXPECT_EQ(circle.status, 0);
                expect_near(convert<double>(circle.centre), centre, c.tolerance * radius);
                EXPECT_NEAR(circle.radius, radius, c.tolerance * radius);
            } else {
                const auto circle = QDB_GEOX_DCENTER5(p1, p2, p3);
                EXPECT_EQ(circle.status, 0);
                expect_near(circle.centre, centre, c.tolerance * radius);
                EXPECT_NEAR(circle.radius, radius, c.tolerance * radius);
            }
        }
    }
}

TEST(CircleThroughThreePoints, FindsCirclesWhosePointsAreFartherApartThanTheLargestNumber) {
    // A chord between points past half the largest number overflowed, and the points were refused as collinear
    // in four of their six orders, with a centre of NaN and infinities; the centres and radii lie within range.
    struct Case {
        Vec3 p1, p2, p3, centre;
        double radius;
        bool single;
    };
    const double m = 1.5e308;
    const double f = 3e38;
    for (const Case& c :
         {Case{{m, 0, 0}, {0, m, 0}, {-m, 0, 0}, {0, 0, 0}, m, false},
          Case{{m, 0, 0}, {0, 0.6 * m, 0.8 * m}, {-m, 0, 0}, {0, 0, 0}, m, false},
          Case{{-1e308, -1e308, 0}, {1e308, -1e308, 0}, {1e308, 1e308, 0}, {0, 0, 0}, std::sqrt(2.0) * 1e308, false},
          Case{{f, 0, 0}, {0, f, 0}, {-f, 0, 0}, {0, 0, 0}, f, true},
          Case{{0, 0, f}, {0, 0.8 * f, 0.6 * f}, {0, 0, -f}, {0, 0, 0}, f, true}}) {
        const auto before = [](const Vec3& a, const Vec3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        };
        std::array<Vec3, 3> points{c.p1, c.p2, c.p3};
        std::sort(points.begin(), points.end(), before);
        do {
            SCOPED_TRACE(testing::Message() << points[0].x << " " << points[0].y << " " << points[0].z << " then "
                                            << points[1].x << " " << points[1].y << " " << points[1].z);
            if (c.single) {
                const FlatCircle circle =
                    QVX_FLIB_CENTER(convert<float>(points[0]), convert<float>(points[1]), convert<float>(points[2]));
                EXPECT_EQ(circle.status, 0);
                expect_near(convert<double>(circle.centre), c.centre, 1e-6 * c.radius);
                EXPECT_NEAR(circle.radius, c.radius, 1e-6 * c.radius);
            } else {
                const auto circle = QDB_GEOX_DCENTER5(points[0], points[1], points[2]);
                EXPECT_EQ(circle.status, 0);
                expect_near(circle.centre, c.centre, 1e-15 * c.radius);
                EXPECT_NEAR(circle.radius, c.radius, 1e-15 * c.radius);
            }
        } while (std::next_permutation(points.begin(), points.end(), before));
    }
    // A circle through such points whose radius is beyond the largest number is refused as not finite.
    EXPECT_EQ(QDB_GEOX_DCENTER5({m, 0, 0}, {0, 1e300, 0}, {-m, 0, 0}).status, centre_status::not_finite);
    EXPECT_EQ(QVX_FLIB_CENTER({3e38f, 0, 0}, {0, 1e30f, 0}, {-3e38f, 0, 0}).status, centre_status::not_finite);
}

TEST(LineDistance, FindsCrossingsAndClampsToTheSegments) {
    const auto crossing = QDB_GEOX_LDIST1({-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1});
    EXPECT_EQ(crossing.status, line_result::crossing);
    EXPECT_EQ(crossing.s, 0);
    EXPECT_EQ(crossing.t, 0);
    EXPECT_EQ(crossing.squared_distance, 1);
    EXPECT_EQ(QDB_GEOX_LDIST1({-1, 0, 0}, {1, 0, 0}, {5, -1, 1}, {5, 1, 1}).s, 5);
    const auto clamped = QDB_GEOX_LDIST2(0, {-1, 0, 0}, {1, 0, 0}, {5, -1, 1}, {5, 1, 1});
    EXPECT_EQ(clamped.s, 1);
    EXPECT_EQ(clamped.squared_distance, 17);
}

TEST(LineDistance, TakesTheFootOfTheMidpointForParallelLines) {
    const auto parallel = QDB_GEOX_LDIST1({-1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {4, 1, 0});
    EXPECT_EQ(parallel.status, line_result::parallel);
    EXPECT_EQ(parallel.s, 0);
    EXPECT_EQ(parallel.t, -3);
    EXPECT_EQ(parallel.sine, 0);
    EXPECT_EQ(parallel.squared_distance, 1);
    // A tolerance wider than the angle makes lines parallel.
    EXPECT_EQ(QDB_GEOX_LDIST1({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0.01, 1}, 0.1).status, line_result::parallel);
}

TEST(LineDistance, RefusesAToleranceThatIsNotANumber) {
    // No sine is above a tolerance that is not a number: crossing lines, the x and y axes among them, were
    // answered parallel; a line against a plane was judged as if with no tolerance at all. Both are refused as
    // for any other input that is not a number. An infinite tolerance still makes every line parallel.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(QDB_GEOX_LDIST1({-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, nan).status, line_result::degenerate);
    EXPECT_EQ(QDB_GEOX_LDIST2(0, {-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, nan).status, line_result::degenerate);
    const auto crossing = QDB_GEOX_LPLSCT1({0, 0, 1}, {0, 0, -1}, {}, {0, 0, 1}, nan);
    EXPECT_EQ(crossing.status, line_result::degenerate);
    EXPECT_FALSE(crossing.point);
    EXPECT_EQ(QDB_GEOX_LPLSCT1({0, 0, 2}, {1, 0, 2}, {}, {0, 0, 1}, nan).status, line_result::degenerate);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(QDB_GEOX_LDIST1({-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, inf).status, line_result::parallel);
    EXPECT_EQ(QDB_GEOX_LPLSCT1({0, 0, 1}, {0, 0, -1}, {}, {0, 0, 1}, inf).status, line_result::parallel);
}

TEST(LineDistance, MeasuresFromFeetFarBeyondAShortSegmentAwayFromTheOrigin) {
    // Far beyond a segment's ends the ends' weights have opposite signs and cancel what the ends share: a line
    // crossing 1e10 along the line of a segment 1e-6 long, 1 off the x axis, was taken to pass it at 2.
    const auto far = QDB_GEOX_LDIST1({1, 1, 0}, {1 + 1e-6, 1, 0}, {1e10, 0, -1}, {1e10, 0, 1});
    EXPECT_EQ(far.status, line_result::crossing);
    EXPECT_NEAR(far.squared_distance, 1, 1e-5);
    EXPECT_NEAR(far.t, 0, 1e-15);
}

TEST(LineDistance, FindsTheClosestPointsOfLinesAtASmallAngle) {
    // The x axis and a line through (5, 0, 1) heading (1, e, 0): the common normal is z, the feet are (5, 0, 0)
    // and (5, 0, 1), 1 apart, at parameters 9 and 0. The sine and the parameters came from a c - k² and the
    // like, whose terms cancel for lines at a small angle: with no tolerance, as the line crossings ask, a
    // slope of 2^-14 was answered at parameter 8 and 1.12 apart, and from 2^-26 on as parallel with a sine of 0.
    for (const int exponent : {-14, -20, -26, -30, -40}) {
        SCOPED_TRACE(exponent);
        const double e = std::ldexp(1.0, exponent);
        const auto found = QDB_GEOX_LDIST1({0, 0, 0}, {1, 0, 0}, {4, -e, 1}, {6, e, 1}, 0.0);
        EXPECT_EQ(found.status, line_result::crossing);
        EXPECT_NEAR(found.sine, e / std::sqrt(1 + e * e), 1e-12 * e);
        EXPECT_NEAR(found.s, 9, 1e-12);
        EXPECT_NEAR(found.t, 0, 1e-12);
        EXPECT_NEAR(found.squared_distance, 1, 1e-12);
    }
}

TEST(LineDistance, FindsFeetThatMeetForLinesCrossingAtASmallAngleInAnyDirection) {
    // A line 600 long heading (1, 2, 2) / 3 and a line 20 long crossing it at a small angle within the plane
    // of (2, 1, -2) / 3, away from the axes, so that their common normal is rounded. Each parameter was taken
    // of its own triple product, rounded far along its line independently of the other: at an angle of 1e-11
    // the feet of lines that cross lay 1e-4 apart.
    const Vec3 u{1.0 / 3, 2.0 / 3, 2.0 / 3};
    const Vec3 v{2.0 / 3, 1.0 / 3, -2.0 / 3};
    const Vec3 start{0.3, -1.7, 2.9};
    const Vec3 crossing = start + 370.0 * u;
    for (const double angle : {1e-11, 1e-9, 1e-7, 1e-5, 1e-3}) {
        SCOPED_TRACE(angle);
        const Vec3 heading = std::cos(angle) * u + std::sin(angle) * v;
        const Vec3 b1 = crossing - 7.0 * heading;
        const auto found = QDB_GEOX_LDIST1(start, start + 600.0 * u, b1, b1 + 20.0 * heading, 0.0);
        ASSERT_EQ(found.status, line_result::crossing);
        EXPECT_LT(std::sqrt(found.squared_distance), 1e-12);
        const Vec3 foot_a = start + (found.s + 1) * 300.0 * u;
        const Vec3 foot_b = b1 + (found.t + 1) * 10.0 * heading;
        EXPECT_LT(length(foot_a - foot_b), 1e-12);
    }
}

TEST(LineDistance, MeasuresAcrossAShortLineFarOutAlongIt) {
    // Far out along a short line its foot is rounded by as much as the lines lie apart, or more: the line through
    // (0, 0, 0) and (0.7, 0, 0) was answered 17 for 1 squared from an upright line at (3e16, 1), either way
    // round, and 1.12 from a parallel one 1 off it. The distances are worked out by hand.
    const struct {
        Vec3 a1, a2, b1, b2;
        double squared_distance;
    } cases[] = {
        {{0, 0, 0}, {0.7, 0, 0}, {3e16, 1, -1}, {3e16, 1, 1}, 1},
        {{3e16, 1, -1}, {3e16, 1, 1}, {0, 0, 0}, {0.7, 0, 0}, 1},
        {{0.3, 1, 2}, {1, 1, 2}, {3e16, 1, 0}, {3e16, 1, 4}, 0},
        {{0, 0, 0}, {0.7, 0, 0}, {3e16, 1, 0}, {3e16 + 4, 1, 0}, 1},
        {{0, 0, 0}, {1e-4, 0, 0}, {1e10, 0.001, -1}, {1e10, 0.001, 1}, 1e-6},
        // Oblique lines, whose other foot rounds along its line off the short one: 0.25 / sqrt(2) apart was
        // answered 0.81 squared, and the last, worked out in exact rationals, 331 for 0.0023.
        {{0, 0, 0}, {1, 0, 0}, {2e16, 0.25, 0}, {2e16 + 4, 1.25, 1}, 0.03125},
        {{2e16 + 4, 1.25, 1}, {2e16, 0.25, 0}, {0, 0, 0}, {1, 0, 0}, 0.03125},
        {{-0x1.1cdd3715e0242p-1, 0x1.c8bb95e32269p-2, -0x1.1b01d69463a02p-1},
         {-0x1.3acc3662bb576p+0, -0x1.91c11e85abdp-10, -0x1.2429f64f03438p+0},
         {0x1.7eba86648a792p+52, 0x1.fcd14b2f912b7p+51, 0x1.4e887aafe742fp+52},
         {0x1.7eba86648a791p+52, 0x1.fcd14b2f912b6p+51, 0x1.4e887aafe742ep+52},
         0.002278040885488783},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a2.x << " " << c.b1.x);
        EXPECT_NEAR(QDB_GEOX_LDIST1(c.a1, c.a2, c.b1, c.b2).squared_distance, c.squared_distance,
                    1e-15 * c.squared_distance);
    }
}

TEST(LineDistance, MeasuresLinesWhoseProductsOverflow) {
    // Far out along a long line a short one's parameter came from products beyond the doubles: the x axis and the
    // line through (1e160, 1, 0) heading (1, 0, 1), which lie 1 apart, were answered degenerate from coordinates of
    // about 1e108 on. Only a distance itself beyond the doubles is. The distances are worked out by hand: the
    // common normal is the y axis; clamped, the ends (1, 0, 0) and (1e100, 1, 0) are nearest.
    const double big = 1e100;
    const Vec3 origin{0, 0, 0};
    const Vec3 unit_x{1, 0, 0};
    const Vec3 far_start{1e160, 1, 0};
    const Vec3 far_end{1e160 + 1e150, 1, 1e150};
    constexpr int unbounded = segment_flags::unbounded;
    const struct {
        Vec3 a1, a2, b1, b2;
        int flags;
        int status;
        double squared_distance;
    } cases[] = {
        {origin, unit_x, far_start, far_end, unbounded, line_result::crossing, 1},
        {far_start, far_end, origin, unit_x, unbounded, line_result::crossing, 1},
        {origin, unit_x, {big, 1, 0}, {big + 1e90, 1, 1e90}, unbounded, line_result::crossing, 1},
        {origin, unit_x, {big, 1, 0}, {big + 1e150, 1, 1e150}, 0, line_result::crossing, (big - 1) * (big - 1) + 1},
        {origin, unit_x, far_start, far_end, 0, line_result::degenerate, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a2.x << " " << c.b1.x << " flags " << c.flags);
        const LineClosestPoints found = QDB_GEOX_LDIST2(c.flags, c.a1, c.a2, c.b1, c.b2);
        EXPECT_EQ(found.status, c.status);
        EXPECT_NEAR(found.squared_distance, c.squared_distance, 1e-15 * c.squared_distance);
    }
}

TEST(PointToSegment, ClampsUnlessAskedNotTo) {
    const struct {
        Vec3 point;
        int flags;
        double distance;
        double parameter;
    } cases[] = {
        {{0, 2, 0}, 0, 2, 0},
        {{3, 0, 0}, 0, 2, 1},
        {{3, 0, 0}, segment_flags::unbounded, 0, 3},
        {{3, 0, 0}, segment_flags::unbounded_too, 0, 3},
        {{-0.5, 1, 0}, 0, 1, -0.5},
    };
    for (const auto& row : cases) {
        const auto found = QDB_GEOX_PLDIST(row.flags, row.point, {-1, 0, 0}, {1, 0, 0}, 0);
        EXPECT_DOUBLE_EQ(found.distance, row.distance);
        EXPECT_DOUBLE_EQ(found.parameter, row.parameter);
    }
}

TEST(PointToSegment, TakesAShortOrNullSegmentAsItsMidpoint) {
    const auto short_segment = QDB_GEOX_PLDIST(0, {0, 3, 0}, {-0.1, 0, 0}, {0.1, 0, 0}, 0.5);
    EXPECT_DOUBLE_EQ(short_segment.distance, 3);
    EXPECT_EQ(short_segment.parameter, 0);
    const auto null_segment = QDB_GEOX_PLDIST(0, {0, 0, 4}, {0, 3, 0}, {0, 3, 0}, 0);
    EXPECT_DOUBLE_EQ(null_segment.distance, 5);
    EXPECT_EQ(null_segment.parameter, 0);
}

TEST(PointToSegment, MeasuresPointsAndSegmentsOfAnySize) {
    // The distance and the foot went through squared lengths, which vanished or overflowed: a point 1e-200 from
    // a segment lay on it, one 5e200 away was infinitely far, and a segment 2e200 long gave no foot at all. The
    // segment's half, its middle and the foot were sums of the ends, which overflowed near 1e308: a segment across
    // the range gave no number for a point 1 beside it, a short one near 1e308 an infinite distance.
    const struct {
        Vec3 point;
        Vec3 e1;
        Vec3 e2;
        double distance;
        double parameter;
    } cases[] = {
        {{0.5, 1e-200, 0}, {0, 0, 0}, {1, 0, 0}, 1e-200, 0},
        {{0.5, 0, -1e-310}, {0, 0, 0}, {1, 0, 0}, 1e-310, 0},
        {{0.5, 5e200, 0}, {0, 0, 0}, {1, 0, 0}, 5e200, 0},
        {{1.5e200, 1, 0}, {0, 0, 0}, {2e200, 0, 0}, 1, 0.5},
        {{1.5e200, 3e199, 0}, {0, 0, 0}, {2e200, 0, 0}, 3e199, 0.5},
        {{1e306, 0, 0}, {0, 0, 0}, {1e-4, 0, 0}, 1e306, 1},
        {{1e-300, 3e-300, 0}, {0, 0, 0}, {2e-300, 0, 0}, 3e-300, 0},  // a null segment, taken as its midpoint
        {{0, 1, 0}, {-1e308, 0, 0}, {1e308, 0, 0}, 1, 0},
        {{1.5e308, 0, 0}, {1e308, 0, 0}, {1e308, 0, 0}, 5e307, 0},
        {{1.5e308, 2, 0}, {1e308, 0, 0}, {1.2e308, 0, 0}, 3e307, 1},
        {{-1.7e308, 0, 3}, {-1.6e308, 0, 0}, {1.6e308, 0, 0}, 1e307, -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x << " " << row.point.y << " " << row.e2.x);
        const auto found = QDB_GEOX_PLDIST(0, row.point, row.e1, row.e2, 1e-9);
        EXPECT_DOUBLE_EQ(found.distance, row.distance);
        EXPECT_DOUBLE_EQ(found.parameter, row.parameter);
    }
}

TEST(PointToSegment, MeasuresPointsFartherFromTheMiddleThanTheLargestDouble) {
    // The point's offset from the segment's middle overflowed, which gave no number for the distance and an
    // infinite parameter, also for a point 1 beside the segment's line; a point beyond every double from the
    // segment has an infinite distance, at the foot's true parameter.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        int flags;
        Vec3 point;
        Vec3 e1;
        Vec3 e2;
        double distance;
        double parameter;
    } cases[] = {
        {segment_flags::unbounded, {1.7e308, 1, 0}, {-1.7e308, 0, 0}, {0.5e308, 0, 0}, 1, 23.0 / 11},
        {segment_flags::unbounded_too, {-1.6e308, 0, 2}, {1.2e308, 0, 0}, {1.7e308, 0, 0}, 2, -12.2},
        {0, {1e308, 0, 0}, {-1e308, 1, 0}, {-1e308, -1, 0}, infinity, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.point.x);
        const auto found = QDB_GEOX_PLDIST(row.flags, row.point, row.e1, row.e2, 0);
        EXPECT_DOUBLE_EQ(found.distance, row.distance);
        EXPECT_DOUBLE_EQ(found.parameter, row.parameter);
    }
}

TEST(PointToSegment, MeasuresFromSegmentsTooShortToSquare) {
    // With no minimum half-length only a segment of no length is a point; one of 2e-200, whose squared length
    // vanishes, was taken as its midpoint.
    const struct {
        int flags;
        Vec3 point;
        double distance;
        double parameter;
    } cases[] = {
        {0, {3e-200, 1e-200, 0}, std::hypot(1e-200, 1e-200), 1},
        {0, {1e-200, 5e-201, 0}, 5e-201, 0},
        {0, {-1e-200, 0, 0}, 1e-200, -1},
        {segment_flags::unbounded, {5e-200, 0, 0}, 0, 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x << " " << row.point.y);
        const auto found = QDB_GEOX_PLDIST(row.flags, row.point, {0, 0, 0}, {2e-200, 0, 0}, 0);
        EXPECT_DOUBLE_EQ(found.distance, row.distance);
        EXPECT_DOUBLE_EQ(found.parameter, row.parameter);
    }
}

TEST(PointToSegment, MeasuresFromTheLineOfAShortSegmentHoweverFarAlong) {
    // Unbounded, the foot of a point 1e306 along a segment 1e-4 long lies beyond every double, and the distance
    // taken from it was not a number. The distance is that from the segment's line; the parameter is infinite.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Vec3 point;
        double distance;
        double parameter;
    } cases[] = {
        {{1e306, 3, 0}, 3, infinity},
        {{-1e306, 0, -4}, 4, -infinity},
        {{1.5e308, 1e300, 0}, 1e300, infinity},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.point.x);
        const auto found = QDB_GEOX_PLDIST(segment_flags::unbounded, row.point, {0, 0, 0}, {1e-4, 0, 0}, 0);
        EXPECT_DOUBLE_EQ(found.distance, row.distance);
        EXPECT_EQ(found.parameter, row.parameter);
    }
}

TEST(PointToSegment, MeasuresFromTheLineOfAShortSegmentFarFromTheOrigin) {
    // Beyond a segment's ends the foot was the ends' weighted mean, whose weights of opposite signs cancel what
    // the ends share: a point on the line of a segment 1e-10 long, 1e10 along it, was 7,168 from it, one 1e6
    // along was 1 from it, whatever side of the origin.
    const double length = 1e-10;
    const struct {
        Vec3 point;
        Vec3 e1;
        double distance;
    } cases[] = {
        {{1e10, 1, 0}, {1, 1, 0}, 0},
        {{1e6, 5, 3}, {1, 5, 3}, 0},
        {{-1e10, -7, 2}, {-3, -7, 0}, 2},
        {{2e12, 0.5, -1e-3}, {4, 0.5, 0}, 1e-3},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.point.x);
        const Vec3 e2 = row.e1 + Vec3{length, 0, 0};
        const double along = row.point.x - (row.e1.x + e2.x) / 2;
        for (const int flags : {segment_flags::unbounded, segment_flags::unbounded_too}) {
            const auto found = QDB_GEOX_PLDIST(flags, row.point, row.e1, e2, 0);
            // The point's own rounding, an ulp of its x, bounds what the distance can hold.
            EXPECT_NEAR(found.distance, row.distance, 4 * std::abs(row.point.x) * 0x1p-52);
            EXPECT_NEAR(found.parameter, along / ((e2.x - row.e1.x) / 2), 1e-14 * std::abs(found.parameter));
            // Before the start the foot is taken from that end.
            const auto behind = QDB_GEOX_PLDIST(flags, row.point, e2, row.e1, 0);
            EXPECT_NEAR(behind.distance, row.distance, 4 * std::abs(row.point.x) * 0x1p-52);
            EXPECT_DOUBLE_EQ(behind.parameter, -found.parameter);
        }
    }
}

TEST(PointToSegment, MeasuresAcrossTheLineFarOutAlongAShortSegment) {
    // Far out along a short segment the foot is rounded by as much as the point lies off its line, or more:
    // (3e16, 1) was 4.12 from the x axis through (0, 0) and (0.7, 0), (1e300, 5e-101) 1.5e284 from the one
    // through (0, 0) and (1e-4, 0), and a point on the line of ends that share their other coordinates 4 from it.
    // The distances are those across the line, worked out by hand.
    const struct {
        Vec3 point;
        Vec3 e1;
        Vec3 e2;
        double distance;
    } cases[] = {
        {{3e16, 1, 0}, {0, 0, 0}, {0.7, 0, 0}, 1},
        {{1e300, 5e-101, 0}, {0, 0, 0}, {1e-4, 0, 0}, 5e-101},
        {{-1e300, 0, 1e-320}, {0, 0, 0}, {1e-4, 0, 0}, 1e-320},
        {{1e10, 0.001, 0}, {0, 0, 0}, {1e-4, 0, 0}, 0.001},
        {{3e16, 1, 2}, {0.3, 1, 2}, {1, 1, 2}, 0},
        {{0, 1e-30, 7e20}, {1e-15, 0, 0.1}, {1e-15, 0, 0.2}, std::hypot(1e-15, 1e-30)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.point.x << " " << row.point.y << " " << row.point.z);
        for (const int flags : {segment_flags::unbounded, segment_flags::unbounded_too}) {
            EXPECT_NEAR(QDB_GEOX_PLDIST(flags, row.point, row.e1, row.e2, 0).distance, row.distance,
                        4e-16 * row.distance);
        }
    }
}

TEST(PointToTriangle, WeighsTheProjectedPoint) {
    const struct {
        Vec3 point;
        Vec3 weights;
        double distance;
    } cases[] = {
        {{0.25, 0.25, 0}, {0.5, 0.25, 0.25}, 0},
        {{0.25, 0.25, 1}, {0.5, 0.25, 0.25}, 1},  // the height does not enter the weights
        {{0.25, 0.25, -2}, {0.5, 0.25, 0.25}, 2},
        {{2, 0, 0}, {0, 1, 0}, 1},
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{0.5, 0.5, 0}, {0, 0.5, 0.5}, 0},
        {{-0.5, 3, 0}, {0, 0, 1}, std::sqrt(4.25)},  // beyond BC and past C: the corner, not a point beyond it
    };
    for (const auto& row : cases) {
        const auto found = QDB_GEOX_TRIDIST(row.point, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        expect_near(found.weights, row.weights, 1e-15);
        EXPECT_NEAR(found.distance, row.distance, 1e-15);
    }
    // A tilted triangle: a point above an inner point keeps that point's weights at any height.
    const Vec3 a{1, 2, 3}, b{4, 2, 1}, c{2, 5, 2};
    const Vec3 up = cross(b - a, c - a) / length(cross(b - a, c - a));
    for (const double height : {0.0, 2.0, -7.5}) {
        const auto found = QDB_GEOX_TRIDIST(0.2 * a + 0.3 * b + 0.5 * c + height * up, a, b, c);
        expect_near(found.weights, {0.2, 0.3, 0.5}, 1e-14);
        EXPECT_NEAR(found.distance, std::fabs(height), 1e-14);
    }
    const auto flat = QDB_GEOX_TRIDIST({0, 0, 3}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_EQ(flat.weights, (Vec3{0.3333333f, 0.3333333f, 0.3333333f}));
}

TEST(PointToTriangle, WeighsThePointOnASmallTriangle) {
    // A triangle of doubled area below 1e-6 was taken as null whatever its shape, so that on one with edges
    // of 1e-4 every point was weighed to the centroid, a corner 7.5e-5 away from itself.
    for (const double size : {1e-4, 1e-6, 1e-9}) {
        SCOPED_TRACE(size);
        const Vec3 a{0, 0, 0}, b{size, 0, 0}, c{0, size, 0};
        const auto corner = QDB_GEOX_TRIDIST(b, a, b, c);
        expect_near(corner.weights, {0, 1, 0}, 1e-15);
        EXPECT_NEAR(corner.distance, 0, 1e-15 * size);
        const auto above = QDB_GEOX_TRIDIST({0.25 * size, 0.25 * size, size}, a, b, c);
        expect_near(above.weights, {0.5, 0.25, 0.25}, 1e-15);
        EXPECT_NEAR(above.distance, size, 1e-15 * size);
        // A small triangle of three points on a line is null as a large one is.
        const auto flat = QDB_GEOX_TRIDIST({0, 0, size}, a, b, 2.0 * b);
        EXPECT_EQ(flat.weights, (Vec3{0.3333333f, 0.3333333f, 0.3333333f}));
    }
}

TEST(PointToTriangle, WeighsAndMeasuresAtAnySize) {
    // The area, the projection and the distance went through squared lengths, which overflowed from about
    // 1e154 and vanished below about 1e-154: a triangle of size 1e200 gave weights that were not numbers, one
    // of 1e-200 was null, and a point 1e-200 above a triangle lay in it.
    const struct {
        double size;
        double height;
    } cases[] = {{1e200, 1}, {1e200, 3e199}, {1e300, 1e300}, {1e-200, 1e-200}, {1e-300, 4e-301}, {1, 1e-200}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.size << " " << row.height);
        const double k = row.size;
        const auto found = QDB_GEOX_TRIDIST({0.25 * k, 0.25 * k, row.height}, {0, 0, 0}, {k, 0, 0}, {0, k, 0});
        expect_near(found.weights, {0.5, 0.25, 0.25}, 1e-15);
        EXPECT_DOUBLE_EQ(found.distance, row.height);
    }
    // A point so high above a small triangle that its projection is lost in rounding is weighed as over a null
    // one, never with weights that are not numbers.
    const auto high = QDB_GEOX_TRIDIST({0.25e-200, 0.25e-200, 1e200}, {0, 0, 0}, {1e-200, 0, 0}, {0, 1e-200, 0});
    EXPECT_EQ(high.weights, (Vec3{0.3333333f, 0.3333333f, 0.3333333f}));
    EXPECT_DOUBLE_EQ(high.distance, 1e200);
}

TEST(PointToTriangle, WeighsAPointWhoseHeightDrownsTheTriangleAsOverANullOne) {
    // Where the rounding of the point's height exceeds the triangle, its projection is lost: it was weighed at
    // a corner or on an edge, by what the rounding left, where it now counts as over a null triangle. Lower, or
    // straight above a corner, the weights hold.
    const Vec3 null_weights{0.3333333f, 0.3333333f, 0.3333333f};
    const struct {
        double size;
        double height;
        Vec3 weights;
    } cases[] = {
        {1e-100, 1e100, null_weights}, {1e-100, 1e150, null_weights}, {1e-150, 1e150, null_weights},
        {1e-300, 1e300, null_weights}, {1e-200, 1e150, null_weights}, {1, 1e17, null_weights},
        {1, 1e10, {0.5, 0.25, 0.25}},  {1e-10, 1, {0.5, 0.25, 0.25}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.size << " " << row.height);
        const double k = row.size;
        const auto found = QDB_GEOX_TRIDIST({0.25 * k, 0.25 * k, row.height}, {0, 0, 0}, {k, 0, 0}, {0, k, 0});
        expect_near(found.weights, row.weights, 1e-15);
        EXPECT_DOUBLE_EQ(found.distance, row.height);
    }
    const auto above_corner = QDB_GEOX_TRIDIST({0, 0, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(above_corner.weights, (Vec3{1, 0, 0}));
}

TEST(PointToTriangle, WeighsAPointBeyondTheWeightsOfASmallTriangleAsOverANullOne) {
    // Beside a triangle of 1e-300 a point 1e8 away has weights near 1e308 each, which a double holds, but
    // the third, 1 less both, does not: the distance and the weights were not numbers.
    for (const Vec3& point : {Vec3{1e8, 1e8, 0}, Vec3{1.5e8, 1e8, 3}, Vec3{-1e8, -1e8, 0}}) {
        SCOPED_TRACE(point.x);
        const auto found = QDB_GEOX_TRIDIST(point, {0, 0, 0}, {1e-300, 0, 0}, {0, 1e-300, 0});
        EXPECT_EQ(found.weights, (Vec3{0.3333333f, 0.3333333f, 0.3333333f}));
        EXPECT_DOUBLE_EQ(found.distance, std::hypot(point.x, point.y, point.z));
    }
}

TEST(PointToTriangle, MeasuresANullTriangleFromItsCentroidAnywhere) {
    // The centroid of a null triangle was taken as 0.3333333 (A + B + C), which lies 1e-7 of its distance from
    // the origin short of it: far from the origin the distance was off by far more than the triangle's size.
    for (const Vec3& a : {Vec3{0, 0, 0}, Vec3{1e6, 2e6, -3e6}, Vec3{-4e8, 0, 5e7}}) {
        SCOPED_TRACE(a.x);
        const Vec3 along{1, 0, 0};
        const auto on_a_line = QDB_GEOX_TRIDIST(a + along + Vec3{0, 0, 1}, a, a + along, a + 2.0 * along);
        EXPECT_EQ(on_a_line.weights, (Vec3{0.3333333f, 0.3333333f, 0.3333333f}));
        EXPECT_NEAR(on_a_line.distance, 1, 1e-15 * length(a) + 1e-15);
        const auto at_a_point = QDB_GEOX_TRIDIST(a + Vec3{0, 3, 4}, a, a, a);
        EXPECT_NEAR(at_a_point.distance, 5, 1e-15 * length(a) + 1e-15);
    }
}

TEST(LineAndPlane, CrossOrRunParallel) {
    const auto crossing = QDB_GEOX_LPLSCT1({0, 0, 1}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(crossing.status, line_result::crossing);
    EXPECT_EQ(crossing.parameter, 0.5);
    EXPECT_EQ(*crossing.point, (Vec3{0, 0, 0}));
    const auto parallel = QDB_GEOX_LPLSCT1({0, 0, 2}, {1, 0, 2}, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(parallel.status, line_result::parallel);
    EXPECT_EQ(parallel.parameter, 2);
    EXPECT_FALSE(parallel.point);
}

TEST(LineAndPlane, TellCrossingFromParallelWhateverTheLengthOfTheNormal) {
    // The offsets of the ends were compared with the tolerance times the line's length alone, so that along a
    // normal of length 1e-13 a line crossing at 45 degrees ran parallel, and along one of 1e200 a line
    // rising 1e-12 over 10 crossed. The plane through (3, 0, 0) meets the x axis from 0 to 10 at 0.3 of it.
    for (const double scale : {1e-13, 1e-200, 1.0, 1e200}) {
        SCOPED_TRACE(scale);
        const auto crossing = QDB_GEOX_LPLSCT1({0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {scale, scale, 0});
        EXPECT_EQ(crossing.status, line_result::crossing);
        EXPECT_NEAR(crossing.parameter, 0.3, 1e-14);
        expect_near(crossing.point.value_or(Vec3{}), {3, 0, 0});

        const auto parallel = QDB_GEOX_LPLSCT1({0, 0, 2}, {10, 0, 2 + 1e-12}, {0, 0, 0}, {0, 0, scale});
        EXPECT_EQ(parallel.status, line_result::parallel);
        EXPECT_NEAR(parallel.parameter, 2 * scale, 1e-12 * scale);  // the height times |N|
        EXPECT_FALSE(parallel.point);
    }
}

TEST(LineAndPlane, RunParallelAlongANormalLongerThanTheLargestDouble) {
    // The mean distance of a parallel line is taken in units of the normal, which a double need not hold where
    // the distance is small: such lines were answered degenerate. A distance that is beyond the largest double
    // in those units still is.
    struct Case {
        Vec3 a, b, plane_point, normal;
        int status;
        double parameter;  // the height times |N|
    };
    const Case cases[] = {
        {{1, 1e-300, 2e-300}, {5, 1e-300, 2e-300}, {}, {0, 1.5e308, 1.5e308}, line_result::parallel, 4.5e8},
        {{0, 0, 1e-300}, {1, -1, 1e-300}, {}, {1.7e308, 1.7e308, 1.7e308}, line_result::parallel, 1.7e8},
        {{0, 0, 1e-300}, {1, -1, 1e-300}, {0, 0, -1e-300}, {1.7e308, 1.7e308, 1.7e308}, line_result::parallel,
         3.4e8},
        {{1, 1, 0}, {2, 0, 0}, {}, {1.5e308, 1.5e308, 0}, line_result::degenerate, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const auto parallel = QDB_GEOX_LPLSCT1(c.a, c.b, c.plane_point, c.normal);
        EXPECT_EQ(parallel.status, c.status);
        EXPECT_NEAR(parallel.parameter, c.parameter, 1e-15 * c.parameter);
        EXPECT_FALSE(parallel.point);
    }
}

TEST(LineAndPlane, RunParallelAtAnyDistanceADoubleHolds) {
    // Lines along x: the sum of the ends' offsets, or their eighths' mean brought back to size, overflows where
    // the mean distance in units of the normal does not, and such lines were answered degenerate; a normal whose
    // length is below the smallest normal double has lost digits in it, and the distance lost them too. A
    // distance beyond the largest double is still degenerate.
    const double tiny = 6.52e-321;  // a subnormal component, held to about three digits
    struct Case {
        Vec3 start, plane_point, normal;
        int status;
        double parameter;  // N.(start - plane point)
    };
    const Case cases[] = {
        {{0, 0, 1.5e308}, {}, {0, 0, 1}, line_result::parallel, 1.5e308},
        {{0, 0, 1.5e308}, {}, {0, 0, 0.5}, line_result::parallel, 7.5e307},
        {{0, 0, -1.7e308}, {}, {0, 0, 1e-300}, line_result::parallel, -1.7e8},
        {{0, 0, 1.7e308}, {0, 0, -1.7e308}, {0, 0, 1e-300}, line_result::parallel, 3.4e8},
        {{0, 0, 1.7e308}, {0, 0, -1.7e308}, {0, 0, 0.25}, line_result::parallel, 8.5e307},
        {{0, 1e300, 1e300}, {}, {0, tiny, tiny}, line_result::parallel, 2 * (tiny * 1e300)},
        {{0, -1.4e308, 0}, {0, 0, 3}, {0, tiny, tiny}, line_result::parallel, tiny * -1.4e308 - tiny * 3},
        {{0, 0, 1e308}, {0, 0, -1e308}, {0, 0, 1}, line_result::degenerate, 0},
        {{0, 0, 1.5e308}, {}, {0, 0, 2}, line_result::degenerate, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        const auto parallel = QDB_GEOX_LPLSCT1(c.start, c.start + Vec3{1, 0, 0}, c.plane_point, c.normal);
        EXPECT_EQ(parallel.status, c.status);
        EXPECT_NEAR(parallel.parameter, c.parameter, 1e-15 * std::abs(c.parameter));
        EXPECT_FALSE(parallel.point);
    }
}

TEST(LineAndPlane, GiveThePlaneCoordinatesOfTheCrossing) {
    const auto crossing = QDB_GEOX_LPLSCT2({1, 2, 4}, {1, 2, 0}, {0, 0, 1}, {2, 0, 0}, {0, 4, 0});
    EXPECT_EQ(crossing.status, line_result::crossing);
    expect_near(crossing.coordinates, {0.5, 0.5, 0.75});
    expect_near(*crossing.point, {1, 2, 1});
    const auto parallel = QDB_GEOX_LPLSCT2({1, 2, 4}, {3, 2, 4}, {0, 0, 1}, {2, 0, 0}, {0, 4, 0});
    EXPECT_EQ(parallel.status, line_result::parallel);
    expect_near(parallel.coordinates, {2, 8, 0});
    EXPECT_EQ(QDB_GEOX_LPLSCT2({1, 2, 4}, {1, 2, 4}, {0, 0, 1}, {2, 0, 0}, {0, 4, 0}).status, line_result::degenerate);
    EXPECT_EQ(QDB_GEOX_LPLSCT2({1, 2, 4}, {1, 2, 0}, {0, 0, 1}, {2, 0, 0}, {4, 0, 0}).status, line_result::degenerate);
}

TEST(LineAndPlane, CrossFarBeyondAShortLineAwayFromTheOrigin) {
    // Beyond A and B the crossing was A (1 - t) + B t, whose weights of opposite signs cancel what A and B share:
    // a line along x at y = 0.3, z = 0.1, 1e-6 long, crossed planes x = 1e11 at y = z = 0. And the offsets of A and
    // B from a plane far away, taken about the plane's point, kept the line's 1e-6 only in part: the plane x = 1e5
    // was crossed at x = 100000.69, and the plane x = 1e11 was parallel. Its x is the plane's, its y and z the
    // line's, and t that of the plane's distance from A along the line.
    const Vec3 a{5, 0.3, 0.1};
    const Vec3 b{5 + 1e-6, 0.3, 0.1};
    const auto expect_on_line = [](const Vec3& point, double x) {
        EXPECT_NEAR(point.x, x, 1e-15 * std::abs(x));
        EXPECT_NEAR(point.y, 0.3, 1e-15);
        EXPECT_NEAR(point.z, 0.1, 1e-15);
    };
    for (const double x : {1e5, -1e5, 1e11, -1e11}) {
        SCOPED_TRACE(x);
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const double parameter = (x - from.x) / (to.x - from.x);
            const auto crossing = QDB_GEOX_LPLSCT1(from, to, {x, 0, 0}, {1, 0, 0});
            ASSERT_EQ(crossing.status, line_result::crossing);
            EXPECT_NEAR(crossing.parameter, parameter, 1e-15 * std::abs(parameter));
            expect_on_line(*crossing.point, x);
            const auto in_coordinates = QDB_GEOX_LPLSCT2(from, to, {x, 0, 0}, {0, 1, 0}, {0, 0, 1});
            ASSERT_EQ(in_coordinates.status, line_result::crossing);
            EXPECT_NEAR(in_coordinates.coordinates.x, 0.3, 1e-15);
            EXPECT_NEAR(in_coordinates.coordinates.y, 0.1, 1e-15);
            expect_on_line(*in_coordinates.point, x);
        }
    }
}

TEST(LineAndPlane, CrossWhateverTheSizeOfTheLineOrThePlane) {
    // Lengths were taken through their squares, which overflow past 1.3e154: such a line, or a plane whose
    // edge vectors span a normal that long, was answered as parallel to a plane it crosses at 45 or 90 degrees.
    for (const double size : {1e160, 1e300}) {
        SCOPED_TRACE(size);
        const auto crossing = QDB_GEOX_LPLSCT1({0, 0, 0}, {size, 0, size}, {0, 0, size / 2}, {0, 0, 1});
        ASSERT_EQ(crossing.status, line_result::crossing);
        EXPECT_EQ(crossing.parameter, 0.5);
        EXPECT_EQ(*crossing.point, (Vec3{size / 2, 0, size / 2}));
    }
    for (const double edge : {1e80, 1e150}) {
        SCOPED_TRACE(edge);
        const auto crossing = QDB_GEOX_LPLSCT2({0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {edge, 0, 0}, {0, edge, 0});
        ASSERT_EQ(crossing.status, line_result::crossing);
        EXPECT_EQ(crossing.coordinates, (Vec3{0, 0, 0.5}));
        EXPECT_EQ(*crossing.point, (Vec3{0, 0, 0}));
    }
}

TEST(LineAndPlane, CrossAPlaneFartherFromTheLineThanTheLargestDouble) {
    // The offsets of the line's ends from the plane's point overflowed, and so did the way from the nearer end
    // to the crossing: crossings that a double holds were refused as degenerate. Each line runs along x by
    // `step` per unit of t and meets the plane x = `plane` at `parameter`, (plane - from.x) / step.x.
    struct Case {
        Vec3 from;
        Vec3 step;
        double plane;
        double parameter;
    };
    for (const Case& c : {Case{{1e308, 0, 0}, {0.5e308, 0, 0}, -1e308, -4},
                          Case{{-1.2e308, 5, 0}, {1e307, 0, 1}, 1.5e308, 27}}) {
        SCOPED_TRACE(c.plane);
        const auto crossing = QDB_GEOX_LPLSCT1(c.from, c.from + c.step, {c.plane, 0, 0}, {1, 0, 0});
        ASSERT_EQ(crossing.status, line_result::crossing);
        EXPECT_NEAR(crossing.parameter, c.parameter, 1e-15 * std::abs(c.parameter));
        EXPECT_NEAR(crossing.point->x, c.plane, 1e-15 * std::abs(c.plane));
        EXPECT_EQ(crossing.point->y, c.from.y);
        EXPECT_NEAR(crossing.point->z, c.parameter * c.step.z, 1e-15 * std::abs(c.parameter));
    }
}

TEST(LineAndPlane, CrossAPlaneAlongALineLongerThanTheLargestDouble) {
    // The tolerance of the parallel test is taken of the line's length, which was infinite for a line longer
    // than the largest double: every such line was parallel to every plane. The line from (0, -9e307, 0) to
    // (0, 9e307, 1e307) is 1.8e308 long and meets the plane y = 0 half way, at (0, 0, 5e306), with a normal of
    // any length; a plane along it stays parallel.
    for (const double size : {1.0, 1e300, 1e-300}) {
        SCOPED_TRACE(size);
        const auto crossing = QDB_GEOX_LPLSCT1({0, -9e307, 0}, {0, 9e307, 1e307}, {0, 0, 0}, {0, size, 0});
        ASSERT_EQ(crossing.status, line_result::crossing);
        EXPECT_DOUBLE_EQ(crossing.parameter, 0.5);
        EXPECT_EQ(crossing.point->x, 0);
        EXPECT_NEAR(crossing.point->y, 0, 1e-15 * 9e307);
        EXPECT_DOUBLE_EQ(crossing.point->z, 5e306);
    }
    const auto along = QDB_GEOX_LPLSCT1({0, -9e307, 0}, {0, 9e307, 1e307}, {5, 0, 0}, {1, 0, 0});
    EXPECT_EQ(along.status, line_result::parallel);
    EXPECT_EQ(along.parameter, -5);
}

TEST(LineAndPlane, CrossAPlaneAlongALineWhoseHalfIsLongerThanTheLargestDouble) {
    // Halves did not always keep such a line in range: where the ends' offsets from the plane were more than
    // half the largest double on either side, the halves' difference overflowed and the crossing was answered
    // at A, parameter 0; where half the line was longer than the largest double, every plane was parallel to it.
    // Each line meets its plane half way.
    struct Case {
        Vec3 a, b, plane_point, normal;
        Vec3 point;
    };
    const Case cases[] = {
        {{1.5e308, 1.5e308, -1e308}, {-1.5e308, -1.5e308, 1.4e308}, {}, {1, 1, 0}, {0, 0, 2e307}},
        {{-1.7e308, 0, -1.7e308}, {1.7e308, 1e308, 1.7e308}, {0, 5e307, 0}, {0, 1, 0}, {0, 5e307, 0}},
        {{-1.7e308, 0, -1.7e308}, {1.7e308, 1e308, 1.7e308}, {0, 5e307, 0}, {0, 1e-300, 0}, {0, 5e307, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y);
        const auto crossing = QDB_GEOX_LPLSCT1(c.a, c.b, c.plane_point, c.normal);
        ASSERT_EQ(crossing.status, line_result::crossing);
        EXPECT_DOUBLE_EQ(crossing.parameter, 0.5);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR((*crossing.point)[axis], c.point[axis], 1e-15 * 1.7e308);
        }
    }
}

TEST(LineAndPlane, CrossOrRunAlongPlanesWhoseEdgesMultiplyBeyondTheLargestDouble) {
    // The triple products of the line, the edges and the offset overflowed: ordinary crossings were refused as
    // degenerate, or answered at the line's start; a parallel line's coordinates beyond the largest double were
    // answered as parallel. A line square to the plane z = 0, `half` long each way from (x, y), crosses it at
    // sigma = x / |U|, tau = y / |V| and t = 0.5.
    struct Case {
        Vec3 through;
        double u;
        double v;
        double half;
    };
    for (const Case& c : {Case{{3e4, 2e4, 0}, 1e305, 1e-5, 1}, Case{{5, 7, 0}, 1e300, 1e300, 1},
                          Case{{-0.5, 0.25, 0}, 1.5e308, 0.5, 1}, Case{{3, 4, 0}, 1e200, 1e100, 1e10}}) {
        SCOPED_TRACE(testing::Message() << c.u << " " << c.v << " " << c.half);
        const auto crossing = QDB_GEOX_LPLSCT2(c.through - Vec3{0, 0, c.half}, c.through + Vec3{0, 0, c.half}, {},
                                               {c.u, 0, 0}, {0, c.v, 0});
        ASSERT_EQ(crossing.status, line_result::crossing);
        const Vec3 expected{c.through.x / c.u, c.through.y / c.v, 0.5};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(crossing.coordinates[axis], expected[axis], 1e-15 * std::abs(expected[axis]));
        }
        EXPECT_EQ(*crossing.point, c.through);
    }
    const auto parallel = QDB_GEOX_LPLSCT2({1, 2, 4}, {3, 2, 4}, {}, {1e300, 0, 0}, {0, 1e300, 0});
    EXPECT_EQ(parallel.status, line_result::parallel);
    EXPECT_EQ(parallel.coordinates, (Vec3{1e300, 2e300, 0}));
    EXPECT_EQ(QDB_GEOX_LPLSCT2({1e4, 0, 4}, {2e4, 0, 4}, {}, {1e305, 0, 0}, {0, 1, 0}).status,
              line_result::degenerate);
}

TEST(LineAndPlane, CrossPlaneEdgesFromALineOrAnOriginFartherThanTheLargestDouble) {
    // Where B - A or A - origin is beyond the largest double, though the crossing and its coordinates are not,
    // the crossing was refused as degenerate. Each line crosses the plane half way, at `point`, which lies
    // `along_u` and `along_v` edges from the origin.
    struct Case {
        Vec3 a, b, origin;
        Vec3 u, v;
        Vec3 point;
        double along_u, along_v;
    };
    const Case cases[] = {
        {{1e307, -1.2e308, 0}, {3e307, 1.2e308, 4e307}, {}, {1, 0, 0}, {0, 0, 1}, {2e307, 0, 2e307}, 2e307, 2e307},
        {{1.5e308, -1, 0}, {1.5e308, 1, 2}, {-1e308, 0, 0}, {10, 0, 0}, {0, 0, 1}, {1.5e308, 0, 1}, 2.5e307, 1},
        {{-1.6e308, -1e308, 0}, {1.6e308, 1e308, 2}, {1e308, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, -1e308, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << " " << c.origin.x);
        const auto crossing = QDB_GEOX_LPLSCT2(c.a, c.b, c.origin, c.u, c.v);
        ASSERT_EQ(crossing.status, line_result::crossing);
        EXPECT_DOUBLE_EQ(crossing.coordinates.x, c.along_u);
        EXPECT_DOUBLE_EQ(crossing.coordinates.y, c.along_v);
        EXPECT_EQ(crossing.coordinates.z, 0.5);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR((*crossing.point)[axis], c.point[axis], 1e-15 * 1.6e308);
        }
    }
    // A line in the plane, its start 2.5e308 from the origin: (U.w, V.w) as a double holds them.
    const auto parallel = QDB_GEOX_LPLSCT2({1.5e308, -1, 0}, {1.5e308, 1, 0}, {-1e308, 0, 0}, {0.1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(parallel.status, line_result::parallel);
    EXPECT_DOUBLE_EQ(parallel.coordinates.x, 2.5e307);
    EXPECT_EQ(parallel.coordinates.y, -1);
}

TEST(LineAndPlane, RunAlongPlanesWhoseEdgesTimesTheOffsetOverflowWhereTheirSumsDoNot) {
    // Lines along z in planes holding z: the products of an edge and the start's offset from the origin overflow
    // where U.w and V.w do not, and such lines were answered degenerate. A U.w beyond the largest double still
    // is.
    struct Case {
        Vec3 a, u;
        int status;
        Vec3 coordinates;  // (U.w, V.w, 0) with V = (0, 0, 1)
    };
    const Case cases[] = {
        {{1e200, -1e200, 0}, {1e200, 1e200, 0}, line_result::parallel, {0, 0, 0}},
        {{1.5e308, -1.5e308, 5}, {1.5, 1.5, 0}, line_result::parallel, {0, 5, 0}},
        {{1.5e308, -1.4e308, -3}, {1.5, 1.5, 0}, line_result::parallel, {1.5 * (1.5e308 - 1.4e308), -3, 0}},
        {{1.7e308, 0, 0}, {2, 0, 0}, line_result::degenerate, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << " " << c.a.y);
        const auto parallel = QDB_GEOX_LPLSCT2(c.a, c.a + Vec3{0, 0, 2}, {}, c.u, {0, 0, 1});
        EXPECT_EQ(parallel.status, c.status);
        if (c.status == line_result::parallel) {
            EXPECT_NEAR(parallel.coordinates.x, c.coordinates.x, 1e-15 * std::abs(c.coordinates.x));
            EXPECT_EQ(parallel.coordinates.y, c.coordinates.y);
            EXPECT_EQ(parallel.coordinates.z, 0);
        }
        EXPECT_FALSE(parallel.point);
    }
}

TEST(LineAndPlane, RunAlongPlanesWhoseEdgeHasComponentsFarApartInSize) {
    // The edge V = (0, 1e307, -1e-100) beside U = (0, 1e277, 0) spans the plane x = 0, normal (-1e177, 0, 0), and
    // a long line in it overflows the product of the lengths. Scaled near length 1, V loses its z, and with it
    // the normal: such lines were answered degenerate.
    const Vec3 u{0, 1e277, 0};
    const Vec3 v{0, 1e307, -1e-100};
    struct Case {
        Vec3 a, b;
        Vec3 coordinates;  // (U.w, V.w, 0) with the origin at 0
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1 + 1e200}, {0, -1e-100, 0}},
        {{0, 2, 3}, {0, 2 - 1e300, 3 + 1e300}, {2e277, 2e307, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.y << " " << c.b.z);
        const auto parallel = QDB_GEOX_LPLSCT2(c.a, c.b, {}, u, v);
        EXPECT_EQ(parallel.status, line_result::parallel);
        EXPECT_DOUBLE_EQ(parallel.coordinates.x, c.coordinates.x);
        EXPECT_DOUBLE_EQ(parallel.coordinates.y, c.coordinates.y);
        EXPECT_EQ(parallel.coordinates.z, 0);
        EXPECT_FALSE(parallel.point);
    }
}

TEST(TwoPlanes, MeetWhateverTheLengthOfTheirNormals) {
    // The normals were divided by lengths taken through their squares: past 1.3e154 they became zero, and the
    // planes z = 0 and x = 0 parallel; below 1e-154 the squares vanished, and the planes were parallel with a
    // direction of NaNs.
    for (const double size : {1e160, 1e300, 1e-160, 1e-300, 5e-324}) {
        SCOPED_TRACE(size);
        const auto line = QDB_GEOX_PLSCT({0, 0, 0}, {0, 0, size}, {0, 0, 0}, {size, 0, 0});
        ASSERT_EQ(line.status, line_result::crossing);
        expect_near(line.direction, {0, 1, 0});
        expect_near(*line.point, {0, 0, 0});
    }
}

TEST(TwoPlanes, AnswerDegenerateForAPointOrNormalThatIsNotFinite) {
    // Such input was answered as parallel planes or a singular system, where every line routine answers it
    // as degenerate.
    const double no_number = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const Vec3 origin{0, 0, 0};
    const Vec3 z{0, 0, 1};
    const Vec3 x{1, 0, 0};
    for (const double bad : {no_number, infinite, -infinite}) {
        SCOPED_TRACE(bad);
        const Vec3 damaged{0, bad, 1};
        for (const auto& line : {QDB_GEOX_PLSCT(damaged, z, origin, x), QDB_GEOX_PLSCT(origin, damaged, origin, x),
                                 QDB_GEOX_PLSCT(origin, z, damaged, x), QDB_GEOX_PLSCT(origin, z, origin, damaged)}) {
            EXPECT_EQ(line.status, line_result::degenerate);
            EXPECT_FALSE(line.point);
        }
    }
}

TEST(TwoPlanes, MeetInALineNearTheirPoints) {
    const auto line = QDB_GEOX_PLSCT({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line.status, line_result::crossing);
    expect_near(line.direction, {0, 1, 0});
    expect_near(*line.point, {0, 0, 0});
    const auto shifted = QDB_GEOX_PLSCT({0, 4, 2}, {0, 0, 3}, {1, -2, 0}, {2, 0, 0});
    expect_near(*shifted.point, {1, 1, 2});
    const auto parallel = QDB_GEOX_PLSCT({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 2});
    EXPECT_EQ(parallel.status, line_result::parallel);
    EXPECT_FALSE(parallel.point);
}

}  // namespace
}  // namespace qvx::geo

// Local frames, frame rotation, transformation matrices and oriented boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/oriented_boxes.h"
#include "qvx/geo/numeric/transforms.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

template <class Real>
void expect_near(const Vector3<Real>& got, const Vector3<Real>& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

template <class Real>
void expect_frame(const Matrix3<Real>& frame, const Vector3<Real>& x, const Vector3<Real>& y, const Vector3<Real>& z,
                  double tolerance = 1e-6) {
    expect_near(frame.column(0), x, tolerance);
    expect_near(frame.column(1), y, tolerance);
    expect_near(frame.column(2), z, tolerance);
}

TEST(FrameFromX, FallsBackForNullAndParallelInput) {
    expect_frame(QVX_FLIB_GSET_TGX({0, 0, 0}, {0, 1, 0}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    expect_frame(QVX_FLIB_GSET_TGX({0, 0, 5}, {0, 0, 1}), {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    expect_frame(QVX_FLIB_GSET_TGX({2, 0, 0}, {3, 1, 0}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const Framef along = QVX_FLIB_GSET_TGX({1, 1, 0}, {2, 2, 0});  // the horizontal perpendicular
    expect_frame(along, {0.7071068f, 0.7071068f, 0}, {0.7071068f, -0.7071068f, 0}, {0, 0, -1});
}

TEST(FrameFromZ, FallsBackInTheXzPlane) {
    expect_frame(QVX_FLIB_GSET_TGZ({0, 0, 2}, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    expect_frame(QVX_FLIB_GSET_TGZ({0, 0, 0}, {1, 1, 0}), {0.7071068f, 0.7071068f, 0}, {-0.7071068f, 0.7071068f, 0},
                 {0, 0, 1});
    expect_frame(QVX_FLIB_GSET_TGZ({1, 0, 0}, {1, 0, 0}), {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
}

TEST(FrameFromXAndUp, FallsBackWhenUpIsAlmostAlongX) {
    expect_frame(QVX_FLIB_GSET_TGXUP({1, 0, 0}, {1, 0, 0.001f}), {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    expect_frame(QVX_FLIB_GSET_TGXUP({0, 1, 0}, {0, 0, 1}), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    expect_frame(QVX_FLIB_GSET_TGXUP8({1, 0, 0}, {1, 0, 0.001}), {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 1e-15);
}

TEST(LocalFrames, CountAReferenceByItsDirectionAlone) {
    // A reference was measured by its length: across a short one the fallback was taken, which turned y of
    // x = X against a reference of 1e-7 along Y, and z of x = Y upside down against an up vector of 0.001
    // along Z; along a long one its squared length overflowed and the frame came out null.
    for (const float scale : {1e-7f, 1e-3f, 1e30f}) {
        SCOPED_TRACE(scale);
        expect_frame(QVX_FLIB_GSET_TGX({1, 0, 0}, {0, scale, 0}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        expect_frame(QVX_FLIB_GSET_TGZ({0, 0, 1}, {-scale, 0, 0}), {-1, 0, 0}, {0, -1, 0}, {0, 0, 1});
        expect_frame(QVX_FLIB_GSET_TGXUP({0, 1, 0}, {0, 0, scale}), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    }
    for (const double scale : {1e-3, 1e-300, 1e300}) {
        SCOPED_TRACE(scale);
        expect_frame(QVX_FLIB_GSET_TGXUP8({0, 1, 0}, {0, 0, scale}), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 1e-15);
    }
}

/// The largest deviation of `frame` from a right-handed orthonormal one.
template <class Real>
double squareness_error(const Matrix3<Real>& frame) {
    const Vec3 x = convert<double>(frame.column(0));
    const Vec3 y = convert<double>(frame.column(1));
    const Vec3 z = convert<double>(frame.column(2));
    return std::max({std::fabs(dot(x, y)), std::fabs(dot(x, z)), std::fabs(dot(y, z)), std::fabs(length(x) - 1),
                     std::fabs(length(y) - 1), length(cross(x, y) - z)});
}

TEST(LocalFrames, StaySquareForAReferenceNearlyAlongTheMainDirection) {
    // The reference's part across the main direction was taken from one subtraction in single precision, whose
    // rounding, over a part of length h, leaves it oblique by about 1e-7 / h: a y reference 3e-6 radians from x
    // gave a y axis 4 degrees off square to x, and TGXUP's up vector just beyond its fallback one 2e-3 degrees.
    // Main directions along no axis; the references at the angles from x in the plane of x and (1, 2, 3) x x.
    const Vec3 main = Vec3{0.48, -0.6, 0.64};
    const Vec3 across = cross(Vec3{1, 2, 3}, main) / length(cross(Vec3{1, 2, 3}, main));
    for (const double angle : {3e-6, 1e-5, 1e-4, 1e-3, 6e-3, 0.1}) {
        SCOPED_TRACE(angle);
        const Vec3f x = convert<float>(main);
        const Vec3f reference = convert<float>(std::cos(angle) * main + std::sin(angle) * across);
        for (const Framef& frame :
             {QVX_FLIB_GSET_TGX(x, reference), QVX_FLIB_GSET_TGZ(x, reference), QVX_FLIB_GSET_TGXUP(x, reference)}) {
            EXPECT_LT(squareness_error(frame), 1e-6);
        }
        // The reference's side: y of TGX, x of TGZ; TGXUP falls back below 0.005.
        EXPECT_GT(dot(QVX_FLIB_GSET_TGX(x, reference).column(1), reference), 0);
        EXPECT_GT(dot(QVX_FLIB_GSET_TGZ(x, reference).column(0), reference), 0);
    }
}

Framef normal_frame(const Vec3f& normal, const Vec3f& hint = {}) {
    return {{{hint, {}, normal}}};
}

TEST(LocalFrames, HoldForAMainDirectionOfAnyLength) {
    // The direction a frame is built along was divided by its length, whose square overflowed for a long
    // one: the frame came out null, or of NaNs about a long normal, and a long hint was taken as none.
    const float s = 0.6f, c = 0.8f;
    for (const float scale : {1e20f, 3e38f}) {
        SCOPED_TRACE(scale);
        expect_frame(QVX_FLIB_GSET_TGX({s * scale, c * scale, 0}, {0, 0, 1}), {s, c, 0}, {0, 0, 1}, {c, -s, 0});
        expect_frame(QVX_FLIB_GSET_TGZ({0, 0, scale}, {1, 1, 0}), {0.7071068f, 0.7071068f, 0},
                     {-0.7071068f, 0.7071068f, 0}, {0, 0, 1});
        expect_frame(QVX_FLIB_GSET_TGXUP({0, scale, 0}, {0, 0, 1}), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
        expect_frame(QVX_FLIB_GSET_TG(normal_frame({0, 0, scale}, {s, c, 0}), axis_code::x_from_hint), {s, c, 0},
                     {-c, s, 0}, {0, 0, 1});
        expect_frame(QVX_FLIB_GSET_TG(normal_frame({0, 0, 1}, {s * scale, c * scale, 0}), axis_code::x_from_hint),
                     {s, c, 0}, {-c, s, 0}, {0, 0, 1});
    }
    for (const double scale : {1e200, 1e300}) {
        SCOPED_TRACE(scale);
        expect_frame(QVX_FLIB_GSET_TGXUP8({0, scale, 0}, {0, 0, 1}), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 1e-15);
    }
}

TEST(FrameFromNormal, TakesAShortNormalAsItsZ) {
    // Only a zero normal leaves the frame unknown; the squared length of one of 1e-30 vanished, and the frame
    // about it along X was taken as the identity.
    for (const float scale : {1e-30f, 1e-40f}) {
        SCOPED_TRACE(scale);
        expect_frame(QVX_FLIB_GSET_TG(normal_frame({scale, 0, 0}, {0, 1, 0}), axis_code::x_from_hint), {0, 1, 0},
                     {0, 0, 1}, {1, 0, 0});
        expect_frame(QVX_FLIB_GSET_TG(normal_frame({0, -scale, 0}, {1, 0, 0}), axis_code::x_from_hint), {1, 0, 0},
                     {0, 0, 1}, {0, -1, 0});
    }
}

TEST(FrameFromNormal, ChoosesXByTheAxisCode) {
    EXPECT_EQ(QVX_FLIB_GSET_TG(normal_frame({0, 0, 0}), 5), Framef::identity());
    expect_frame(QVX_FLIB_GSET_TG(normal_frame({0, 0, 1}), axis_code::by_normal), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // A sloping roof: code 3 turns x horizontal (no z component), code 9 turns y horizontal.
    const Vec3f roof{0, -0.6f, 0.8f};
    const Framef x_flat = QVX_FLIB_GSET_TG(normal_frame(roof, {1, 1, 0}), 3);
    EXPECT_NEAR(x_flat.column(0).z, 0, 1e-6);
    expect_near(x_flat.column(2), roof);
    const Framef y_flat = QVX_FLIB_GSET_TG(normal_frame(roof), 9);
    EXPECT_NEAR(y_flat.column(1).z, 0, 1e-6);
    expect_near(cross(y_flat.column(0), y_flat.column(1)), roof);
    // Codes 13 and 14 take the hint as x or y; 15 shifts the code by five bits.
    const Framef from_hint = QVX_FLIB_GSET_TG(normal_frame({0, 0, 1}, {0, 2, 0}), axis_code::x_from_hint);
    expect_frame(from_hint, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const Framef hint_as_y = QVX_FLIB_GSET_TG(normal_frame({0, 0, 1}, {0, 2, 0}), axis_code::y_from_hint);
    expect_frame(hint_as_y, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(QVX_FLIB_GSET_TG(normal_frame({0, 0, 1}, {0, 2, 0}), 13 * 32 + 15), from_hint);
}

TEST(FrameFromNormal, OrientsTheHorizontalAxisByTheGlobalAxisOfTheCode) {
    // A roof sloping along global x: its horizontal direction is ±Y, and code 6 makes its y component
    // positive.
    expect_frame(QVX_FLIB_GSET_TG(normal_frame({0.6f, 0, 0.8f}), 6), {0, 1, 0}, {-0.8f, 0, 0.6f}, {0.6f, 0, 0.8f});
    // A roof sloping along global y: y horizontal, pointing up the global z for code 9 and down for 12.
    const Vec3f roof{0, -0.6f, 0.8f};
    expect_frame(QVX_FLIB_GSET_TG(normal_frame(roof), 9), {0, 0.8f, 0.6f}, {-1, 0, 0}, roof);
    expect_frame(QVX_FLIB_GSET_TG(normal_frame(roof), 12), {0, -0.8f, -0.6f}, {1, 0, 0}, roof);
    // A horizontal plane has no direction to turn x towards: x becomes global X.
    expect_frame(QVX_FLIB_GSET_TG(normal_frame({0, 0, 1}, {0, -1, 0}), 3), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // A wall facing X: its default x is horizontal already and stays.
    expect_frame(QVX_FLIB_GSET_TG(normal_frame({1, 0, 0}), 3), {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
}

TEST(FrameFromNormal, IsOrthonormalForAHintAtAnAngleToThePlane) {
    // A hint with a part along the normal, as a caller's frame array holds from the element before, was taken
    // as it stood: the frames of codes 0 to 12 had axes up to 0.6 long and at up to 55 degrees to each other.
    const float h = std::sqrt(0.5f);
    const Vec3f normals[] = {{0, 0, 1}, {0, -0.6f, 0.8f}, {1, 0, 0}, {0, h, h}};
    const Vec3f hints[] = {{1, 0, 1}, {0.3f, 0.4f, 0.9f}, {1, 1, 0.2f}, {0, 0.6f, 0.8f}};
    for (std::size_t n = 0; n < std::size(normals); ++n) {
        const Vec3f& normal = normals[n];
        for (std::size_t k = 0; k < std::size(hints); ++k) {
            for (int code = 0; code <= axis_code::y_from_hint; ++code) {
                SCOPED_TRACE(testing::Message() << "normal " << n << ", hint " << k << ", code " << code);
                const Framef frame = QVX_FLIB_GSET_TG(normal_frame(normal, hints[k]), code);
                const Vec3f& x = frame.column(0);
                const Vec3f& y = frame.column(1);
                expect_near(frame.column(2), normal);
                EXPECT_NEAR(length(x), 1, 1e-6);
                EXPECT_NEAR(length(y), 1, 1e-6);
                expect_near(cross(x, y), normal);
                // Codes 1 to 6 make x, codes 7 to 12 y horizontal with respect to their global axis.
                const int axis = (code - 1) % 3;
                if (code >= 1 && code <= 12 && std::abs(normal[axis]) < 0.9999f) {
                    EXPECT_NEAR((code <= 6 ? x : y)[axis], 0, 1e-6);
                }
            }
        }
    }
}

TEST(FrameFromNormal, TakesAHintInThePlaneAsItIsToTheLastBit) {
    // The suite's programs expect quad frames, made here, to the last bit. A hint in the plane was replaced by
    // its part across the normal, computed anew, which moved about 3 of 4 frames of code 13 by some roundings.
    // The expected frames are the hint's steps worked in single precision outside this library: y = z x hint
    // at unit length, then x = y x z.
    struct Case {
        Vec3f normal;
        Vec3f hint;
        Framef expected;
    };
    const Case cases[] = {
        {{-0x1.17c1fap-3f, 0x1.39e2bp-1f, -0x1.8e6844p-1f},
         {-0x1.2fcb26p-4f, 0x1.8dcecep-1f, 0x1.40145ap-1f},
         {{{{-0x1.2fcb28p-4f, 0x1.8dcecep-1f, 0x1.40145cp-1f},
            {0x1.f9c6eep-1f, 0x1.2516c2p-3f, -0x1.f0f73ep-5f},
            {-0x1.17c1fap-3f, 0x1.39e2bp-1f, -0x1.8e6844p-1f}}}}},
        {{0x1.87cecep-1f, -0x1.12cfe6p-3f, 0x1.4259fep-1f},
         {-0x1.24a932p-1f, -0x1.2ed636p-1f, 0x1.232d1p-1f},
         {{{{-0x1.24a932p-1f, -0x1.2ed634p-1f, 0x1.232d1p-1f},
            {0x1.2f2f38p-2f, -0x1.97146p-1f, -0x1.0f044p-1f},
            {0x1.87cecep-1f, -0x1.12cfe6p-3f, 0x1.4259fep-1f}}}}},
        {{0x1.0a5c9ep-2f, 0x1.425d2cp-1f, 0x1.76d158p-1f},
         {0x1.bd6cf8p-8f, -0x1.84c82ap-1f, 0x1.4d232ep-1f},
         {{{{0x1.bd6cep-8f, -0x1.84c82cp-1f, 0x1.4d232ep-1f},
            {0x1.ee5cecp-1f, -0x1.506e6ep-3f, -0x1.9d4838p-3f},
            {0x1.0a5c9ep-2f, 0x1.425d2cp-1f, 0x1.76d158p-1f}}}}},
    };
    for (const Case& c : cases) {
        const Framef frame = QVX_FLIB_GSET_TG(normal_frame(c.normal, c.hint), axis_code::x_from_hint);
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(frame.column(column), c.expected.column(column));
        }
    }
}

TEST(PolygonFrame, TurnsZSoThePolygonRunsCounterClockwise) {
    const std::vector<Vec3f> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const PlaneFrame frame = QVX_FLIB_GARTRAX(ccw, {}, 3);
    expect_near(frame.centroid, {0.5f, 0.5f, 0});
    expect_near(frame.frame.column(2), {0, 0, 1});
    const std::vector<Vec3f> cw(ccw.rbegin(), ccw.rend());
    const PlaneFrame turned = QVX_FLIB_GARTRAX(cw, {}, 3);
    expect_near(turned.frame.column(2), {0, 0, -1});
    expect_near(turned.frame.column(1), -frame.frame.column(1));
    expect_near(turned.frame.column(0), frame.frame.column(0));
    const PlaneFrame turned_x = QVX_FLIB_GARTRAX(cw, {1, 0, 0}, 14);
    expect_near(turned_x.frame.column(2), {0, 0, -1});
    // The magnitude of the lowest integer, whose code bits are all 0, was taken in an int that does not hold it.
    EXPECT_EQ(QVX_FLIB_GARTRAX(cw, {1, 0, 0}, std::numeric_limits<int>::min()).frame,
              QVX_FLIB_GARTRAX(cw, {1, 0, 0}, 0).frame);
}

TEST(FlatCircle, PassesThroughThreePoints) {
    const FlatCircle circle = QVX_FLIB_CENTER({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_EQ(circle.status, 0);
    expect_near(circle.centre, {0, 0, 0});
    EXPECT_FLOAT_EQ(circle.radius, 1);
    EXPECT_NE(QVX_FLIB_CENTER({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).status, 0);
    // Points too small for single-precision squares have their circle, solved at a scale where they do not vanish.
    const FlatCircle small = QVX_FLIB_CENTER({1e-20f, 0, 0}, {0, 1e-20f, 0}, {-1e-20f, 0, 0});
    EXPECT_EQ(small.status, 0);
    EXPECT_EQ(small.centre.x, 0);
    EXPECT_EQ(small.centre.y, 0);
    EXPECT_FLOAT_EQ(small.radius, 1e-20f);
}

TEST(FlatCircle, HasNoCentreWhereANumberIsNotFinite) {
    // Points not finite: the centre was NaN or infinite, answered with status 0 or as collinear points.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vec3f p1, p2, p3;
    } cases[] = {
        {{nan, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {-std::numeric_limits<float>::infinity(), 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p1.x);
        EXPECT_EQ(QVX_FLIB_CENTER(c.p1, c.p2, c.p3).status, centre_status::not_finite);
    }
    // A centre beyond single precision is not finite either.
    EXPECT_EQ(QVX_FLIB_CENTER({3e38f, 0, 0}, {0, 1e30f, 0}, {-3e38f, 0, 0}).status, centre_status::not_finite);
}

TEST(AxisLabel, RightAlignsNumbersAndShowsPackedNames) {
    EXPECT_EQ(QVX_FLIB_GAXTXT(17), "    17");
    EXPECT_EQ(QVX_FLIB_GAXTXT(-17), "    17");
    EXPECT_EQ(QVX_FLIB_GAXTXT(0), "     0");
    EXPECT_EQ(QVX_FLIB_GAXTXT(999999), "999999");
    EXPECT_EQ(QVX_FLIB_GAXTXT(0x20202041), "  A   ");
}

TEST(FrameRotation, TurnsByAzimuthAboutTheVertical) {
    const double theta = 0.3;
    for (const auto& [code, sense] : {std::pair{std::optional<int>(3), 1.0}, std::pair{std::optional<int>(-3), -1.0},
                                      std::pair{std::optional<int>(), 1.0}, std::pair{std::optional<int>(5), 1.0},
                                      std::pair{std::optional<int>(std::numeric_limits<int>::min()), 1.0}}) {
        const Frame turned = QDB_GEO_GSET_ROTP8(Frame::identity(), {0, 0, theta}, {}, code);
        expect_near(turned.column(0), {std::cos(sense * theta), std::sin(sense * theta), 0}, 1e-15);
    }
    EXPECT_EQ(QDB_GEO_GSET_ROTP8(Frame::identity(), {0, theta, 0}, {}, 3), Frame::identity());
    EXPECT_EQ(QDB_GEO_GSET_ROTP8(Frame::identity(), {0, 0, 1e-9}, {}, 3), Frame::identity());
    const double alpha = 0.4;
    const double phi = alpha - pi / 2;
    const Frame third = QDB_GEO_GSET_ROTP8(Frame::identity(), {alpha, 0, 0}, {}, 3);
    expect_frame(third, {0, 0, 1}, {std::cos(phi), std::sin(phi), 0}, {-std::sin(phi), std::cos(phi), 0}, 1e-15);
}

TEST(FrameRotation, TurnsAboutItsOwnAxes) {
    const Frame start = QDB_GEO_GSET_ROTP8(Frame::identity(), {0, 0, 0.7}, {}, 3);
    const Frame about_z = QDB_GEO_GSET_ROTP8(start, {}, {0, 0, 0.2}, 3);
    const Frame expected = QDB_GEO_GSET_ROTP8(Frame::identity(), {0, 0, 0.9}, {}, 3);
    for (int k = 0; k < 3; ++k) {
        expect_near(about_z.column(k), expected.column(k), 1e-15);
    }
    const Frame about_x = QDB_GEO_GSET_ROTP8(Frame::identity(), {}, {pi / 2, 0, 0}, 3);
    expect_frame(about_x, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 1e-15);
    const Framef single = QDB_GEO_GSET_ROTP4(Framef::identity(), {0, 0, 0.3f}, {}, 3);
    expect_near(single.column(0), {std::cos(0.3f), std::sin(0.3f), 0});
}

TEST(Transforms, TranslateScaleAndMapPoints) {
    const Transform moved = QDB_GEO_CREATE_TRANSLATION({1, 2, 3});
    expect_near(QDB_GEO_TRANS_3DPOINT(moved, {1, 1, 1}).point, {2, 3, 4}, 0);
    expect_near(QDB_GEO_TRANS_3DVECTOR(moved, {1, 1, 1}), {1, 1, 1}, 0);
    const Transform scaled = QDB_GEO_CREATE_SCALING({2, 3, 4}, Vec3{1, 10, 100});
    EXPECT_EQ(scaled[3], -1);
    EXPECT_EQ(scaled[7], -20);
    EXPECT_EQ(scaled[11], -300);
    expect_near(QDB_GEO_TRANS_3DPOINT(scaled, {1, 10, 100}).point, {1, 10, 100}, 0);
    const Transform plain = QDB_GEO_CREATE_SCALING({2, 3, 4}, Vec3{0, 0, 0});
    EXPECT_EQ(plain, QDB_GEO_CREATE_SCALING({2, 3, 4}));
    EXPECT_EQ(plain[3], 0);
    Transform no_weight = moved;
    no_weight[15] = 0;
    const TransformedPoint affine = QDB_GEO_TRANS_3DPOINT(no_weight, {1, 1, 1});
    EXPECT_EQ(affine.weight, 1);
    expect_near(affine.point, {2, 3, 4}, 0);
    Transform projective = QDB_GEO_CREATE_TRANSLATION({0, 0, 0});
    projective[15] = 2;
    expect_near(QDB_GEO_TRANS_3DPOINT(projective, {2, 4, 6}).point, {1, 2, 3}, 0);
    const PointWithVector box = QDB_GEO_TRANS_3DBBOX(scaled, {{2, 10, 100}, {1, 1, 1}});
    expect_near(box.point, {3, 10, 100}, 0);
    expect_near(box.vector, {2, 3, 4}, 0);
}

TEST(PrecisionCopies, WidenAndRound) {
    const std::vector<float> single = {0.1f, -2.5f};
    const auto wide = QDB_GEOX_R2D(single);
    EXPECT_EQ(wide[0], double{0.1f});
    EXPECT_EQ(QDB_GEOX_D2R(std::vector<double>{0.1, 1e300})[0], 0.1f);
    EXPECT_TRUE(std::isinf(QDB_GEOX_D2R(std::vector<double>{0.1, 1e300})[1]));
}

TEST(OrientedBoxes, FindTheAxesAndExtentsOfARectangle) {
    const std::vector<double> corners = {0, 0, 0, 4, 0, 0, 4, 2, 0, 0, 2, 0};
    const auto principal = QDB_GEOX_DOBBAXES(corners, 3, 4);
    ASSERT_TRUE(principal);
    expect_near(principal->values, {4, 1, 0}, 1e-12);
    EXPECT_NEAR(std::fabs(principal->axes(0, 0)), 1, 1e-12);
    EXPECT_NEAR(std::fabs(principal->axes(1, 1)), 1, 1e-12);
    EXPECT_NEAR(std::fabs(principal->axes(2, 2)), 1, 1e-12);
    expect_near(cross(principal->axes.column(0), principal->axes.column(1)), principal->axes.column(2), 1e-12);
    const auto extents = QDB_GEOX_DOBBFIT(corners, 3, 4, {2, 1, 0}, principal->axes);
    expect_near(extents.minimum, {-2, -1, 0}, 1e-12);
    expect_near(extents.maximum, {2, 1, 0}, 1e-12);
    // Every fourth value skipped: the same rectangle with a stride of 4.
    const std::vector<float> strided = {0, 0, 0, 9, 4, 0, 0, 9, 4, 2, 0, 9, 0, 2, 0, 9};
    const auto single = QDB_GEOX_ROBBAXES(strided, 4, 4);
    ASSERT_TRUE(single);
    expect_near(single->values, {4, 1, 0}, 1e-6);
    EXPECT_FALSE(QDB_GEOX_DOBBAXES(corners, 2, 4));
    EXPECT_FALSE(QDB_GEOX_DOBBAXES(corners, 3, 0));
    const auto none = QDB_GEOX_ROBBFIT({}, 3, 0, {}, Mat3f::identity());
    EXPECT_EQ(none.minimum.x, std::numeric_limits<float>::max());
    EXPECT_EQ(none.maximum.x, -std::numeric_limits<float>::max());
}

TEST(OrientedBoxes, FindTheAxesOfAPointSetOfAnySize) {
    // A 4 x 2 rectangle tilted by 30 degrees about x: its normal is (0, -sin 30, cos 30). Rectangles below a
    // size of about 1e-5 had a covariance taken as hydrostatic, and got the global axes.
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    for (const double size : {1.0, 1e-6, 1e6}) {
        SCOPED_TRACE(size);
        std::vector<double> corners;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 2.0}, {0.0, 2.0}}) {
            corners.insert(corners.end(), {x * size, y * c * size, y * s * size});
        }
        const auto principal = QDB_GEOX_DOBBAXES(corners, 3, 4);
        ASSERT_TRUE(principal);
        expect_near(principal->values / (size * size), {4, 1, 0}, 1e-10);
        const Vec3 normal = principal->axes.column(2);
        EXPECT_NEAR(std::fabs(dot(normal, {0, -s, c})), 1, 1e-10);
    }
}

TEST(OrientedBoxes, FitTheFinitePointsBesideOnesThatAreNot) {
    // A point with a coordinate that was NaN or infinite made every axis and value NaN, answered found, and made
    // the extents infinite along the axes it had a finite share of. The 4 x 2 rectangle beside it keeps its
    // axes, values (4, 1, 0) and, along axes turned by 30 degrees about z, the extents of its corners.
    const float c = std::cos(std::numbers::pi_v<float> / 6);
    const float s = std::sin(std::numbers::pi_v<float> / 6);
    const Mat3f turned{{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}}};
    const float infinite = std::numeric_limits<float>::infinity();
    for (const float damaged : {std::numeric_limits<float>::quiet_NaN(), infinite, -infinite}) {
        SCOPED_TRACE(damaged);
        const std::vector<float> points = {0, 0, 0, 4, 0, 0, damaged, 1, 0, 4, 2, 0, 0, 2, 0, 1, 1, damaged};
        const auto principal = QDB_GEOX_ROBBAXES(points, 3, 6);
        ASSERT_TRUE(principal);
        expect_near(principal->values, {4, 1, 0}, 1e-6);
        EXPECT_NEAR(std::fabs(principal->axes(0, 0)), 1, 1e-6);
        EXPECT_NEAR(std::fabs(principal->axes(2, 2)), 1, 1e-6);
        const auto extents = QDB_GEOX_ROBBFIT(points, 3, 6, {0, 0, 0}, turned);
        expect_near(extents.minimum, {0, -4 * s, 0}, 1e-6);
        expect_near(extents.maximum, {4 * c + 2 * s, 2 * c, 0}, 1e-6);
        EXPECT_FALSE(QDB_GEOX_ROBBAXES(std::vector<float>{damaged, 0, 0}, 3, 1));
    }
}

TEST(OrientedBoxes, FindTheAxesOfPointSetsOfAnySize) {
    // Squares of spreads beyond 1e154, or sums of coordinates beyond the largest double, made every axis and
    // value NaN, answered found; spreads below 1e-162 gave the global axes and values 0. A 2 x 1 rectangle
    // turned by atan(3/4) has its long axis along (0.8, 0.6, 0) at every size and place, and the values
    // s^2 (1, 1/4, 0) as far as doubles reach.
    struct Case {
        double size;
        double offset;
    };
    for (const Case& set : {Case{1e-300, 0}, Case{1e-200, 1e-199}, Case{1e200, 0}, Case{1e300, -1e300},
                            Case{1e300, 1e308}, Case{1e100, 0}}) {
        SCOPED_TRACE(set.size);
        std::vector<double> points;
        for (const auto& [u, v] : {std::pair{-1.0, -0.5}, {1.0, -0.5}, {1.0, 0.5}, {-1.0, 0.5}}) {
            points.insert(points.end(),
                          {set.offset + set.size * (0.8 * u - 0.6 * v), set.size * (0.6 * u + 0.8 * v), 0});
        }
        const auto principal = QDB_GEOX_DOBBAXES(points, 3, 4);
        ASSERT_TRUE(principal);
        const double along = std::fabs(principal->axes(0, 0) * 0.8 + principal->axes(1, 0) * 0.6);
        EXPECT_NEAR(along, 1, set.offset == 0 ? 1e-12 : 1e-6);
        EXPECT_NEAR(std::fabs(principal->axes(2, 2)), 1, 1e-12);
        const double square = set.size * set.size;
        if (std::isfinite(square) && square > 1e-290) {
            expect_near(principal->values / square, {1, 0.25, 0}, set.offset == 0 ? 1e-12 : 1e-6);
        } else {
            EXPECT_EQ(principal->values.x, std::isfinite(square) ? 0 : std::numeric_limits<double>::infinity());
        }
    }
}

TEST(OrientedBoxes, FitTheBoxOfALongThinBar) {
    // The corners of a bar's sections every L / 7 along it: L x 1 x 0.6 with its length along (2, 3, 6) / 7 and
    // its width level, translated far from the origin. Its covariance has the values var(0, L/7, ... L),
    // 1/4 and 0.09 along those axes. From a length of 1e4 its two small values came out as much as 50 % off
    // and the axes across it crossed, so that the box across it was half as wide again as the bar.
    const Vec3 along = Vec3{2, 3, 6} / 7.0;
    const Vec3 wide = Vec3{-3, 2, 0} / std::sqrt(13.0);
    const Vec3 deep = cross(along, wide);
    for (const double bar_length : {1e3, 1e4, 1e5}) {
        for (const double offset : {0.0, 1e6}) {
            SCOPED_TRACE(testing::Message() << bar_length << " at " << offset);
            std::vector<double> points;
            for (int station = 0; station <= 7; ++station) {
                for (const auto& [y, z] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 0.6}, {0.0, 0.6}}) {
                    const Vec3 p =
                        Vec3{offset, -offset, offset} + along * (bar_length * station / 7) + wide * y + deep * z;
                    points.insert(points.end(), {p.x, p.y, p.z});
                }
            }
            const auto principal = QDB_GEOX_DOBBAXES(points, 3, 32);
            ASSERT_TRUE(principal);
            const double step = bar_length / 7;
            const double spread = step * step * 5.25;  // the variance of 0, 1, ... 7 steps
            EXPECT_NEAR(principal->values.x / spread, 1, 1e-12);
            EXPECT_NEAR(principal->values.y, 0.25, 1e-12 * spread);
            EXPECT_NEAR(principal->values.z, 0.09, 1e-12 * spread);
            const AxisExtents<double> box = QDB_GEOX_DOBBFIT(points, 3, 32, {0, 0, 0}, principal->axes);
            const Vec3 size = box.maximum - box.minimum;
            EXPECT_NEAR(size.x, bar_length, 1e-9 * bar_length);
            EXPECT_NEAR(size.y, 1, 1e-6);
            EXPECT_NEAR(size.z, 0.6, 1e-6);
        }
    }
}

TEST(PlaneFrames, FindTheNormalOfASmallPolygon) {
    // A 4 x 2 rectangle tilted by 0.5 radians about x; below a size of about 1e-4 its normal came out as x.
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);
    for (const float size : {1.0f, 1e-5f, 1e-8f}) {
        SCOPED_TRACE(size);
        std::vector<Vec3f> corners;
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 2.0f}, {0.0f, 2.0f}}) {
            corners.push_back(Vec3f{x, y * c, y * s} * size);
        }
        const PlaneFrame plane = QVX_FLIB_GARTRAX(corners, {1, 0, 0}, axis_code::by_normal);
        EXPECT_NEAR(std::fabs(dot(plane.frame.column(2), Vec3f{0, -s, c})), 1, 1e-5);
    }
}

TEST(PlaneFrames, FindTheFrameOfAPolygonOfAnySize) {
    // Squares of spreads beyond the largest float made the whole frame NaN; below about 1e-22 the frame
    // became the global axes. A 2 x 1 rectangle along x and (0, 0.8, 0.6), counter-clockwise about its
    // normal (0, -0.6, 0.8), has that normal as z and its centre as centroid at every size and place.
    struct Case {
        float size;
        float offset;  // along x
    };
    for (const Case c :
         {Case{1e-25f, 0}, Case{1e-35f, 0}, Case{1e19f, 0}, Case{1e30f, 0}, Case{1e37f, 0}, Case{1e36f, 3e38f}}) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.offset);
        std::vector<Vec3f> corners;
        for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 1.0f}}) {
            corners.push_back(Vec3f{c.offset + u * c.size, v * 0.8f * c.size, v * 0.6f * c.size});
        }
        const PlaneFrame plane = QVX_FLIB_GARTRAX(corners, {1, 0, 0}, axis_code::by_normal);
        expect_near(plane.frame.column(2), {0, -0.6f, 0.8f}, c.offset == 0 ? 1e-6 : 1e-3);
        const Vec3f centre{c.offset + c.size, 0.4f * c.size, 0.3f * c.size};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(plane.centroid[k] / centre[k], 1, 1e-6) << k;
        }
    }
}

TEST(PlaneFrames, FindTheNormalOfALongNarrowPolygon) {
    // A strip 100 long and 1 wide lying flat got a vertical frame, and tilted by 30 degrees about its length
    // the mirrored normal; at 10 by 0.1 the normal leaned 4.5 degrees. Both small values of the scatter came
    // out as one. Summed in single precision, the scatter of a strip 100 by 0.05 along 45 degrees and tilted
    // by 60 still had a normal 3.7 degrees off.
    struct Case {
        float length;
        float width;
        float azimuth;  // of the length about z, degrees
        float tilt;     // of the width about the length, degrees
    };
    for (const Case strip :
         {Case{100, 1, 0, 0}, Case{100, 1, 0, 30}, Case{10, 0.1f, 0, 30}, Case{300, 5, 0, 30}, Case{2e6f, 1e4f, 0, 30},
          Case{100, 0.05f, 45, 60}, Case{1000, 0.5f, 30, 30}, Case{100, 0.1f, 60, 30}, Case{1e4f, 1, 30, 30},
          Case{3e4f, 1, 60, 45}, Case{1e5f, 2, 10, 80}}) {
        SCOPED_TRACE(testing::Message() << strip.length << " x " << strip.width << " along " << strip.azimuth
                                        << " tilted " << strip.tilt);
        const double a = strip.azimuth * std::numbers::pi / 180;
        const double t = strip.tilt * std::numbers::pi / 180;
        const Vec3 along{std::cos(a), std::sin(a), 0};
        const Vec3 across{-std::sin(a) * std::cos(t), std::cos(a) * std::cos(t), std::sin(t)};
        std::vector<Vec3f> corners;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
            corners.push_back(convert<float>(along * (u * strip.length) + across * (v * strip.width)));
        }
        const PlaneFrame plane = QVX_FLIB_GARTRAX(corners, {1, 0, 0}, axis_code::by_normal);
        // Corners rounded to single precision tilt the plane by up to about 1e-7 of the aspect ratio.
        const double tilt = std::max(1e-4, 2e-7 * strip.length / strip.width);
        expect_near(plane.frame.column(2), convert<float>(cross(along, across)), tilt);
    }
}

TEST(OrientedBoxes, OverlapWhenTheyTouch) {
    const OrientedBox unit{Mat3::identity(), {0, 0, 0}, {0.5, 0.5, 0.5}};
    EXPECT_TRUE(QDB_GEOX_OBBTEST(unit, {Mat3::identity(), {1.0, 0, 0}, {0.5, 0.5, 0.5}}));
    EXPECT_FALSE(QDB_GEOX_OBBTEST(unit, {Mat3::identity(), {1.0001, 0, 0}, {0.5, 0.5, 0.5}}));
    const double c = std::sqrt(0.5);
    const Mat3 turned{{{{c, c, 0}, {-c, c, 0}, {0, 0, 1}}}};
    const OrientedBox big{Mat3::identity(), {0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(QDB_GEOX_OBBTEST(big, {turned, {2.414, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(QDB_GEOX_OBBTEST(big, {turned, {2.415, 0, 0}, {1, 1, 1}}));
    // A flat tilted box just above a flat turned one.
    const Mat3 tilted{{{{c, 0, c}, {0, 1, 0}, {-c, 0, c}}}};
    const OrientedBox edge_a{turned, {0, 0, 0}, {1, 1, 0.1}};
    EXPECT_FALSE(QDB_GEOX_OBBTEST(edge_a, {tilted, {0, 0, 1.6}, {1, 0.1, 1}}));
}

}  // namespace
}  // namespace qvx::geo

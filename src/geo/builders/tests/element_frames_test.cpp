#include "qvx/geo/builders/element_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

constexpr float single_precision = 1e-6f;

void expect_near(const Vec3f& actual, const Vec3f& expected, const char* axis) {
    SCOPED_TRACE(axis);
    EXPECT_NEAR(actual.x, expected.x, single_precision);
    EXPECT_NEAR(actual.y, expected.y, single_precision);
    EXPECT_NEAR(actual.z, expected.z, single_precision);
}

void expect_frame(const Framef& frame, const Vec3f& x, const Vec3f& y, const Vec3f& z) {
    expect_near(frame.column(0), x, "x");
    expect_near(frame.column(1), y, "y");
    expect_near(frame.column(2), z, "z");
}

/// A frame whose x is `tangent` and whose y is `reference`.
Framef handed(const Vec3f& tangent, const Vec3f& reference = {}) {
    return {{{tangent, reference, {}}}};
}

const FrameSettings spatial{};

FrameSettings plane(int kind, int sense) {
    FrameSettings settings;
    settings.system_kind = kind;
    settings.plane_sense = sense;
    return settings;
}

constexpr Vec3f along_x{1, 0, 0};
constexpr Vec3f along_z{0, 0, 1};
constexpr Vec3f up{0, 0, 1};

TEST(BeamFrames, FollowTheDefaultOfTheirMode) {
    struct Case {
        Vec3f tangent;
        int mode;
        Vec3f y;
    };
    const float h = std::sqrt(0.5f);
    for (const Case& c : {
             Case{along_x, 0, {0, -1, 0}}, Case{along_z, 0, {1, 0, 0}},
             Case{{0, 0, -1}, 0, {1, 0, 0}},  // whichever way it points
             Case{along_z, 1, {0, -1, 0}}, Case{{0, 0, -1}, 1, {0, 1, 0}}, Case{{h, h, 0}, 1, {h, -h, 0}},
             Case{along_x, 2, {0, 1, 0}}, Case{along_z, 2, {0, -1, 0}}, Case{{0, 0, -1}, 2, {0, 1, 0}},
             Case{along_z, 3, {1, 0, 0}}, Case{{0, 0, -1}, 3, {-1, 0, 0}},
             Case{along_x, 5, {0, -1, 0}},  // the mode's low bits
         }) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " t " << c.tangent.x << " " << c.tangent.z);
        const Framef frame = QVX_FLIB_GSET_TGBEAM(handed(c.tangent), 0, std::nullopt, c.mode, spatial);
        expect_frame(frame, c.tangent, c.y, cross(c.tangent, c.y));
    }
}

TEST(BeamFrames, TakeTheDefaultModeOfTheSlotForModeMinusOne) {
    FrameSettings settings;
    settings.frame_mode = 3;
    const Framef frame = QVX_FLIB_GSET_TGBEAM(handed(along_z), 0, std::nullopt, default_frame_mode, settings);
    expect_frame(frame, along_z, {1, 0, 0}, {0, 1, 0});
}

TEST(BeamFrames, UseTheAxesOfTheConvention) {
    // Convention -2: Y vertical, Z the first and X the second horizontal axis.
    FrameSettings settings;
    settings.axis_first = 3;
    settings.axis_second = 1;
    settings.axis_vertical = 2;
    const Framef horizontal = QVX_FLIB_GSET_TGBEAM(handed(along_x), 0, std::nullopt, 0, settings);
    expect_frame(horizontal, along_x, {0, 0, 1}, {0, -1, 0});
    const Framef vertical = QVX_FLIB_GSET_TGBEAM(handed({0, 1, 0}), 0, std::nullopt, 0, settings);
    expect_frame(vertical, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
}

TEST(BeamFrames, TurnTowardsTheDirectionOfTheirCode) {
    struct Case {
        int code;
        Vec3f tangent;
        Vec3f reference;
        int mode;
        Vec3f y;
    };
    for (const Case& c : {
             Case{9, along_x, {}, 0, {0, 0, 1}},          // y along +Z
             Case{9, along_x, {}, 1, {0, 1, 0}},          // odd modes: z along +Z
             Case{12, along_x, {}, 0, {0, 0, -1}},        // y along -Z
             Case{4, along_x, {}, 0, {0, 1, 0}},          // Z x t
             Case{1, along_x, {}, 1, {0, 0, 1}},          // z along t x Z
             Case{14, along_x, {0, 0, 1}, 0, {0, 1, 0}},  // z along the reference in every mode
             Case{14, along_x, {0, 0, 1}, 3, {0, 1, 0}},
             Case{13, along_x, {0, 1, 1}, 1, {0, std::sqrt(0.5f), std::sqrt(0.5f)}},
             Case{15, along_x, {2, 0, 3}, 1, {0, 0, 1}},  // the reference's part across t
             Case{9, along_z, {}, 0, {1, 0, 0}},          // parallel: the default of the mode
         }) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " mode " << c.mode);
        const Framef frame =
            QVX_FLIB_GSET_TGBEAM(handed(c.tangent, c.reference), c.code, std::nullopt, c.mode, spatial);
        expect_frame(frame, c.tangent, c.y, cross(c.tangent, c.y));
    }
}

TEST(BeamFrames, TurnTowardsAReferenceOfAnyLength) {
    // The reference's part across the tangent was divided by its length, whose square overflowed for a long
    // one, and the frame came out null.
    for (const Vec3f& reference : {Vec3f{0, 0, 1e20f}, Vec3f{0, 1e-30f, 1e30f}, Vec3f{3e38f, 0, 3e38f}}) {
        SCOPED_TRACE(reference.z);
        expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x, reference), 13, std::nullopt, 0, spatial), along_x,
                     {0, 0, 1}, {0, -1, 0});
        expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x, reference), 14, std::nullopt, 0, spatial), along_x,
                     {0, 1, 0}, {0, 0, 1});
    }
}

TEST(BeamFrames, StaySquareToATangentTheReferenceRunsNearlyAlong) {
    // The reference's part across the tangent was one subtraction in single precision, whose rounding grows with
    // the reference: 1e5 long and 1e-6 radians from the tangent, its part of 0.1 came out oblique, and y 7.6
    // degrees off square to the tangent. A tangent along no axis, and references in the plane of it and p.
    const Vec3 tangent = Vec3{0.48, -0.6, 0.64};
    const Vec3 p = cross(Vec3{1, 2, 3}, tangent) / length(cross(Vec3{1, 2, 3}, tangent));
    for (const double size : {1.0, 1e3, 1e5}) {
        for (const double angle : {1e-6, 1e-4, 1e-2}) {
            if (size * std::sin(angle) <= 0.005) {
                continue;  // the default rule takes over
            }
            SCOPED_TRACE(size);
            SCOPED_TRACE(angle);
            const Vec3f reference = convert<float>(size * (std::cos(angle) * tangent + std::sin(angle) * p));
            for (const int code : {13, 14}) {
                const Framef frame =
                    QVX_FLIB_GSET_TGBEAM(handed(convert<float>(tangent), reference), code, std::nullopt, 0, spatial);
                const Vec3 x = convert<double>(frame.column(0));
                const Vec3 y = convert<double>(frame.column(1));
                const Vec3 z = convert<double>(frame.column(2));
                EXPECT_LT(std::max({std::fabs(dot(x, y)), std::fabs(dot(y, z)), std::fabs(dot(x, z))}), 1e-6) << code;
                // y towards the reference's part across the tangent, or z for code 14.
                EXPECT_GT(dot(code == 13 ? y : z, p), 0.999) << code;
            }
        }
    }
}

TEST(BeamFrames, RotateAboutTheTangentByFullTurns) {
    const Framef quarter = QVX_FLIB_GSET_TGBEAM(handed(along_x), 16, 0.25f, 0, spatial);
    expect_frame(quarter, along_x, {0, 0, -1}, {0, 1, 0});
    const float h = std::sqrt(0.5f);
    const Framef eighth = QVX_FLIB_GSET_TGBEAM(handed(along_x), 16 + 9, 0.125f, 0, spatial);
    expect_frame(eighth, along_x, {0, -h, h}, {0, -h, -h});
    expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x), 16, std::nullopt, 0, spatial), along_x, {0, -1, 0}, {0, 0, -1});
    expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x), 9, 0.25f, 0, spatial), along_x, {0, 0, 1}, {0, -1, 0});
}

TEST(BeamFrames, RotateByWholeTurnsAsByNone) {
    // Any number of whole turns, also beyond a float's range, turns as much as none; only the rest counts.
    const auto turned_y = [](double turns) {
        const double theta = 2 * std::numbers::pi * (turns - std::trunc(turns));
        return Vec3f{0, static_cast<float>(-std::cos(theta)), static_cast<float>(-std::sin(theta))};
    };
    for (const float turns : {1.25f, -2.75f, 1000.25f, 1048576.25f, 3e38f}) {
        SCOPED_TRACE(turns);
        const Framef frame = QVX_FLIB_GSET_TGBEAM(handed(along_x), 16, turns, 0, spatial);
        expect_frame(frame, along_x, turned_y(turns), cross(along_x, turned_y(turns)));
    }
    for (const double turns : {1e15 + 0.25, -1e15 - 0.125, 1e300}) {
        SCOPED_TRACE(turns);
        const Frame frame = QVX_FLIB_GSET_TGBEAM8({{{{1, 0, 0}, {}, {}}}}, 16, turns, 0, spatial);
        expect_near(convert<float>(frame.column(1)), turned_y(turns), "y");
    }
    for (const float turns : {1000.25f, -1048576.125f, 3e38f}) {
        SCOPED_TRACE(turns);
        const Framef frame = QVX_FLIB_GSET_TGQUAD(Framef{}, 0, turns, plane(1, 2));
        const Vec3f y = turned_y(turns);
        expect_frame(frame, {-y.y, -y.z, 0}, {y.z, -y.y, 0}, up);
    }
}

TEST(BeamFrames, InPlaneSystemsPointYAlongTheFixedDirection) {
    for (const Vec3f& tangent : {along_x, Vec3f{0, 1, 0}}) {
        expect_frame(QVX_FLIB_GSET_TGBEAM(handed(tangent), 16 + 9, 0.25f, 0, plane(1, 0)), tangent, {0, 0, -1},
                     cross(tangent, Vec3f{0, 0, -1}));
        expect_frame(QVX_FLIB_GSET_TGBEAM(handed(tangent), 0, std::nullopt, 2, plane(1, 3)), tangent, {0, 0, 1},
                     cross(tangent, Vec3f{0, 0, 1}));
    }
    // Other plane systems ignore codes and rotation and take the default.
    expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x), 16 + 9, 0.25f, 0, plane(2, 0)), along_x, {0, -1, 0}, {0, 0, -1});
}

TEST(BeamFrames, GiveAFrameForATangentWithoutDirection) {
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        const Framef frame = QVX_FLIB_GSET_TGBEAM(handed({}), 0, std::nullopt, mode, spatial);
        const Vec3f y = mode <= 1 ? Vec3f{0, -1, 0} : Vec3f{0, 1, 0};
        expect_frame(frame, along_x, y, cross(along_x, y));
    }
}

TEST(BeamFrames, InDoublePrecisionKeepTheTangentAsHandedIn) {
    const double third = 1.0 / 3.0;
    const Vec3 tangent{third, 2 * third, 2 * third};
    const Frame frame = QVX_FLIB_GSET_TGBEAM8({{{tangent, {}, {}}}}, 0, std::nullopt, 0, spatial);
    EXPECT_EQ(frame.column(0), tangent);
    // y = (t2, -t1, 0) / |(t1, t2)| computed in single precision.
    const float r = std::sqrt(static_cast<float>(third) * static_cast<float>(third) +
                              static_cast<float>(2 * third) * static_cast<float>(2 * third));
    EXPECT_EQ(frame.column(1).x, static_cast<double>(static_cast<float>(2 * third) / r));
    EXPECT_NEAR(frame.column(1).y, -1 / std::sqrt(5.0), 1e-7);
    EXPECT_NEAR(dot(frame.column(1), tangent), 0, 1e-7);

    const Frame rotated = QVX_FLIB_GSET_TGBEAM8({{{{1, 0, 0}, {}, {}}}}, 16, 0.25, 0, spatial);
    EXPECT_NEAR(rotated.column(1).z, -1, 1e-7);
    const Frame unset = QVX_FLIB_GSET_TGBEAM8({{{Vec3{}, {}, {}}}}, 0, std::nullopt, 0, spatial);
    EXPECT_EQ(unset.column(0), (Vec3{1, 0, 0}));
}

TEST(BeamFrames, InDoublePrecisionTurnTowardsAReferenceBeyondTheLargestFloat) {
    // The reference became infinite in single precision and the frame fell back to the mode's default.
    const Vec3 along{1, 0, 0};
    const double h = std::sqrt(0.5);
    struct Case {
        int code;
        Vec3 reference;
        Vec3 y, z;
    };
    for (const Case& c : {Case{13, {0, 1e39, 1e39}, {0, h, h}, {0, -h, h}},
                          Case{13, {-5e300, 0, -4e307}, {0, 0, -1}, {0, 1, 0}},
                          Case{14, {0, 0, -1.7e308}, {0, -1, 0}, {0, 0, -1}},
                          Case{15, {1e308, -1e308, 0}, {0, -1, 0}, {0, 0, -1}}}) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.reference.x << " " << c.reference.z);
        const Frame frame = QVX_FLIB_GSET_TGBEAM8({{{along, c.reference, {}}}}, c.code, std::nullopt, 0, spatial);
        EXPECT_EQ(frame.column(0), along);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(frame.column(1)[axis], c.y[axis], 1e-7);
            EXPECT_NEAR(frame.column(2)[axis], c.z[axis], 1e-7);
        }
    }
}

TEST(BeamFrames, ReadTheCurrentSlotOrItsDefaults) {
    q::testkit::FreshProcess process;
    geometry_store().reset();
    QDB_GEO_INITIALIZE(0, std::nullopt, 1, 1);
    expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x), 0, std::nullopt, 0), along_x, {0, 0, 1}, {0, -1, 0});
    QDB_GEO_INITIALIZE(0, std::nullopt, 0, 4 + 8 * 2);
    expect_frame(QVX_FLIB_GSET_TGBEAM(handed(along_x), 0, std::nullopt, default_frame_mode), along_x, {0, 1, 0},
                 {0, 0, 1});
    geometry_store().reset();
}

TEST(QuadFrames, InPlaneSystemsAreLeftHandedOnlyForSenseZero) {
    struct Case {
        int sense;
        Vec3f y;
        Vec3f z;
    };
    for (const Case& c : {Case{0, {0, -1, 0}, {0, 0, 1}}, Case{1, {0, -1, 0}, {0, 0, -1}},
                          Case{2, {0, 1, 0}, {0, 0, 1}}, Case{3, {0, 1, 0}, {0, 0, 1}}}) {
        SCOPED_TRACE(c.sense);
        const Framef frame = QVX_FLIB_GSET_TGQUAD(Framef{}, 0, std::nullopt, plane(1, c.sense));
        expect_frame(frame, along_x, c.y, c.z);
        EXPECT_EQ(dot(cross(frame.column(0), frame.column(1)), frame.column(2)) > 0, c.sense != 0);
    }
}

TEST(QuadFrames, InPlaneSystemsSetTheComponentsTheirCodeNames) {
    struct Case {
        int code;
        Vec3f x_in;
        int sense;
        Vec3f x;
        Vec3f y;
    };
    const float h = std::sqrt(0.5f);
    for (const Case& c : {
             Case{3, {0, 0.5f, 0}, 2, {1, 0.5f, 0}, {-0.5f, 1, 0}},  // only the lower horizontal axis is set
             Case{8, {}, 2, {0, -1, 0}, {1, 0, 0}},
             Case{9, {}, 2, {0, 0, 1}, {0, 0, 0}},  // a vertical x has no horizontal turn
             Case{10, {}, 1, {1, 0, 0}, {0, -1, 0}},
             Case{13, {3, 4, 0}, 2, {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}},
             Case{14, {1, 1, 0}, 1, {-h, h, 0}, {h, h, 0}},
             Case{14, {1, 1, 0}, 2, {-h, h, 0}, {-h, -h, 0}},
             Case{14, {1, 1, 0}, 0, {h, -h, 0}, {-h, -h, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " sense " << c.sense);
        const Framef frame = QVX_FLIB_GSET_TGQUAD({{{c.x_in, {}, {}}}}, c.code, std::nullopt, plane(1, c.sense));
        expect_near(frame.column(0), c.x, "x");
        expect_near(frame.column(1), c.y, "y");
    }
}

TEST(QuadFrames, InPlaneSystemsTakeTheDirectionOfAnXOfAnyLength) {
    // The x handed in was divided by its length, which overflowed for a long one and vanished for a short one.
    for (const float scale : {1e-30f, 1e25f, 3e38f}) {
        SCOPED_TRACE(scale);
        const Framef frame = QVX_FLIB_GSET_TGQUAD({{{{0.6f * scale, 0.8f * scale, 0}, {}, {}}}}, 13, std::nullopt,
                                                  plane(1, 2));
        expect_near(frame.column(0), {0.6f, 0.8f, 0}, "x");
        expect_near(frame.column(1), {-0.8f, 0.6f, 0}, "y");
    }
}

TEST(QuadFrames, InSpatialSystemsFaceAgainstTheNormalForLowSenses) {
    // Code 13 takes x from the hint; y = z x x keeps the frame right-handed.
    const Framef normal_up{{{{1, 0, 0}, {}, up}}};
    expect_frame(QVX_FLIB_GSET_TGQUAD(normal_up, 13, std::nullopt, plane(0, 0)), along_x, {0, -1, 0}, {0, 0, -1});
    expect_frame(QVX_FLIB_GSET_TGQUAD(normal_up, 13, std::nullopt, plane(-1, 1)), along_x, {0, -1, 0}, {0, 0, -1});
    expect_frame(QVX_FLIB_GSET_TGQUAD(normal_up, 13, std::nullopt, plane(0, 2)), along_x, {0, 1, 0}, up);
    expect_frame(QVX_FLIB_GSET_TGQUAD(normal_up, 13, 0.25f, plane(0, 3)), {0, 1, 0}, {-1, 0, 0}, up);
}

TEST(QuadFrames, InSpatialSystemsKeepTheirAxesUnitWhatTheArrayHeldBefore) {
    // A wall's frame in an array that still held another element's x at 45 degrees to the wall: x came back
    // 0.71 long and y (0.71, 0, 0.71), off the wall. Code 1 asks for x across global X, its y component
    // positive, as an empty array gives it.
    const float h = std::sqrt(0.5f);
    const Framef held{{{{h, 0, h}, {}, {1, 0, 0}}}};
    expect_frame(QVX_FLIB_GSET_TGQUAD(held, 1, std::nullopt, plane(0, 2)), {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    expect_frame(QVX_FLIB_GSET_TGQUAD({{{{}, {}, {1, 0, 0}}}}, 1, std::nullopt, plane(0, 2)), {0, 1, 0}, {0, 0, 1},
                 {1, 0, 0});
}

TEST(QuadFrames, TurnXAndYAboutTheNormal) {
    const Framef frame = QVX_FLIB_GSET_TGQUAD(Framef{}, 0, 0.25f, plane(1, 2));
    expect_frame(frame, {0, 1, 0}, {-1, 0, 0}, up);
    const Framef unturned = QVX_FLIB_GSET_TGQUAD(Framef{}, 0, 0.0f, plane(1, 2));
    expect_frame(unturned, along_x, {0, 1, 0}, up);
}

}  // namespace
}  // namespace qvx::geo

// Beam frames along lines: from the tangent, across a reference direction, towards reference objects.

#include "qvx/geo/evaluation/line_coordinate_systems.h"

#include <gtest/gtest.h>

#include "area_fixture.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/storage/point_item.h"

namespace qvx::geo {
namespace {

void expect_frame(const Frame& actual, const Vec3& x, const Vec3& y, const Vec3& z) {
    expect_near(actual.column(0), x, 1e-7);
    expect_near(actual.column(1), y, 1e-7);
    expect_near(actual.column(2), z, 1e-7);
}

class LineCoordinateSystems : public AreaTest {
  protected:
    /// A straight along x from the origin to (10, 0, 0) over stations 0 to 5, so that its tangent, the
    /// derivative by the station, has length 2.
    LineHandle beam_ = [] {
        LineHandle line = add_straight(1, {0, 0, 0}, {10, 0, 0}, std::array{0.0, 5.0});
        line->tnorm = {0, 0, 1};
        return line;
    }();

    Frame frame_at(double station, Options options = Options(0)) const {
        Vec3 point;
        Frame frame;
        EXPECT_EQ(QDB_GEO_EVAL_GLN(beam_.get(), options, station, point, nullptr, &frame), 0);
        return frame;
    }

    static void add_point(int number, const Vec3f& at, const Vec3f& direction) {
        auto point = std::make_shared<Point>(0, 30, number);
        point->coordinates = at;
        point->directions[0] = direction;
        EXPECT_TRUE(slot().enter(slot().points, point, 30, number, octree_cube(*point)))
            << "point " << number << " is taken";
    }
};

TEST_F(LineCoordinateSystems, GiveThePointLengthAndAFrameOfUnitAxes) {
    Vec3 point;
    double length = 0;
    Frame frame;
    beam_->orient = 15;
    ASSERT_EQ(QDB_GEO_EVAL_GLN(beam_.get(), Options(0), 2.5, point, &length, &frame), 0);
    EXPECT_EQ(point, (Vec3{5, 0, 0}));
    EXPECT_EQ(length, 5);
    // Beam code 15 without a reference direction: across the z reference, y = z x t.
    expect_frame(frame, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});

    Frame untouched = Frame::identity();
    untouched.column(0) = {7, 7, 7};
    EXPECT_EQ(QDB_GEO_EVAL_GLN(nullptr, Options(0), 2.5, point, &length, &untouched), 128);
    EXPECT_EQ(point, (Vec3{}));
    EXPECT_EQ(untouched.column(0), (Vec3{7, 7, 7}));
}

TEST_F(LineCoordinateSystems, TakeTheFrameOfTheTangentForNoBeamCodeOrWhenAskedTo) {
    const Frame expected = QVX_FLIB_GSET_TGXUP8({1, 0, 0}, {0, 0, 1});
    for (const int code : {0, -4}) {
        beam_->orient = code;
        EXPECT_EQ(frame_at(1), expected);
    }
    beam_->orient = 8;  // z towards +Y in the slot's frame mode 1, unless the frame comes from the tangent
    expect_frame(frame_at(1), {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    EXPECT_EQ(frame_at(1, Options(Options::frame_from_tangent)), expected);
}

TEST_F(LineCoordinateSystems, TurnByTheRotationValueInFullTurns) {
    beam_->orient = 15 + 16;
    beam_->orient_value = 0.25;
    expect_frame(frame_at(1), {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
}

TEST_F(LineCoordinateSystems, TurnTowardsAReferenceLine) {
    // Beam code 7 * 32 + 4 + 1: line 7 is the reference, the rule word 13 (y towards the hint).
    beam_->orient = 229;
    beam_->orient_dir = {0, 0, 1};
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // no line 7: the reference direction
    add_straight(7, {0, -3, 0}, {10, -3, 0});
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, -1, 0}, {0, 0, -1});

    // A reference line through the point gives its own local y axis at the foot.
    const LineHandle upright = add_straight(8, {5, 0, -5}, {5, 0, 5});
    upright->tnorm = {1, 0, 0};
    beam_->orient = 8 * 32 + 4 + 1;
    LinePoint foot;
    const int descriptor[] = {8};
    ASSERT_EQ(QDB_GEO_GAXIS7(descriptor, Options(1), 5, LineRequest{false, false, false, true}, foot), 0);
    const Vec3 y = foot.frame.column(1);
    ASSERT_NEAR(std::abs(y.y), 1, 1e-12);
    expect_frame(frame_at(2.5), {1, 0, 0}, y, cross(Vec3{1, 0, 0}, y));
}

TEST_F(LineCoordinateSystems, TurnTowardsAReferencePointOrAlongItsDirection) {
    beam_->orient = 3 * 32 + 1;
    beam_->orient_dir = {0, 0, 1};
    add_point(3, {5, 5, 0}, {0, 0, 1});
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    add_point(4, {5, 0.005f, 0}, {0, -1, 1});
    beam_->orient = 4 * 32 + 1;
    const double c = std::sqrt(0.5);
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, -c, c}, {0, -c, -c});
    beam_->orient = 5 * 32 + 1;  // no point 5
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
}

TEST_F(LineCoordinateSystems, TurnTowardsAReferenceAreaOrAgainstItsNormal) {
    const auto plane_area = [](int number, double height) {
        auto area = add_area(number, AreaType::plane, {-20, 20, -20, 20});
        area->origin = {0, 0, height};
    };
    plane_area(3, -2);  // below the beam
    plane_area(4, 0);   // through it
    beam_->orient_dir = {0, 1, 0};
    beam_->orient = 3 * 32 + 8 + 1;
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    beam_->orient = 4 * 32 + 8 + 1;
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    beam_->orient = 5 * 32 + 8 + 1;  // no area 5: the reference direction
    expect_frame(frame_at(2.5), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST_F(LineCoordinateSystems, BuildTheFrameOfAnAxisHandedIn) {
    struct Case {
        int code;
        Vec3 reference;
        Vec3 y;
    };
    // The reference is used as it is (a zero one is not replaced), with the slot's frame mode 1.
    for (const Case& c : {Case{15, {0, 0, 1}, {0, 1, 0}}, Case{13, {0, 1, 1}, {0, 1, 1}},
                          Case{8, {0, 0, 1}, {0, 0, -1}}, Case{14, {0, 0, 1}, {0, 1, 0}}}) {
        SCOPED_TRACE(c.code);
        const Frame frame = QDB_GEO_GET_LINE_COORDSYST(c.code, c.reference, 0, {1, 2, 3}, {1, 0, 0});
        expect_near(frame.column(1), c.y / length(c.y), 1e-7);
        expect_near(frame.column(2), cross(Vec3{1, 0, 0}, c.y / length(c.y)), 1e-7);
    }
}

TEST_F(LineCoordinateSystems, GiveUnitAxesForAnAxisHandedInOfAnyLength) {
    // An axis of length 2 gave a z axis of length 2, and one of 1e-100 a second x axis square to it. Beyond
    // 1e154 and below 1e-154 the squares of the components overflow or vanish: such an axis came out as no
    // axis at all, or was kept at its own length.
    const double half = std::sqrt(0.5);
    const struct {
        Vec3 given;
        Vec3 unit;
    } axes[] = {
        {{2, 0, 0}, {1, 0, 0}},         {{1e-3, 0, 0}, {1, 0, 0}},          {{1e-100, 0, 0}, {1, 0, 0}},
        {{1e3, 1e3, 0}, {half, half, 0}}, {{1e200, 1e200, 0}, {half, half, 0}}, {{0, 3e-200, 4e-200}, {0, 0.6, 0.8}},
        {{5e-324, 0, 5e-324}, {half, 0, half}},
    };
    for (const auto& [x, unit] : axes) {
        for (const int code : {1, 13, 15}) {
            SCOPED_TRACE(testing::Message() << "x " << x.x << " " << x.y << " " << x.z << ", code " << code);
            const Frame frame = QDB_GEO_GET_LINE_COORDSYST(code, {0, 0, 1}, 0, {1, 2, 3}, x);
            expect_near(frame.column(0), unit, 1e-7);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(length(frame.column(k)), 1, 1e-7);
            }
            expect_near(cross(frame.column(0), frame.column(1)), frame.column(2), 1e-7);
        }
    }
}

}  // namespace
}  // namespace qvx::geo

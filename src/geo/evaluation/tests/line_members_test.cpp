// The members of the line and axis evaluations that name their line otherwise or work in single precision,
// against the double-precision core on the same line.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "line_fixtures.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

using namespace testing_lines;

// Tests that need further lines enter them under this number plus 1 to 4, while 1000009 stands for
// a line that is absent. A new line must keep clear of 1000009, or the missing-line test would
// find it.
constexpr int axis_number = 1000001;
// The point has no flag of its own: a call with an empty request still writes it, as the eccentric
// test shows with {}.
constexpr LineRequest everything{true, true, true, true};
constexpr AxisRequest every_axis_output{true, true, true, true};

/// A quarter circle of radius 5 kept in slot 0, with secondary axis 2 lifted by 0.5 along the local z axis.
class LineMembers : public testing::Test {
  protected:
    // The store is emptied before the line goes in, so that nothing left in it can share slot 0.
    // The entry is checked with EXPECT because gtest's ASSERT macros return from the function,
    // which a constructor does not allow.
    LineMembers() {
        geometry_store().reset();
        // The arc is 5 * pi / 2 = 7.85 long, so the station 2.5 used by the tests lies inside it,
        // at the angle 2.5 / 5 = 0.5 rad.
        line_ = line_of(line_type::arcs, {arc(5, 0, std::numbers::pi / 2, 0)}, axis_number);
        SecondaryAxis lifted;
        lifted.id = 2;
        lifted.dz = 0.5;
        line_->sec = {lifted};
        Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
        EXPECT_TRUE(slot.enter(slot.axes, line_, line_kind::axis, axis_number, octree_cube(*line_)));
    }
    ~LineMembers() override { geometry_store().reset(); }

    // Declared first, so it is built before the constructor body touches the store and destroyed
    // after the destructor has emptied it.
    q::testkit::FreshProcess process_;
    LineHandle line_;
};

// No tolerance is allowed: the single-precision result must be the double-precision one rounded
// once at the end. A member that calculated in float throughout could differ in the last bits and
// fail here.
void expect_narrowed(const LinePointf& actual, const LinePoint& wide) {
    EXPECT_EQ(actual.point, convert<float>(wide.point));
    EXPECT_EQ(actual.tangent, convert<float>(wide.tangent));
    EXPECT_EQ(actual.second_derivative, convert<float>(wide.second_derivative));
    EXPECT_EQ(actual.length, static_cast<float>(wide.length));
    EXPECT_EQ(actual.frame, convert<float>(wide.frame));
}

TEST_F(LineMembers, LineMembersGiveTheCoresResults) {
    // 2.5 is exact in binary, so the float and the double members receive the very same station.
    // With a value such as 0.1f the widened station would be that of the float, not of 0.1.
    const float station = 2.5f;
    const Options options(1);
    // Each row sets one of the two callables and leaves the other null; the loop takes the
    // double-precision branch when `wide` is set and the narrowing one otherwise.
    struct Case {
        const char* name;
        int secondary;  ///< the axis the core follows for comparison
        std::function<int(LinePoint&)> wide;
        std::function<int(LinePointf&)> narrow;
    };
    // A descriptor holds slot, kind and number, and optionally a secondary axis as fourth entry. A
    // fourth entry of 0 means the main axis, so `four_main` must answer as `three` does.
    const std::array three{0, line_kind::axis, axis_number};
    const std::array four{0, line_kind::axis, axis_number, 2};
    const std::array four_main{0, line_kind::axis, axis_number, 0};
    const Line* item = line_.get();
    const Case cases[] = {
        {"1", 0, nullptr, [&](LinePointf& r) { return QDB_GEO_GAXIS1(three, options, station, everything, r); }},
        {"1 axis", 2, nullptr, [&](LinePointf& r) { return QDB_GEO_GAXIS1(four, options, station, everything, r); }},
        {"2", 0, nullptr, [&](LinePointf& r) { return QDB_GEO_GAXIS2(item, options, station, everything, r); }},
        {"3", 2, nullptr, [&](LinePointf& r) { return QDB_GEO_GAXIS3(item, 2, options, station, everything, r); }},
        {"6", 2, [&](LinePoint& r) { return QDB_GEO_GAXIS6(item, 2, options, station, everything, r); }, nullptr},
        {"7", 0, [&](LinePoint& r) { return QDB_GEO_GAXIS7(three, options, station, everything, r); }, nullptr},
        {"7 axis", 2, [&](LinePoint& r) { return QDB_GEO_GAXIS7(four, options, station, everything, r); }, nullptr},
        {"7 main", 0, [&](LinePoint& r) { return QDB_GEO_GAXIS7(four_main, options, station, everything, r); },
         nullptr},
    };
    // Starting from 0 makes a leak visible: a member that answers for axis 2 by storing the 2 in
    // the line and not restoring it would fail the check at the end of each round.
    line_->secondary = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePoint core;
        // The comparison value comes first and stops the test if it fails, since the checks below
        // would otherwise compare with an unfilled point.
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(item, c.secondary), options, station, everything, core), 0);
        if (c.wide) {
            LinePoint result;
            EXPECT_EQ(c.wide(result), 0);
            EXPECT_EQ(result.point, core.point);
            EXPECT_EQ(result.frame, core.frame);
            EXPECT_EQ(result.length, core.length);
        } else {
            LinePointf result;
            EXPECT_EQ(c.narrow(result), 0);
            expect_narrowed(result, core);
        }
        EXPECT_EQ(line_->secondary, 0);
    }
    LinePoint main_axis;
    QDB_GEO_GAXIS8(view_line(item), options, station, {}, main_axis);
    LinePoint lifted;
    QDB_GEO_GAXIS6(item, 2, options, station, {}, lifted);
    // The arc lies in plan, so its local z axis is the global one, and 0.5 is exact in binary; the
    // difference can therefore be compared without a tolerance.
    EXPECT_EQ(lifted.point.z - main_axis.point.z, 0.5);
}

TEST_F(LineMembers, SinglePrecisionMembersWriteOnlyWhatIsAskedFor) {
    LinePointf result;
    // The nines are markers: tangent and length are not requested below, so they must come back as
    // they went in.
    result.tangent = {9, 9, 9};
    result.length = 9;
    ASSERT_EQ(QDB_GEO_GAXIS2(line_.get(), Options(), 2.5f, {.second_derivative = true}, result), 0);
    EXPECT_EQ(result.tangent, (Vec3f{9, 9, 9}));
    EXPECT_EQ(result.length, 9);
    // On a circle the second derivative has the size 1 / r = 0.2 and points to the centre. At 0.5
    // rad its x part is -0.2 * 0.8776 = -0.1755, where neighbouring floats lie 1.5e-8 apart, well
    // within the tolerance.
    EXPECT_NEAR(result.second_derivative.x, -0.2 * std::cos(0.5), 1e-7);
}

TEST_F(LineMembers, EccentricPointsMoveAlongTheLocalAxes) {
    const std::array descriptor{0, line_kind::axis, axis_number};
    LinePointf plain;
    ASSERT_EQ(QDB_GEO_GAXIS1(descriptor, Options(), 2.5f, everything, plain), 0);
    LinePointf on_axis;
    ASSERT_EQ(QDB_GEO_GAXIS4(descriptor, Options(), {2.5f, 0, 0}, {}, on_axis), 0);
    EXPECT_EQ(on_axis.point, plain.point);
    LinePointf moved;
    // The position holds the station, then the offsets along the frame's second and third columns.
    // Here 2 towards the centre leaves a radius of 3, and 1 upwards gives about (2.633, 1.438, 1).
    // The expected sum below is formed in float and compared without a tolerance.
    ASSERT_EQ(QDB_GEO_GAXIS4(descriptor, Options(), {2.5f, 2, 1}, {.frame = true}, moved), 0);
    EXPECT_EQ(moved.frame, plain.frame);
    EXPECT_EQ(moved.point, plain.point + 2.0f * plain.frame.column(1) + 1.0f * plain.frame.column(2));
    // An eccentricity of NaN or infinity gave a point of NaN or infinity with answer 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vec3f& position : {Vec3f{2.5f, nan, 0}, Vec3f{2.5f, 0, -inf}, Vec3f{2.5f, inf, nan}}) {
        SCOPED_TRACE(testing::Message() << position.y << " " << position.z);
        // Nothing but the point is requested, so the refusal must come from the point itself; the
        // sevens show that this member leaves its output alone when it refuses.
        LinePointf refused{.point = {7, 7, 7}};
        EXPECT_EQ(QDB_GEO_GAXIS4(descriptor, Options(), position, {}, refused), eval_code::failed);
        EXPECT_EQ(refused.point, (Vec3f{7, 7, 7}));
    }
}

TEST_F(LineMembers, GiveNoSinglePrecisionPointBeyondTheLargestFloat) {
    // Eccentricities near the largest float along a frame inclined to every axis, or a line lying beyond it,
    // gave an infinite point with answer 0.
    const float largest = std::numeric_limits<float>::max();
    constexpr int inclined_number = axis_number + 1;
    constexpr int far_number = axis_number + 2;
    Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    const LineHandle inclined = line_of(line_type::straight, {straight({0, 0, 0}, {1, 1, 1}, 0, 1)}, inclined_number);
    ASSERT_TRUE(slot.enter(slot.axes, inclined, line_kind::axis, inclined_number, octree_cube(*inclined)));
    // 1e39 is finite in double but above the largest float, about 3.4e38. The line thus starts
    // within float range and leaves it about a third of the way along.
    const LineHandle far = line_of(line_type::straight, {straight({0, 0, 0}, {1e39, 0, 0}, 0, 1)}, far_number);
    ASSERT_TRUE(slot.enter(slot.axes, far, line_kind::axis, far_number, octree_cube(*far)));

    const std::array inclined_descriptor{0, line_kind::axis, inclined_number};
    LinePointf moved;
    // Small offsets on the same line succeed, which ties the refusals below to the size of the
    // offsets and not to the line.
    ASSERT_EQ(QDB_GEO_GAXIS4(inclined_descriptor, Options(), {0.5f, 1, 1}, {}, moved), 0);
    // Each offset fits a float by itself, but two perpendicular ones of that size combine to a
    // displacement 1.41 times as long. Both signs are tried, as the overflow may go either way.
    for (const Vec3f& position : {Vec3f{0.5f, largest, largest}, Vec3f{0.5f, -largest, -largest}}) {
        SCOPED_TRACE(position.y);
        LinePointf refused{.point = {7, 7, 7}};
        EXPECT_EQ(QDB_GEO_GAXIS4(inclined_descriptor, Options(), position, {}, refused), eval_code::failed);
        EXPECT_EQ(refused.point, (Vec3f{7, 7, 7}));
    }

    const std::array far_descriptor{0, line_kind::axis, far_number};
    LinePointf near_start;
    ASSERT_EQ(QDB_GEO_GAXIS1(far_descriptor, Options(), 0.1f, {}, near_start), 0);
    // Compared to within a few float steps because 0.1f is slightly more than 0.1, so the product
    // with 1e39 is not exactly 1e38.
    EXPECT_FLOAT_EQ(near_start.point.x, 1e38f);
    LinePointf beyond{.point = {7, 7, 7}};
    EXPECT_EQ(QDB_GEO_GAXIS1(far_descriptor, Options(), 0.9f, {}, beyond), eval_code::failed);
    // Member 1 with a three-entry descriptor sets the point to zero on failure, unlike member 4
    // above, which keeps the caller's value.
    EXPECT_EQ(beyond.point, Vec3f{});
    EXPECT_EQ(QDB_GEO_GAXIS2(far.get(), Options(), 0.9f, {}, beyond), eval_code::failed);
}

TEST_F(LineMembers, GiveNoDerivativeOrFrameThatIsNotFiniteOfADamagedSegment) {
    // Segments are read as they stand. A parameter length or a tangent far beyond any line's, or a point beyond
    // the largest float, left the point finite but gave a tangent, second derivative, curvature or Frenet frame
    // of NaN or infinity, or a single-precision point of infinity, with answer 0.
    const double huge = 1e300;
    Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    // Takes the segment by value, enters a line made of it and returns the descriptor to reach it
    // by. EXPECT is needed here too, because ASSERT would return without a value.
    const auto enter = [&](int number, LineSegment segment, int type) {
        const LineHandle line = line_of(type, {segment}, number);
        EXPECT_TRUE(slot.enter(slot.axes, line, line_kind::axis, number, octree_cube(*line))) << number;
        return std::array{0, line_kind::axis, number};
    };
    LineSegment stretched = arc(5, 0, std::numbers::pi / 2, 0);
    // 1e300 is itself a finite double, but its square, 1e600, is far beyond the largest one, about
    // 1.8e308.
    stretched.du = huge;
    const auto stretched_arc = enter(axis_number + 1, stretched, line_type::arcs);
    LineSegment steep = straight({0, 0, 0}, {3, 4, 0}, 0, 5);
    // Replaces the unit tangent (0.6, 0.8, 0) by one that fits a double but not a float, so single
    // precision must refuse what double precision returns unchanged further down.
    steep.t0 = {huge, 0, 0};
    const auto steep_straight = enter(axis_number + 2, steep, line_type::straight);
    LineSegment far_start = arc(5, 0, std::numbers::pi / 2, 0);
    far_start.p0.x = huge;
    const auto far_arc = enter(axis_number + 3, far_start, line_type::arcs);
    LineSegment stretched_straight = straight({0, 0, 0}, {3, 4, 0}, 0, 5);
    stretched_straight.du = huge;
    const auto long_straight = enter(axis_number + 4, stretched_straight, line_type::straight);
    const AxisRequest turning{.curvature = true, .frenet = true};

    const struct {
        const char* name;
        std::function<int()> call;
    } refused[] = {
        {"second derivative",
         [&] {
             LinePoint r;
             return QDB_GEO_GAXIS7(stretched_arc, Options(), 1, everything, r);
         }},
        {"single second derivative",
         [&] {
             LinePointf r;
             return QDB_GEO_GAXIS1(stretched_arc, Options(), 1, {.second_derivative = true}, r);
         }},
        {"single tangent",
         [&] {
             LinePointf r;
             return QDB_GEO_GAXIS1(steep_straight, Options(), 1, {.tangent = true}, r);
         }},
        {"eccentric tangent",
         [&] {
             LinePointf r;
             return QDB_GEO_GAXIS4(steep_straight, Options(), {1, 0, 0}, {.tangent = true}, r);
         }},
        {"curvature",
         [&] {
             AxisPoint r;
             return QDB_GEO_GAXISX7(stretched_arc, Options(), 1, turning, r);
         }},
        {"single curvature",
         [&] {
             AxisPointf r;
             return QDB_GEO_GAXISX1(stretched_arc, Options(), 1, turning, r);
         }},
        {"single axis point",
         [&] {
             AxisPointf r;
             // An empty request leaves just the point to judge: its x of about 1e300 has no finite
             // float.
             return QDB_GEO_GAXISX1(far_arc, Options(), 1, {}, r);
         }},
        {"single axis length",
         [&] {
             AxisPointf r;
             return QDB_GEO_GAXISX1(long_straight, Options(), 1, {.length = true}, r);
         }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), eval_code::failed);
    }

    // What is finite in the precision asked for is given.
    LinePoint point;
    // Same segment and station as the first refused row, with nothing but the point requested: an
    // output that is not asked for must not cause a refusal.
    EXPECT_EQ(QDB_GEO_GAXIS7(stretched_arc, Options(), 1, {}, point), 0);
    LinePoint tangent;
    EXPECT_EQ(QDB_GEO_GAXIS7(steep_straight, Options(), 1, {.tangent = true}, tangent), 0);
    EXPECT_EQ(tangent.tangent.x, huge);
    AxisPoint far;
    EXPECT_EQ(QDB_GEO_GAXISX7(far_arc, Options(), 1, {.length = true}, far), 0);
    // The length runs from the start of the line, so it is 1 at station 1 however far out the arc
    // lies.
    EXPECT_EQ(far.length, 1);
}

TEST_F(LineMembers, MissingLinesGiveTheFamilysCodeAndWriteNothingWhenTheyReturnAtOnce) {
    const std::array missing3{0, line_kind::axis, 1000009};
    const std::array missing4{0, line_kind::axis, 1000009, 2};
    const LinePointf untouched{.point = {7, 7, 7}};
    // `point_cleared` records how the members differ when the line is missing: those called
    // without a secondary axis zero the point, while those naming one return before writing.
    const auto single = [&](const std::function<int(LinePointf&)>& call, bool point_cleared) {
        LinePointf result = untouched;
        EXPECT_EQ(call(result), 128);
        EXPECT_EQ(result.point, point_cleared ? Vec3f{} : untouched.point);
    };
    single([&](LinePointf& r) { return QDB_GEO_GAXIS1(missing3, Options(), 1, everything, r); }, true);
    single([&](LinePointf& r) { return QDB_GEO_GAXIS1(missing4, Options(), 1, everything, r); }, false);
    single([&](LinePointf& r) { return QDB_GEO_GAXIS2(nullptr, Options(), 1, everything, r); }, true);
    single([&](LinePointf& r) { return QDB_GEO_GAXIS3(nullptr, 2, Options(), 1, everything, r); }, false);
    single([&](LinePointf& r) { return QDB_GEO_GAXIS4(missing4, Options(), {1, 0, 0}, everything, r); }, false);
    LinePoint wide;
    wide.point = {7, 7, 7};
    // The order matters, because `wide` is shared: the calls that leave it alone come first, and
    // the three-entry call that zeroes it comes after their check.
    EXPECT_EQ(QDB_GEO_GAXIS6(nullptr, 2, Options(), 1, everything, wide), 128);
    EXPECT_EQ(QDB_GEO_GAXIS7(missing4, Options(), 1, everything, wide), 128);
    EXPECT_EQ(wide.point, (Vec3{7, 7, 7}));
    EXPECT_EQ(QDB_GEO_GAXIS7(missing3, Options(), 1, everything, wide), 128);
    EXPECT_EQ(wide.point, Vec3{});

    // One result passes through all the calls, so a write by any of them would show in the single
    // check at the end. In this family even a three-entry descriptor leaves the point as it was,
    // as member 7 shows below.
    AxisPointf axis{{7, 7, 7}};
    EXPECT_EQ(QDB_GEO_GAXISX1(missing4, Options(), 1, every_axis_output, axis), 128);
    EXPECT_EQ(QDB_GEO_GAXISX2(nullptr, Options(), 1, every_axis_output, axis), 128);
    EXPECT_EQ(QDB_GEO_GAXISX3(nullptr, 1, Options(), 1, every_axis_output, axis), 128);
    EXPECT_EQ(axis.point, (Vec3f{7, 7, 7}));
    AxisPoint wide_axis{{7, 7, 7}};
    EXPECT_EQ(QDB_GEO_GAXISX6(nullptr, 1, Options(), 1, every_axis_output, wide_axis), 128);
    EXPECT_EQ(QDB_GEO_GAXISX7(missing3, Options(), 1, every_axis_output, wide_axis), 128);
    EXPECT_EQ(QDB_GEO_GAXISX8(view_line(nullptr), Options(), 1, every_axis_output, wide_axis), 128);
    EXPECT_EQ(wide_axis.point, (Vec3{7, 7, 7}));
}

TEST_F(LineMembers, AxisMembersGiveTheCoresResults) {
    const float station = 2.5f;
    const std::array three{0, line_kind::axis, axis_number};
    const std::array four{0, line_kind::axis, axis_number, 2};
    const Line* item = line_.get();
    struct Case {
        const char* name;
        int secondary;
        std::function<int(AxisPoint&)> wide;
        std::function<int(AxisPointf&)> narrow;
    };
    const AxisRequest all = every_axis_output;
    const Case cases[] = {
        {"1", 0, nullptr, [&](AxisPointf& r) { return QDB_GEO_GAXISX1(three, Options(), station, all, r); }},
        {"1 axis", 2, nullptr, [&](AxisPointf& r) { return QDB_GEO_GAXISX1(four, Options(), station, all, r); }},
        {"2", 0, nullptr, [&](AxisPointf& r) { return QDB_GEO_GAXISX2(item, Options(), station, all, r); }},
        {"3", 2, nullptr, [&](AxisPointf& r) { return QDB_GEO_GAXISX3(item, 2, Options(), station, all, r); }},
        {"6", 2, [&](AxisPoint& r) { return QDB_GEO_GAXISX6(item, 2, Options(), station, all, r); }, nullptr},
        {"7", 2, [&](AxisPoint& r) { return QDB_GEO_GAXISX7(four, Options(), station, all, r); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AxisPoint core;
        // The core is evaluated on the axis the row names, so a member that ignored its secondary
        // axis would miss the 0.5 lift and fail on the point.
        ASSERT_EQ(QDB_GEO_GAXISX8(view_line(item, c.secondary), Options(), station, all, core), 0);
        if (c.wide) {
            AxisPoint result;
            EXPECT_EQ(c.wide(result), 0);
            EXPECT_EQ(result.point, core.point);
            EXPECT_EQ(result.frenet, core.frenet);
            EXPECT_EQ(result.curvature, core.curvature);
        } else {
            AxisPointf result;
            EXPECT_EQ(c.narrow(result), 0);
            EXPECT_EQ(result.point, convert<float>(core.point));
            EXPECT_EQ(result.frenet, convert<float>(core.frenet));
            EXPECT_EQ(result.curvature, static_cast<float>(core.curvature));
            EXPECT_EQ(result.length, static_cast<float>(core.length));
            EXPECT_EQ(result.frame, convert<float>(core.frame));
        }
    }
}

TEST_F(LineMembers, TypeQueriesReadTheItemItself) {
    const LineHandle referring = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 4);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, line_));
    // Set after connecting, so the connection cannot overwrite it. A query that followed the
    // reference would return the type of `line_` instead of this 7.
    referring->type = 7;
    EXPECT_EQ(GLN_TYPE(*referring), 7);
    EXPECT_EQ(GLN_TYPE(*line_), line_type::arcs);
}

}  // namespace
}  // namespace qvx::geo

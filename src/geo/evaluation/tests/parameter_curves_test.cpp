// The boundary curves of areas' parameter rectangles: a plane's edges, a NURBS area's rows and columns, an
// area of rotation's turned generating line and swept arcs.

#include "qvx/geo/evaluation/parameter_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "area_meeting_fixture.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"

namespace qvx::geo {
namespace {

using std::numbers::pi;

class ParameterCurves : public AreaMeetingTest {};

TEST_F(ParameterCurves, GivesTheEdgesOfAPlane) {
    const auto area = plane(1, {0, 10, 0, 5});
    const Vec3 ends[][2] = {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 5, 0}}, {{10, 5, 0}, {0, 5, 0}},
                            {{10, 5, 0}, {10, 0, 0}}};
    for (int selector = 1; selector <= 4; ++selector) {
        SCOPED_TRACE(selector);
        const LineHandle line = QDB_GEO_GARPARAMCURVE(area.get(), selector);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->kind, line_kind::axis);
        EXPECT_EQ(line->nr, 2000000 + selector);
        expect_near(point_of(*line, line->smin), ends[selector - 1][0], 1e-6);
        expect_near(point_of(*line, line->smax), ends[selector - 1][1], 1e-6);
        // The caller's own: the slot keeps no item under the number.
        EXPECT_EQ(slot().axes.find_raw(line->nr), nullptr);
    }
}

TEST_F(ParameterCurves, TakesARowOrAColumnOfTheControlNet) {
    const auto area = quarter_cylinder(1);
    struct Case {
        int selector;
        Vec3 start, end;
        double length;
        int type;
    };
    const Case cases[] = {
        {1, {5, 0, 0}, {0, 5, 0}, 2.5 * pi, line_type::rational_nurbs},  // v = 0: the quarter circle
        {1 | parameter_curve::reversed, {0, 5, 0}, {5, 0, 0}, 2.5 * pi, line_type::rational_nurbs},
        {3, {5, 0, 10}, {0, 5, 10}, 2.5 * pi, line_type::rational_nurbs},
        {2, {0, 5, 0}, {0, 5, 10}, 10, line_type::rational_nurbs},  // u = 1: a straight up
        {4 | parameter_curve::reversed, {5, 0, 10}, {5, 0, 0}, 10, line_type::rational_nurbs},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.selector);
        const LineHandle line = QDB_GEO_GARPARAMCURVE(area.get(), test.selector, 1000100);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->type, test.type);
        EXPECT_NEAR(line->smin, 0, 1e-12);
        EXPECT_NEAR(line->smax, test.length, 1e-5);  // the length by Gauss rules
        expect_near(point_of(*line, line->smin), test.start, 1e-9);
        expect_near(point_of(*line, line->smax), test.end, 1e-9);
    }
    // The quarter circle's middle lies on it.
    const LineHandle arc = QDB_GEO_GARPARAMCURVE(area.get(), 1, 1000100);
    const Vec3 middle = point_of(*arc, arc->smax / 2);
    EXPECT_NEAR(std::hypot(middle.x, middle.y), 5, 1e-9);
    EXPECT_NEAR(middle.x, middle.y, 1e-9);
}

TEST_F(ParameterCurves, TurnsTheGeneratingLineOrSweepsAnArc) {
    const auto area = cylinder(1, 20, pi / 2);
    // v = pi / 2: the generating line (x, 5, 0) turned a quarter about x, onto the area's own boundary.
    const LineHandle turned = QDB_GEO_GARPARAMCURVE(area.get(), parameter_curve::v_high);
    ASSERT_TRUE(turned);
    expect_near(point_of(*turned, turned->smin), {0, 0, 5}, 1e-9);
    expect_near(point_of(*turned, turned->smax), {10, 0, 5}, 1e-9);
    // u = 10: the quarter arc at x = 10 from (10, 5, 0) to (10, 0, 5).
    const LineHandle arc = QDB_GEO_GARPARAMCURVE(area.get(), parameter_curve::u_high);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->smax - arc->smin, 2.5 * pi, 1e-5);
    expect_near(point_of(*arc, arc->smin), {10, 5, 0}, 1e-5);
    expect_near(point_of(*arc, arc->smax), {10, 0, 5}, 1e-5);
    // A whole turn gives the whole circle.
    const auto whole = cylinder(2, 21);
    const LineHandle circle = QDB_GEO_GARPARAMCURVE(whole.get(), parameter_curve::u_low);
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->smax - circle->smin, 10 * pi, 1e-5);
}

TEST_F(ParameterCurves, BuildsNothingItCannotAndKeepsWhatTheKeyHeld) {
    // A cone whose generating line starts on the axis: the arc at umin has no radius.
    add_straight(20, {0, 0, 0}, {10, 5, 0});
    auto cone = add_area(1, AreaType::rotation, {0, std::hypot(10.0, 5.0), 0, pi});
    cone->definition[0] = 20;
    cone->parameters[11] = 1;
    cone->parameters[13] = 1;
    EXPECT_FALSE(QDB_GEO_GARPARAMCURVE(cone.get(), parameter_curve::u_low));
    EXPECT_TRUE(QDB_GEO_GARPARAMCURVE(cone.get(), parameter_curve::u_high));

    // A line stored under the number stays, and is not answered, where nothing is built.
    const auto area = plane(2, {0, 10, 0, 5});
    ASSERT_TRUE(QDB_GEO_GARPARAMCURVE(area.get(), 1, 1000200));
    const auto sweep = add_area(3, AreaType::sweep, {0, 1, 0, 1});
    for (const auto& [item, selector] : {std::pair{area.get(), 0}, std::pair{area.get(), 5}, std::pair{sweep.get(), 1},
                                          std::pair{static_cast<Area*>(nullptr), 1}}) {
        EXPECT_FALSE(QDB_GEO_GARPARAMCURVE(item, selector, 1000200));
    }
    const LineHandle kept = QDB_GEO_GET_GLN(0, line_kind::axis, 1000200, 0);
    ASSERT_TRUE(kept);
    expect_near(point_of(*kept, kept->smax), {10, 0, 0}, 1e-6);
}

TEST_F(ParameterCurves, KeepsWhatTheKeyHeldWhereItsWritesOrReadsFailOnTheWay) {
    // The key's records were put back by one more write, and the curve was kept before it was read back:
    // where that write or that read failed, the line stored under the number was lost although the call
    // answered no line.
    const auto area = plane(2, {0, 10, 0, 5});
    ASSERT_TRUE(QDB_GEO_GARPARAMCURVE(area.get(), 1, 1000200));
    q::Database& work = q::databases().work();
    const q::Key key{line_kind::axis, 1000200};
    const std::vector<q::Record> held = work.records(key);
    for (const bool reads : {false, true}) {
        for (int before_failure = 0;; ++before_failure) {
            SCOPED_TRACE(::testing::Message() << (reads ? "reads " : "writes ") << before_failure);
            ASSERT_LT(before_failure, 20);
            q::testkit::FaultPlan plan;
            (reads ? plan.reads_before_failure : plan.writes_before_failure) = before_failure;
            LineHandle built;
            {
                const q::testkit::InjectedFaults faults(work, plan);
                built = QDB_GEO_GARPARAMCURVE(area.get(), 3, 1000200);
            }
            if (built) {
                // At least the first access fails the call: a write of the curve, or the read that takes it back.
                EXPECT_GE(before_failure, 1);
                ASSERT_TRUE(QDB_GEO_GARPARAMCURVE(area.get(), 1, 1000200));
                break;
            }
            EXPECT_EQ(work.records(key), held);
            const LineHandle kept = QDB_GEO_GET_GLN(0, line_kind::axis, 1000200, 0);
            ASSERT_TRUE(kept);
            expect_near(point_of(*kept, kept->smax), {10, 0, 0}, 1e-6);
        }
    }
}

TEST_F(ParameterCurves, AnswersNoLineWhereNoFreeNumberCanBeSought) {
    // Seeking a free number for the curve, a failed read of the keys left the call as an exception.
    const auto area = plane(2, {0, 10, 0, 5});
    q::Database& work = q::databases().work();
    const std::vector<q::Word> held = work.keys(line_kind::axis);
    for (const int failures : {1, -1}) {
        SCOPED_TRACE(failures);
        LineHandle built;
        {
            const q::testkit::InjectedFaults faults(work, {.reads_before_failure = 0, .read_failures = failures});
            built = QDB_GEO_GARPARAMCURVE(area.get(), 3);
        }
        EXPECT_FALSE(built);
        EXPECT_EQ(work.keys(line_kind::axis), held);
    }
}

}  // namespace
}  // namespace qvx::geo

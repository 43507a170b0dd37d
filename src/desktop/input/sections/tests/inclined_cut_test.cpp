#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "line_fixture.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/q/formula.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/testkit/fresh_process.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;
namespace lines = geo::line_fixture;

constexpr int main_line = 8;
constexpr int main_axis = 1000002;
constexpr double axis_radius = 100;
constexpr float station = 50;
constexpr float cut_angle = 30.0f * std::numbers::pi_v<float> / 180;

/// A quarter circle of radius 100 about the origin, from (100, 0, 0) to (0, 100, 0).
geo::LineSegment quarter_circle() {
    geo::LineSegment arc;
    arc.type = 1;
    arc.radius = axis_radius;
    arc.s1 = axis_radius * std::numbers::pi / 2;
    arc.du = arc.s1;
    arc.p0 = {axis_radius, 0, 0};
    arc.p1 = {0, axis_radius, 0};
    arc.t0 = {0, 1, 0};
    arc.t1 = {-1, 0, 0};
    return arc;
}

// Points cut at an angle from a curved axis, under keys of its own (the geometry library keeps the axes it
// has evaluated). The reference is plane geometry: the point y across the axis
// lies on the circle parallel to the axis at that distance, and the cut line from the axis point meets it.
class InclinedCut : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();

    void SetUp() override {
        q::Database& work = q::databases().work();
        const std::vector<q::Record> axis = {lines::header({0, 0, 1}, {}, {}, "", 23),
                                             lines::double_segment(quarter_circle()), lines::variable("B", 0, 7)};
        work.replace({3, main_axis}, axis);
        const std::vector<q::Record> line = {lines::reference(main_axis)};
        work.replace({31, main_line}, line);
    }

    void load(const std::vector<q::Record>& items) {
        std::vector<q::Record> records = {header(), kind_record()};
        records.insert(records.end(), items.begin(), items.end());
        store_section(0, 1, records);
        int status = -1;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
    }

    int cut(int level, int messages = rule_option::messages) {
        const int options = (level << rule_option::level_shift) | messages;
        return OND_REF_INTR(*state, main_line, station, &cut_angle, &options);
    }

    /// The axis point and the unit directions along and across the axis at the station, in the plane.
    struct Section {
        geo::Vec3f point;
        geo::Vec3f along;
        geo::Vec3f across;
    };
    static Section section_at_station() {
        const int descriptor[] = {0, 31, main_line, 0};
        geo::AxisRequest request;
        request.frame = true;
        geo::AxisPointf axis;
        EXPECT_EQ(geo::QDB_GEO_GAXISX1(descriptor, geo::Options(1), station, request, axis), 0);
        return {axis.point, axis.frame.column(0), axis.frame.column(1)};
    }

    /// The current y that the cut gives a point `y` across the axis: the cut line's distance p to the parallel
    /// circle, times the cosine of the angle.
    static float expected_y(float y) {
        const Section at = section_at_station();
        const geo::Vec3f offset = at.point + y * at.across;
        const double parallel = std::hypot(offset.x, offset.y);
        geo::Vec3f cut = at.across - std::tan(cut_angle) * at.along;
        cut.z = 0;
        cut = (1 / geo::length(cut)) * cut;
        // |point + p·cut|² = parallel², the root nearest the axis point.
        const double b = geo::dot(at.point, cut);
        const double c = geo::dot(at.point, at.point) - parallel * parallel;
        const double root = std::sqrt(b * b - c);
        const double p = std::abs(-b - root) < std::abs(-b + root) ? -b - root : -b + root;
        return static_cast<float>(p * std::cos(cut_angle));
    }
};

TEST_F(InclinedCut, LevelTwoMeetsTheParallelCircleInOneStep) {
    load({point("P1", 10, 0), point("P2", -20, 0)});
    EXPECT_EQ(cut(2), 0);
    EXPECT_NEAR(state->entry(1).current.y, expected_y(10), 1e-3f);
    EXPECT_NEAR(state->entry(3).current.y, expected_y(-20), 1e-3f);
    EXPECT_GT(std::abs(state->entry(1).current.y - 10), 0.05f) << "the curvature moves the point";
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

TEST_F(InclinedCut, LevelThreeMovesAlongTheAxisToTheSamePoint) {
    load({point("P1", 10, 0), point("P2", -20, 0)});
    EXPECT_EQ(cut(3), 0);
    EXPECT_NEAR(state->entry(1).current.y, expected_y(10), 2e-3f);
    EXPECT_NEAR(state->entry(3).current.y, expected_y(-20), 2e-3f);
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

// A cut angle that is not finite is refused as such, at any level and also for a blend, and moves nothing.
TEST_F(InclinedCut, AnAngleThatIsNotFiniteIsRefused) {
    for (const float angle : {std::nanf(""), INFINITY, -INFINITY}) {
        for (const int axis : {main_line, 0}) {
            SCOPED_TRACE(testing::Message() << angle << " on axis " << axis);
            load({point("P1", 10, 0), point("P2", -20, 0)});
            const float secant = state->secant_factor;
            const int options = (2 << rule_option::level_shift) | rule_option::messages;
            EXPECT_EQ(OND_REF_INTR(*state, axis, station, &angle, &options), q::formula_status::not_finite);
            EXPECT_EQ(state->entry(1).current.y, 10.0f);
            EXPECT_EQ(state->entry(3).current.y, -20.0f);
            EXPECT_EQ(state->secant_factor, secant);
            EXPECT_EQ(q::message_bracket_depth(), 0);
        }
    }
}

TEST_F(InclinedCut, APointThatTheCutLineMissesAnswers9002) {
    const float centre_side = geo::dot(section_at_station().across, section_at_station().point) < 0 ? 100 : -100;
    load({point("P1", centre_side, 0)});
    EXPECT_EQ(cut(2), 9002);
    ASSERT_EQ(process.messages().size(), 1u);
    EXPECT_EQ(process.messages().front().number, 10498);
    load({point("P1", centre_side, 0)});
    EXPECT_EQ(cut(2, 0), 9002);
    EXPECT_EQ(process.messages().size(), 1u) << "messages off";
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

}  // namespace
}  // namespace qvx::h::sections

/*
 * Evaluates a section whose points hang on an axis, and checks where they land, which variables
 * they publish and what a save then writes. The fixture stores an axis, a line referring to it and
 * a second line beside it, then loads a section whose first point follows that second line and
 * whose second point follows an expression. The tests evaluate with OND_REF_INTR, or with
 * OND_REF_APPLY when a save follows, and compare the state's entries with a position worked out
 * from the axis frame. A save takes its scale from the state, so it has to come after the
 * evaluation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "line_fixture.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/rule_evaluation.h"
#include "qvx/h/sections/section_save.h"
#include "qvx/q/section_calls.h"
#include "qvx/q/testkit/fresh_process.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;
using ::testing::ElementsAre;
namespace lines = geo::line_fixture;

constexpr int main_line = 5;
constexpr int main_axis = 1000001;
constexpr int variable_line = 6;

// The axis and the line beside it both run along x from station 0 to 100, which lets a test name
// the expected point directly from the station. The axis variable B is 7 throughout.
class AxisPlacement : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();

    void SetUp() override {
        q::Database& work = q::databases().work();
        // The section's line refers to an axis with the variable B; the variable line runs beside it.
        const std::vector<q::Record> axis = {lines::header({0, 0, 1}, {}, {}, "", 23),
                                             lines::double_segment(lines::segment({0, 0, 0}, {100, 0, 0}, 0, 100)),
                                             lines::variable("B", 0, 7)};
        work.replace({3, main_axis}, axis);
        const std::vector<q::Record> line = {lines::reference(main_axis)};
        work.replace({31, main_line}, line);
        // The offsets 3 and 2 differ, so that a swap of the two directions across the axis would
        // show in the results.
        const std::vector<q::Record> beside = {lines::single_segment(lines::segment({0, 3, 2}, {100, 3, 2}, 0, 100))};
        work.replace({31, variable_line}, beside);
        q::Record placed = point("P1", 0, 0);
        // Each rule record acts on the point after it: P1 is tied to the variable line, P2 takes y
        // from twice B. A point fills two table entries, so P1 is entry 1 and P2 is entry 3.
        store_section(0, 1,
                      {header(), kind_record(), rule(1, 512, 0, 0, variable_line, {}), placed,
                       rule(1, 0, 0, 0, 0, {"#B*2"}), point("P2", 0, 0)});
        int status = -1;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        // Makes sure that the line number arrived in the third reference slot; without it P1 would
        // not follow the line and the tests would fail for another reason.
        ASSERT_EQ(state->entry(1).reference_numbers[2], variable_line);
    }

    /// The point of the variable line in the main line's frame at the station.
    std::array<float, 2> expected_at(float station) const {
        const int descriptor[] = {0, 31, main_line, 0};
        geo::AxisRequest request;
        request.frame = true;
        geo::AxisPointf main;
        EXPECT_EQ(geo::QDB_GEO_GAXISX1(descriptor, geo::Options(1), station, request, main), 0);
        // The variable line is at (station, 3, 2). Its offset from the axis point, projected on
        // the second and third frame columns, gives y and z in the section.
        const geo::Vec3f offset = geo::Vec3f{station, 3, 2} - main.point;
        return {geo::dot(main.frame.column(1), offset), geo::dot(main.frame.column(2), offset)};
    }
};

TEST_F(AxisPlacement, AnAxisVariableReferencePlacesThePointOnItsLine) {
    const int result = OND_REF_INTR(*state, main_line, 50.0f);
    EXPECT_EQ(result, 0);
    const auto expected = expected_at(50);
    // Checks the helper first: 3 + 2 = 5 holds whichever column points which way, and rules out an
    // expected value of zero for both.
    EXPECT_NEAR(std::abs(expected[0]) + std::abs(expected[1]), 5.0f, 1e-4f) << "3 and 2 in some order";
    EXPECT_NEAR(state->entry(1).current.y, expected[0], 1e-4f);
    EXPECT_NEAR(state->entry(1).current.z, expected[1], 1e-4f);
    const auto published = q::variables().find(q::variable_name(0, q::section_variable_scope, "@P1"));
    ASSERT_NE(published, nullptr);
    EXPECT_NEAR((*published)[0], expected[0], 1e-4);
    EXPECT_NEAR((*published)[1], expected[1], 1e-4);
    // B is 7 along the axis, so "#B*2" gives exactly 14 and needs no tolerance.
    EXPECT_EQ(state->entry(3).current.y, 14.0f) << "the expression sees the axis variable";
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

TEST_F(AxisPlacement, ASaveAfterACutAngleScalesTheLookedUpY) {
    int result = -1;
    OND_REF_APPLY(*state, main_line, 50.0f, 30.0f * 3.14159265f / 180, result);
    EXPECT_EQ(result, 0);
    EXPECT_NEAR(state->secant_factor, 1.154701f, 1e-6f);
    // Taken before the save, so that the saved value is compared with the evaluated y, not with
    // anything the save may leave in the entry.
    const float placed_y = state->entry(1).current.y;
    OND_REF_SAVE(*state, 0, 2, 1, result);
    EXPECT_EQ(result, 0);
    const auto records = q::databases().work().records({section_key_high, 2});
    const auto saved = std::find_if(records.begin(), records.end(), [](const q::Record& record) {
        // Picks the saved point by its type in word 0 and its name in word 3; its y is in word 4
        // as the bits of a float.
        return record[0] == 100 && record[3] == name_word("P1");
    });
    ASSERT_NE(saved, records.end());
    EXPECT_NEAR(std::bit_cast<float>((*saved)[4]), placed_y * 1.154701f, 1e-4f);
    EXPECT_EQ(state->scale_factor, 1.0f);
}

TEST_F(AxisPlacement, ATemporaryEvaluationLeavesTheWorkDatabasesAxis) {
    const int options = rule_option::temporary_variables | rule_option::messages;
    EXPECT_EQ(OND_REF_INTR(*state, main_line, 50.0f, nullptr, &options), 0);
    EXPECT_TRUE(q::databases().work().contains({3, main_axis}));
    EXPECT_EQ(q::message_bracket_depth(), 0);
}

// Saved along the axis, each section holds the axis variable once, however many stations came before it.
TEST_F(AxisPlacement, EachSectionSavedAlongTheAxisHoldsItsAxisVariableOnce) {
    // Counts the variable records of one name in a saved section. The name takes words 4 to 7, 16
    // characters padded with blanks, hence the trim before comparing.
    const auto variable_records = [](int section, std::string_view name) {
        const auto records = q::databases().work().records({section_key_high, section});
        return std::count_if(records.begin(), records.end(), [name](const q::Record& record) {
            return record[0] == variable_record_type &&
                   q::trim_blanks(q::unpack_text(std::span<const Word>(record).subspan(4, 4), 16)) == name;
        });
    };
    // Stations 10 to 50 go to sections 11 to 15 without a new load between them, so names piling
    // up in the state would show as a count above 1.
    for (int station = 1; station <= 5; ++station) {
        int result = -1;
        OND_REF_APPLY(*state, main_line, 10.0f * station, 0.0f, result);
        ASSERT_EQ(result, 0);
        OND_REF_SAVE(*state, 0, 10 + station, 1, result);
        ASSERT_EQ(result, 0);
        SCOPED_TRACE(station);
        EXPECT_EQ(variable_records(10 + station, "@P1"), 1);
        EXPECT_EQ(variable_records(10 + station, "B"), 1);
    }
}

TEST_F(AxisPlacement, AnAxisVariableTheNameListCannotTakeIsTold) {
    store_section(0, 2,
                  {header(), kind_record(), rule(1, 512, 0, 0, variable_line, {}), point("P1", 0, 0),
                   rule(1, 512, 0, 0, variable_line, {}), point("P2", 0, 0)});
    int status = -1;
    OND_REF_LOAD(*state, 0, 2, status);
    ASSERT_EQ(status, 0);
    // N0 to N1022 take 1,023 places and leave a single one for the two points' variables.
    for (int index = 0; index < 1023; ++index) {
        OND_REF_MARKVAR(*state, "N" + std::to_string(index), 5);
    }
    // Set by hand because no save runs here; the message reports it as its second integer.
    state->target_section = 8;
    const std::size_t before = process.messages().size();
    // Leaving a name out is told by message alone: the evaluation still answers 0.
    EXPECT_EQ(OND_REF_INTR(*state, main_line, 50.0f), 0);
    ASSERT_EQ(process.messages().size() - before, 1u) << "@P1 is the 1,024th name, @P2 is left out";
    const q::Message& message = process.messages().back();
    EXPECT_EQ(message.number, 10515);
    EXPECT_EQ(message.routine, "OND_REF_INTR");
    EXPECT_THAT(message.integers, ElementsAre(1024, 8)) << "the names kept and the section";
    EXPECT_NE(message.text.find("@P2"), std::string::npos) << message.text;
}

}  // namespace
}  // namespace qvx::h::sections

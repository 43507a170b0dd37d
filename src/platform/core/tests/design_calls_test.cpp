#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "qvx/q/boxes.h"
#include "qvx/q/program.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

constexpr int rule_box = 999900;

TEST(Boxes, KeepValuesByBoxAndName) {
    testkit::FreshProcess process;
    const double alpha[] = {0.85};
    box_set_value(0x49534544, "EC2_ALPHA       ", alpha);
    EXPECT_EQ(box_get_value(0x49534544, "EC2_ALPHA"), std::vector<double>{0.85});
    EXPECT_EQ(box_get_value(0x44414F4C, "EC2_ALPHA"), std::nullopt) << "another box";
    EXPECT_EQ(box_get_value(0x49534544, "EC2_BETA"), std::nullopt);
}

TEST(Rules, EvaluateListsAndExpressionsOverTheBoxesVariables) {
    testkit::FreshProcess process;
    const double diameter[] = {0.016};
    const double height[] = {700};
    box_set_value(rule_box, "D", diameter);
    box_set_value(rule_box, "H", height);
    struct Case {
        const char* rule;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"20,-1.0", {20, -1}}, {"#D*2", {0.032}},    {"MAX(#d, 0.02), Min(#H/1000, 1)", {0.02, 0.7}},
        {"(1+2)*3-4/2", {7}},  {"2*d+h", {700.032}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        const auto result = eval_rule(row.rule, rule_box);
        EXPECT_EQ(result.status, formula_status::ok) << result.message;
        ASSERT_EQ(result.values.size(), row.values.size());
        for (std::size_t at = 0; at < row.values.size(); ++at) {
            EXPECT_NEAR(result.values[at], row.values[at], 1e-12);
        }
    }
    EXPECT_EQ(eval_rule("#X+1", rule_box).status, formula_status::unknown_variable);
    EXPECT_EQ(eval_rule("#D", 12).status, formula_status::unknown_variable) << "only the box's own variables";
    EXPECT_EQ(eval_rule("2*(", rule_box).status, formula_status::syntax_error);
}

TEST(ProgramValues, AnswerWhatTheProgramSetAndTheirDefaults) {
    testkit::FreshProcess process;
    EXPECT_EQ(program_number(program_value::version), 2600);
    EXPECT_EQ(program_number(program_value::build), 0);
    settings().set_value(program_value::version, 2312);
    EXPECT_EQ(program_number(program_value::version), 2312);
    settings().set_program_tag("ABC");
    EXPECT_EQ(program_text(program_value::name), "ABC");
    set_program_text(program_value::name, "Frame analysis");
    EXPECT_EQ(program_text(program_value::name), "Frame analysis");
    EXPECT_EQ(option_query("XXXX"), 0);
    set_option_level(3);
    EXPECT_EQ(option_query("XXXX"), 3);
}

TEST(TextNumbers, RoundHalvesAwayFromZeroAndReadNumbersInText) {
    struct Rounding {
        double value;
        int nearest;
    };
    const Rounding roundings[] = {{2.5, 3},  {-2.5, -3},         {2.4999, 2},
                                  {-0.4, 0}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto& row : roundings) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(nint_double(row.value), row.nearest);
        EXPECT_EQ(nint(static_cast<float>(row.value)), row.nearest);
    }
    EXPECT_EQ(nint(NAN), 0);
    EXPECT_EQ(leading_number_of_text("70R"), 70);
    EXPECT_EQ(leading_number_of_text("  -1.5e2 m"), -150);
    EXPECT_EQ(leading_number_of_text("R70"), 0);
    EXPECT_EQ(number_of_text("A10 "), 10);
    EXPECT_EQ(number_of_text("x-2"), -2);
    EXPECT_EQ(number_of_text("none"), 0);
    for (const char* no_number : {"inf", "nan ", "-Infinity", "NaN", "+inf"}) {
        SCOPED_TRACE(no_number);
        EXPECT_EQ(leading_number_of_text(no_number), 0) << "no finite number is written there";
        EXPECT_EQ(number_of_text(no_number), 0);
    }
    const Record words = packed_text("Q_A", 8);
    EXPECT_EQ(words_to_ctext(words), "Q_A");
    EXPECT_EQ(words_to_ctext(Record{0x00424241, 0x41414141}), "ABB") << "a NUL ends the text";
}

// The first number written in a text is the answer as a whole: its sign before a point, and 0 when it lies
// beyond a double rather than the digits of its exponent.
TEST(TextNumbers, TheFirstNumberWrittenInATextIsReadWhole) {
    const std::pair<const char*, double> texts[] = {{"x-.5", -0.5}, {"B+.25m", 0.25}, {"A1e999", 0},
                                                    {"x1e-400", 0}, {"2e308 and 7", 0}, {"7 and 2e308", 7}};
    for (const auto& [text, number] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(number_of_text(text), number);
    }
}

}  // namespace
}  // namespace qvx::q

/*
 * Checks how checkForList turns a text into a list of numbers: groups, repeats, loops between two
 * ends, limits and formula answers. Syntax faults come back as codes, often with the values read
 * so far, so many cases compare both. Further tests cover fault positions, the cap of 999 values,
 * numbers near the top of the double range, and deep nesting. The formula test at the end replaces
 * the evaluator with a stub and looks only at how its answer is mapped to codes.
 */
#include "qvx/h/checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

using namespace qvx::h;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Reads the whole text as multiple input, type 1. Kind 0 also switches to whole numbers, which
// changes the step of a loop: \"1 4\" then gives 1, 2, 3, 4.
CheckResult read_list(const QString& text, int kind = -3, std::uint32_t bitctrl = bits::multiple_input) {
    NumberSettings settings;
    settings.integerOnly = kind == 0;
    settings.kind = kind;
    settings.bitctrl = bitctrl;
    return checkForList(text, 0, -1, settings, 1, StructLineEditMultiInput(), StructLineEditDRALIXInput());
}

// The long-range loop test skips the value comparison when values is empty; the first test
// compares the list in every case.
struct ListCase {
    const char* text;
    int kind;
    int code;
    std::vector<double> values;
};

}  // namespace

TEST(MultipleInput, ReadsGroupsRepeatsAndLoops) {
    // A third number is the step and #n the number of parts: \"1 36 10\" runs 1, 11, 21, 31 and
    // closes with the end 36, while \"1 36 #5\" steps by (36 - 1) / 5 = 7. Without either, a step
    // is chosen and the values between the ends fall on its multiples, so \"0.3 2.5\" gives 0.3,
    // 1, 2, 2.5. A step of zero or in the wrong direction leaves just the two ends and code -7.
    const ListCase cases[] = {
        {"2*(13.4,7.2)", -3, 0, {13.4, 7.2, 13.4, 7.2}},
        {"2(13.4,7.2)", -3, 0, {13.4, 7.2, 13.4, 7.2}},
        {"(1,2),2*(3,4)", -3, 0, {1, 2, 3, 4, 3, 4}},
        {"1 36 10", -3, 0, {1, 11, 21, 31, 36}},
        {"1 36 #5", -3, 0, {1, 8, 15, 22, 29, 36}},
        {"5 5", -3, 0, {5}},
        {"0.3 2.5", -3, 0, {0.3, 1, 2, 2.5}},
        {"30 1", -3, 0, {30, 20, 10, 1}},
        {"1 4", 0, 0, {1, 2, 3, 4}},
        {"0 1 0.1", -3, 0, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        {"-0.3 0.3 0.1", -3, 0, {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}},
        {"1000000.1 1000000.5 0.1", -3, 0, {1000000.1, 1000000.2, 1000000.3, 1000000.4, 1000000.5}},
        {"1 36 -10", -3, -7, {1, 36}},
        {"5 1 0", -3, -7, {5, 1}},
        {"3*1.5", -3, 0, {1.5, 1.5, 1.5}},
        {"2*x(1,2)", -3, -6, {1, 2, 1, 2}},
        {"2* (1,2)", -3, 0, {1, 2, 1, 2}},
        {"(1,2", -3, -2, {1, 2}},
        {"((1,2),3)", -3, 0, {1, 2, 3}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CheckResult result = read_list(c.text, c.kind);
        EXPECT_EQ(result.code, c.code);
        // The comparison is exact, without tolerance. A loop that kept adding 0.1 would fail,
        // because its third step gives 0.30000000000000004 and not 0.3.
        EXPECT_THAT(result.list, ElementsAreArray(c.values));
        if (!c.values.empty()) {
            EXPECT_EQ(result.value, c.values.front());
        }
    }
}

TEST(MultipleInput, AnswersTheCodeOfEachSyntaxFault) {
    // Blanks matter before a group: \"1, (2,3)\" is refused as a bad repeat count, whereas \"2*
    // (1,2)\" in the test above is read normally.
    const std::pair<const char*, int> cases[] = {
        {"3*", 13},      {"0*(1,2)", 11},   {"x*(1,2)", 11}, {"1, (2,3)", 11}, {"1,2)", -3},
        {"(1,2) x,3", -5}, {"1,,2", -4},     {"1,2,", -4},    {"1 36 #0", 12},  {"1,a", 3},
        {"", -10},       {"1.5ex", 17},
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(read_list(text).code, code);
    }
}

TEST(MultipleInput, TellsWhichGroupAnErrorLiesIn) {
    // faultFrom and faultTo are zero-based and both inclusive, and they count from the start of
    // the whole text even when reading begins at from. In \"1,2*(3,(4,x))\" the characters 8 to 10
    // are \"4,x\", without the brackets. Both are -1 when the fault lies in no group.
    struct Case {
        const char* text;
        int from;
        int code;
        int faultFrom;
        int faultTo;
    };
    const Case cases[] = {
        {"1,2*(3,(4,x))", 0, 3, 8, 10},  // the innermost group "4,x"
        {"(0*(1))", 0, 11, 1, 5},        // a repeat count within the outer group
        {"x*(1,2)", 0, 11, -1, -1},      // not within a group
        {"ab(1,x)", 2, 3, 3, 5},         // positions in the whole text
    };
    NumberSettings settings;
    settings.bitctrl = bits::multiple_input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CheckResult result =
            checkForList(c.text, c.from, -1, settings, 1, StructLineEditMultiInput(), StructLineEditDRALIXInput());
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.faultFrom, c.faultFrom);
        EXPECT_EQ(result.faultTo, c.faultTo);
    }
}

TEST(MultipleInput, KeepsTheMostValuesAndStopsGeneratingBeyondThem) {
    // The numbers 0 to 999 are one more than the cap allows. The list is cut to 999, while
    // err.count still tells how many there were.
    QStringList thousand;
    for (int i = 0; i < 1000; ++i) thousand << QString::number(i);
    const CheckResult long_list = read_list(thousand.join(","));
    EXPECT_EQ(long_list.code, codes::too_many_values);
    EXPECT_EQ(long_list.list.size(), 999u);
    EXPECT_EQ(long_list.err.count, 1000);
    EXPECT_EQ(long_list.err.expectedCount, 999);

    // Written out, these would give about a thousand million, a million million and twenty
    // thousand million values. The time limit fails a reader that generates them first and cuts
    // the list afterwards.
    for (const char* text : {"999999999*1", "1 2 1e-12", "99999*(99999*(1,2))"}) {
        SCOPED_TRACE(text);
        const auto start = std::chrono::steady_clock::now();
        const CheckResult result = read_list(text);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.code, codes::too_many_values);
        EXPECT_EQ(result.list.size(), 999u);
        EXPECT_LT(elapsed, std::chrono::milliseconds(10));
    }
}

// Ends near the top of the range whose distance is beyond it: the steps are still made from the Part's rules.
TEST(MultipleInput, LoopsBetweenEndsFartherApartThanTheLargestNumberGiveFiniteSteps) {
    // The nearest double to 308 nines is 1e308. The distance between the two ends would be 2e308,
    // which overflows to infinity, so a step computed from to - from would not be finite.
    const QString nines(308, '9');  // 1e308 written out; the exponent form stops at 31
    const QString low = "-" + nines;
    // The text here is only the tail appended to the two ends. With \" #4\" the step is 2e308 / 4
    // = 5e307, itself representable although the distance is not. A step of 1e31 would need far
    // too many values, so that case checks the code and finiteness only.
    const ListCase cases[] = {
        {"", -3, 0, {-1e308, 0, 1e308}},
        {" #4", -3, 0, {-1e308, -5e307, 0, 5e307, 1e308}},
        {" 1e31", -3, codes::too_many_values, {}},
    };
    for (const ListCase& c : cases) {
        const QString text = low + " " + nines + c.text;
        SCOPED_TRACE(c.text);
        const CheckResult result = read_list(text);
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(std::all_of(result.list.begin(), result.list.end(), [](double v) { return std::isfinite(v); }));
        if (!c.values.empty()) {
            EXPECT_THAT(result.list, ElementsAreArray(c.values));
        }
    }
    const CheckResult downwards = read_list(nines + " " + low);
    EXPECT_THAT(downwards.list, ElementsAre(1e308, 0, -1e308));

    // Ends at the largest number: the k-th step reaches beyond it although the value it gives does not.
    const QString largest = "17976931348623157" + QString(292, '0');
    const double top = std::numeric_limits<double>::max();
    // The factor runs from 1 to -1, so no product exceeds the ends. For seven parts from -top, k =
    // 1 gives -top * 5/7.
    const auto evenly = [](double from, int parts) {
        std::vector<double> values;
        for (int k = 0; k <= parts; ++k)  // from + k (to - from) / parts, with to = -from, by hand
            values.push_back(from * (1.0 - 2.0 * k / parts));
        return values;
    };
    const struct {
        QString text;
        std::vector<double> values;
    } widest[] = {
        {"-" + largest + " " + largest, {-top, -1e308, 0, 1e308, top}},
        {"-" + largest + " " + largest + " #7", evenly(-top, 7)},
        {largest + " -" + largest + " #3", evenly(top, 3)},
    };
    for (const auto& c : widest) {
        // The texts are over 600 characters long, so only the tail is shown in a failure.
        SCOPED_TRACE(c.text.right(4).toStdString());
        const CheckResult result = read_list(c.text);
        EXPECT_EQ(result.code, 0);
        ASSERT_EQ(result.list.size(), c.values.size());
        // Two ways of computing the same step may round differently, so the tolerance is relative
        // to the size of the ends.
        for (std::size_t at = 0; at < c.values.size(); ++at)
            EXPECT_NEAR(result.list[at], c.values[at], 1e-14 * top) << at;
    }
}

TEST(MultipleInput, ReadsDeeplyNestedGroupsWithoutRecursion) {
    // A reader that called itself once per bracket would use stack in proportion to this depth.
    const int depth = 3000;
    const QString text = QString(depth, '(') + "7" + QString(depth, ')');
    const CheckResult result = read_list(text);
    EXPECT_EQ(result.code, 0);
    EXPECT_THAT(result.list, ElementsAre(7));
}

TEST(MultipleInput, CountsTooFewValues) {
    StructLineEditMultiInput multi;
    multi.minCount = 4;
    NumberSettings settings;
    settings.bitctrl = bits::multiple_input;
    // Two values are read where four are required; err reports both numbers so that a message can
    // name them.
    const CheckResult result = checkForList("1,2", 0, -1, settings, 1, multi, StructLineEditDRALIXInput());
    EXPECT_EQ(result.code, codes::too_few_values);
    EXPECT_EQ(result.err.count, 2);
    EXPECT_EQ(result.err.expectedCount, 4);
}

TEST(MultipleInput, ClampsTheListInStoredValues) {
    // A millimetre field: display factor 1000, limits 0 to 10 m shown as 0 to 10000.
    NumberSettings settings;
    settings.bitctrl = bits::multiple_input;
    settings.factor = 1000;
    settings.minVal = 0;
    settings.maxVal = 10000;
    // Limits are compared in displayed units and the list is returned in stored ones: 20000 is
    // clamped to 10000 and divided by 1000, giving 10, and 500 becomes 0.5. err.value keeps the
    // number as typed, and valueIndex counts from one.
    const CheckResult result =
        checkForList("20000,500", 0, -1, settings, 1, StructLineEditMultiInput(), StructLineEditDRALIXInput());
    EXPECT_EQ(result.code, codes::clamped_to_maximum);
    EXPECT_THAT(result.list, ElementsAre(10, 0.5));
    EXPECT_EQ(result.value, 10);
    EXPECT_EQ(result.err.value, 20000);
    EXPECT_EQ(result.err.valueIndex, 1);
}

TEST(FormulaInput, MapsTheEvaluatorsAnswer) {
    NumberSettings settings;
    settings.bitctrl = bits::variable_input;
    FormulaAnswer answer;
    // The stub hands out whatever answer holds at the time of the call, so the order of the
    // assignments and checks below matters.
    settings.formulas.evaluate = [&](const QString&, int, int) { return answer; };
    const auto read = [&](const QString& text, int type = 3) {
        return checkForList(text, 0, -1, settings, type, StructLineEditMultiInput(), StructLineEditDRALIXInput());
    };
    answer.values = {4};
    EXPECT_EQ(read("=x_1").code, 0);
    // A name may have 16 characters, and a # in front of it is not counted.
    EXPECT_EQ(read("=" + QString(16, 'a')).code, 0);
    EXPECT_EQ(read("=#" + QString(16, 'a')).code, 0);
    EXPECT_EQ(read("=" + QString(17, 'a')).code, codes::variable_name_too_long);
    // The stub would deliver a value for these names too, so the refusal comes from the name check
    // and not from the evaluator.
    EXPECT_EQ(read("=1x").code, codes::bad_variable_name);
    EXPECT_EQ(read("=x-1").code, codes::bad_variable_name);
    // Type 3 takes a single value: the first is kept and the surplus is reported.
    answer.values = {1, 2};
    EXPECT_EQ(read("#a").code, codes::too_many_values);
    EXPECT_THAT(read("#a").list, ElementsAre(1));
    answer.values.clear();
    EXPECT_EQ(read("#a", 2).code, codes::too_few_values);
    // answer.values is still empty from the step above, yet the error number decides the code.
    // These four numbers map to an undefined variable, and the number itself is passed on in err.
    for (const int error : {9998, 9999, 70000, 79999}) {
        answer.error = error;
        EXPECT_EQ(read("#x").code, codes::variable_undefined);
        EXPECT_EQ(read("#x").err.errorNumber, error);
    }
    answer.error = 3;
    EXPECT_EQ(read("#x").code, codes::formula_invalid);
}

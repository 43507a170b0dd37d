/*
 * Feeds texts to checkForVal under different settings and compares the code and, where the input
 * was taken, the number. Positive codes mark refused input, -11 and -12 a value moved to a limit,
 * and -10 an empty text. The last test runs checkForLimits over a whole list and looks at the
 * details it leaves for the message.
 */
#include "qvx/h/checks.h"

#include <gtest/gtest.h>

using namespace qvx::h;

namespace {

// A minimum above the maximum means no limits: with these defaults 12 is taken although it lies
// below 99999.
NumberSettings settings(bool integerOnly = false, double minVal = 99999, double maxVal = -99999,
                        std::uint32_t bitctrl = 0) {
    NumberSettings s;
    s.integerOnly = integerOnly;
    s.minVal = minVal;
    s.maxVal = maxVal;
    s.bitctrl = bitctrl;
    return s;
}

}  // namespace

TEST(NumberCheck, ReadsNumbersAndExponents) {
    // An unfinished exponent is ignored, so "1.5e-" reads as 1.5, and a missing mantissa counts as
    // 1, so "e3" is 1000. Characters left over behind the exponent give 17. The names nan and inf
    // are refused like any other word.
    const std::tuple<const char*, int, double> cases[] = {
        {"12", 0, 12},      {"e3", 0, 1000},      {"2E-2", 0, 0.02},  {"1.5e", 0, 1.5},   {"1.5e-", 0, 1.5},
        {"1e2", 0, 100},    {".5", 0, 0.5},       {"-.5", 0, -0.5},   {" 7 ", 0, 7},      {"1.5ex", 17, 0},
        {"1e40", 19, 0},    {"1e-40", 18, 0},     {"nan", 3, 0},      {"inf", 3, 0},      {"-inf", 3, 0},
        {"abc", 3, 0},      {".", 16, 0},         {"-", 16, 0},       {"-.", 16, 0},      {"", -10, 0},
        {"9e31", 0, 9e31},  {"1.5e+", 0, 1.5},    {"1e5-", 17, 0},    {"1e+-", 17, 0},    {"2E-3+", 17, 0},
    };
    for (const auto& [text, code, value] : cases) {
        SCOPED_TRACE(text);
        const CheckResult result = checkForVal(text, settings());
        EXPECT_EQ(result.code, code);
        // The value is compared only where a number was taken; for refused or empty input nothing
        // is expected of it.
        if (code <= 0 && code != -10) {
            EXPECT_DOUBLE_EQ(result.value, value);
        }
    }
}

TEST(NumberCheck, TakesACommaAsDecimalPointUnlessRefused) {
    const CheckResult result = checkForVal("1,5", settings());
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.value, 1.5);
    // The text comes back with a point in place of the comma, and changed tells the caller that it
    // differs from what was typed.
    EXPECT_EQ(result.text, "1.5");
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(checkForVal("1,5", settings(false, 99999, -99999, bits::no_decimal_comma)).code, 23);
}

TEST(NumberCheck, IntegerFieldsRefuseDecimals) {
    EXPECT_EQ(checkForVal("12", settings(true)).code, 0);
    EXPECT_EQ(checkForVal("1.5", settings(true)).code, 2);
    EXPECT_EQ(checkForVal("-", settings(true)).code, 16);
    // No negative number lies within 0 to 10, so a lone minus is already too small (4) and not
    // merely unfinished (16).
    EXPECT_EQ(checkForVal("-", settings(true, 0, 10)).code, 4);
}

TEST(NumberCheck, RefusesOrClampsValuesBeyondTheLimits) {
    // A value short of the range on the side of zero gets 14 or 15, where more digits would still
    // enlarge it; one past the far side gets 5 or 4. With multiple or formula input the value is
    // moved to the nearer limit instead and the code is negative: 25 becomes 20 with -11, and 5
    // becomes 10 with -12.
    const std::tuple<const char*, double, double, std::uint32_t, int, double> cases[] = {
        {"5", 10, 20, 0, 14, 0},
        {"25", 10, 20, 0, 5, 0},
        {"-25", -20, -10, 0, 4, 0},
        {"-5", -20, -10, 0, 15, 0},
        {"25", 10, 20, bits::multiple_input, -11, 20},
        {"5", 10, 20, bits::formula_input, -12, 10},
    };
    for (const auto& [text, low, high, bitctrl, code, value] : cases) {
        SCOPED_TRACE(text);
        const CheckResult result = checkForVal(text, settings(false, low, high, bitctrl));
        EXPECT_EQ(result.code, code);
        if (code < 0) {
            EXPECT_EQ(result.value, value);
        }
    }
}

TEST(NumberCheck, DividesByTheDisplayFactorAfterTheLimits) {
    NumberSettings s = settings(false, 0, 10000);
    // The typed 250 comes back as 250 / 1000 = 0.25, so the caller receives another number than
    // the field shows.
    s.factor = 1000;
    const CheckResult result = checkForVal("250", s);
    EXPECT_EQ(result.code, 0);
    EXPECT_DOUBLE_EQ(result.value, 0.25);
}

TEST(NumberCheck, AsksTheFieldsOwnCheck) {
    NumberSettings s = settings();
    // Returning false refuses a number that passed the other checks, and the caller then gets
    // value_refused.
    s.checkVal = [](int, double* value, QString*, bool*) { return *value != 3; };
    EXPECT_EQ(checkForVal("3", s).code, codes::value_refused);
    EXPECT_EQ(checkForVal("4", s).code, 0);
}

TEST(NumberCheck, ListLimitsStopAtARefusedValue) {
    std::vector<double> list{7, 3, 12};
    int code = 0;
    StructLineEditErrorValues err;
    // The check ends at 3, which is below 5, so 12 is not reported although it exceeds 10. The
    // index counts from 1, which makes 3 the 2nd value.
    EXPECT_FALSE(checkForLimits(&list, 5, 10, 0, &code, &err));
    EXPECT_EQ(code, 14);
    EXPECT_EQ(err.valueIndex, 2);
    EXPECT_EQ(err.value, 3);
}

/*
 * Checks the integer conditions with tables of rows that are passed one by one to
 * checkIntCondition. A row's code selects the test: a plain number is compared for equality, while
 * the special negative codes select comparisons, digit tests or a text pattern. Position and
 * pattern are used by only some codes, and their meaning changes with the code. The digit
 * comparison beneath is also called directly at the end.
 */
#include <gmock/gmock.h>

#include "qvx/dbo/int_conditions.h"

namespace {

// One table row: the arguments of a call and the result it must give.
struct Condition {
    int code;
    int position;
    const char* pattern;
    int value;
    bool holds;
};

void expect_all(std::initializer_list<Condition> rows) {
    for (const Condition& row : rows) {
        SCOPED_TRACE(testing::Message() << "code " << row.code << " position " << row.position << " pattern \""
                                        << (row.pattern ? row.pattern : "(null)") << "\" value " << row.value);
        // The value comes first in the call but last of the arguments in a row.
        EXPECT_EQ(checkIntCondition(row.value, row.code, row.position, row.pattern), row.holds);
    }
}

// Code -99999907 uses the position as a bit mask: 12 is binary 1100, so 4 holds and 3 does not.
// Code -99999911 holds for 32767 but neither for 0 nor for 32768, and -99999910 begins to hold
// above 32768.
TEST(IntCondition, ComparisonCodes) {
    expect_all({
        {4711, 0, "", 4711, true},
        {4711, 0, "", 4712, false},
        {-99999902, 0, "", 0, false},
        {-99999903, 0, "", 0, true},
        {-99999904, 0, "", 0, true},
        {-99999905, 0, "", -1, true},
        {-99999906, 0, "", 0, false},
        {-99999907, 12, "", 4, true},
        {-99999907, 12, "", 3, false},
        {-99999911, 0, "", 32767, true},
        {-99999911, 0, "", 0, false},
        {-99999910, 0, "", 32769, true},
        {-99999910, 0, "", 32768, false},
        {-99999911, 0, "", 32768, false},
        {-99999900, 0, "", -5, true},
        {-99999901, 0, "", 5, true},
        {-99999909, 0, "", -99999909, true},
        {-99999909, 0, "", 1, false},
        {-99999931, 0, "", 5, false},
    });
}

// For value 123 and pattern "153", position 2 compares character 0, the 1, with the hundreds digit
// and holds; position 1 compares the 5 with the 2 and fails. INT32_MIN is listed because its
// magnitude does not fit an int. The remainder of -5 by 10 is -5, which differs from 0, while -10
// leaves 0.
TEST(IntCondition, DigitCodes) {
    expect_all({
        {-99999917, -1, "", 1234, false},
        {-99999917, -1, "", 123, true},
        {-99999917, -1, "", -123, false},  // positive values only
        {-99999927, -1, "", -123, true},
        {-99999927, -1, "", 123, false},
        {-99999927, -1, "", INT32_MIN, false},
        // Position p from 0: pattern character n - 1 - p is digit p.
        {-99999917, 0, "453", 123, true},
        {-99999917, 2, "153", 123, true},
        {-99999917, 1, "153", 123, false},
        // Position -2: the pattern aligned to the right end; non-digits match anything.
        {-99999917, -2, "1?3", 153, true},
        {-99999917, -2, "1?3", 163, true},
        {-99999917, -2, "1?3", 154, false},
        // No length limit, no look at the sign: a negative value matches only pattern zeros.
        {-99999938, -2, "12", 912, true},
        {-99999939, -2, "0", -5, false},
        {-99999939, -2, "0", -10, true},
    });
}

// In the third row digit 7 of the value is a 1 like the pattern, but the character index 1 - 1 - 7
// = -7 lies outside, so nothing matches.
TEST(IntCondition, PositionsOutsideThePatternFindNoDigit) {
    expect_all({
        {-99999917, 3, "153", 1123, false},
        {-99999917, 8, "153", 123, false},
        {-99999939, 7, "1", 10000000, false},
        {-99999917, -20, "153", 123, true},  // compared characters all lie outside: nothing differs
    });
}

// After & stands a bit mask: 2 & 6 is 2 and holds, 1 & 6 is 0. A negative value fails even though
// -2 & 6 is 6. A null, empty or blank pattern accepts every value listed with it.
TEST(IntCondition, PatternTest) {
    constexpr int pattern = -99999908;
    expect_all({
        {pattern, 0, "*", -17, true},
        {pattern, 0, "", 5, true},
        {pattern, 0, "   ", 5, true},
        {pattern, 0, "-12", -12, true},
        {pattern, 0, "-12", -112, false},
        {pattern, 0, "-12", 12, false},
        {pattern, 0, "12", -12, false},
        {pattern, 0, "1?3", 153, true},
        {pattern, 0, "1?3", 1534, false},
        {pattern, 0, "*23", 1523, true},
        {pattern, 0, "*23", 1524, false},
        {pattern, 0, "&6", 2, true},
        {pattern, 0, "&6", 1, false},
        {pattern, 0, "&6", -2, false},
        {pattern, 0, "&x", 2, false},
        {pattern, 0, "+", 0, true},
        {pattern, 0, "+", 99, true},
        {pattern, 0, "+", -1, false},
        {pattern, 0, "+12", 12, true},
        {pattern, 0, nullptr, 3, true},
    });
}

// The first argument limits the value to the length of the pattern; the two before the pattern are
// the first character and the number of characters. Starting at 1 with 2 characters skips the sign
// of "-12".
TEST(IntCondition, DigitPatternComparesFromTheRight) {
    EXPECT_TRUE(matchDigitPattern(true, 153, 0, 3, "1?3"));
    EXPECT_FALSE(matchDigitPattern(true, 1153, 0, 3, "1?3"));
    EXPECT_TRUE(matchDigitPattern(false, 1153, 0, 3, "1?3"));
    EXPECT_TRUE(matchDigitPattern(true, 12, 1, 2, "-12"));
}

}  // namespace

/*
 * Checks how a stored value becomes display text: a dimension gives a default precision and unit
 * factor, dimension, precision and alignment give a printf-style format, and that format prints
 * the value. The helpers make the format with qvx_dbo_precForm and hand it to qvx_dbo_createText
 * along with the codes it was built from, since the two must agree. The factor and the zero
 * threshold are passed separately, so a test can look them up or choose its own. Duration texts
 * take neither and are tested last, on their own function. Tests that depend on unit factors of
 * positive dimensions, code texts or durations create a FreshProcess first.
 */
#include <gmock/gmock.h>

#include <qvx/q/testkit/fresh_process.h>
#include <qvx/q/testkit/utf8.h>
#include <qvx/q/text.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "qvx/dbo/value_text.h"

namespace {

using ::testing::FloatEq;

// A dimension code, not a length. Its expected factor is 1000, so a stored 0.0225 shows as 23
// without decimals.
constexpr int millimetre = 16;

std::string format_of(int dim, int prec, int align) {
    // The start value makes a call that writes nothing fail the comparison instead of reading
    // uninitialised bytes.
    char format[8] = "unset";
    qvx_dbo_precForm(dim, prec, align, format, sizeof format);
    return format;
}

// The answer is kept beside the text because the same dash comes with -1 for an undefined value
// and with 1 for a missing one.
struct Printed {
    int answer;
    std::string text;
};

// The value is untyped and the dimension decides how it is read, so the caller must pass an int, a
// float or packed words to suit it. The count is in words, not bytes.
Printed print(const void* value, int count, int dim, int prec, int align = 0, float factor = 1.0f,
              float threshold = 0.0f, int width = 64) {
    // The buffer is 8 bytes longer than the width told to the call, so a text running slightly too
    // far stays inside the vector and shows up as too long in the comparison.
    std::vector<char> out(static_cast<std::size_t>(width) + 8, '#');
    char format[8];
    // A format with stars takes width and precision as arguments, so it has to come from the same
    // three codes that go to the print call.
    qvx_dbo_precForm(dim, prec, align, format, sizeof format);
    const int answer = qvx_dbo_createText(value, count, dim, prec, align, format, out.data(), width, 1, factor,
                                          threshold);
    return {answer, out.data()};
}

Printed print_real(float value, int dim, int prec, float factor = 1.0f, float threshold = 0.0f) {
    return print(&value, 1, dim, prec, 0, factor, threshold);
}

TEST(DefaultPrecision, FollowsTheDimension) {
    struct Case {
        int dim;
        int precision;
    };
    // The precision is also a code for the notation: 0 to 9 count decimals, 10 and up mean
    // scientific notation with 10 less as its digits (14 gives 4), 20 is the general form, -1 an
    // integer, and -2 goes with texts and some general kinds.
    for (const Case row : {Case{-5, 5}, {0, -1}, {-12, 14}, {-30, -2}, {-10, 0}, {-11, 20}, {-1, 1}, {-22, -2},
                           {7, 3}, {500, 3}}) {
        SCOPED_TRACE(row.dim);
        // Starting from 0 proves that a factor of 1 was written by the call.
        float factor = 0.0f;
        EXPECT_EQ(qvx_dbo_precOfDim(row.dim, &factor), row.precision);
        if (row.dim <= 0) {
            EXPECT_EQ(factor, 1.0f);
        }
    }
}

TEST(DefaultPrecision, ScalesUnitsByTheirFactor) {
    qvx::q::testkit::FreshProcess process;
    float factor = 0.0f;
    qvx_dbo_precOfDim(millimetre, &factor);
    // FloatEq allows 4 units in the last place, unlike the exact comparison used for dimensions
    // without a unit.
    EXPECT_THAT(factor, FloatEq(1000.0f));
    qvx_dbo_precOfDim(7, &factor);  // °C/m has the factor 1
    EXPECT_THAT(factor, FloatEq(1.0f));
    // A geometric length shows in metres with 3 decimals in the first unit set.
    EXPECT_EQ(qvx_dbo_precOfDim(1001, &factor), 3);
    EXPECT_THAT(factor, FloatEq(1.0f));
}

TEST(ValueFormat, IsBuiltFromAlignmentAndPrecision) {
    // The alignment works as two flags: 1 adds the minus for left alignment, 2 adds the star for a
    // width. So 3 gives "%-*d", 2 only the star and 0 neither.
    EXPECT_EQ(format_of(0, -1, 3), "%-*d");
    EXPECT_EQ(format_of(0, -1, 0), "%d");
    EXPECT_EQ(format_of(-3, 3, 3), "%-*.*f");
    EXPECT_EQ(format_of(-12, 14, 2), "%*.*e");
    EXPECT_EQ(format_of(-11, 20, 1), "%-g");
    EXPECT_EQ(format_of(-23, -2, 0), "%s");
    EXPECT_EQ(format_of(-30, -2, 0), "%g");
    EXPECT_EQ(format_of(-20, 25, 2), "%*s");  // text kinds stay text at any precision

    char format[8] = "unset";
    // The answer is the length of the format without its terminator. A buffer of 3 cannot hold 4
    // characters and the terminator, so the answer is the negative length, as it is for a null
    // buffer, and the last check shows that the earlier format was left alone.
    EXPECT_EQ(qvx_dbo_precForm(0, -1, 3, format, 8), 4);
    EXPECT_EQ(qvx_dbo_precForm(0, -1, 3, format, 3), -4);
    EXPECT_EQ(qvx_dbo_precForm(0, -1, 3, nullptr, 8), -4);
    EXPECT_STREQ(format, "%-*d");
}

TEST(ValueText, PrintsNumbersByPrecision) {
    struct Case {
        float value;
        int prec;
        float factor;
        float threshold;
        const char* text;
    };
    // -0.0004 lies below its threshold of 0.0005 and shows as zero without a minus sign.
    for (const Case row : {Case{-0.0004f, 3, 1.0f, 0.0005f, "0.000"}, {2.5f, 2, 1.0f, 0.005f, "2.50"},
                           {2.0f, 20, 1000.0f, 0.0f, "2000"}, {12345.0f, 12, 1.0f, 0.0f, "1.23e+04"},
                           {0.25f, 1, 2.0f, 0.0f, "0.5"}}) {
        SCOPED_TRACE(row.text);
        const Printed printed = print_real(row.value, -3, row.prec, row.factor, row.threshold);
        EXPECT_EQ(printed.answer, 0);
        EXPECT_EQ(printed.text, row.text);
    }
    const int integer = 42;
    EXPECT_EQ(print(&integer, 1, 0, -1).text, "42");
}

// A stored single-precision value is taken as the decimal it was written as, so a written half rounds away
// from zero, where its binary value, a hair below the half, would round down.
TEST(ValueText, RoundsAWrittenHalfAwayFromZero) {
    struct Case {
        float value;
        int prec;
        float factor;
        const char* text;
    };
    // 1.005f is stored as about 1.004999995, which would print as 1.00. 2.5 and 0.125 are exact in
    // binary, where rounding halves to even would give 2 and 0.12.
    for (const Case row : {Case{0.0225f, 0, 1000.0f, "23"}, {0.0215f, 0, 1000.0f, "22"}, {0.0234f, 0, 1000.0f, "23"},
                           {1.005f, 2, 1.0f, "1.01"}, {0.125f, 2, 1.0f, "0.13"}, {1.004f, 2, 1.0f, "1.00"},
                           {2.5f, 0, 1.0f, "3"}, {-2.5f, 0, 1.0f, "-3"}, {-0.005f, 2, 1.0f, "-0.01"},
                           {-0.004f, 2, 1.0f, "0.00"}, {0.00125f, 1, 1000.0f, "1.3"}, {0.0005f, 3, 1.0f, "0.001"},
                           {-0.05f, 1, 1.0f, "-0.1"}, {0.0004f, 3, 1.0f, "0.000"}}) {
        SCOPED_TRACE(row.text);
        // Half a unit of the last decimal, 0.005 for two decimals: -0.004 falls below it and loses
        // its sign, -0.005 must still show as -0.01. It applies to the scaled value, since 0.0225
        // alone is below 0.5 while 22.5 shows as 23.
        const float threshold = 0.5f * std::pow(10.0f, static_cast<float>(-row.prec));
        EXPECT_EQ(print_real(row.value, millimetre, row.prec, row.factor, threshold).text, row.text);
    }
    const float half = 0.125f;
    // A width of 8 includes the terminator, so the text is padded to 7 characters.
    EXPECT_EQ(print(&half, 1, -2, 2, 2, 1.0f, 0.005f, 8).text, "   0.13");
}

TEST(ValueText, RoundsAWrittenHalfAwayFromZeroInScientificNotation) {
    struct Case {
        float value;
        int digits;
        const char* text;
    };
    // 9.995 rounds up to 10.00, so the carry must also raise the exponent: 1.00e+01, not
    // 10.00e+00.
    for (const Case row : {Case{12250.0f, 2, "1.23e+04"}, {12350.0f, 2, "1.24e+04"}, {1.005e-5f, 2, "1.01e-05"},
                           {9.995f, 2, "1.00e+01"}, {-2.5e10f, 0, "-3e+10"}, {1e30f, 2, "1.00e+30"},
                           {0.0f, 2, "0.00e+00"}, {12345.0f, 2, "1.23e+04"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(print_real(row.value, -3, 10 + row.digits).text, row.text);
    }
}

TEST(ValueText, RoundsAWrittenHalfAwayFromZeroAtSixSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The notation has to be chosen after rounding: 999999.5 becomes 1000000, which needs a
    // seventh digit and so turns into 1e+06. At the small end 0.0001 is still written out and
    // 0.00001 is not.
    for (const Case row : {Case{123456.5f, "123457"}, {1234565.0f, "1.23457e+06"}, {-28433850.0f, "-2.84339e+07"},
                           {1.5f, "1.5"}, {100000.0f, "100000"}, {1e6f, "1e+06"}, {0.0001f, "0.0001"},
                           {0.00001f, "1e-05"}, {-0.5f, "-0.5"}, {999999.5f, "1e+06"}, {1e30f, "1e+30"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(print_real(row.value, -3, 20).text, row.text);
    }
}

// A whole number beyond the float's integers is the decimal it was written as, not its binary digits, and a unit's
// factor in single precision (1e-6f for square kilometres lies below 1e-6) is the decimal it stands for.
TEST(ValueText, RoundsAWrittenHalfOfLargeValuesAndScaledUnitsAwayFromZero) {
    qvx::q::testkit::FreshProcess process;
    constexpr int square_kilometre = 21;
    struct Case {
        float value;
        int dim;
        int prec;
        const char* text;
    };
    // The float nearest to 123456500 is 123456496, whose own digits would round to 1.23456e+08.
    // With the square kilometre factor, 839500 becomes 0.8395 and shows as 0.840.
    for (const Case row : {Case{123456500.0f, -3, 20, "1.23457e+08"}, {-1.2345e9f, -3, 13, "-1.235e+09"},
                           {1009500000.0f, -3, 0, "1009500000"}, {-2.5e9f, -3, 1, "-2500000000.0"},
                           {839500.0f, square_kilometre, 3, "0.840"}, {-2250.0f, square_kilometre, 4, "-0.0023"},
                           {12345650.0f, square_kilometre, 20, "12.3457"}, {2.5e12f, square_kilometre, 0, "2500000"}}) {
        SCOPED_TRACE(row.text);
        float factor = 0.0f;
        qvx_dbo_precOfDim(row.dim, &factor);
        // From 10 on the precision is a notation code and no count of decimals, so no threshold
        // can be derived from it.
        const float threshold = row.prec < 10 ? 0.5f * std::pow(10.0f, static_cast<float>(-row.prec)) : 0.0f;
        EXPECT_EQ(print_real(row.value, row.dim, row.prec, factor, threshold).text, row.text);
    }
}

TEST(ValueText, ShowsUndefinedAndMissingValuesAsADash) {
    EXPECT_EQ(print_real(-99999.0f, -3, 3).answer, -1);
    EXPECT_EQ(print_real(-99999.0f, 13, 3).text, "-");
    // The same number marks an undefined value whether it is stored as a float, an integer or a
    // text word.
    const int undefined = -99999;
    const Printed integer = print(&undefined, 1, 0, -1);
    EXPECT_EQ(integer.answer, -1);
    EXPECT_EQ(integer.text, "-");
    for (const int words : {-20, -21}) {
        SCOPED_TRACE(words);
        const Printed key = print(&undefined, 1, words, -2);
        EXPECT_EQ(key.answer, -1);
        EXPECT_EQ(key.text, "-");
    }
    const Printed missing = print(nullptr, 1, -3, 3);
    EXPECT_EQ(missing.answer, 1);
    EXPECT_EQ(missing.text, "-");
}

TEST(ValueText, ScaledGeneralKindsAnswerMinusTwo) {
    const Printed printed = print_real(1.5f, -15, -2, 2.0f);
    // A negative answer does not mean that there is no text: the scaled value, 1.5 times 2, is
    // printed all the same.
    EXPECT_EQ(printed.answer, -2);
    EXPECT_EQ(printed.text, "3");
}

TEST(ValueText, PadsToTheWidthAndNeverPassesIt) {
    const float value = 1.25f;
    EXPECT_EQ(print(&value, 1, -2, 2, 2, 1.0f, 0.0f, 8).text, "   1.25");
    EXPECT_EQ(print(&value, 1, -2, 2, 3, 1.0f, 0.0f, 8).text, "1.25   ");

    std::vector<qvx::q::Word> long_text(64);
    qvx::q::pack_text(std::string(256, 'a'), 256, long_text);
    // Exactly as large as the width passed below, without the spare bytes that print adds. The 256
    // packed characters must be cut to 33 and the terminator.
    std::vector<char> out(34);
    char format[8];
    qvx_dbo_precForm(-20, -2, 0, format, sizeof format);
    EXPECT_EQ(qvx_dbo_createText(long_text.data(), 64, -20, -2, 0, format, out.data(), 34, 1, 1.0f, 0.0f), 0);
    EXPECT_EQ(std::string(out.data()), std::string(33, 'a'));
}

TEST(ValueText, CutsATextLongerThanTheBufferBetweenCharacters) {
    const std::string text = "St\xC3\xBCtze \xC3\xB6stlich \xE2\x82\xAC";  // "Stütze östlich €"
    std::vector<qvx::q::Word> words(8, 0);
    qvx::q::pack_text(text, 32, words);
    // Runs from a buffer with room for the terminator alone to one larger than the whole text
    // needs. Width 4 leaves 3 bytes, which would split the ü, so only "St" may remain.
    for (int width = 1; width <= static_cast<int>(text.size()) + 2; ++width) {
        SCOPED_TRACE(width);
        const Printed printed = print(words.data(), 8, -22, -2, 0, 1.0f, 0.0f, width);
        EXPECT_EQ(printed.text, qvx::q::testkit::longest_whole_start(text, static_cast<std::size_t>(width - 1)));
    }
}

TEST(ValueText, CutsALongTextAtItsLimitBetweenWholeCharacters) {
    constexpr std::size_t limit = 256;
    for (const std::string character : {"\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9D\x9B\xBE"}) {  // ü, €, a 4-byte letter
        // Each start position puts the character across the limit: its first byte lies within the
        // 256 bytes and its last beyond. A 4-byte character is tried at 253, 254 and 255. The
        // buffer of 512 is large enough not to cause the cut itself.
        for (std::size_t ascii = limit - character.size() + 1; ascii < limit; ++ascii) {
            const std::string text = std::string(ascii, 'a') + character + "tail";
            std::vector<qvx::q::Word> words(80, 0);
            qvx::q::pack_text(text, words.size() * 4, words);
            SCOPED_TRACE(testing::Message() << character.size() << "-byte character at " << ascii);
            EXPECT_EQ(print(words.data(), static_cast<int>(words.size()), -22, -2, 0, 1.0f, 0.0f, 512).text,
                      std::string(ascii, 'a'));
        }
    }
}

TEST(ValueText, JoinsTextWordsAndNumbers) {
    // One word holds four packed characters, the zero word adds nothing, and 12 is shown as a
    // number.
    const std::vector<qvx::q::Word> words{qvx::q::text_label("ABCD"), 0, 12};
    EXPECT_EQ(print(words.data(), 3, -20, -2).text, "ABCD12");
    EXPECT_EQ(print(words.data(), 3, -21, 4).text, "ABCD12");  // a text kind ignores a numeric precision

    std::vector<qvx::q::Word> long_text(8, 0);
    qvx::q::pack_text("max at node 4", 32, long_text);
    EXPECT_EQ(print(long_text.data(), 8, -22, -2).text, "max at node 4");

    const int flag = 1;
    const int no_flag = 0;
    EXPECT_EQ(print(&flag, 1, -24, -2).text, "X");
    EXPECT_EQ(print(&no_flag, 1, -24, -2).text, "");
}

TEST(ValueText, CodeValuesShowTheirCatalogueText) {
    qvx::q::testkit::FreshProcess process;
    const int yes = 1;
    EXPECT_EQ(print(&yes, 1, -23, -2).text, "yes");
    EXPECT_EQ(qvx_dbo_codeText(1, 0), "ja");
    EXPECT_EQ(qvx_dbo_codeText(-1, 1), "undefined");
    // A code without a text of its own shows as its number.
    EXPECT_EQ(qvx_dbo_codeText(7, 1), "7");
}

TEST(Duration, ShowsItsLargestPartFirst) {
    qvx::q::testkit::FreshProcess process;
    struct Case {
        float seconds;
        const char* text;
    };
    // A year counts 365 days: 31626066 less 31536000 leaves 90066 seconds, which are 1 day, 1
    // hour, 1 minute and 6 seconds. Decimals of the second appear only below an hour.
    for (const Case row : {Case{3725.0f, " 1: 2: 5 h"}, {-90.0f, "-1:30.000 min"}, {0.0f, "0.000 sec"},
                           {31626066.0f, " 1:  1: 1: 1: 6 y"}, {90000.0f, "  1: 1: 0: 0 d"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(qvx_dbo_formatDuration(row.seconds).toStdString(), row.text);
    }
}

// Seconds shown with three decimals round a written half away from zero, and a rounding that reaches a whole
// minute or hour shows it as one.
TEST(Duration, RoundsItsSecondsAsWrittenAndCarriesIntoTheMinute) {
    qvx::q::testkit::FreshProcess process;
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding comes before the split into parts: 59.9996 becomes 60.000 and shows as one minute,
    // not as 60.000 sec. From an hour on only whole seconds show, and the half in 3600.5 does not
    // raise them.
    for (const Case row : {Case{0.0025f, "0.003 sec"}, {-0.0025f, "-0.003 sec"}, {1.0005f, "1.001 sec"},
                           {61.0005f, " 1:1.001 min"}, {59.9996f, " 1:0.000 min"}, {-119.9996f, "-2:0.000 min"},
                           {3599.9996f, " 1: 0: 0 h"}, {3600.5f, " 1: 0: 0 h"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(qvx_dbo_formatDuration(row.seconds).toStdString(), row.text);
    }
}

TEST(Duration, CountsYearsBeyondTheIntegerRange) {
    qvx::q::testkit::FreshProcess process;
    // 1e17 s as a float (99,999,998,430,674,944 s) are 3,170,979,148 years and a remainder: more years than a
    // 32-bit integer holds.
    const std::string text = qvx_dbo_formatDuration(1e17f).toStdString();
    EXPECT_EQ(text.substr(0, 11), "3170979148:");
    EXPECT_EQ(text.substr(text.size() - 2), " y");
    EXPECT_EQ(qvx_dbo_formatDuration(-1e17f).toStdString().substr(0, 12), "-3170979148:");
    // The largest float's seconds, 339999995214436424907732413799364296704, are 1.0781329122730734e31 years and
    // 151 days, 22 hours, 51 minutes and 44 seconds: the remainder is taken exactly, not from a product that lost
    // more than a year of them.
    const std::string largest = qvx_dbo_formatDuration(3.4e38f).toStdString();
    // Only the leading 17 of the 32 digits are compared. They are cut, not rounded, hence 733 at
    // the end where the rounded quotient above has 734.
    EXPECT_EQ(largest.substr(0, 17), "10781329122730733");
    EXPECT_EQ(largest.substr(largest.size() - 15), ":151:22:51:44 y");
}

// A time that is no number shows as such, in seconds, as every other value text shows one.
TEST(Duration, ATimeThatIsNoNumberShowsAsSuch) {
    qvx::q::testkit::FreshProcess process;
    struct Case {
        float seconds;
        const char* text;
    };
    // None of these can be split into minutes or hours, so they stay in the seconds form, and
    // infinity keeps its sign.
    for (const Case row : {Case{std::numeric_limits<float>::quiet_NaN(), "nan sec"},
                           {std::numeric_limits<float>::infinity(), "inf sec"},
                           {-std::numeric_limits<float>::infinity(), "-inf sec"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(qvx_dbo_formatDuration(row.seconds).toStdString(), row.text);
    }
}

}  // namespace

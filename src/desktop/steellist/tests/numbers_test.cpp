/*
 * Checks that numbers are formatted as printf formats them in the C locale, whatever locale the
 * process has, and that they read back as the value the page shows. Parsing of leading numbers and
 * rounding to int are tested at their edges. LC_NUMERIC belongs to the whole process, so tests
 * that depend on it set it themselves.
 */
#include "reader/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

namespace kolt {
namespace {

TEST(PrintedNumbers, PrintAsPrintfDoesInTheClassicLocale) {
    const struct {
        double value;
        const char* format;
    } cases[] = {
        {22.2, "%12.3f"}, {-0.0004, "%12.3f"}, {11.0, "%12.1f"},    {2.3456, "%9.2f"},  {2.3456, "%-9.2f"},
        {5.0, "%i"},      {-7.9, "%d"},        {12.5, "%1.1f"},     {3.5, "%05.1f"},    {-3.5, "%06.1f"},
        {3.5, "%+.0f"},   {123.456, "%e"},     {123.456, "%12.4E"}, {0.5, "%.0f"},      {1.5, "%.0f"},
        {0.125, "%.2f"},  {177.99, "%12.3lf"}, {1.25, "x=%5.1f kg"}, {1.0, "plain"},    {4.0, "%%%3.0f%%"},
        {0.0001234, "%g"}, {1e30, "%f"},        {-1e-30, "% .3f"},   {7.0, "% 4.0f"},
        {-1e300, "%.200f"}, {1.0 / 3, "%.700e"},  // longer than any fixed buffer of the digits
    };
    // The expected texts come from snprintf, which follows the locale, so it is fixed first.
    std::setlocale(LC_NUMERIC, "C");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The longest text, 1/3 with 700 decimals, takes 706 characters.
        char expected[1024];
        // An integer conversion needs an int argument, so -7.9 is passed as -7. "plain" matches
        // through its "i" too, harmlessly, since it converts nothing.
        const bool whole = std::string_view(c.format).find_first_of("di") != std::string_view::npos;
        if (whole) std::snprintf(expected, sizeof expected, c.format, static_cast<int>(c.value));
        else std::snprintf(expected, sizeof expected, c.format, c.value);
        EXPECT_EQ(printedText(c.value, c.format).toStdString(), expected);
    }
    EXPECT_EQ(printedText(11.0, "%12.1f").toStdString(), "        11.0");
}

TEST(PrintedNumbers, ReadBackWhatThePageShows) {
    EXPECT_DOUBLE_EQ(printed(4 * 0.888f * 6.25f, "%12.3f"), 22.2);
    EXPECT_DOUBLE_EQ(printed(37.129600, "%12.3f"), 37.13);
    EXPECT_DOUBLE_EQ(printed(2.3456, "%9.2f"), 2.35);
    EXPECT_DOUBLE_EQ(printed(1e300, "%12.3f"), 1e300);
    // -1.25 is exact in binary, a true tie, and goes to the even digit: -1.2.
    EXPECT_DOUBLE_EQ(printed(-1.25, "%+.1f"), -1.2);
}

TEST(PrintedNumbers, IgnoreTheNumericLocale) {
    // On failure setlocale returns null and changes nothing, so skipping here leaves no locale to
    // restore.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    EXPECT_EQ(printedText(22.2, "%12.3f").toStdString(), "      22.200");
    EXPECT_DOUBLE_EQ(printed(22.2, "%12.3f"), 22.2);
    EXPECT_DOUBLE_EQ(leadingDouble("6.25"), 6.25);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(PrintedNumbers, ReadLeadingNumbersAsTheRuntimeDoes) {
    EXPECT_DOUBLE_EQ(leadingDouble("  12.5kg"), 12.5);
    EXPECT_DOUBLE_EQ(leadingDouble("x"), 0.0);
    EXPECT_DOUBLE_EQ(leadingDouble(""), 0.0);
    EXPECT_EQ(leadingInt(" 12.5"), 12);
    EXPECT_EQ(leadingInt("-4x"), -4);
    EXPECT_EQ(leadingInt("abc"), 0);
}

TEST(RoundToInt, RoundsHalvesAwayFromZero) {
    // Values beyond the range of int stop at its limits, and NaN gives 0.
    const struct {
        double value;
        int rounded;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.49, 0}, {1e12, 2147483647}, {-1e12, -2147483647 - 1},
                 {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(roundToInt(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace kolt

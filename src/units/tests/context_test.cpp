// The units context: parsing into a requested unit, formatting by the display unit, and copies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/units/context.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

namespace qvx::units::v1 {
namespace {

using namespace test_support;

using quantity = Context::quantity;

// Runs texts and quantities through Context in both directions. Reading takes a text and a
// requested id and gives a quantity held in that id, while formatting converts a quantity into its
// display unit and writes it. The unit set picks the display unit and the decimals, and a proxy
// unit or precision set on the context replaces that choice. Text that cannot be read gives an
// empty optional, whereas an id without a format throws. Several tests feed one direction into the
// other, so a change to the writing of a text has to keep it readable.
TEST(Context, ShowsALengthAsEachUnitSetSays) {
    const struct {
        int unitset;
        const wchar_t* text;
    } cases[] = {{0, L"1.235 m"}, {6, L"1235 mm"}, {8, L"4.05 ft"}, {9, L"48.60 in"}};
    // One stored length of 1.23456 m serves each row. In set 8 it is divided by 0.3048, giving
    // 4.0504 and so 4.05 ft; in set 9 it is divided by 0.0254, giving 48.6047 and so 48.60 in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitset);
        const Context context(c.unitset);
        EXPECT_EQ(context.format({1001_id, 1.23456}, kClassic), c.text);
    }
}

TEST(Context, ReadsFeetAndInchesIntoALength) {
    // The marks name the units themselves, so the display unit of the set has no say: 66 inches
    // times 0.0254 is 1.6764 m in all four sets.
    for (const int unitset : {0, 6, 8, 9}) {
        const auto q = Context(unitset).parse(L"5' 6''", 1001_id, kClassic);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->unit_id, 1001_id);
        EXPECT_DOUBLE_EQ(q->value, 1.6764);
    }
    // A hyphen between feet and inches is not accepted, and neither is a time where a length is
    // asked for.
    EXPECT_EQ(Context(0).parse(L"5'-6''", 1001_id, kClassic), std::nullopt);
    EXPECT_EQ(Context(0).parse(L"5 min", 1001_id, kClassic), std::nullopt);
    // The result counts in the requested unit, here millimetres: 6.5 times 25.4 is 165.1.
    EXPECT_DOUBLE_EQ(Context(0).parse(L"6 1/2''", 16_id, kClassic)->value, 165.1);
}

TEST(Context, ReadsNothingFromATextWhoseValueIsNotFinite) {
    // Divisions by zero in fractions and feet and inches, and a value that overflows only once converted.
    for (const wchar_t* text : {L"1/0 m", L"0/0 m", L"-1/0", L"1 1/0 in", L"5' 1/0''", L"0/0ft 1in", L"1e308 km"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_EQ(Context(0).parse(text, 1001_id, kClassic), std::nullopt);
    }
    // The same number passes in metres because nothing scales it up; as kilometres it would become
    // 1e311, beyond the largest double.
    EXPECT_EQ(Context(0).parse(L"1e308 m", 1001_id, kClassic), (quantity{1001_id, 1e308}));
    // A zero above the fraction bar is an ordinary value: 1 + 0/4 is one inch. Only a zero below
    // the bar spoils the result.
    EXPECT_DOUBLE_EQ(Context(0).parse(L"1 0/4 in", 1001_id, kClassic)->value, 0.0254);
}

// A part of a fraction beyond the doubles is refused, as the same value in decimals is, rather than read as the
// largest double.
TEST(Context, ReadsNothingFromAFractionWithAPartBeyondTheDoubles) {
    // 400 nines are about 1e400, while a double ends near 1.8e308. The texts put this number in
    // turn above the bar, below it, in the whole part and among the inches.
    const std::wstring beyond(400, L'9');
    for (const std::wstring& text : {beyond + L"/1 m", L"1/" + beyond + L" m", L"1 " + beyond + L"/1 m",
                                     beyond + L" 1/2 m", L"5' " + beyond + L"/2''", std::wstring(L"1e400 m")}) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 12)));
        EXPECT_EQ(Context(0).parse(text, 1001_id, kClassic), std::nullopt);
    }
    // 300 nines still fit into a double, so a long row of digits is not refused for its length
    // alone.
    EXPECT_DOUBLE_EQ(Context(0).parse(std::wstring(300, L'9') + L"/1 m", 1001_id, kClassic)->value, 1e300);
}

TEST(Context, TakesANumberAloneInTheDisplayUnit) {
    const auto area = Context(0).parse(L"2.5", 1002_id, kClassic);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, (quantity{1002_id, 2.5}));
    // A bare number takes the unit the set would show: square feet in set 8, hence the factor
    // 0.3048 squared, and millimetres in set 6, where 1235 becomes 1.235 m.
    EXPECT_DOUBLE_EQ(Context(8).parse(L"2.5", 1002_id, kClassic)->value, 2.5 * 0.09290304);
    EXPECT_DOUBLE_EQ(Context(6).parse(L"1235", 1001_id, kClassic)->value, 1.235);
}

// The requested id decides what an ambiguous symbol means. "5 kg/m" stays 5 for 395 and 158 but
// becomes 0.005 for 1181, so a lookup by symbol alone, with one fixed winner, would break some of
// these rows.
TEST(Context, PrefersTheRequestedUnitAmongThoseSharingASymbol) {
    const Context context(0);
    const struct {
        const wchar_t* text;
        int unit;
        double value;
    } cases[] = {
        {L"5 kg/m", 395, 5},      {L"5 W", 130, 5},
        {L"5 W", 39, 5},          {L"5 W", 363, 5},
        {L"5 kg/m", 158, 5},      {L"5 kg/m", 1181, 0.005},
        {L"5 o/oo", 9, 5},        {L"5 o/oo", 1081, 0.005},
        {L"5 kg/m3", 1189, 0.05}, {L"5 Wh", 1285, 5 * 3600.0},
        {L"5 kN/m3", 1091, 5},    {L"5 K", 1281, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " as " << c.unit);
        const auto q = context.parse(c.text, unit_id(c.unit), kClassic);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->unit_id, unit_id(c.unit));
        EXPECT_DOUBLE_EQ(q->value, c.value);
    }
    // A symbol that is known but belongs to another dimension gives nothing: an area does not turn
    // into a length.
    EXPECT_EQ(context.parse(L"5 m2", 13_id, kClassic), std::nullopt);
}

// Typed in one unit into a field of another, against the definitions (the foot 0.3048 m, a degree Fahrenheit
// 5/9 of a kelvin); the heat resistance counts in watts, as the other heat and energy kinds beside it.
TEST(Context, ReadsTypedUnitsAsTheirSymbolsSay) {
    const Context context(0);
    const struct {
        const wchar_t* text;
        int unit;
        double value;
    } cases[] = {
        {L"1 \u00b0F/ft", 7, (5.0 / 9.0) / 0.3048},
        {L"2 1/ft2", 84, 2 / (0.3048 * 0.3048)},
        {L"2 Km2/W", 1284, 2.0},
        {L"2 Wsec", 1285, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unit);
        const auto q = context.parse(c.text, unit_id(c.unit), kClassic);
        ASSERT_TRUE(q.has_value());
        // Comparing the quotient with 1 makes the tolerance relative, so results near 1.8 and near
        // 21.5 are held to the same few last bits.
        EXPECT_NEAR(q->value / c.value, 1.0, 1e-15);
    }
}

TEST(Context, FormatsAndReadsBackEveryKindInEveryUnitSet) {
    const QuorvexUnitProvider units;
    for (int unitset = 0; unitset < detail::kNumUnitsets; ++unitset) {
        const Context context(unitset);
        for (const UnitId kind : units.unit_ids()) {
            // Ids below 1000 are concrete units, which show themselves in each set; the round trip
            // is meant for the kinds above, whose display unit changes with the set.
            if (kind < 1000)
                continue;
            for (const double value : {1.23456, -0.0371, 0.0, 4321.5}) {
                SCOPED_TRACE(::testing::Message() << "kind " << kind << " in set " << unitset << ": " << value);
                const std::wstring text = context.format({kind, value}, kClassic);
                const auto back = context.parse(text, kind, kClassic);
                ASSERT_TRUE(back.has_value()) << std::string(text.begin(), text.end());
                // Texts are compared, not values, since formatting drops digits: 1.23456 m is
                // written as 1.235 m and read back as 1.235, which must then give the same text
                // again.
                EXPECT_EQ(context.format(*back, kClassic), text);
            }
        }
    }
}

TEST(Context, RoundsHalvesOfTheShownPrecisionAsTheValueWasWritten) {
    // Expected texts: the written metres divided by the display unit's size and rounded half away from zero,
    // in decimal arithmetic (python3 decimal, ROUND_HALF_UP).
    const struct {
        int unitset;
        double metres;
        const wchar_t* text;
    } cases[] = {
        {0, 0.0215, L"0.022 m"},          {0, -0.0215, L"-0.022 m"},  {0, 19.9995, L"20.000 m"},
        {0, 0.0004999, L"0.000 m"},       {6, 0.0215, L"22 mm"},      {6, 1.0005, L"1001 mm"},
        {6, -0.0005, L"-1 mm"},           {6, 20.0015, L"20002 mm"},  {7, 0.0000215, L"0.022 mm"},
        {7, 12.3456785, L"12345.679 mm"}, {8, 0.306324, L"1.01 ft"},  {8, -0.306324, L"-1.01 ft"},
        {9, 0.067945, L"2.68 in"},        {9, 0.0001397, L"0.01 in"},
    };
    // A quotient of doubles can land just below the half that the decimals give. 0.0215 m is 21.5
    // mm and has to show as 22, and 0.306324 m is 1.005 ft and has to show as 1.01.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.metres << " m in set " << c.unitset);
        EXPECT_EQ(Context(c.unitset).format({1001_id, c.metres}, kClassic), c.text);
    }
}

TEST(Context, RoundsHalfStepsOfInchesAsTheLengthWasTyped) {
    // 1 9/16'' and 1 13/16'' typed and stored in metres lie a hair below their sixteenths when converted back;
    // shown in eighths they round up, as 12.5 and 14.5 eighths do.
    Context context(8);
    // For the fractional inch units the precision is the denominator, here eighths. It is set once
    // on the kind and stays in force while the loop changes the proxy unit.
    context.set_precision(1001_id, 8);
    for (const UnitId shown : {215_id, 216_id}) {
        context.set_proxy_unit(1001_id, shown);
        // 1 9/16 is 12.5 eighths and goes up to 13, which is 1 5/8; 1 13/16 is 14.5 eighths and
        // goes up to 15, which is 1 7/8.
        for (const auto& [typed, text] : {std::pair{L"1 9/16''", L"1 5/8''"}, std::pair{L"1 13/16''", L"1 7/8''"}}) {
            const auto stored = context.parse(typed, 1001_id, kClassic);
            ASSERT_TRUE(stored.has_value());
            // Unit 215 writes the feet even when there are none, so the same inches follow a "0'
            // ".
            const std::wstring expected = shown == 215_id ? L"0' " + std::wstring(text) : std::wstring(text);
            EXPECT_EQ(context.format(*stored, kClassic), expected) << std::string(typed, typed + wcslen(typed));
        }
    }
}

// A quantity in the fractional-inch units themselves is shown in sixteenths unless a precision is set, so a
// typed binary fraction comes back as typed in every unit set.
TEST(Context, ShowsTheFractionalInchUnitsInSixteenthsByDefault) {
    for (const int set : {0, 8, 9}) {
        const Context context(set);
        SCOPED_TRACE(set);
        EXPECT_EQ(context.format({216_id, 6.5}, kClassic), L"6 1/2''");
        EXPECT_EQ(context.format({216_id, 1 + 3.0 / 16}, kClassic), L"1 3/16''");
        // A third of an inch is 5.33 sixteenths and shows as 5/16.
        EXPECT_EQ(context.format({216_id, 1 + 1.0 / 3}, kClassic), L"1 5/16''");
        // Unit 215 counts in feet, so the 6.5 inches are passed as 6.5/12 of a foot.
        EXPECT_EQ(context.format({215_id, 5 + 6.5 / 12}, kClassic), L"5' 6 1/2''");
        EXPECT_EQ(context.notation(216_id), Notation::Fractional);
    }
}

TEST(Context, ReadsAndWritesInTheCallersLocale) {
    const Context context(0);
    const auto german = german_numbers();
    EXPECT_EQ(context.format({1001_id, 1234.5}, german), L"1.234,500 m");
    EXPECT_DOUBLE_EQ(context.parse(L"1.234,5 m", 1001_id, german)->value, 1234.5);
    // The point groups digits in this locale, and a group of one digit is refused rather than read
    // as a decimal or as 15.
    EXPECT_EQ(context.parse(L"1.5 m", 1001_id, german), std::nullopt);
}

TEST(Context, ChoosesTheFormatterByTheDisplayUnit) {
    Context context(0);
    context.set_proxy_unit(1001_id, 215_id);
    context.set_precision(1001_id, 4);
    EXPECT_EQ(context.format({1001_id, 5.5 * 0.3048}, kClassic), L"5' 6''");
    // Changing the proxy unit also changes the writer, from feet with inches to inches alone, and
    // leaves the precision of 4 in place.
    context.set_proxy_unit(1001_id, 216_id);
    EXPECT_EQ(context.format({1001_id, 6.5 * 0.0254}, kClassic), L"6 1/2''");
    EXPECT_DOUBLE_EQ(context.parse(L"6 1/2''", 1001_id, kClassic)->value, 6.5 * 0.0254);
}

TEST(Context, ReadsBackTheFeetAndInchesItWrites) {
    for (const int denominator : {0, 4, 32}) {
        Context context(8);
        context.set_proxy_unit(1001_id, 215_id);
        context.set_precision(1001_id, denominator);
        // A denominator of 0 means whole inches; the maximum keeps it out of the division and
        // makes the step one inch.
        const double step = 0.0254 / std::max(denominator, 1);  // metres
        for (double metres = -3.0; metres < 3.0; metres += 0.00731) {
            const std::wstring text = context.format({1001_id, metres}, kClassic);
            SCOPED_TRACE(std::string(text.begin(), text.end()));
            const auto back = context.parse(text, 1001_id, kClassic);
            ASSERT_TRUE(back.has_value());
            // Rounding to the nearest step moves a length by half a step at most, 12.7 mm for
            // whole inches and about 0.4 mm for 1/32. The extra 1e-9 covers the arithmetic.
            EXPECT_NEAR(back->value, metres, step / 2 + 1e-9);
        }
    }
}

TEST(Context, ReadsBackTheFractionsItWritesWhereDigitsAreGrouped) {
    Context context(9);
    context.set_proxy_unit(1001_id, 216_id);
    context.set_precision(1001_id, 2);
    const auto german = german_numbers();
    const double metres = 1234.5 * 0.0254;
    const std::wstring text = context.format({1001_id, metres}, german);
    // The whole part before a fraction carries no group separator, although decimals in this
    // locale do, and the parser has to accept it in that form.
    EXPECT_EQ(text, L"1234 1/2''");
    ASSERT_TRUE(context.parse(text, 1001_id, german).has_value());
    EXPECT_DOUBLE_EQ(context.parse(text, 1001_id, german)->value, metres);
}

TEST(Context, ServesSeveralThreadsAtOnce) {
    const Context context(8);  // its name table and patterns are built by whichever thread comes first
    const auto read_back = [&context] {
        double sum = 0;
        for (int i = 0; i < 200; ++i) {
            const std::wstring text = context.format({1001_id, i * 0.01}, kClassic);
            // A failed read adds the value of a blank quantity, so it shows up as a different sum
            // instead of dereferencing an empty optional inside a thread.
            sum += context.parse(text, 1001_id, kClassic).value_or(quantity{}).value;
            sum += context.parse(L"5 kN/m2", 1155_id, kClassic).value_or(quantity{}).value;
        }
        return sum;
    };
    // The vector gets its full size before the threads start, so each one writes through a
    // reference to its own element and no growth can move it.
    std::vector<double> sums(8);
    std::vector<std::thread> threads;
    for (auto& sum : sums)
        threads.emplace_back([&sum, &read_back] { sum = read_back(); });
    for (auto& thread : threads)
        thread.join();
    // The comparison run comes after the joins on purpose: run earlier, it would build the shared
    // table first and leave nothing for the threads to race for. The order of additions is the
    // same, so the sums match exactly.
    EXPECT_THAT(sums, ::testing::Each(read_back()));
}

TEST(Context, RefusesIdsWithoutFormat) {
    const Context context(0);
    // An id without a format is an error of the caller and throws, unlike unreadable text, which
    // gives an empty optional.
    EXPECT_THROW(context.parse(L"1", 5000_id, kClassic), std::invalid_argument);
    EXPECT_THROW(context.format({5000_id, 1.0}, kClassic), std::invalid_argument);
    EXPECT_THROW(context.display_unit(5000_id), std::invalid_argument);
    EXPECT_THROW(context.display_kind(500_id), std::invalid_argument);
    EXPECT_THROW(context.precision(5000_id), std::invalid_argument);
    EXPECT_THROW(context.notation(5000_id), std::invalid_argument);
    EXPECT_THROW(context.unit_symbol(500_id), std::invalid_argument);
    EXPECT_THROW(Context(10), std::out_of_range);
}

TEST(Context, AnswersFormatQuestions) {
    Context context(9);
    EXPECT_EQ(context.unitset(), 9);
    EXPECT_EQ(context.display_unit(1001_id), 214_id);
    EXPECT_EQ(context.precision(1001_id), 2);
    EXPECT_EQ(context.notation(1015_id), Notation::Decimal);
    EXPECT_EQ(context.unit_symbol(1001_id), "in");
    EXPECT_EQ(context.members(1026_id).size(), 2u);
    // With true the number counts in the display unit, an inch in set 9, so 12 becomes 0.3048 m.
    // The next call passes a concrete unit and false, and 12 mm becomes 0.012 m.
    EXPECT_DOUBLE_EQ(context.to_base(1001_id, 12.0, true), 0.3048);
    EXPECT_DOUBLE_EQ(context.to_base(16_id, 12.0, false), 0.012);
    EXPECT_DOUBLE_EQ(context.from_base(1001_id, 0.3048, true), 12.0);
}

TEST(Context, CopiesAreSelfContained) {
    auto source = std::make_unique<Context>(0);
    source->set_precision(1001_id, 1);
    const Context copy = *source;
    Context moved = std::move(*source);
    // Destroying the source before the first use shows that neither the copy nor the moved context
    // refers back into it.
    source.reset();
    EXPECT_EQ(copy.format({1001_id, 1.23456}, kClassic), L"1.2 m");
    EXPECT_EQ(moved.format({1001_id, 1.23456}, kClassic), L"1.2 m");
    EXPECT_EQ(moved.parse(L"5 mm", 1001_id, kClassic)->value, 0.005);
    // This target starts out in feet, so a result in metres with one decimal proves that
    // assignment replaces both the unit set and the overrides.
    Context assigned(8);
    assigned = copy;
    EXPECT_EQ(assigned.format({1001_id, 1.23456}, kClassic), L"1.2 m");
}

}  // namespace
}  // namespace qvx::units::v1

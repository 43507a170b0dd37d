// Reading quantities: numbers in a locale, the unit-name table, the general parser and the inch parsers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/units/converter.h>
#include <qvx/units/parser.h>
#include <qvx/units/unit_name_table.h>
#include <qvx/units/unit_provider.h>
#include <qvx/units/unitset_format_provider.h>

#include <cmath>
#include <limits>

#include "reading/number_reading.h"
#include "tests/test_support.h"

namespace qvx::units::v1 {
namespace {

using namespace test_support;

using quantity = IConverter::quantity;

// Reading stops at the first character that does not fit the locale, so "1,5" gives 1.0 under the
// classic locale. Text without a leading number gives 0.0, which a caller cannot tell from a
// written zero.
TEST(NumberReading, ReadsTheLeadingNumberLeniently) {
    EXPECT_EQ(detail::read_number(L"1,5", german_numbers()), 1.5);
    EXPECT_EQ(detail::read_number(L"1,5", kClassic), 1.0);
    EXPECT_EQ(detail::read_number(L"abc", kClassic), 0.0);
    EXPECT_EQ(detail::read_number(L"  2.5 m", kClassic), 2.5);
}

TEST(NumberReading, ReadsMixedFractions) {
    // A minus on either part makes the whole value negative, and two do not cancel: "-2 -1/2" is
    // -(2 + 0.5) = -2.5. With text after the fraction, only the leading number counts, so "2 1/2
    // m" gives 2.0.
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"2 1/2", 2.5}, {L"-2 1/2", -2.5}, {L"2 -1/2", -2.5}, {L"-2 -1/2", -2.5},
        {L"3/4", 0.75},  {L"-3/4", -0.75},  {L"1.5", 1.5},     {L"2 1/2 m", 2.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::read_mixed_number(c.text, kClassic), c.value) << c.text;
    // A zero denominator is carried through as infinity instead of being reported as a failure.
    EXPECT_EQ(detail::read_mixed_number(L"1/0", kClassic), std::numeric_limits<double>::infinity());
}

// "Whole" refers to the text, not to the value: 1.5 and 2.5 are accepted as long as nothing is
// left over. Where the lenient reader would return a partial number, this one returns no value.
TEST(NumberReading, AcceptsOnlyWholeNumbersWhereAWholeNumberIsRequired) {
    const auto german = german_numbers();
    EXPECT_EQ(detail::read_whole_number(L"1,5", german), 1.5);
    EXPECT_EQ(detail::read_whole_number(L"1.234,5", german), 1234.5);
    EXPECT_EQ(detail::read_whole_number(L"2 1/2", kClassic), 2.5);
    EXPECT_EQ(detail::read_whole_number(L"1.5", german), std::nullopt);  // "." groups thousands
    // "1e999" is well formed but exceeds the range of a double, so it is refused and does not
    // become infinity.
    for (const wchar_t* text : {L"1,5", L"5 m", L"x", L"", L"/4", L"5'-6", L"1e999"}) {
        EXPECT_EQ(detail::read_whole_number(text, kClassic), std::nullopt) << text;
    }
}

TEST(UnitNames, MapEverySymbolAndNameToTheFirstUnitBearingIt) {
    const QuorvexUnitProvider units;
    const UnitNameTable names(units);
    // Where units share a name, the first one wins: "''" is a name of both 214 and 216 and
    // resolves to 214. Case counts too, as "o/oo" and "O/OO" lead to different units.
    const struct {
        const wchar_t* name;
        int unit;
    } cases[] = {
        {L"m", 13},   {L"%", 8},      {L"o/o", 8},       {L"0/0", 8},        {L"o/oo", 2},   {L"0/00", 9},
        {L"O/OO", 9}, {L"W", 39},     {L"\u00b0F", 204}, {L"K", 201},        {L"\u00b0", 5}, {L"'", 213},
        {L"''", 214}, {L"kg/m", 158}, {L" ", 0},         {L"##'# #/#", 215},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.find(c.name), unit_id(c.unit)) << c.name;
    EXPECT_EQ(names.find(L"M"), std::nullopt);
    EXPECT_EQ(names.find(L""), std::nullopt);
    // Comparing addresses shows that repeated calls hand out one and the same table object.
    EXPECT_EQ(&units.unit_names(), &units.unit_names());
}

/// A provider that knows one unit only, through which the table must be built.
class OneUnitProvider : public QuorvexUnitProvider {
  public:
    // Only the id list is overridden; symbols and names still come from the base class. For 1001
    // the base class's names() throws, so building the table must cope with such an id.
    std::vector<UnitId> unit_ids() const override { return {13_id, 1001_id}; }
};

// The full provider's "mm" is unit 16. Finding it here would mean the table came from the built-in
// list, or from another provider's table, and not from the overridden unit_ids().
TEST(UnitNames, AreBuiltFromTheProvidersOwnAnswers) {
    const OneUnitProvider units;
    EXPECT_EQ(units.unit_names().find(L"m"), 13_id);
    EXPECT_EQ(units.unit_names().find(L"mm"), std::nullopt);
}

class Parsing : public ::testing::Test {
  protected:
    // A parser is constructed for each call, so no parser state carries over from one text to the
    // next.
    std::optional<quantity> parse(const std::wstring& text, const std::locale& locale = kClassic) const {
        return Parser(units, formats, converter).parse(text, locale);
    }
    std::optional<quantity> feet(const std::wstring& text) const {
        return FeetAndFractionalInchesParser(units, formats, converter).parse(text, kClassic);
    }
    std::optional<quantity> inches(const std::wstring& text) const {
        return FractionalInchesParser(units, formats, converter).parse(text, kClassic);
    }

    QuorvexUnitProvider units;
    UnitsetFormatProvider formats{0};
    // This must stay declared after `units`, because members are initialised in declaration order
    // and the converter takes the provider.
    Converter converter{units};
};

TEST_F(Parsing, ReadsNumbersWithUnitNames) {
    // Unit 0 in a row marks text that must be refused. Values stay in the unit written: "2.5e3 mm"
    // is 2500 of unit 16, not 2.5 m. A bare number gets unit 1. In "10 1/m" the "1/m" is a unit
    // name, not the start of a fraction as in "1 3/4 in".
    const struct {
        const wchar_t* text;
        int unit;
        double value;
    } cases[] = {
        {L"5 m", 13, 5},
        {L"5", 1, 5},
        {L"2.5e3 mm", 16, 2500},
        {L"5e3", 1, 5000},
        {L".5e3", 1, 500},
        {L"-1.5e-2 m", 13, -0.015},
        {L"2e+06 m", 13, 2e6},
        {L"1.5E+3 mm", 16, 1500},
        {L"5E3 mm", 16, 5000},
        {L"-2e+06 ft", 213, -2e6},
        {L"3/4 in", 214, 0.75},
        {L"1 3/4 in", 214, 1.75},
        {L"10 1/m", 17, 10},
        {L"10 kN/m2", 72, 10},
        {L"5 -", 1, 5},
        {L"12 %", 8, 12},
        {L"7kN", 62, 7},
        {L"2 kN /m", 0, 0},
        {L"1.000e-5 1/K", 107, 1e-5},
        {L"-3", 1, -3},
        {L"25.00 \u00b0C", 6, 25},
        {L"4.05 ft", 213, 4.05},
        {L"3 kg/m/s", 0, 0},
        // A mantissa may end in its point before the exponent, as it may without one; the values are Python's.
        {L"5.e1", 1, 50},
        {L"5.E-1 mm", 16, 0.5},
        {L"-5.e+1 m", 13, -50},
        {L"12.e3kN", 62, 12000},
        {L"1.e-3 1/m", 17, 0.001},
        {L"5..e1", 0, 0},
        {L".e1", 0, 0},
        {L"5.e", 0, 0},
        {L"5.e1.", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto q = parse(c.text);
        if (c.unit == 0) {
            EXPECT_EQ(q, std::nullopt);
            continue;
        }
        // The assertion leaves the test when there is no value, since the lines below dereference
        // the optional.
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->unit_id, unit_id(c.unit));
        EXPECT_DOUBLE_EQ(q->value, c.value);
    }
}

TEST_F(Parsing, RefusesTextThatIsNotWhollyANumberAndAUnit) {
    for (const wchar_t* text :
         {L"5 m ", L"5 m extra", L"", L"m", L"abc", L"1,5 m", L"5 M", L"/4", L"5'-6''", L"5 parsec"}) {
        EXPECT_EQ(parse(text), std::nullopt) << text;
    }
    // In this locale the point groups thousands, and a group of one digit is invalid, so the text
    // is refused and not read as 15.
    EXPECT_EQ(parse(L"1.5 m", german_numbers()), std::nullopt);
    EXPECT_EQ(parse(L"1,5 m", german_numbers()), (quantity{13_id, 1.5}));
    EXPECT_EQ(parse(L"5,e1 m", german_numbers()), (quantity{13_id, 50.0}));
}

TEST_F(Parsing, AnswersLongInputAtOnce) {
    // Apart from the first, these texts resemble a valid quantity for a long stretch and then
    // break off or end wrongly, which costs a matcher that retries other splits the most.
    const auto texts = [](std::size_t length) {
        const std::wstring digits(length, L'1');
        return std::vector<std::wstring>{digits + L" m", L"1 " + digits + L"/", std::wstring(length, L' ') + L"x''",
                                         digits + L"' " + digits + L"''x"};
    };
    // 250 ones are (10^250 - 1)/9, which equals 10^250/9 at double precision and lies well inside
    // the range, so this length must still be read.
    EXPECT_DOUBLE_EQ(parse(texts(250)[0])->value, 1.0 / 9 * std::pow(10.0, 250));
    for (const auto& text : texts(250)) {
        // The result is left open at this length; what counts is that no exception escapes.
        EXPECT_NO_THROW(feet(text));
        EXPECT_NO_THROW(inches(text));
    }
    // Longer than any quantity is written: matching it would take seconds.
    for (const auto& text : texts(32000)) {
        EXPECT_EQ(parse(text), std::nullopt);
        EXPECT_EQ(feet(text), std::nullopt);
        EXPECT_EQ(inches(text), std::nullopt);
    }
}

TEST_F(Parsing, ReadsFeetAndInchesWithOneLeadingSign) {
    // The sign covers feet and inches together: "-5' 6''" is -(5 + 6/12) = -5.5, not -4.5. It has
    // to survive zero feet as well, so "-0' 6''" is -0.5 and testing whether the feet are below
    // zero would lose it.
    const struct {
        const wchar_t* text;
        double feet;
    } cases[] = {
        {L"5' 6''", 5.5},   {L"5ft 6in", 5.5}, {L"5' 6 1/2''", 5 + 6.5 / 12}, {L"-5' 6''", -5.5},
        {L"-0' 6''", -0.5}, {L" 5'0'' ", 5.0}, {L"- 5' 6''", -5.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto q = feet(c.text);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->unit_id, 213_id);
        EXPECT_DOUBLE_EQ(q->value, c.feet);
    }
    // A sign before the inches is refused even when the feet carry one too, and feet without
    // inches are not enough.
    for (const wchar_t* text :
         {L"5' -6''", L"5'", L"a' b''", L"5'-6''", L"--5' 6''", L"5 1' 2''x", L"5 min", L"-5' -6''", L"5' ''"}) {
        EXPECT_EQ(feet(text), std::nullopt) << text;
    }
}

TEST_F(Parsing, ReadsInches) {
    EXPECT_EQ(inches(L"6 1/2''"), (quantity{214_id, 6.5}));
    EXPECT_EQ(inches(L"6 1/2in"), (quantity{214_id, 6.5}));
    EXPECT_EQ(inches(L"-2''"), (quantity{214_id, -2.0}));
    // Unlike the general parser, this one needs the inch mark, so a bare "6" is refused. "5 min"
    // must not pass merely because it ends in "in".
    for (const wchar_t* text : {L"x''", L"5 min", L"5'-6''", L"/4''", L"6"}) {
        EXPECT_EQ(inches(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace qvx::units::v1

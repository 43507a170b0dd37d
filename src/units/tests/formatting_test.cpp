// Writing quantities: the number writers, the general parser's format and the inch formats.

#include <gtest/gtest.h>
#include <qvx/units/converter.h>
#include <qvx/units/parser.h>
#include <qvx/units/unit_provider.h>
#include <qvx/units/unitset_format_provider.h>

#include <limits>

#include "formatting/number_writing.h"
#include "tests/test_support.h"

namespace qvx::units::v1 {
namespace {

using namespace test_support;

TEST(NumberWriting, WritesScientificWithATruncatedExponent) {
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {
        {12345, L"1.23e4 "}, {0.05, L"0.50e-1 "}, {0.5, L"0.50e0 "}, {0, L"0.00e0 "}, {-12345, L"-1.23e4 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::write_scientific(c.value, 2, L"", kClassic), c.text) << c.value;
}

TEST(NumberWriting, LimitsTheDecimalsOfFormatsFromOutside) {
    EXPECT_EQ(detail::write_decimal(1.5, 2'000'000'000, L"m", kClassic).size(), 1 + 1 + 100 + 2u);
    EXPECT_EQ(detail::write_scientific(1.5, 2'000'000'000, L"m", kClassic).size(), 1 + 1 + 100 + 2 + 2u);
}

TEST(NumberWriting, RoundsHalvesAsTheValueIsWrittenAndKeepsTheDigitsItShows) {
    // Expected texts from python3 decimal: the decimal the value was written as (0.0215 m / 0.001 is 21.5),
    // rounded half away from zero.
    const struct {
        double value;
        int decimals;
        const wchar_t* decimal;
        const wchar_t* scientific;
    } cases[] = {
        {0.0215 / 0.001, 0, L"22 ", L"2e1 "},
        {0.0215, 2, L"0.02 ", L"0.22e-1 "},
        {21500, 1, L"21500.0 ", L"2.2e4 "},
        {-2.675, 2, L"-2.68 ", L"-2.68e0 "},
        {1.0005 / 0.001, 0, L"1001 ", L"1e3 "},
        {0.12345678901234566, 17, L"0.12345678901234566 ", L"0.12345678901234566e0 "},
        {1234.5678901234567, 13, L"1234.5678901234567 ", L"1.2345678901235e3 "},
        {0.1, 20, L"0.10000000000000000000 ", L"1.00000000000000000000e-1 "},
        {-0.0004, 3, L"-0.000 ", L"-0.400e-3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " to " << c.decimals);
        EXPECT_EQ(detail::write_decimal(c.value, c.decimals, L"", kClassic), c.decimal);
        EXPECT_EQ(detail::write_scientific(c.value, c.decimals, L"", kClassic), c.scientific);
    }
    EXPECT_EQ(detail::write_decimal(1234.5675 / 0.001, 0, L"mm", german_numbers()), L"1.234.568 mm");
    EXPECT_EQ(detail::write_decimal(999999.9995, 3, L"m", german_numbers()), L"1.000.000,000 m");
}

TEST(NumberWriting, WritesMixedFractions) {
    const struct {
        double value;
        int denominator;
        const wchar_t* text;
    } cases[] = {
        {2.5, 16, L"2 1/2"},
        {0.5, 16, L"1/2"},
        {-0.5, 16, L"-1/2"},
        {2.999, 16, L"3"},
        {0, 16, L"0"},
        {2.0, 16, L"2"},
        {3.999, 16, L"4"},
        {0.0625, 16, L"1/16"},
        {0.001, 16, L"0"},
        {0.5, 3, L"2/3"},
        {-2.5, 16, L"-2 1/2"},
        {-2.999, 16, L"-3"},
        // Without a denominator the nearest whole number.
        {2.7, 0, L"3"},
        {-2.7, 0, L"-3"},
        {2.3, 0, L"2"},
        {2.999, 0, L"3"},
        // Values within 1/512 of an integer never show a fraction of the wrong sign.
        {2.9985, 1024, L"2 511/512"},
        {2.9996, 1024, L"3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.denominator << "ths");
        EXPECT_EQ(detail::write_fractional(c.value, c.denominator, L"", kClassic), c.text);
    }
    EXPECT_EQ(detail::write_fractional(2.5, 2, L"''", kClassic), L"2 1/2''");
    // Beyond the counts of fractions, the whole number with the digits the value holds, as the decimal writer.
    EXPECT_EQ(detail::write_fractional(1e300, 16, L"''", kClassic), L"1" + std::wstring(300, L'0') + L"''");
    EXPECT_EQ(detail::write_fractional(-1e23, 16, L"in", german_numbers()), L"-100000000000000000000000in");
    EXPECT_EQ(detail::write_fractional(1.25e17, 0, L"'", kClassic), L"125000000000000000'");
    EXPECT_EQ(detail::write_fractional(std::numeric_limits<double>::quiet_NaN(), 16, L"''", kClassic), L"nan''");
    EXPECT_EQ(detail::write_fractional(-std::numeric_limits<double>::infinity(), 16, L"''", kClassic), L"-inf''");
}

class ParserFormat : public ::testing::Test {
  protected:
    std::wstring format(double value, UnitId id, const std::locale& locale = kClassic) const {
        return Parser(units, formats, converter).format({id, value}, locale);
    }

    QuorvexUnitProvider units;
    UnitsetFormatProvider formats{0};
    Converter converter{units};
};

TEST_F(ParserFormat, ConvertsIntoTheDisplayUnitWithItsOwnPrecision) {
    EXPECT_EQ(format(1.23456, 13_id), L"1.235 m");
    EXPECT_EQ(format(1.23456, 13_id, german_numbers()), L"1,235 m");
    EXPECT_EQ(format(1.23456, 1001_id), L"1.235 m");
    EXPECT_EQ(format(0.0123456, 1023_id), L"12 mm");
    EXPECT_EQ(format(123.4, 1015_id), L"1.234e2 m5");
    EXPECT_EQ(format(25, 1215_id), L"25.00 \u00b0C");
    // Thickness in set 1 shows centimetres with 2 decimals, where centimetres alone have 1.
    EXPECT_EQ(Parser(units, UnitsetFormatProvider(1), converter).format({1010_id, 0.01234}, kClassic), L"1.23 cm");
    formats.set_precision(1001_id, -2);
    EXPECT_EQ(format(1.23456, 1001_id), L"1.235 m");
}

TEST_F(ParserFormat, ShowsHalvesOfUnitsWithRoundedFactorsAndTypedValuesAsTyped) {
    // 7.5° and 0.5 gon stored from π/180 and π/200 (mpmath), as every notation shows them; the degree and the
    // grad are written 0.01745329252 and 0.015707963268 in the unit table.
    formats.set_proxy_unit(1200_id, 5_id);
    formats.set_precision(1200_id, 0);
    EXPECT_EQ(format(0.13089969389957473, 1200_id), L"8 \u00b0");
    formats.set_notation(1200_id, Notation::Scientific);
    EXPECT_EQ(format(0.13089969389957473, 1200_id), L"8e0 \u00b0");
    formats.set_notation(1200_id, Notation::Fractional);
    formats.set_precision(1200_id, 4);
    EXPECT_EQ(format(0.13308135546456762, 1200_id), L"7 3/4\u00b0");  // 7.625°, between 7 1/2 and 7 3/4
    formats.set_notation(1200_id, Notation::Decimal);
    formats.set_proxy_unit(1200_id, 203_id);
    formats.set_precision(1200_id, 0);
    EXPECT_EQ(format(0.007853981633974483, 1200_id), L"1 gon");

    // Values typed in the unit show back as typed, up to the digits the factor holds.
    formats.set_proxy_unit(1200_id, 5_id);
    for (const auto& [typed, decimals] : {std::pair{7.4999, 4}, {7.49999999, 0}, {123.45678, 5}, {-0.5, 0}}) {
        SCOPED_TRACE(typed);
        formats.set_precision(1200_id, decimals);
        const double stored = converter.convert({5_id, typed}, 3_id).value;
        EXPECT_EQ(format(stored, 1200_id), detail::write_decimal(typed, decimals, L"\u00b0", kClassic));
    }
    // No conversion, no rounded factor: a double's digits count.
    formats.set_precision(5_id, 0);
    EXPECT_EQ(format(7.4999999999756, 5_id), L"7 \u00b0");
}

TEST_F(ParserFormat, ShowsTheSymbolHintOnlyWhereItIsEmptyOrANameOfTheUnit) {
    formats.set_symbol_hint(1001_id, std::string());
    EXPECT_EQ(format(1.5, 1001_id), L"1.500 ");
    formats.set_symbol_hint(1001_id, std::string("metres"));
    EXPECT_EQ(format(1.5, 1001_id), L"1.500 m");
    formats.set_proxy_unit(1001_id, 214_id);
    formats.set_symbol_hint(1001_id, std::string("''"));
    EXPECT_EQ(format(0.0254, 1001_id), L"1.000 ''");
}

TEST_F(ParserFormat, WritesFractionsAndNothingForUnknownNotations) {
    formats.set_proxy_unit(1001_id, 214_id);
    formats.set_notation(1001_id, Notation::Fractional);
    formats.set_precision(1001_id, 8);
    EXPECT_EQ(format(0.0254 * 2.625, 1001_id), L"2 5/8in");
    formats.set_notation(1001_id, static_cast<Notation>(5));
    EXPECT_EQ(format(1.0, 1001_id), L"");
}

// A value that is no number has no exponent: each notation shows it as the decimal one does.
TEST_F(ParserFormat, WritesValuesThatAreNoNumberWithoutAnExponent) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), L"nan m"},
        {infinity, L"inf m"},
        {-infinity, L"-inf m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        formats.set_notation(13_id, Notation::Decimal);
        EXPECT_EQ(format(c.value, 13_id), c.text);
        formats.set_notation(13_id, Notation::Scientific);
        EXPECT_EQ(format(c.value, 13_id), c.text);
    }
    EXPECT_EQ(format(-12345, 13_id), L"-1.235e4 m");
}

TEST_F(ParserFormat, ThrowsForUnknownIdsAndShowsUnitSet7InMemberUnits) {
    EXPECT_THROW(format(1.0, 5000_id), std::invalid_argument);
    const UnitsetFormatProvider set7(7);
    // Unit set 7 shows both kinds in units that their member lists hold.
    EXPECT_EQ(Parser(units, set7, converter).format({1100_id, 1.0}, kClassic), L"1000000.00 Nmm/m2");
    EXPECT_EQ(Parser(units, set7, converter).format({1182_id, 1.0}, kClassic), L"1000.000 kgm2");
}

/// A provider whose metre symbol holds a byte that is no UTF-8.
class BrokenSymbolProvider : public QuorvexUnitProvider {
  public:
    const std::string& symbol(UnitId id) const override {
        return id == 13_id ? m_broken : QuorvexUnitProvider::symbol(id);
    }

  private:
    std::string m_broken =
        "\xff"
        "m\xc3";
};

TEST_F(ParserFormat, SkipsUnitTextThatIsNoUtf8) {
    const BrokenSymbolProvider broken;
    EXPECT_EQ(Parser(broken, formats, converter).format({13_id, 1.5}, kClassic), L"1.500 m");
}

class InchFormats : public ParserFormat {
  protected:
    std::wstring feet(double value, int denominator) {
        formats.set_precision(213_id, denominator);
        return FeetAndFractionalInchesParser(units, formats, converter).format({213_id, value}, kClassic);
    }
    std::wstring inches(double value, int denominator) {
        formats.set_precision(214_id, denominator);
        return FractionalInchesParser(units, formats, converter).format({214_id, value}, kClassic);
    }
};

TEST_F(InchFormats, RoundsTheWholeLengthBeforeSplittingFeetAndInches) {
    const struct {
        double feet;
        int denominator;
        const wchar_t* text;
    } cases[] = {
        {5.5, 4, L"5' 6''"},
        {5.999, 4, L"6' 0''"},
        {0.25, 4, L"0' 3''"},
        {5.99, 4, L"6' 0''"},
        {-5.5, 4, L"-5' 6''"},
        {-5.5, 2, L"-5' 6''"},
        {-0.25, 4, L"-0' 3''"},
        {5.998, 32, L"5' 11 31/32''"},
        {5.9995, 32, L"6' 0''"},
        {5.9984, 32, L"5' 11 31/32''"},
        {5.95, 0, L"5' 11''"},
        {5.99, 0, L"6' 0''"},
        {5 + 6.5 / 12, 2, L"5' 6 1/2''"},
        {-0.001, 4, L"0' 0''"},
        {1 + 1.0 / 48, 4, L"1' 1/4''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.feet << " ft in " << c.denominator << "ths");
        EXPECT_EQ(feet(c.feet, c.denominator), c.text);
    }
    EXPECT_EQ(feet(5.5, -1), L"5' 6''");  // a negative precision reads as quarters
}

TEST_F(InchFormats, WritesInchesAsFractions) {
    EXPECT_EQ(inches(6.5, 2), L"6 1/2''");
    EXPECT_EQ(inches(-2, 4), L"-2''");
    EXPECT_EQ(inches(6.4, 0), L"6''");
    EXPECT_EQ(inches(6.3, -1), L"6 1/4''");
}

// Whole inches are the nearest whole inches, as in feet and inches, not the whole part of the length.
TEST_F(InchFormats, RoundsToWholeInchesWithoutADenominator) {
    const struct {
        double inches;
        const wchar_t* text;
        const wchar_t* in_feet;
    } cases[] = {
        {6.5, L"7''", L"0' 7''"},    {1 + 15.0 / 16, L"2''", L"0' 2''"}, {11 + 31.0 / 32, L"12''", L"1' 0''"},
        {-1.5, L"-2''", L"-0' 2''"}, {6.49, L"6''", L"0' 6''"},          {0.5, L"1''", L"0' 1''"},
        {-0.49, L"0''", L"0' 0''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inches);
        EXPECT_EQ(inches(c.inches, 0), c.text);
        EXPECT_EQ(feet(c.inches / 12, 0), c.in_feet);
    }
}

// Whole feet stay whole up to where fractions stop, and inches beyond it keep the digits typed: a length is not
// taken through metres into its own unit, nor feet into inches.
TEST_F(InchFormats, KeepsLargeWholeLengthsWhole) {
    const struct {
        double feet;
        int denominator;
        const wchar_t* text;
    } cases[] = {
        {1e13, 64, L"10000000000000' 0''"},
        {5332998559260, 128, L"5332998559260' 0''"},
        {6e14, 0, L"600000000000000' 0''"},
        {-2e13, 32, L"-20000000000000' 0''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.feet << " ft in " << c.denominator << "ths");
        EXPECT_EQ(feet(c.feet, c.denominator), c.text);
    }
    EXPECT_EQ(inches(1e23, 16), L"100000000000000000000000''");
    EXPECT_EQ(inches(-1e23, 0), L"-100000000000000000000000''");
}

TEST_F(InchFormats, GiveNothingForUnitsThatAreNoLengths) {
    EXPECT_EQ(FeetAndFractionalInchesParser(units, formats, converter).format({22_id, 1.0}, kClassic), L"");
    EXPECT_EQ(FractionalInchesParser(units, formats, converter).format({62_id, 1.0}, kClassic), L"");
}

}  // namespace
}  // namespace qvx::units::v1

#include "qvx/h/line_edit_records.h"
#include "qvx/h/value_kinds.h"

#include "qvx/units/c_face.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using namespace qvx::h;

TEST(ValueKinds, ChoosesDecimalsFromTheValuesSize) {
    const std::pair<double, int> cases[] = {{1234.5, 0}, {0.05, -5}, {0.0005, -10}, {0, -3}, {no_value, -3},
                                            {12.5, -2},  {150, -1},  {1e9, -10}};
    for (const auto& [value, kind] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(testKind(-11, value, nullptr, -1), kind);
    }
    EXPECT_EQ(testKind(-2, 5, nullptr, 4), -4);
    EXPECT_EQ(testKind(0, 5, nullptr, 101), -10);
    EXPECT_EQ(testKind(-20, 5, nullptr, 0), -20);
}

TEST(ValueKinds, UnitFieldsTakeTheUnitSetsFactorAndDecimals) {
    qvx_set_unitset(0);
    double factor = 0;
    testKind(16, 0.25, &factor, 0);
    EXPECT_DOUBLE_EQ(factor, 1000);
    EXPECT_DOUBLE_EQ(getFac(16, 1), 1000);
    EXPECT_DOUBLE_EQ(getFac(0, 7), 7);
    // A geometric length in unit set 0 shows metres with 3 decimals.
    EXPECT_EQ(testKind(1001, 2.5, &factor, 0), -3);
    EXPECT_DOUBLE_EQ(factor, 1);
    // A unit the unit set shows in exponent notation.
    ASSERT_EQ(qvx_get_unit_exponent(1015, 1), 1);
    EXPECT_EQ(testKind(1015, 2.5, nullptr, 0), -10);
}

TEST(ValueKinds, WritesRoundedAndCutTexts) {
    const std::tuple<int, int, double, double, const char*> cases[] = {
        {0, 0, 2.5, 1, "3"},
        {0, 0, -2.5, 1, "-3"},
        {0x20, 0, 2.9, 1, "2"},
        {0, -2, 1.005, 100, "100.50"},
        {0x20, -3, 0, 1, "0.000"},
        {0x20, -2, -1.234, 1, "-1.23"},
        {0x20, -1, 1.0, 1, "1.0"},
        {0x20, -2, 0.29, 1, "0.29"},
        {0x20, -2, -0.001, 1, "0.00"},
        {0x20, 0, -0.4, 1, "0"},
        {0x20, -3, 1234.5678, 1, "1234.567"},
        {0x20, -10, 12345.678, 1, "1.234e+04"},
        {0, -10, 12345.678, 1, "1.235e+04"},
        {0, -9, 0.5, 1, "0.5"},
        // The general notation keeps every digit of the value, in as few as read back as it.
        {0, -9, 1234567.5, 1, "1234567.5"},
        {0, -9, 0.123456789, 1, "0.123456789"},
        {0x10, -3, 0.1 + 0.2, 1, "0.30000000000000004"},
        // Digits that only a conversion into the unit shown added are not shown.
        {0x10, -3, 9e-06, 1000, "0.009"},
        {0x10, -3, 0.004572, 1 / 0.3048, "0.015"},
        {0x10, -3, 2.5e-7, 1, "2.5e-07"},
        {0x10, -3, 0.25, 1, "0.25"},
        {0, -3, -0.0001, 1, "0.000"},
        // Halves round as they were written, also after the factor.
        {0, -2, 2.675, 1, "2.68"},
        {0, 0, 1.005, 100, "101"},
        {0, -1, 0.01005, 1000, "10.1"},
        {0, -2, -2.675, 1, "-2.68"},
        // In exponent form as well (python3 decimal): 0.00012345 m is 0.12344999999999999 mm.
        {0, -10, 0.00012345, 1000, "1.235e-01"},
        {0, -10, 1.2345e-5, 1, "1.235e-05"},
        {0, -10, -1.2345e-5, 1, "-1.235e-05"},
        {0, -10, 9.9995, 1, "1.000e+01"},
        // Angles stored from the exact degree (mpmath), shown in the table's degree of 0.01745329252.
        {0, 0, 0.13089969389957473, 1 / 0.01745329252, "8"},            // 7.5°
        {0, -2, 2.1546962280495996, 1 / 0.01745329252, "123.46"},       // 123.455°
        {0, -10, 0.02154608961587, 1 / 0.01745329252, "1.235e+00"},   // 1.2345°
    };
    for (const auto& [flags, kind, value, factor, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(textKind(flags, kind, value, factor, "given"), text);
    }
}

TEST(ValueKinds, ShowsTheSpecialValuesAndLeavesOtherTexts) {
    EXPECT_EQ(textKind(0, -3, blank, 1, "x"), "");
    EXPECT_EQ(textKind(0, -3, no_value, 1, "x"), "default");
    EXPECT_EQ(textKind(0, -3, no_value, 1, "x", "auto"), "auto");
    EXPECT_EQ(textKind(0, -3, varies, 1, "x"), "*VARIES*");
    EXPECT_EQ(textKind(1, -3, 2.0, 1, "given"), "given");
    EXPECT_EQ(textKind(true, -3, 2.0, 1, "given"), "given");
    EXPECT_EQ(textKind(0, -12, 2.0, 1, "given"), "");
    EXPECT_EQ(textKind(0, -14, 2.0, 1, "given"), "given");
}

// A host may leave its user's decimal comma in force for printf; cut texts and texts beyond the doubles are written
// with a point all the same, as rounded texts are. A cut text read "1.,2" there.
TEST(ValueKinds, WritesAPointUnderADecimalComma) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    const std::tuple<int, int, double, double, const char*> cases[] = {
        {0x20, -2, -1.234, 1, "-1.23"},
        {0x20, -10, 12345.678, 1, "1.234e+04"},
        {0x20, -3, 1.7e308, 1000, "1.7e+311"},
        {0, -2, -2.5e306, 1000, "-2.5e+309"},
    };
    for (const auto& [flags, kind, value, factor, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(textKind(flags, kind, value, factor, "given"), text);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// A value that is no finite number shows as one in every number kind, with its sign: minus infinity showed as
// "inf", and no number in the exponent form as "n.ane+00".
TEST(ValueKinds, ShowsNonFiniteValuesAsTheyAre) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const int kind : {0, -1, -3, -8, -9, -10}) {
        for (const int flags : {0, text_flags::cut, text_flags::general}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " flags " << flags);
            EXPECT_EQ(textKind(flags, kind, nan, 1.0, "T").toStdString(), "nan");
            EXPECT_EQ(textKind(flags, kind, inf, 1.0, "T").toStdString(), "inf");
            EXPECT_EQ(textKind(flags, kind, -inf, 1.0, "T").toStdString(), "-inf");
            EXPECT_EQ(textKind(flags, kind, -2.0, inf, "T").toStdString(), "-inf");
        }
    }
}

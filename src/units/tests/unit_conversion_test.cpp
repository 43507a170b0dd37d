#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "qvx/units/c_face.h"
#include "qvx/units/factor_scaling.h"

namespace {

TEST(UnitConversionFace, ConvertsIntoBaseUnitsByANegativeCodeAndBackByAPositiveOne) {
    struct Case {
        int code;
        double value;
        double converted;
    };
    const Case cases[] = {
        {-16, 20.0, 0.02},  {16, 0.02, 20.0},        {-25, 314.0, 0.000314}, {-158, 2.47, 0.0247}, {-214, 1.0, 0.0254},
        {214, 0.0254, 1.0}, {-223, 1.0, 0.00064516}, {0, 7.5, 7.5},          {-999999, 7.5, 7.5},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        EXPECT_NEAR(qvx_convert_unit(row.value, row.code), row.converted, 1e-12 * (1 + row.converted));
    }
}

namespace scaling {

/// Typed decimals of every shape a field takes: whole numbers, three and six decimals, small and large.
std::vector<std::string> typed_decimals() {
    std::vector<std::string> typed;
    for (int i = 0; i < 3000; ++i) {
        const long whole = (i * 7919L) % 100000;
        const long fraction = (i * 104729L) % 1000;
        typed.push_back(std::to_string(whole));
        typed.push_back(std::to_string(whole) + "." + std::to_string(1000 + fraction).substr(1));
        typed.push_back("0.000" + std::to_string(100000 + (i * 15485863L) % 100000).substr(1));
        typed.push_back(std::to_string(whole) + "e11");
    }
    return typed;
}

/// The double nearest the typed decimal times 10^exponent, read by the C library.
double nearest(const std::string& typed, int exponent) {
    const std::size_t e = typed.find('e');
    const int written = e == std::string::npos ? 0 : std::stoi(typed.substr(e + 1));
    return std::strtod((typed.substr(0, e) + "e" + std::to_string(written + exponent)).c_str(), nullptr);
}

/// Whether `value` is the double nearest a decimal of at most 15 significant digits.
bool reads_as_fifteen_digits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr) == value;
}

}  // namespace scaling

TEST(UnitConversionFace, StoresATypedDecimalAsTheNearestDoubleAndShowsItBack) {
    const struct {
        int code;
        int exponent;  // of the unit's factor
    } units[] = {{16, -3}, {15, -2}, {14, -1}, {11, 3}, {25, -6}, {43, -12}};
    for (const auto& unit : units) {
        SCOPED_TRACE(unit.code);
        int wrong = 0;
        for (const std::string& typed : scaling::typed_decimals()) {
            const double stored = qvx_convert_unit(std::strtod(typed.c_str(), nullptr), -unit.code);
            const bool exact = stored == scaling::nearest(typed, unit.exponent);
            const bool back = qvx_convert_unit(stored, unit.code) == std::strtod(typed.c_str(), nullptr);
            if ((!exact || !back) && ++wrong <= 3)
                ADD_FAILURE() << typed << " stored as " << std::setprecision(17) << stored;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(UnitConversionFace, KeepsTheEdgesAndOtherFactorsAsArithmeticGives) {
    EXPECT_EQ(qvx_convert_unit(1.0, -214), 0.0254);  // the inch is no power of ten
    EXPECT_EQ(qvx_convert_unit(12.0, -214), 12.0 * 0.0254);
    EXPECT_TRUE(std::signbit(qvx_convert_unit(-0.0, -16)));
    EXPECT_TRUE(std::isnan(qvx_convert_unit(std::nan(""), -16)));
    EXPECT_EQ(qvx_convert_unit(std::numeric_limits<double>::infinity(), 16), std::numeric_limits<double>::infinity());
    EXPECT_EQ(qvx_convert_unit(1.5e308, 16), std::numeric_limits<double>::infinity());  // 1.5e311 mm: no double
    EXPECT_EQ(qvx_convert_unit(1.5e308, -16), 1.5e305);
    EXPECT_EQ(qvx_convert_unit(5e-324, -16), 5e-324 * 0.001);  // below the smallest double: as multiplied
    EXPECT_DOUBLE_EQ(qvx::units::times_power_of_ten(2.209278197011613e-309, 309), 2.209278197011613);
    EXPECT_DOUBLE_EQ(qvx::units::times_power_of_ten(1.5e308, -310), 1.5e-2);
    EXPECT_EQ(qvx_convert_unit(-9.0, -16), -0.009);
}

}  // namespace

TEST(UnitConversionFace, KeepsAStoredValueShownInAnotherUnitAndTakenBack) {
    // Computed values (sums, products, results) carry all 17 digits. Shown in a unit and taken back they must
    // come back bit for bit wherever exact arithmetic brings them back: in 80 bits the product of a double and a
    // power of ten up to 10^3 is exact, and the quotient by it one rounding from the exact one. A shown value
    // that is also the double of a decimal of 15 digits is that decimal typed, and taken back as typed.
    const struct {
        int code;
        long double power;  // of ten, the stored value of one of the unit, or its reciprocal
        bool reciprocal;
    } units[] = {{16, 1e3L, true}, {15, 1e2L, true}, {11, 1e3L, false}, {74, 1e3L, false}};
    std::mt19937_64 random(76);
    std::uniform_real_distribution<double> stored(0.0, 100.0);
    for (const auto& unit : units) {
        SCOPED_TRACE(unit.code);
        int kept_exactly = 0;
        int moved = 0;
        for (int i = 0; i < 20000; ++i) {
            const double value = stored(random) * (i % 2 ? 1.0 : 1e-4) + (i % 3 ? 0.0 : 0.1);
            const long double shown = unit.reciprocal ? value * unit.power : value / unit.power;
            const double exact_shown = static_cast<double>(shown);
            const long double back_again = unit.reciprocal ? exact_shown / unit.power : exact_shown * unit.power;
            if (static_cast<double>(back_again) != value || scaling::reads_as_fifteen_digits(exact_shown))
                continue;  // no double in this unit holds it, or it is a typed decimal
            ++kept_exactly;
            const double back = qvx_convert_unit(qvx_convert_unit(value, unit.code), -unit.code);
            if (back != value && ++moved <= 3)
                ADD_FAILURE() << std::setprecision(17) << value << " came back as " << back;
        }
        EXPECT_GT(kept_exactly, 10000);
        EXPECT_EQ(moved, 0);
    }
}

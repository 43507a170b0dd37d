#pragma once

// Converted values rounded as the decimals they were written as.

#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <string>

namespace qvx::units::v1::detail {

/// Every decimal of this many significant digits reads back from a double as itself; the digits beyond it are
/// where conversion leaves its error.
inline constexpr int kDigitsADoubleHolds = std::numeric_limits<double>::digits10;

/// A finite number as a decimal: ±digits × 10^exponent, the digits without leading zeros ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;
};

/// The finite `value` rounded half away from zero to `decimals` digits after the point (at most 100), taken
/// from the decimal it was written as: the shortest decimal that reads back as the value, or, where that
/// decimal has more significant digits than a double holds, its first 15, so that a converted value a unit in
/// the last place below its decimal rounds as that decimal (0.0215 m is 21.499999999999996 mm and gives 22).
/// Digits the shown precision keeps are never changed, so a value shown with 17 significant digits is the
/// shortest decimal of the value. The sign stays on values that round to 0 ("-0.000"). A value converted by a
/// factor that holds fewer digits than a double gives that count as `digits_held` (at most 15): its first
/// digits then stand for the decimal, so 7.4999999999756° from a rounded π/180 gives 8.
Decimal rounded_as_written(double value, int decimals, int digits_held = kDigitsADoubleHolds);

/// The finite `value` times `steps` rounded half away from zero to a whole number, as `rounded_as_written`
/// rounds with the same `digits_held`; nothing where the result is `limit` or more.
std::optional<std::int64_t> rounded_steps(double magnitude, std::int32_t steps, double limit,
                                          int digits_held = kDigitsADoubleHolds);

/// The finite `value` rounded half away from zero to `decimals` digits after its first significant one, as
/// `rounded_as_written` rounds with `digits_held`, written as mantissa × 10^exponent with the mantissa from 1 to 9.99…
/// (0 for zero).
struct ExponentForm {
    Decimal mantissa;
    int exponent = 0;
};
ExponentForm rounded_in_exponent_form(double value, int decimals, int digits_held = kDigitsADoubleHolds);

/// The decimal `value` ÷ 10^`places`, exactly.
Decimal shifted(Decimal value, int places);

/// The finite `value` times 10^`exponent`: its shortest decimal with the point moved, read back. Nothing where
/// the value is not finite, where its shortest decimal has more significant digits than a double holds (a
/// computed value rather than one written), or where the result lies beyond the finite doubles or below the
/// smallest normal one.
std::optional<double> scaled_as_written(double value, int exponent);

/// The decimal in fixed-point notation with `decimals` digits after the point, in the locale's decimal point
/// and digit grouping.
std::wstring fixed_text(const Decimal& value, int decimals, const std::locale& locale);

}  // namespace qvx::units::v1::detail

#pragma once
// Numbers in fixed-point and exponent notation, rounded as the decimals they were written as.

#include <string>

namespace qvx::units {

/// The most digits after the point that numbers are written with; more hold nothing a double can tell.
constexpr int most_decimals = 100;

/// The finite `value` with `decimals` digits after the point (0 to 100), rounded half away from zero as the
/// decimal it was written as, so that a converted value a unit in the last place below a half still rounds up:
/// 0.0215 m is 21.499999999999996 mm and gives "22". A "." is the decimal point and digits are not grouped. A
/// value that rounds to 0 keeps its sign ("-0.00"). Empty for a value that is not finite. A value converted by
/// a rounded factor gives the digits the conversion holds (`digits_held_in_conversion`) as `digits_held`.
std::string fixed_decimal_text(double value, int decimals, int digits_held = 15);

/// The finite `value` in exponent form with `decimals` digits after the point of its mantissa (0 to 100), as
/// printf's "%.*e" writes it ("1.24e-01", at least two exponent digits), the mantissa rounded half away from zero
/// as the decimal the value was written as: 0.0001235 m is 0.12349999999999998 mm and gives "1.24e-01". Zero is
/// written with its sign ("-0.00e+00"). Empty for a value that is not finite. `digits_held` as above.
std::string exponent_decimal_text(double value, int decimals, int digits_held = 15);

}  // namespace qvx::units

#pragma once
// Numbers in fixed-point notation, rounded as the decimals they were written as.

#include <string>

namespace qvx::units {

/// The finite `value` with `decimals` digits after the point (0 to 100), rounded half away from zero as the
/// decimal it was written as, so that a converted value a unit in the last place below a half still rounds up:
/// 0.0215 m is 21.499999999999996 mm and gives "22". A "." is the decimal point and digits are not grouped. A
/// value that rounds to 0 keeps its sign ("-0.00"). Empty for a value that is not finite.
std::string fixed_decimal_text(double value, int decimals);

}  // namespace qvx::units

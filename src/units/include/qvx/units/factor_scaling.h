#pragma once
// Values taken into and out of a unit by its factor, keeping the decimal the user wrote.

#include <optional>

namespace qvx::units {

/// k where `factor` is the double nearest 10^k, |k| at most 30; nothing for any other factor.
std::optional<int> power_of_ten(double factor);

/// `value` times 10^`exponent`, found by moving the decimal point of the value's shortest decimal, so a typed
/// decimal gives the double nearest its scaled decimal: 9 × 10^-3 is 0.009, where 9 × 0.001 is
/// 0.009000000000000001. A value whose shortest decimal has more than 15 significant digits was computed, not
/// typed: it is scaled by one rounding of the exact product or quotient (for |exponent| up to 22), so that
/// taken into a unit and back it returns wherever the unit has a double for it. Values that are not finite,
/// and results beyond the doubles or below the smallest normal one, are scaled that way too.
double times_power_of_ten(double value, int exponent);

/// `value` times `factor`: a value in a unit of that factor taken into the unit of factor 1 (12.345 mm times
/// 0.001 is 0.012345 m), by `times_power_of_ten` where the factor is a power of ten, else multiplied.
double times_factor(double value, double factor);

/// `value` over `factor`, the way back, with the same rule: 0.009 m over 0.001 is 9 mm. Other factors,
/// 0 included, divide.
double over_factor(double value, double factor);

/// The significant digits that a value converted from a unit of `from_factor` into one of `to_factor` holds:
/// those of a double, or, where either factor is one the unit tables give rounded from a longer number
/// (0.01745329252 for π/180), one fewer than it is written with. A value stored from the exact size and shown
/// in such a unit differs from the decimal meant beyond those digits (7.5° from π/180 shows 7.4999999999756).
int digits_held_in_conversion(double from_factor, double to_factor);

/// `value`, kept in the unit of factor 1, in the unit of `factor`, for showing: `over_factor`, except that where
/// that result taken back by `times_factor` misses `value`, the nearest double within a few units in the last
/// place that gives `value` back is taken, so a stored value shown and taken back unedited keeps its bits. A
/// value no double of the unit gives back stays `over_factor`'s result.
double shown_in_unit(double value, double factor);

}  // namespace qvx::units

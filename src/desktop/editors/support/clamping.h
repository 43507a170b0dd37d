#pragma once

// How the number and quantity validators hold a number to their range.

#include <cmath>
#include <optional>

namespace qvx::qt::detail {

/// `number` raised to `minimum`, then lowered to `maximum`. Clamping the result again gives the same number, so
/// that a finished value and the text written for it agree also where the caller crossed the bounds (the maximum
/// then wins). A NaN bound holds nothing.
template <class Number>
Number clamped(Number number, Number minimum, Number maximum) {
    if (number < minimum) {
        number = minimum;
    }
    return number > maximum ? maximum : number;
}

/// The finite `number` clamped, or nothing where no finite number lies within the bounds (a maximum of -inf, a
/// minimum of +inf).
inline std::optional<double> clamped_finite(double number, double minimum, double maximum) {
    const double held = clamped(number, minimum, maximum);
    return std::isfinite(held) ? std::optional<double>(held) : std::nullopt;
}

/// The number a field writes for the value: clamped, or the value itself where its clamp is not finite, so that
/// no finite value is written as "inf".
inline double clamped_for_text(double number, double minimum, double maximum) {
    const double held = clamped(number, minimum, maximum);
    return std::isfinite(held) || !std::isfinite(number) ? held : number;
}

}  // namespace qvx::qt::detail

/*
 * Writes a double as narrow text in fixed or exponent form, with "." as the decimal point whatever
 * the program's locale is. The value is rounded first, then written as wide text and narrowed. NaN
 * and the infinities give an empty string.
 */
#include "qvx/units/decimal_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>

#include "formatting/written_decimal.h"

namespace qvx::units {

std::string fixed_decimal_text(double value, int decimals, int digits_held) {
    if (!std::isfinite(value))
        return {};
    // Negative decimals count as 0, and the upper limit bounds the length of the text.
    const int shown = std::clamp(decimals, 0, most_decimals);
    const std::wstring text = v1::detail::fixed_text(v1::detail::rounded_as_written(value, shown, digits_held), shown,
                                                     std::locale::classic());
    return {text.begin(), text.end()};  // digits, "-" and "." only
}

std::string exponent_decimal_text(double value, int decimals, int digits_held) {
    if (!std::isfinite(value))
        return {};
    const int shown = std::clamp(decimals, 0, most_decimals);
    const auto [mantissa, exponent] = v1::detail::rounded_in_exponent_form(value, shown, digits_held);
    const std::wstring text = v1::detail::fixed_text(mantissa, shown, std::locale::classic());
    char power[8];
    // The exponent gets a sign and at least two digits: 5 gives "e+05" and -120 gives "e-120".
    // With the closing null that fits the eight characters.
    std::snprintf(power, sizeof power, "e%+03d", exponent);
    return std::string(text.begin(), text.end()) + power;  // digits, "-", "." and the exponent only
}

}  // namespace qvx::units

#include "formatting/number_writing.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <sstream>

#include "formatting/written_decimal.h"
#include "qvx/units/decimal_text.h"

namespace qvx::units::v1::detail {
namespace {

std::wostringstream stream_in(const std::locale& locale) {
    std::wostringstream out;
    out.imbue(locale);
    return out;
}

/// The value's magnitude rounded to a count of 1/denominator, or of whole units for no denominator, as feet and
/// inches round their inches: 1 15/16 in whole inches is 2, not 1.
std::optional<std::int64_t> count_fractions(double magnitude, std::int32_t denominator, int digits_held) {
    return rounded_steps(magnitude, std::max<std::int32_t>(denominator, 1), kLargestFractionCount, digits_held);
}

}  // namespace

MixedNumber mixed_number(std::int64_t count, std::int32_t denominator, bool negative) {
    const int sign = negative ? -1 : 1;
    if (denominator <= 0)
        return {sign * count, 0, 1};
    const auto remainder = static_cast<std::int32_t>(count % denominator);
    const std::int32_t divisor = remainder == 0 ? denominator : std::gcd(remainder, denominator);
    return {sign * (count / denominator), sign * (remainder / divisor), denominator / divisor};
}

std::optional<MixedNumber> split_fraction(double value, std::int32_t denominator, int digits_held) {
    const auto count = count_fractions(std::fabs(value), denominator, digits_held);
    if (!count)
        return std::nullopt;
    return mixed_number(*count, denominator, value < 0);
}

std::wstring write_decimal(double value, int decimals, const std::wstring& unit_text, const std::locale& locale,
                           int digits_held) {
    if (std::isfinite(value) && decimals >= 0) {
        // A stream builds the digits of a larger precision on the stack, so a format from outside ends the program.
        const int shown = std::min(decimals, most_decimals);
        return fixed_text(rounded_as_written(value, shown, digits_held), shown, locale) + L' ' + unit_text;
    }
    auto out = stream_in(locale);
    out << std::fixed << std::setprecision(std::min(decimals, most_decimals)) << value << L' ' << unit_text;
    return out.str();
}

std::wstring write_scientific(double value, int decimals, const std::wstring& unit_text, const std::locale& locale,
                              int digits_held) {
    if (!std::isfinite(value))
        return write_decimal(value, decimals, unit_text, locale, digits_held);
    int exponent = 0;
    if (value != 0)
        exponent = static_cast<int>(std::trunc(std::log10(std::fabs(value))));
    auto out = stream_in(locale);
    if (decimals >= 0) {
        // The mantissa's digits are the value's own with the point moved by the exponent.
        const int shown = std::min(decimals, most_decimals);
        out << fixed_text(shifted(rounded_as_written(value, shown - exponent, digits_held), exponent), shown, locale);
    } else {
        out << std::fixed << std::setprecision(std::min(decimals, most_decimals)) << value;
    }
    out.imbue(std::locale::classic());
    out << L'e' << exponent << L' ' << unit_text;
    return out.str();
}

std::wstring write_mixed_number(const MixedNumber& number) {
    // Digits are never grouped: the mixed-number reader takes digits only, so "1.234 1/2" would not read back.
    auto out = stream_in(std::locale::classic());
    // A negative whole part carries the sign; the fraction behind it is written without one.
    if (number.whole != 0)
        out << number.whole;
    if (number.whole != 0 && number.numerator != 0)
        out << L' ';
    if (number.numerator != 0) {
        out << (number.whole != 0 ? std::abs(number.numerator) : number.numerator) << L'/' << number.denominator;
    }
    if (number.whole == 0 && number.numerator == 0)
        out << L'0';
    return out.str();
}

std::wstring write_fractional(double value, std::int32_t denominator, const std::wstring& unit_text,
                              const std::locale& locale, int digits_held) {
    const auto number = split_fraction(value, denominator, digits_held);
    if (!number && std::isfinite(value)) {
        // Beyond the counts of fractions the whole number is written, with the digits the value holds (the double
        // nearest 1e23 would show its binary expansion, 99999999999999991611392), ungrouped as a mixed number.
        return fixed_text(rounded_as_written(value, 0, digits_held), 0, std::locale::classic()) + unit_text;
    }
    if (!number) {
        auto out = stream_in(locale);
        out << value << unit_text;
        return out.str();
    }
    return write_mixed_number(*number) + unit_text;
}

}  // namespace qvx::units::v1::detail

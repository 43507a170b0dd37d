/*
 * Turns a double into a decimal digit string with a power of ten, and does the rounding on that
 * string rather than in binary. Each rounding starts from the shortest text that reads back as the
 * value; `as_written` first clears the digits beyond those held, and `rounded_at` then cuts at the
 * requested place. `times` and `shifted` work on the same form without loss, so a rounding after
 * them sees exact digits. `fixed_text` comes last and expects a decimal already rounded to the
 * decimals it is to show.
 */
#include "formatting/written_decimal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace qvx::units::v1::detail {
namespace {

// The value must be finite, since the parsing relies on the 'e' of scientific form. The digits
// become one whole number and the exponent makes up for the lost point: 0.0215 is written
// "2.15e-02" and gives digits "215" with exponent -2 - 2 = -4.
Decimal shortest_decimal(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));  // "-2.15e-02"
    Decimal decimal;
    decimal.negative = text.front() == '-';
    const std::size_t e = text.find('e');
    decimal.digits.clear();
    for (const char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            decimal.digits += c;
    const int fraction_digits = static_cast<int>(decimal.digits.size()) - 1;
    const char* power = buffer + e + 1;
    // `std::from_chars` accepts a minus but no leading plus, so the plus is stepped over.
    if (*power == '+')
        ++power;
    int exponent = 0;
    std::from_chars(power, end, exponent);
    decimal.exponent = exponent - fraction_digits;
    return decimal;
}

/// The digits read as a whole number, one added.
std::string incremented(std::string digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    // All digits were nines, so the text grows by one: "999" gives "1000".
    // `rounded_in_exponent_form` has to allow for this.
    return '1' + digits;
}

/// The decimal rounded half away from zero to a multiple of 10^exponent, where that is coarser than its digits.
Decimal rounded_at(Decimal value, int exponent) {
    if (value.exponent >= exponent)
        return value;
    const std::size_t dropped = static_cast<std::size_t>(exponent - value.exponent);
    const std::size_t size = value.digits.size();
    // Only the first dropped digit decides. When all digits are dropped, that is the leading one,
    // so 7 × 10^-1 rounded at 0 gives 1; when the cut lies still higher, the value is below a
    // tenth of the step and gives 0.
    const bool up = dropped <= size && value.digits[size - dropped] >= '5';
    std::string kept = dropped < size ? value.digits.substr(0, size - dropped) : "0";
    if (up)
        kept = incremented(kept);
    value.digits = kept.find_first_not_of('0') == std::string::npos ? "0" : kept;
    value.exponent = exponent;
    return value;
}

// Zero counts as having no digits, although it is held as "0".
int significant_digits(const Decimal& value) {
    return value.digits == "0" ? 0 : static_cast<int>(value.digits.size());
}

/// The decimal the value was written as, where it is to be rounded at 10^exponent and holds `digits_held`
/// significant digits.
Decimal as_written(double value, int exponent, int digits_held = kDigitsADoubleHolds) {
    const Decimal shortest = shortest_decimal(value);
    const int digits = significant_digits(shortest);
    const int held = std::clamp(digits_held, 1, kDigitsADoubleHolds);
    // The position of the last digit held; the rounding position must lie above it.
    const int held_exponent = shortest.exponent + digits - held;
    if (digits <= held || exponent <= held_exponent)
        return shortest;
    return rounded_at(shortest, held_exponent);
}

/// The decimal times a positive whole number, exactly.
Decimal times(Decimal value, std::int32_t factor) {
    std::string product;
    std::int64_t carry = 0;
    for (auto it = value.digits.rbegin(); it != value.digits.rend(); ++it) {
        carry += static_cast<std::int64_t>(*it - '0') * factor;
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    for (; carry > 0; carry /= 10)
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
    const std::size_t first = product.find_first_not_of('0');
    value.digits = first == std::string::npos ? "0" : product.substr(first);
    return value;
}

/// The integer digits grouped as the locale groups them.
std::wstring grouped(const std::string& digits, const std::numpunct<wchar_t>& punctuation) {
    const std::string grouping = punctuation.grouping();
    std::wstring text(digits.begin(), digits.end());
    std::size_t group_index = 0;
    std::size_t end = text.size();
    while (!grouping.empty()) {
        // The last group size repeats for all further groups; a size of zero or less, or CHAR_MAX,
        // ends the grouping. Stopping when `end` is no larger than the group keeps a separator
        // from leading the text: with groups of three, "1234567" is cut at 4 and 1 and no further.
        const char size = grouping[std::min(group_index, grouping.size() - 1)];
        if (size <= 0 || size == CHAR_MAX || end <= static_cast<std::size_t>(size))
            break;
        end -= static_cast<std::size_t>(size);
        text.insert(end, 1, punctuation.thousands_sep());
        ++group_index;
    }
    return text;
}

}  // namespace

Decimal rounded_as_written(double value, int decimals, int digits_held) {
    return rounded_at(as_written(value, -decimals, digits_held), -decimals);
}

std::optional<std::int64_t> rounded_steps(double magnitude, std::int32_t steps, double limit, int digits_held) {
    // Written as a negation so that NaN is turned away too.
    if (!(magnitude * steps < limit))
        return std::nullopt;
    // A step of 1/steps lies at or above this power of ten.
    const int step_exponent = -static_cast<int>(std::to_string(steps).size());
    const Decimal written = as_written(magnitude, step_exponent, digits_held);
    // The product is rounded only here, as an exact decimal: 0.3 in steps of 16 is 48 × 10^-1 and
    // gives 5.
    const Decimal count = rounded_at(times(written, steps), 0);
    // Keeps `std::stoll` within 18 digits, which fit 64 bits. After rounding at 0 the exponent is
    // never negative, so it is the number of zeros to append.
    if (static_cast<int>(count.digits.size()) + count.exponent > std::numeric_limits<std::int64_t>::digits10)
        return std::nullopt;
    const std::int64_t whole = std::stoll(count.digits + std::string(static_cast<std::size_t>(count.exponent), '0'));
    // Rounding up can reach the limit even though the product lay below it: 99.6 with a limit of
    // 100 becomes 100.
    if (!(static_cast<double>(whole) < limit))
        return std::nullopt;
    return whole;
}

std::optional<double> scaled_as_written(double value, int exponent) {
    if (!std::isfinite(value))
        return std::nullopt;
    const Decimal written = shortest_decimal(value);
    if (written.digits == "0")
        return value;  // keeps the sign of -0
    if (significant_digits(written) > kDigitsADoubleHolds)
        return std::nullopt;  // a computed value, not a decimal anyone wrote
    // Changing the exponent in the text and reading it back rounds once, where multiplying by a
    // power of ten could add an error of its own: 21.5 with exponent -3 becomes "215e-4" and reads
    // as 0.0215. The sum is made in long long so that it cannot overflow an int.
    const std::string text = (written.negative ? "-" : "") + written.digits + "e" +
                             std::to_string(static_cast<long long>(written.exponent) + exponent);
    double scaled = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scaled);
    if (error != std::errc() || end != text.data() + text.size() || !std::isnormal(scaled))
        return std::nullopt;
    return scaled;
}

ExponentForm rounded_in_exponent_form(double value, int decimals, int digits_held) {
    const Decimal shortest = shortest_decimal(value);
    if (shortest.digits == "0")
        return {shortest, 0};
    // The power of ten of the first digit; rounding can carry it one higher (9.9995 to 10.000).
    const auto leading = [](const Decimal& d) { return d.exponent + significant_digits(d) - 1; };
    int exponent = leading(shortest);
    Decimal rounded = rounded_at(as_written(value, exponent - decimals, digits_held), exponent - decimals);
    if (leading(rounded) > exponent) {
        exponent = leading(rounded);
        // After a carry the last digit is one place too fine for the new exponent. For 9.9995 with
        // three decimals, 10000 × 10^-3 becomes 1000 × 10^-2, and the mantissa is 1.000 with
        // exponent 1. Only a zero is dropped.
        rounded = rounded_at(rounded, exponent - decimals);
    }
    return {shifted(rounded, exponent), exponent};
}

Decimal shifted(Decimal value, int places) {
    if (value.digits != "0")
        value.exponent -= places;
    return value;
}

// The exponent of a nonzero value must not be below -`decimals`, because the point is placed by
// counting `decimals` digits from the end. Trailing zeros are added first (22 with two decimals
// becomes "2200"), then leading ones so that a digit stands before the point (5 × 10^-2 becomes
// "005", shown as 0.05 where the point is a dot).
std::wstring fixed_text(const Decimal& value, int decimals, const std::locale& locale) {
    std::string digits = value.digits;
    int exponent = value.exponent;
    if (exponent > -decimals && digits != "0") {
        digits.append(static_cast<std::size_t>(exponent + decimals), '0');
        exponent = -decimals;
    }
    const std::size_t fraction = static_cast<std::size_t>(std::max(-exponent, 0));
    if (digits == "0")
        digits.assign(static_cast<std::size_t>(decimals) + 1, '0');
    else if (digits.size() <= fraction)
        digits.insert(0, fraction + 1 - digits.size(), '0');
    const auto& punctuation = std::use_facet<std::numpunct<wchar_t>>(locale);
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
    std::wstring text = value.negative ? L"-" : L"";
    text += grouped(digits.substr(0, whole), punctuation);
    if (decimals > 0) {
        text += punctuation.decimal_point();
        text += std::wstring(digits.begin() + static_cast<std::ptrdiff_t>(whole), digits.end());
    }
    return text;
}

}  // namespace qvx::units::v1::detail

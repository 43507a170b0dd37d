#include "qvx/units/factor_scaling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>

#include "formatting/written_decimal.h"
#include "tables/tables.h"

namespace qvx::units {
namespace {

// The unit tables reach 10^-18 (mm6) and 10^18 (km6); a little room beyond them.
constexpr int kLargestPowerOfTen = 30;
// How far from the nearest result a value that takes a stored value back is looked for, in units in the last place.
constexpr int kStepsToTakeBack = 4;
// 10^22 is the largest power of ten a double holds exactly.
constexpr int kLargestExactPowerOfTen = 22;

/// The double nearest 10^exponent, read from its decimal.
double read_power_of_ten(long exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    double power = 0;
    std::from_chars(text.data(), text.data() + text.size(), power);
    return power;
}

/// The double nearest 10^exponent; those that conversions between the units of the tables need are read once.
double nearest_power_of_ten(long exponent) {
    constexpr long reach = 2 * kLargestPowerOfTen;
    static const std::array<double, 2 * reach + 1> powers = [] {
        std::array<double, 2 * reach + 1> read{};
        for (long k = -reach; k <= reach; ++k)
            read[static_cast<std::size_t>(k + reach)] = read_power_of_ten(k);
        return read;
    }();
    return std::labs(exponent) <= reach ? powers[static_cast<std::size_t>(exponent + reach)]
                                        : read_power_of_ten(exponent);
}

/// `value` times 10^`exponent` rounded once, from the exact product or quotient where the power is exact, so a
/// value taken into a unit and back returns wherever the unit has a double for it. A power beyond the doubles
/// is taken in two steps (2.5e-309 times 10^309 is 2.5).
double exactly_scaled(double value, int exponent) {
    if (exponent < 0 && -exponent <= kLargestExactPowerOfTen)
        return value / nearest_power_of_ten(-exponent);
    if (std::abs(exponent) > std::numeric_limits<double>::max_exponent10)
        return value * nearest_power_of_ten(exponent / 2) * nearest_power_of_ten(exponent - exponent / 2);
    return value * nearest_power_of_ten(exponent);
}

/// The significant digits of the factor's shortest decimal.
int written_digits(double factor) {
    char buffer[32];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, factor, std::chars_format::scientific).ptr;
    const char* mantissa_end = std::find(static_cast<const char*>(buffer), end, 'e');
    return static_cast<int>(
        std::count_if(static_cast<const char*>(buffer), mantissa_end, [](char c) { return c >= '0' && c <= '9'; }));
}

/// The digits a conversion by the factor holds.
int digits_held_by(double factor) {
    static const auto rounded = [] {
        std::unordered_map<double, int> digits;
        const auto rows = v1::detail::unit_rows();
        for (const int id : v1::detail::rounded_factor_units()) {
            const auto row = std::find_if(rows.begin(), rows.end(), [id](const auto& r) { return r.id == id; });
            if (row != rows.end())
                digits.emplace(row->factor, written_digits(row->factor) - 1);
        }
        return digits;
    }();
    const auto found = rounded.find(factor);
    return found == rounded.end() ? v1::detail::kDigitsADoubleHolds : found->second;
}

}  // namespace

int digits_held_in_conversion(double from_factor, double to_factor) {
    if (from_factor == to_factor)
        return v1::detail::kDigitsADoubleHolds;
    return std::min(digits_held_by(from_factor), digits_held_by(to_factor));
}

std::optional<int> power_of_ten(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return std::nullopt;
    const long exponent = std::lround(std::log10(factor));
    if (std::labs(exponent) > kLargestPowerOfTen || nearest_power_of_ten(exponent) != factor)
        return std::nullopt;
    return static_cast<int>(exponent);
}

double times_power_of_ten(double value, int exponent) {
    if (exponent == 0)
        return value;  // every unit of factor 1, the stored units among them
    if (const auto scaled = v1::detail::scaled_as_written(value, exponent))
        return *scaled;
    return exactly_scaled(value, exponent);
}

double times_factor(double value, double factor) {
    const auto exponent = power_of_ten(factor);
    return exponent ? times_power_of_ten(value, *exponent) : value * factor;
}

double over_factor(double value, double factor) {
    const auto exponent = power_of_ten(factor);
    return exponent ? times_power_of_ten(value, -*exponent) : value / factor;
}

double shown_in_unit(double value, double factor) {
    const double shown = over_factor(value, factor);
    if (!power_of_ten(factor) || !std::isfinite(shown) || times_factor(shown, factor) == value)
        return shown;
    double above = shown;
    double below = shown;
    for (int step = 0; step < kStepsToTakeBack; ++step) {
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
        if (times_factor(above, factor) == value)
            return above;
        if (times_factor(below, factor) == value)
            return below;
    }
    return shown;
}

}  // namespace qvx::units

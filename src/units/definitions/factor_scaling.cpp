#include "qvx/units/factor_scaling.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "formatting/written_decimal.h"

namespace qvx::units {
namespace {

// The unit tables reach 10^-18 (mm6) and 10^18 (km6); a little room beyond them.
constexpr int kLargestPowerOfTen = 30;

/// The double nearest 10^exponent.
double nearest_power_of_ten(long exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    double power = 0;
    std::from_chars(text.data(), text.data() + text.size(), power);
    return power;
}

}  // namespace

std::optional<int> power_of_ten(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return std::nullopt;
    const long exponent = std::lround(std::log10(factor));
    if (std::labs(exponent) > kLargestPowerOfTen || nearest_power_of_ten(exponent) != factor)
        return std::nullopt;
    return static_cast<int>(exponent);
}

double times_power_of_ten(double value, int exponent) {
    if (const auto scaled = v1::detail::scaled_as_written(value, exponent))
        return *scaled;
    return value * nearest_power_of_ten(exponent);
}

double times_factor(double value, double factor) {
    const auto exponent = power_of_ten(factor);
    return exponent ? times_power_of_ten(value, *exponent) : value * factor;
}

double over_factor(double value, double factor) {
    const auto exponent = power_of_ten(factor);
    return exponent ? times_power_of_ten(value, -*exponent) : value / factor;
}

}  // namespace qvx::units

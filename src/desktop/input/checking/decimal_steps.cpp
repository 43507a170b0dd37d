#include "decimal_steps.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx::h {
namespace {

// The significant digits a typed number keeps; a value with more was computed, not written.
constexpr int kTypedDigits = 15;
constexpr long long kTypedDigitsLimit = 1'000'000'000'000'000;  // 10^15

// A decimal as a whole number of a power of ten: count × 10^exponent.
struct Decimal {
    long long count = 0;
    int exponent = 0;
};

// The shortest decimal that reads back as the finite `value`, where it has at most 15 significant digits.
std::optional<Decimal> typed_decimal(double value) {
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view form(text, static_cast<std::size_t>(written.ptr - text));  // "-d.ddde-xx"
    const std::size_t e = form.find('e');
    if (written.ec != std::errc() || e == std::string_view::npos)
        return std::nullopt;
    std::string digits;
    for (const char c : form.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    std::string_view power = form.substr(e + 1);
    if (!power.empty() && power.front() == '+')
        power.remove_prefix(1);
    int exponent = 0;
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    if (static_cast<int>(digits.size()) > kTypedDigits)
        return std::nullopt;
    const long long count = std::stoll(digits);
    return Decimal{form.front() == '-' ? -count : count, exponent - static_cast<int>(digits.size()) + 1};
}

// `value` as a whole number of 10^exponent (exponent at most its own), where that keeps it within 15 digits.
std::optional<long long> counted_in(const Decimal& value, int exponent) {
    long long count = value.count;
    for (int shift = value.exponent - exponent; shift > 0; --shift) {
        if (std::llabs(count) >= kTypedDigitsLimit / 10)
            return std::nullopt;
        count *= 10;
    }
    return count;
}

// The decimals of `values`, all counted in the power of ten of the finest last digit among them.
std::optional<std::pair<std::vector<long long>, int>> on_one_place(std::initializer_list<double> values) {
    std::vector<Decimal> decimals;
    for (const double value : values) {
        const auto decimal = typed_decimal(value);
        if (!decimal)
            return std::nullopt;
        decimals.push_back(*decimal);
    }
    // Zero lies on every place, so it sets none: 0 to 1e300 steps in whole powers of ten.
    std::optional<int> exponent;
    for (const Decimal& decimal : decimals)
        if (decimal.count != 0)
            exponent = std::min(exponent.value_or(decimal.exponent), decimal.exponent);
    std::vector<long long> counts;
    for (const Decimal& decimal : decimals) {
        const auto count = counted_in(decimal, exponent.value_or(0));
        if (!count)
            return std::nullopt;
        counts.push_back(*count);
    }
    return std::pair{counts, exponent.value_or(0)};
}

}  // namespace

std::optional<DecimalSteps> DecimalSteps::stepping(double start, double increment, double to) {
    const auto counted = on_one_place({start, increment, to});
    if (!counted)
        return std::nullopt;
    const auto& [counts, exponent] = *counted;
    return DecimalSteps(counts[0], counts[1], exponent);
}

std::optional<DecimalSteps> DecimalSteps::dividing(double from, double to, int parts) {
    const auto counted = on_one_place({from, to});
    if (!counted || parts < 1)
        return std::nullopt;
    auto [counts, exponent] = *counted;
    // A finer place where the span does not divide evenly: 0 to 1 in 4 parts steps by 25 hundredths.
    while ((counts[1] - counts[0]) % parts != 0) {
        if (std::max(std::llabs(counts[0]), std::llabs(counts[1])) >= kTypedDigitsLimit / 10)
            return std::nullopt;
        counts[0] *= 10;
        counts[1] *= 10;
        --exponent;
    }
    return DecimalSteps(counts[0], (counts[1] - counts[0]) / parts, exponent);
}

double DecimalSteps::at(long long k) const {
    const std::string text = std::to_string(start_ + k * increment_) + "e" + std::to_string(exponent_);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace qvx::h

#include "quorvex/bvbs_format/as_written.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvex::bvbs {
namespace {

// A product or quotient of two decimals lies within one or two units in the last place of the exact value;
// this many covers that with room to spare.
constexpr int units_in_last_place = 4;

template <typename Real>
Real moved_away_from_zero(Real value) {
    if (value == 0 || !std::isfinite(value))
        return value;
    const Real size = std::fabs(value);
    const Real unit = std::nextafter(size, std::numeric_limits<Real>::infinity()) - size;
    return std::copysign(size + units_in_last_place * unit, value);
}

bool is_single_precision(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max() &&
           static_cast<double>(static_cast<float>(value)) == value;
}

}  // namespace

double written_decimal(double value) {
    if (!is_single_precision(value))
        return value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    double decimal = value;
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

double as_written(double value) {
    return moved_away_from_zero(value);
}

float as_written(float value) {
    return moved_away_from_zero(value);
}

}  // namespace quorvex::bvbs

#pragma once

// Stored single-precision values read as the decimals they were written as.

#include <charconv>
#include <cmath>
#include <iterator>

namespace qvx::dbo::text {

/// The double nearest the shortest decimal that reads back as `value` in single precision: stored values and
/// unit factors come from single-precision words, and 1.005f, which lies below 1.005, is read as the 1.005 it
/// was written as, a factor of 1e-6f as 1e-6. Scientific notation, since the shorter of the two notations writes
/// a large whole number with all its binary digits (123456500 as 123456496).
inline double written_decimal(float value) {
    // A whole float below 2^24 is its own shortest decimal: the common unit factors and whole values.
    constexpr float exact_integers = 16777216.0f;
    if (std::fabs(value) < exact_integers && value == std::trunc(value)) {
        return value;
    }
    char digits[32];
    const auto printed = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::scientific);
    double decimal = value;
    std::from_chars(std::begin(digits), printed.ptr, decimal);
    return decimal;
}

}  // namespace qvx::dbo::text

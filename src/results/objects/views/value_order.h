#pragma once

// The orders in which result views compare cell values. Each answers below 0, 0 or above 0.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "qvx/dbo/result_values.h"

namespace qvx::dbo::views {

/// The order of the sort view for a column of value kind `kind`: undefined values after all others; kind 0
/// signed integers; kind -20 numbers (below four blanks) before text words, words by their characters from
/// the first (the fourth signed); every other kind floats, -0.0 equal to 0.0, NaN after every number and two
/// NaNs equal.
int compare_for_sort(const dboReadVal& a, const dboReadVal& b, int kind);

/// Whether a column of dimension `dim` holds integers that show -99999 as undefined: a column of integers, or
/// of text words, whose words below four blanks are numbers.
constexpr bool holds_integers(int dim) {
    return dim == 0 || dim == -20 || dim == -21;
}

namespace detail {

constexpr std::int32_t blank_word = 0x20202020;

template <class Value>
int three_way(Value a, Value b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// Two packed words by their characters from the first: three as unsigned bytes, the fourth signed.
int compare_words(std::int32_t a, std::int32_t b);

/// Floats with every NaN after every number, so that a NaN cell never stands between two numbers it cannot be
/// compared with; 0 for two NaNs.
inline int compare_floats(float a, float b) {
    const bool nan_a = a != a;
    const bool nan_b = b != b;
    if (nan_a || nan_b) {
        return three_way(nan_a, nan_b);
    }
    return three_way(a + 0.0f, b + 0.0f);
}

}  // namespace detail

/// `compare_values` of two values neither of which is undefined.
inline int compare_defined(const dboReadVal& a, const dboReadVal& b, int dim) {
    if (dim == 0 || dim == -21) {
        return detail::three_way(a.integer(), b.integer());
    }
    if (dim == -20) {
        const bool word_a = a.integer() >= detail::blank_word;
        const bool word_b = b.integer() >= detail::blank_word;
        if (word_a != word_b) {
            return word_a ? -1 : 1;
        }
        return word_a ? detail::compare_words(a.integer(), b.integer()) : detail::three_way(a.integer(), b.integer());
    }
    const int order = detail::compare_floats(a.real(), b.real());
    // Two NaNs apart by their bits, as `canonical_bits` keeps them apart.
    return order != 0 || a.real() == a.real()
               ? order
               : detail::three_way(static_cast<std::uint32_t>(a.integer()), static_cast<std::uint32_t>(b.integer()));
}

/// The order of the join and extreme-value views for a column of dimension `dim`: undefined values after all
/// others; 0 and -21 signed integers; -20 text words before numbers; every other dimension floats, NaN after
/// every number.
/// Inline: the views compare a value for every line they read.
inline int compare_values(const dboReadVal& a, const dboReadVal& b, int dim) {
    if (a.integer() == b.integer()) {
        return 0;
    }
    if (a.is_undefined()) return 1;
    if (b.is_undefined()) return -1;
    return compare_defined(a, b, dim);
}

/// The magnitude of an integer as the unsigned bits of a cell, so that the lowest integer's, 2^31, which no int
/// holds, lies beyond every other. No magnitude has the bits of the undefined value or of -99999.
inline dboReadVal integer_magnitude(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return dboReadVal::of_integer(static_cast<std::int32_t>(value < 0 ? 0u - bits : bits));
}

/// The magnitude of a defined cell of value kind `kind` (0 integers, -20 text words, -22 texts, else floats):
/// integers as `integer_magnitude`, floats without their sign, words as they are.
inline dboReadVal magnitude(const dboReadVal& cell, int kind) {
    if (kind == 0) {
        return integer_magnitude(cell.integer());
    }
    return kind >= -13 ? dboReadVal::of_real(std::fabs(cell.real())) : cell;
}

/// Two cells of `integer_magnitude`, or undefined: undefined values after all others.
inline int compare_magnitudes(const dboReadVal& a, const dboReadVal& b) {
    if (a.integer() == b.integer()) {
        return 0;
    }
    if (a.is_undefined()) return 1;
    if (b.is_undefined()) return -1;
    return detail::three_way(static_cast<std::uint32_t>(a.integer()), static_cast<std::uint32_t>(b.integer()));
}

/// The bits of a numeric value under which values equal in `compare_values` are one: integers and text words
/// as they are, floats with -0.0 as 0.0 (a NaN equals only the same NaN).
inline std::uint32_t canonical_bits(const dboReadVal& value, int dim) {
    if (dim == 0 || dim == -21 || dim == -20) {
        return static_cast<std::uint32_t>(value.integer());
    }
    return value.real() == 0.0f ? 0u : static_cast<std::uint32_t>(value.integer());
}

/// Whether key values of these dimensions pack into one number: up to two, none of them text.
template <class Dims>
bool packable(const Dims& dims) {
    return dims.size() <= 2 && std::none_of(dims.begin(), dims.end(), [](int dim) { return dim == -22; });
}

/// A packed key with one more key value of dimension `dim` after the values it holds.
inline std::uint64_t pack_next(std::uint64_t key, const dboReadVal& value, int dim) {
    return (key << 32) | canonical_bits(value, dim);
}

/// The key values of `packable` dimensions packed into one number that is equal exactly when the values are.
template <class Dims, class Value>
std::uint64_t packed_key(const Dims& dims, const Value& value_of) {
    std::uint64_t key = 0;
    for (std::size_t at = 0; at < dims.size(); ++at) {
        key = pack_next(key, value_of(at), dims[at]);
    }
    return key;
}

/// Texts byte by byte as unsigned bytes; a prefix first.
int compare_texts(std::string_view a, std::string_view b);

}  // namespace qvx::dbo::views

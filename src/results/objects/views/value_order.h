#pragma once

// The orders in which result views compare cell values. Each answers below 0, 0 or above 0.

#include <cstdint>
#include <optional>
#include <string_view>

#include "qvx/dbo/result_values.h"

namespace qvx::dbo::views {

/// The order of the sort view for a column of value kind `kind`: undefined values after all others; kind 0
/// signed integers; kind -20 numbers (below four blanks) before text words, words by their characters from
/// the first (the fourth signed); every other kind floats, -0.0 equal to 0.0 and a NaN equal to anything.
int compare_for_sort(const dboReadVal& a, const dboReadVal& b, int kind);

/// The order of the join and extreme-value views for a column of dimension `dim`: undefined values after all
/// others; 0 and -21 signed integers; -20 text words before numbers; every other dimension floats.
int compare_values(const dboReadVal& a, const dboReadVal& b, int dim);

/// The bits of a numeric value under which values equal in `compare_values` are one: integers and text words
/// as they are, floats with -0.0 as 0.0 (a NaN equals only the same NaN).
std::uint32_t canonical_bits(const dboReadVal& value, int dim);

/// Up to two numeric key values packed into one number that is equal exactly when the values are; none for
/// more values or a text dimension.
template <class Dims, class Value>
std::optional<std::uint64_t> packed_key(const Dims& dims, const Value& value_of) {
    if (dims.size() > 2) {
        return std::nullopt;
    }
    std::uint64_t key = 0;
    for (std::size_t at = 0; at < dims.size(); ++at) {
        if (dims[at] == -22) {
            return std::nullopt;
        }
        key = (key << 32) | canonical_bits(value_of(at), dims[at]);
    }
    return key;
}

/// Texts byte by byte as unsigned bytes; a prefix first.
int compare_texts(std::string_view a, std::string_view b);

}  // namespace qvx::dbo::views

#pragma once

// The orders in which result views compare cell values. Each answers below 0, 0 or above 0.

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

/// Texts byte by byte as unsigned bytes; a prefix first.
int compare_texts(std::string_view a, std::string_view b);

}  // namespace qvx::dbo::views

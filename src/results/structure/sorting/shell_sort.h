#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace qvx::d::structure {

/// The Shell sort every sorting routine here shares: the gap halves from `count`; for each i, elements i and
/// i + gap are exchanged and the walk steps back by the gap while `out_of_order(i, i + gap)` holds.
template <class OutOfOrder, class Exchange>
void shell_sort(std::size_t count, OutOfOrder&& out_of_order, Exchange&& exchange) {
    std::size_t gap = count;
    while (gap > 1) {
        gap /= 2;
        for (std::size_t first = 0; first + gap < count; ++first) {
            for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(first); at >= 0;
                 at -= static_cast<std::ptrdiff_t>(gap)) {
                const auto low = static_cast<std::size_t>(at);
                if (!out_of_order(low, low + gap)) {
                    break;
                }
                exchange(low, low + gap);
            }
        }
    }
}

/// Exchanges elements `a` and `b` of `values`, and of `companion` when it holds them.
template <class Value>
void exchange_with_companion(std::span<Value> values, std::span<std::int32_t> companion, std::size_t a,
                             std::size_t b) {
    std::swap(values[a], values[b]);
    if (a < companion.size() && b < companion.size()) {
        std::swap(companion[a], companion[b]);
    }
}

/// Exchanges columns `a` and `b` of a table stored column by column, `height` words a column.
template <class Value>
void exchange_columns(std::span<Value> table, std::size_t height, std::size_t a, std::size_t b) {
    std::swap_ranges(table.begin() + a * height, table.begin() + (a + 1) * height, table.begin() + b * height);
}

}  // namespace qvx::d::structure

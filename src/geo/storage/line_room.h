#pragma once

// Memory kept for the arrays of long lines. A line built piece by piece grows its segments, knots and control
// points; once they are long, the C library hands the memory of a freed line back to the system, and the next
// long line takes every page of its arrays afresh (about 3 us a page on a virtual machine). The arrays of a
// long line that ends are kept instead, for the next line that grows long on the same thread.

#include <cstddef>
#include <vector>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::storage {

/// Grows `values` to hold `size` elements, as push_back grows it (to at least twice the capacity). Where that
/// makes a long array, it is one that a line ended on this thread left, if one is large enough; the elements
/// are kept in order.
void grow_line_array(std::vector<LineSegment>& values, std::size_t size);
void grow_line_array(std::vector<double>& values, std::size_t size);

/// Room in `values` for `size` elements, grown by `grow_line_array` where it has less.
template <class T>
void reserve_line_array(std::vector<T>& values, std::size_t size) {
    if (size > values.capacity()) {
        grow_line_array(values, size);
    }
}

/// Arrays shorter than this come back from the C library's own lists of freed blocks; only longer ones are
/// kept.
inline constexpr std::size_t long_array_bytes = 64 * 1024;

/// Keeps the long arrays of `line`, which is ending, for lines to come.
void keep_long_arrays(Line& line);

/// `keep_long_arrays` for a line that has a long array.
inline void keep_line_arrays(Line& line) {
    const auto bytes = [](const auto& values) { return values.capacity() * sizeof(values[0]); };
    if (bytes(line.geo) >= long_array_bytes || bytes(line.cpt) >= long_array_bytes ||
        bytes(line.knot) >= long_array_bytes) {
        keep_long_arrays(line);
    }
}

}  // namespace qvx::geo::storage

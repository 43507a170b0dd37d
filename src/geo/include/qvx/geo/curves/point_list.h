#pragma once

// The read-only point lists the curve operations take.

#include <cstddef>
#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// Read-only columns of points, `rows` values each, stored column by column (the writable form is
/// `PointColumns` of qvx/geo/numeric/interpolation.h).
struct PointList {
    std::span<const double> values;
    int rows = 3;

    int columns() const { return rows > 0 ? static_cast<int>(values.size()) / rows : 0; }
    const double* column(int index) const { return values.data() + static_cast<std::ptrdiff_t>(index) * rows; }
};

/// Whether rows 1 to `rows` of the first `count` columns are finite numbers: the values a curve operation
/// reads of a point list, so that a further row or column may hold anything.
inline bool leading_rows_finite(const PointList& points, int rows, int count) {
    for (int k = 0; k < count; ++k) {
        if (!all_finite(std::span(points.column(k), static_cast<std::size_t>(rows)))) {
            return false;
        }
    }
    return true;
}

/// `leading_rows_finite` of x, y and z.
inline bool xyz_finite(const PointList& points, int count) {
    return leading_rows_finite(points, 3, count);
}

/// Whether the first `count` of `values` are finite numbers, where they are given; a list that is absent or
/// shorter than `count` is not read and passes.
inline bool used_values_finite(const std::optional<std::span<const double>>& values, int count) {
    return !values || std::ssize(*values) < count || all_finite(values->first(static_cast<std::size_t>(count)));
}

}  // namespace qvx::geo

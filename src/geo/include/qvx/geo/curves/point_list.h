#pragma once

// The read-only point lists the curve operations take.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace qvx::geo {

/// Read-only columns of points, `rows` values each, stored column by column (the writable form is
/// `PointColumns` of qvx/geo/numeric/interpolation.h).
struct PointList {
    std::span<const double> values;
    int rows = 3;

    int columns() const { return rows > 0 ? static_cast<int>(values.size()) / rows : 0; }
    const double* column(int index) const { return values.data() + static_cast<std::ptrdiff_t>(index) * rows; }
};

/// Whether every value is a finite number (neither infinite nor NaN): the curve operations refuse any other.
inline bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

}  // namespace qvx::geo

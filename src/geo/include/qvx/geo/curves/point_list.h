#pragma once

// The read-only point lists the curve operations take.

#include <cstddef>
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

}  // namespace qvx::geo

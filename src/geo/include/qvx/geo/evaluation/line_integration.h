#pragma once

// Arc length, accumulated turning and curvature along a line at a list of stations, integrated interval by
// interval with a Gauss-Legendre rule; on request the points and tangents there.

#include <cstddef>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

/// A table stored column by column with `rows` values a column, as the integration's outputs are.
template <class Real>
struct ColumnTable {
    std::span<Real> values;
    int rows = 0;

    /// Whole columns held.
    std::size_t columns() const { return rows > 0 ? values.size() / static_cast<std::size_t>(rows) : 0; }
    /// Entry `row` of column `column`, both from 0.
    Real& at(int row, std::size_t column) const {
        return values[column * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    }
};

/// Integrates along the end of `line`'s reference chain (evaluated with extension, on its main axis) over
/// the stations, normally increasing. Column i of `results` belongs to station i: row 0 the arc length from
/// the first station, row 1 the accumulated turning of the tangent in radians (total turning, each step
/// between tangents counted in [0, π/2]), row 2 the curvature |X' x X''| / |X'|³; further rows are only
/// zeroed in column 0. min(stations, columns) stations are processed. `points` and `tangents` (3 rows or
/// more, else left alone) receive X and X' of as many stations as they have columns.
///
/// `order` Gauss points per interval, at most 8 (4 when absent; 1 or more). A tangent shorter than 1e-8 at
/// a Gauss point drops that point; at a station it leaves the station's results unwritten, and the next
/// interval starts at the last station written. Fewer than two stations, or no rows, write nothing.
/// Answers 0, or 128 with nothing written for a missing line, an order below 1, a station that is not
/// finite or two stations farther apart than the largest double.
int QDB_GEO_GAXINTEGRATE8(const LineView& line, std::span<const double> stations, ColumnTable<double> results,
                          std::optional<int> order = std::nullopt, ColumnTable<double> points = {},
                          ColumnTable<double> tangents = {});

/// `QDB_GEO_GAXINTEGRATE8` on the line a descriptor names (a fourth entry is not read).
int QDB_GEO_GAXINTEGRATE7(std::span<const int> descriptor, std::span<const double> stations,
                          ColumnTable<double> results, std::optional<int> order = std::nullopt,
                          ColumnTable<double> points = {}, ColumnTable<double> tangents = {});

/// `QDB_GEO_GAXINTEGRATE8` on `item` in single precision; entries not written keep their values. A value
/// beyond the largest float answers 128 with nothing written.
int QDB_GEO_GAXINTEGRATE2(const Line* item, std::span<const float> stations, ColumnTable<float> results,
                          std::optional<int> order = std::nullopt, ColumnTable<float> points = {},
                          ColumnTable<float> tangents = {});

/// `QDB_GEO_GAXINTEGRATE7` in single precision; entries not written keep their values.
int QDB_GEO_GAXINTEGRATE1(std::span<const int> descriptor, std::span<const float> stations,
                          ColumnTable<float> results, std::optional<int> order = std::nullopt,
                          ColumnTable<float> points = {}, ColumnTable<float> tangents = {});

}  // namespace qvx::geo

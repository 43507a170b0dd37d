#pragma once

// What evaluations through one line view work out once and keep.

#include <span>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/axis_variable_table.h"

namespace qvx::geo {

struct LineCaches {
    /// Entry k: the lengths of segments 0 to k of the geometry, summed in order.
    std::vector<double> length_sums;
    /// The geometry's axis variables as the kernel evaluates them.
    std::vector<AxisVariableSegment> variable_table;
};

/// The running segment lengths of the view's geometry, made on first use (and again should the count of
/// segments change).
std::span<const double> length_sums(const LineView& line);

/// The axis-variable table of the view's geometry, made on first use (and again should the count of variable
/// segments change).
std::span<const AxisVariableSegment> variable_table(const LineView& line);

}  // namespace qvx::geo

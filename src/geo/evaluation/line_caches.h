#pragma once

// What evaluations through one line view work out once and keep, and what the searches along a line keep from one
// call to the next.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/axis_variable_table.h"

namespace qvx::geo {

/// What a NURBS line's control points give on the whole, through those whose weight leaves them finite.
struct ControlPolygon {
    double length = 0;              ///< of the polygon, which the curve is not longer than; 0 below two points
    double largest_coordinate = 0;  ///< in size: the scale of the evaluation's rounding
};

/// What samples of the reach of a secondary axis beside one segment of a line show (`largest_reach`,
/// `sampled_offset_turns`).
struct SampledReach {
    std::vector<double> turns;  ///< where the axis turns back against the line or forward again, in order
    double largest = 0;         ///< the largest |reach|
};

/// The sampled reaches of one secondary axis beside the segments of a line, and what they were made from.
struct SampledReaches;
struct LineSegment;

struct LineCaches {
    /// Entry k: the lengths of segments 0 to k of the geometry, summed in order.
    std::vector<double> length_sums;
    /// The geometry's axis variables as the kernel evaluates them.
    std::vector<AxisVariableSegment> variable_table;
    /// The geometry's control polygon, and the count of control values it was made from.
    std::optional<ControlPolygon> control_polygon;
    std::size_t control_values = 0;
    /// The sampled reaches of the secondary axes followed through the view, one entry for each.
    std::vector<std::shared_ptr<SampledReaches>> sampled_reaches;
};

/// The running segment lengths of the view's geometry, made on first use (and again should the count of
/// segments change).
std::span<const double> length_sums(const LineView& line);

/// The axis-variable table of the view's geometry, made on first use (and again should the count of variable
/// segments change).
std::span<const AxisVariableSegment> variable_table(const LineView& line);

/// The control polygon of the view's NURBS geometry, made on first use (and again should the count of its
/// control values change), so that calls through a kept view do not walk a long line's points each time.
const ControlPolygon& control_polygon(const LineView& line);

/// The sampled reach beside `segment`, a NURBS segment of the view's geometry, of the secondary axis the view
/// follows: made by `scan` on first use, and kept for the later views of a line whose geometry, domain, local axes,
/// secondary axes and axis variables are the same, on this thread. The samples cost hundreds of evaluations, which
/// every search along such an axis needs again; a line that changes in any of these is sampled afresh.
SampledReach sampled_reach_of(const LineView& line, const LineSegment& segment,
                              const std::function<SampledReach()>& scan);

}  // namespace qvx::geo

#pragma once

// The evaluation of a curve over a line item at one station, which the curve and a chain holding it share, so
// that a chain evaluating a piece through the piece's item gets what the piece itself gives.

#include "qvx/geo/classes/curve3d.h"
#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

/// The point and the first derivative by the station of `line` at `station`, with the evaluation options
/// `mode`: true when the status is below 128. A line that cannot be evaluated gives (0, 0, 0) for both; so
/// does an evaluation that runs out of memory.
bool eval_line_item(const LineView& line, double station, Point3d& point, Vector3d& tangent,
                    Curve3d::EvaluationMode mode);

/// The local frame of `line` at `station` (columns 0 to 2 the local axes, column 3 the point), written also
/// on failure, when it means nothing: true when the status is below 128.
bool eval_line_item(const LineView& line, double station, Xform& frame, Curve3d::EvaluationMode mode);

/// What a search for the crossing of a curve with a plane came to: a station and the distance of the curve's
/// point there from the plane, no part of the curve near enough the plane to try, or a failure.
enum class PlaneSearch { crossing, no_crossing, failed };

/// The crossing of `curve` with `plane` as its line item's search finds it, with the options `mode`; `station`
/// is also the start value of the searches that take one. The outputs are as the search leaves them.
PlaneSearch search_plane(const IFCurve3d& curve, const InfinitePlane& plane, double& station, double& second,
                         Curve3d::EvaluationMode mode);

}  // namespace qvx::geo

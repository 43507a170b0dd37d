#pragma once

// The line evaluation as its secondary axes call it again for a replacing line, with the axes already on
// the way, so that a replacing line leading back to one of them fails instead of recursing without end.

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

/// An axis being evaluated: a geometry followed along one of its secondary axes, and the visit whose
/// replacing line led here (null for the caller's line).
struct AxisVisit {
    const Line* geometry = nullptr;
    int secondary = 0;
    const AxisVisit* outer = nullptr;
};

/// `QDB_GEO_GAXIS8` within the visits `outer`.
int evaluate_line(const LineView& line, Options options, double station, const LineRequest& request,
                  LinePoint& result, const AxisVisit* outer);

/// Applies secondary axis `secondary` of the view's geometry at `station` to `result`, within the visits
/// `outer`: an eccentric axis moves only the point, by its offsets along the y and z axes of `frame` (when
/// null, the frame of the tangent); a replacing line gives the point, tangent and second derivative. 0, or
/// 128 (nothing changed) for a replacing line that fails or leads back to an axis being visited, and for an
/// eccentric point that is not finite.
int apply_secondary_axis(const LineView& line, int secondary, double station, LinePoint& result, const Frame* frame,
                         const AxisVisit* outer);

}  // namespace qvx::geo

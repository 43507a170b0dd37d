#pragma once
// The geometry of one bent position, as its picture draws it and its BVBS record describes it: the point table
// fitted to the bending list, the direction of every segment, the bend angles, the arc data and the outline.
// It is the same whether or not the picture is drawn.

#include <vector>

#include "bending/outline.h"
#include "bending/picture_fit.h"
#include "bending/shape_points.h"

namespace kolt {

struct BendingGeometry {
    /// The shape the points were built from, with its hook signs as the picture shows them.
    BIEGEFORM shape;
    /// The points, oriented; each point from 1 on holds the direction of the segment ending there and the bend
    /// angle of the point before; each arc's start point holds its radius, arc angle, rise and arc length.
    ShapePoints table;
    PictureFit fit;
    /// The bar as drawn, in display units at the picture's scale, relative to the picture's own origin.
    Outline outline;
    /// For each point, the index of the outline vertex where the segment ending at it ends (0 for point 0).
    std::vector<int> segmentEnds;
    /// False when the shape's code or values give no shape at all, such as a code that no norm knows or an inclined
    /// leg shorter than the height it climbs; the table and the outline are then empty and the fit is the default's.
    bool bendable = true;
};

/// The geometry of `shape`, the position's shape copied and rewritten for the list's norm; its hook signs are
/// set on the way, as the picture shows them. Throws std::invalid_argument for a free form whose coordinates lie
/// outside the section list. A code that no norm knows, values that give points of no finite place, and a hook of
/// negative length, give a geometry that is not bendable.
BendingGeometry ComputeBendingGeometry(BIEGEFORM& shape, const ShapeSetting& setting, const PictureFrame& frame);

/// Sets the direction of every segment from its points and the bend angles and lengths in space.
void MeasureSegments(std::vector<BIEGEPUNKT>& points);

/// The outline of `points` at `scale`, each straight segment to its end point and each arc as its chords; the
/// arcs' start points get their arc data. The vertex of each point's segment end is in `segmentEnds`.
void TraceOutline(std::vector<BIEGEPUNKT>& points, float scale, Outline& outline, std::vector<int>& segmentEnds);

}  // namespace kolt

#pragma once
// Fitting a shape's point table into the bending list: free forms laid along their main direction, tall pictures
// turned on their side, and the scale and width range that the picture may take.

#include "bending/arc_trace.h"
#include "bending/shape_points.h"

namespace kolt {

/// What the bending list's columns leave for a picture, in list units that fit at scale 1.
struct PictureFrame {
    float oneRangeWidth = 0;    ///< the picture column
    float twoRangeWidth = 0;    ///< from the picture column to the table's right end
    float threeRangeWidth = 0;  ///< the whole table
    float textHeight = 0;       ///< the list's row height / 100
    float pictureFactor = 0.3f;
    bool millimetre = false;  ///< labels in whole millimetres
    int rangeLimit = 1;       ///< the widest range a picture may take; 0 gives range 0, placed like range 1
};

/// The picture values of one shape.
struct PictureFit {
    Extents extents;
    float height = 0;  ///< of the shape as it lay before a turn on its side
    float scale = 1;
    int widthRange = 1;          ///< 1 the picture column, 2 to the table's end, 3 the whole table
    int freeFormPointCount = 0;  ///< rows of the coordinate table; none unless above 0
    float shortestValue = 9999;  ///< the shortest labelled segment value
};

/// The length a drawn segment or projection shows: the value of `shape` it was drawn from, the nearest of those
/// within a few units in the last place, so that its label rounds as that value's column does, or else `drawn`, its
/// length as drawn. `reach` is the largest coordinate the segment was drawn between: a difference of coordinates lies
/// a few units in their last place from the value, which for a short leg far from the origin is far more than a few
/// units in the value's own.
float shownLength(const BIEGEFORM& shape, float drawn, float reach);

/// Orients the points of `table` and works out the picture's extents, scale and range. Straight segments that
/// show no value take their length in the plane; arcs without an arc length take theirs.
PictureFit FitShapePicture(ShapePoints& table, const BIEGEFORM& shape, const PictureFrame& frame);

}  // namespace kolt

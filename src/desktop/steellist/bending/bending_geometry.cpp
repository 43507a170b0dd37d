// The geometry of a bent position, worked out once for its picture and its BVBS record.

#include "bending/bending_geometry.h"

#include <algorithm>
#include <cmath>

#include "bending/arc_trace.h"
#include "bending/bending_list.h"
#include "bending/lines.h"
#include "bending/rotations.h"

namespace kolt {
namespace {

/// The shape of a code that no norm knows: it has no legs to draw or bend.
constexpr int unknownShape = 0;

bool finitePoints(const std::vector<BIEGEPUNKT>& points) {
    return std::ranges::all_of(points, [](const BIEGEPUNKT& point) {
        return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    });
}

/// Whether a hooked end has a hook of negative length: one the list gives, or the rest of a bar shorter than its
/// legs. No machine can bend it.
bool negativeHook(const BIEGEFORM& shape) {
    return (shape.startHookSide != 0 && shape.startHookLength < 0) ||
           (shape.endHookSide != 0 && shape.endHookLength < 0);
}

/// Whether the shape has no leg: a code that no norm knows, or a free form of fewer than two coordinates.
bool hasNoLeg(const BIEGEFORM& shape, const std::vector<BIEGEPUNKT>& points) {
    return shape.shapeNumber == unknownShape || (isFreeFormShape(shape.shapeNumber) && points.size() < 2);
}

}  // namespace

void MeasureSegments(std::vector<BIEGEPUNKT>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        points[i].direction = MakeLine({points[i - 1].x, points[i - 1].y}, {points[i].x, points[i].y}).direction;
        ComputeBendAngle(points, i);
    }
}

void TraceOutline(std::vector<BIEGEPUNKT>& points, float scale, Outline& outline, std::vector<int>& segmentEnds) {
    outline.clear();
    segmentEnds.assign(points.size(), 0);
    // Multiplied in the order the arcs use, so that an arc's start meets the vertex before it exactly.
    const auto append = [&](const BIEGEPUNKT& point) {
        outline.AddOutlinePoint((point.x + point.offsetX) * scale * displayUnitsPerListUnit,
                                (point.y + point.offsetY) * scale * displayUnitsPerListUnit,
                                point.z * scale * displayUnitsPerListUnit);
    };
    if (points.empty())
        return;
    append(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i - 1].bulge != 0)
            TraceArcSegment(points, i, scale, outline);
        else
            append(points[i]);
        segmentEnds[i] = outline.last();
    }
}

BendingGeometry ComputeBendingGeometry(BIEGEFORM& shape, const ShapeSetting& setting, const PictureFrame& frame) {
    BendingGeometry geometry;
    geometry.table = BuildShapePoints(shape, setting);
    if (hasNoLeg(shape, geometry.table.points) || !finitePoints(geometry.table.points) || negativeHook(shape)) {
        geometry.table = {};
        geometry.shape = shape;
        geometry.bendable = false;
        return geometry;
    }
    geometry.fit = FitShapePicture(geometry.table, shape, frame);
    MeasureSegments(geometry.table.points);
    // A frame that leaves no room gives no usable scale; the arcs are then traced at scale 1, so that the
    // record still gets their radii and angles.
    const float scale = std::isfinite(geometry.fit.scale) && geometry.fit.scale > 0 ? geometry.fit.scale : 1.0f;
    TraceOutline(geometry.table.points, scale, geometry.outline, geometry.segmentEnds);
    geometry.shape = shape;
    return geometry;
}

}  // namespace kolt

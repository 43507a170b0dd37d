#pragma once

// Containment of a point in a polygon, and the unit normal of a spatial polygon.
//
// Edge i runs from vertex i to vertex i + 1, both counted from 1; the results name edges by that number.

#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// Results of the containment tests.
namespace polygon_result {
inline constexpr int inside = 0;
inline constexpr int outside = -1;
}  // namespace polygon_result

/// Where `point` lies in the polygon (closed from the last vertex back to the first), by its winding number:
/// `inside`, `outside`, or the number of the first edge whose line passes within `tolerance` of the point.
/// The tolerance (default 1e-12) bounds the cross product of the edge and the point, an area, and a point on
/// an edge's extension beyond its ends counts as on it. Edges shorter than the tolerance in x and y are
/// skipped. No vertices, or a point or vertex that is not finite, give `outside`.
int QDB_GEOX_DPTINPOLY2D(const Vec2& point, std::span<const Vec2> vertices,
                         std::optional<double> tolerance = std::nullopt);

/// `QDB_GEOX_DPTINPOLY2D` for a spatial polygon, in the coordinate plane that its (Newell) normal is most
/// nearly perpendicular to. Where that normal cancels to its rounding or to a thousandth of the area the loops
/// enclose, as for a bow tie whose two loops enclose equal areas (its corners a little off the plane), the normal of the largest triangle of the fan from the first vertex takes its place; a polygon
/// whose vertices lie on one line is projected onto a plane through that line and the point. A point or vertex
/// that is not finite lies outside.
int QDB_GEOX_DPTINPOLY3D(const Vec3& point, std::span<const Vec3> vertices,
                         std::optional<double> tolerance = std::nullopt);

/// Where `point` lies in the polygon by the sum of the angles its edges subtend, in single precision. The
/// polygon is taken as listed (repeat the first vertex to close it). `inside` (0) or k > 0 when inside and on
/// edge k; `outside` (-1) or -k (k at least 2) when outside and on edge k. Vertices within `tolerance` of
/// the point are skipped. For a point on an edge only the edge number is reliable, not the side. A point or
/// vertex that is no number lies outside.
int QDB_GEOX_PTINPOLY(const Vec2f& point, std::span<const Vec2f> vertices, float tolerance);

/// The unit normal of the closed polygon by Newell's method, right-handed over the vertex order; the sums
/// unchanged when shorter than 1e-12 (the zero vector for fewer than three distinct vertices).
Vec3 QDB_GEOX_DPOLYNORM3D(std::span<const Vec3> vertices);

}  // namespace qvx::geo

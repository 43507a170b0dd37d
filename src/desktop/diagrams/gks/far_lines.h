#pragma once
// Lines that reach too far for Qt's dashing: beyond about 1e15 pixels a dash no longer moves the stroker's
// position on, and a dashed segment or curve that long is never finished; beyond about 1e15 pixels Qt no
// longer fills a polygon as it lies. Polylines are cut where they leave a box that holds every device, polygons
// are cut to it, and circles, ellipses and arcs larger than that box are not drawn.

#include <QPointF>
#include <QRectF>
#include <vector>

namespace qvx::g::gks {

/// The largest pixel coordinate handed to the painter: far beyond any device, still exact to 1e-4 pixels.
inline constexpr double farthest_pixel = 1e12;

/// Whether the whole rectangle lies within ±farthest_pixel.
bool is_near(const QRectF& box);

/// Whether every point lies within ±farthest_pixel.
bool all_near(const std::vector<QPointF>& points);

/// The parts of the polyline through `points` that lie within ±farthest_pixel, each a polyline of its own,
/// in their order along the line.
std::vector<std::vector<QPointF>> near_parts(const std::vector<QPointF>& points);

/// The polygon through `points` cut to the box of ±farthest_pixel, its parts beyond replaced by the box's
/// edges. Within the box it fills as the whole polygon does, by either fill rule.
std::vector<QPointF> near_polygon(const std::vector<QPointF>& points);

}  // namespace qvx::g::gks

#pragma once
// The vertex lists that draw one segment's own geometry, in the segment's coordinates: what the canvas
// uploads once and draws every frame until the segment changes.

#include <cstdint>
#include <span>
#include <vector>

#include "model/model_data.h"

namespace qvx::kit3d::detail {

struct Batch {
    /// Pairs of points, x y z each, for GL_LINES: the lines of two points.
    std::vector<float> lines;
    /// The points of the polylines of more than two points, one after the other, each drawn as a line strip
    /// from its first vertex for its count, so that a line pattern runs on along the whole polyline.
    std::vector<float> strips;
    std::vector<int> strip_firsts;
    std::vector<int> strip_counts;
    /// Triples of points for GL_TRIANGLES: the faces of polygons and circles.
    std::vector<float> faces;
    /// Pairs of points: the outlines of polygons and circles.
    std::vector<float> edges;
    /// The texts, drawn by the canvas in a pass of their own.
    std::vector<const TextShape*> texts;
};

/// Polygons of circles have this many corners.
constexpr int circle_corners = 128;

Batch make_batch(const Segment& segment);

/// The corners of a circle, counter-clockwise about its normal.
std::vector<Point> circle_outline(const CircleShape& circle);

/// Triangles that cover a simple polygon (convex or not), as indices into `points` in threes. The outline may
/// also come back to itself: along a cut to a hole, in a spike out and back, or through a corner it passed
/// before, as two squares meeting at a corner, in any order of its passes there. Degenerate polygons (fewer than
/// three corners, or all on a line) give none.
std::vector<std::uint32_t> triangulate(std::span<const Point> points);

}  // namespace qvx::kit3d::detail

/*
 * Turns a segment's shapes into flat lists of floats, three to a point, sorted by how they are
 * drawn. `make_batch` takes the shapes in key order: lines go to pairs or strips, polygons and
 * circles to faces plus an outline, and texts are only pointed at, so a batch must not be used
 * once its segment's texts are gone. Attributes play no part here, so a change of colour or
 * visibility leaves these lists the same.
 */
#include "render/batch.h"

#include <cmath>
#include <numbers>

namespace qvx::kit3d::detail {
namespace {

void append(std::vector<float>& into, Point p) {
    into.insert(into.end(), {p.x, p.y, p.z});
}

void append_polyline(std::vector<float>& into, std::span<const Point> points, bool closed) {
    if (points.size() < 2)
        return;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        append(into, points[i]);
        append(into, points[i + 1]);
    }
    // With two points the closing pair would be the first one over again. A closed square gives 4
    // pairs, which is 24 floats.
    if (closed && points.size() > 2) {
        append(into, points.back());
        append(into, points.front());
    }
}

void append_line(Batch& batch, std::span<const Point> points) {
    if (points.size() <= 2) {
        append_polyline(batch.lines, points, false);
        return;
    }
    // Taken before the points go in: after a polyline of 5 points `strips` holds 15 floats, so the
    // next one starts at vertex 5.
    batch.strip_firsts.push_back(int(batch.strips.size() / 3));
    batch.strip_counts.push_back(int(points.size()));
    for (const Point& p : points)
        append(batch.strips, p);
}

void append_area(Batch& batch, std::span<const Point> points) {
    for (const std::uint32_t index : triangulate(points))
        append(batch.faces, points[index]);
    append_polyline(batch.edges, points, true);
}

}  // namespace

std::vector<Point> circle_outline(const CircleShape& circle) {
    const Vector n = length(circle.normal) > 0 ? normalized(circle.normal) : Vector{0, 0, 1};
    // Near the x axis the cross product with x would shrink towards zero, so y takes over there.
    // For a normal of (0, 0, 1), u is (0, 1, 0) and v is (-1, 0, 0): corner 0 lies towards +y and
    // corner 32, a quarter turn on, towards -x.
    const Vector u = normalized(cross(n, std::abs(n.x) < 0.9f ? Vector{1, 0, 0} : Vector{0, 1, 0}));
    const Vector v = cross(n, u);
    std::vector<Point> outline;
    outline.reserve(circle_corners);
    for (int k = 0; k < circle_corners; ++k) {
        const double angle = 2 * std::numbers::pi * k / circle_corners;
        outline.push_back(circle.centre + u * (circle.radius * float(std::cos(angle))) +
                          v * (circle.radius * float(std::sin(angle))));
    }
    return outline;
}

Batch make_batch(const Segment& segment) {
    Batch batch;
    for (const auto& entry : segment.shapes) {
        const Shape& shape = entry.second;
        if (const auto* line = std::get_if<LineShape>(&shape))
            append_line(batch, line->points);
        else if (const auto* polygon = std::get_if<PolygonShape>(&shape))
            append_area(batch, polygon->points);
        else if (const auto* circle = std::get_if<CircleShape>(&shape))
            append_area(batch, circle_outline(*circle));
        else if (const auto* text = std::get_if<TextShape>(&shape))
            batch.texts.push_back(text);
    }
    return batch;
}

}  // namespace qvx::kit3d::detail

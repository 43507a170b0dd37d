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

/// The normal of a polygon by Newell's method: its length is twice the polygon's area. In double, so that the
/// products of coordinates neither vanish for a polygon of a picometre nor overflow for one of 1e20.
struct AreaNormal {
    double x = 0;
    double y = 0;
    double z = 0;
};

AreaNormal area_normal(std::span<const Point> points) {
    AreaNormal n;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        n.x += (double(a.y) - b.y) * (double(a.z) + b.z);
        n.y += (double(a.z) - b.z) * (double(a.x) + b.x);
        n.z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return n;
}

struct Flat {
    double x;
    double y;
};

double turn(Flat a, Flat b, Flat c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool inside_triangle(Flat p, Flat a, Flat b, Flat c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

}  // namespace

std::vector<std::uint32_t> triangulate(std::span<const Point> points) {
    std::vector<std::uint32_t> triangles;
    if (points.size() < 3)
        return triangles;
    const AreaNormal n = area_normal(points);
    if (n.x == 0 && n.y == 0 && n.z == 0)
        return triangles;
    // Drop the axis the normal is largest along, keeping the corners counter-clockwise in the plane left.
    const double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    std::vector<Flat> flat;
    flat.reserve(points.size());
    for (const Point& p : points) {
        if (az >= ax && az >= ay)
            flat.push_back(n.z > 0 ? Flat{p.x, p.y} : Flat{p.y, p.x});
        else if (ax >= ay)
            flat.push_back(n.x > 0 ? Flat{p.y, p.z} : Flat{p.z, p.y});
        else
            flat.push_back(n.y > 0 ? Flat{p.z, p.x} : Flat{p.x, p.z});
    }
    std::vector<std::uint32_t> left(points.size());
    for (std::uint32_t i = 0; i < left.size(); ++i)
        left[i] = i;
    // Ear clipping: cut off a convex corner whose triangle holds no other corner, until three are left.
    std::size_t misses = 0;
    std::size_t at = 0;
    while (left.size() > 3 && misses < left.size()) {
        const std::size_t count = left.size();
        const std::uint32_t a = left[(at + count - 1) % count], b = left[at % count], c = left[(at + 1) % count];
        bool ear = turn(flat[a], flat[b], flat[c]) > 0;
        for (std::size_t k = 0; ear && k < count; ++k) {
            const std::uint32_t other = left[k];
            if (other != a && other != b && other != c && inside_triangle(flat[other], flat[a], flat[b], flat[c]))
                ear = false;
        }
        if (ear) {
            triangles.insert(triangles.end(), {a, b, c});
            left.erase(left.begin() + std::ptrdiff_t(at % count));
            misses = 0;
        } else {
            ++at;
            ++misses;
        }
        at %= left.size();
    }
    if (left.size() == 3 && turn(flat[left[0]], flat[left[1]], flat[left[2]]) != 0)
        triangles.insert(triangles.end(), {left[0], left[1], left[2]});
    return triangles;
}

std::vector<Point> circle_outline(const CircleShape& circle) {
    const Vector n = length(circle.normal) > 0 ? normalized(circle.normal) : Vector{0, 0, 1};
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

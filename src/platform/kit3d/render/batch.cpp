#include "render/batch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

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

/// The reflex corners of a polygon by where they lie, so that an ear is checked only against the corners near it.
/// Only a reflex corner can lie inside an ear of a simple polygon; corners that turn convex or are cut off stay
/// listed and are skipped.
class ReflexGrid {
  public:
    ReflexGrid(const std::vector<Flat>& flat, const std::vector<std::uint32_t>& reflex) {
        for (const std::uint32_t i : reflex) {
            low_.x = std::min(low_.x, flat[i].x), low_.y = std::min(low_.y, flat[i].y);
            high_.x = std::max(high_.x, flat[i].x), high_.y = std::max(high_.y, flat[i].y);
        }
        side_ = std::max<std::size_t>(1, std::size_t(std::sqrt(double(reflex.size()))));
        cells_.resize(side_ * side_);
        for (const std::uint32_t i : reflex)
            cells_[cell(column(flat[i].x), row(flat[i].y))].push_back(i);
    }

    /// Whether `wanted` holds for a listed corner within the box of `a`, `b` and `c`. Corners for which `live`
    /// no longer holds are dropped from the list as they are met.
    template <typename Live, typename Wanted>
    bool any_in_box(Flat a, Flat b, Flat c, const Live& live, const Wanted& wanted) {
        if (cells_.empty() || !(low_.x <= high_.x))
            return false;
        const std::size_t first_column = column(std::min({a.x, b.x, c.x}));
        const std::size_t last_column = column(std::max({a.x, b.x, c.x}));
        const std::size_t first_row = row(std::min({a.y, b.y, c.y}));
        const std::size_t last_row = row(std::max({a.y, b.y, c.y}));
        for (std::size_t y = first_row; y <= last_row; ++y) {
            for (std::size_t x = first_column; x <= last_column; ++x) {
                std::vector<std::uint32_t>& corners = cells_[cell(x, y)];
                std::erase_if(corners, [&](std::uint32_t i) { return !live(i); });
                for (const std::uint32_t i : corners) {
                    if (wanted(i))
                        return true;
                }
            }
        }
        return false;
    }

  private:
    // The cell along one axis, held to the grid: a coordinate outside the corners' box (or NaN) takes the nearest.
    std::size_t index(double value, double low, double high) const {
        const double at = high > low ? (value - low) / (high - low) * double(side_) : 0;
        return at >= 0 ? std::min(side_ - 1, std::size_t(std::min(at, double(side_)))) : 0;
    }
    std::size_t column(double x) const { return index(x, low_.x, high_.x); }
    std::size_t row(double y) const { return index(y, low_.y, high_.y); }
    std::size_t cell(std::size_t x, std::size_t y) const { return y * side_ + x; }

    Flat low_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Flat high_{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::size_t side_ = 1;
    std::vector<std::vector<std::uint32_t>> cells_;
};

/// Cuts the polygon `flat` (counter-clockwise) into triangles by ear clipping: a convex corner whose triangle holds
/// no other corner is cut off, until three are left. Corners are kept in a ring, so that cutting one costs nothing.
void clip_ears(const std::vector<Flat>& flat, std::vector<std::uint32_t>& triangles) {
    const std::size_t n = flat.size();
    std::vector<std::uint32_t> previous(n), next(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        previous[i] = std::uint32_t((i + n - 1) % n);
        next[i] = std::uint32_t((i + 1) % n);
    }
    // Corners that add no area leave the ring before any ear is looked for: a corner given again at once (or the
    // first again at the end), and the tip of a spike that runs out and comes back along itself. Neither makes an
    // ear of its own, so neither would ever be cut. Dropping one may leave its neighbours such a corner in turn.
    std::vector<char> dropped(n);
    std::size_t left = n;
    const auto adds_nothing = [&](std::uint32_t i) {
        const Flat a = flat[previous[i]], b = flat[i], c = flat[next[i]];
        const bool repeat = b.x == a.x && b.y == a.y;
        const bool turns_back = turn(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0;
        return repeat || turns_back;
    };
    std::vector<std::uint32_t> pending(n);
    std::iota(pending.rbegin(), pending.rend(), 0u);
    while (!pending.empty() && left > 3) {
        const std::uint32_t i = pending.back();
        pending.pop_back();
        if (dropped[i] || !adds_nothing(i))
            continue;
        next[previous[i]] = next[i];
        previous[next[i]] = previous[i];
        dropped[i] = 1;
        --left;
        pending.push_back(next[i]);
        pending.push_back(previous[i]);
    }
    const auto reflex_at = [&](std::uint32_t i) { return turn(flat[previous[i]], flat[i], flat[next[i]]) <= 0; };
    std::vector<char> reflex(n);
    std::vector<std::uint32_t> reflex_corners;
    for (std::uint32_t i = 0; i < n; ++i) {
        reflex[i] = !dropped[i] && reflex_at(i);
        if (reflex[i])
            reflex_corners.push_back(i);
    }
    ReflexGrid grid(flat, reflex_corners);
    std::size_t reflex_left = reflex_corners.size();
    const auto still_reflex = [&](std::uint32_t i, bool now) {
        if (reflex[i] && !now)
            --reflex_left;
        reflex[i] = reflex[i] && now;
    };
    std::size_t misses = 0;
    std::uint32_t b = 0;
    while (dropped[b])
        ++b;
    while (left > 3 && misses < left) {
        const std::uint32_t a = previous[b], c = next[b];
        const bool ear = turn(flat[a], flat[b], flat[c]) > 0 &&
                         !(reflex_left > 0 &&
                           grid.any_in_box(
                               flat[a], flat[b], flat[c], [&](std::uint32_t other) { return reflex[other] != 0; },
                               [&](std::uint32_t other) {
                                   return other != a && other != b && other != c &&
                                          inside_triangle(flat[other], flat[a], flat[b], flat[c]);
                               }));
        if (!ear) {
            b = next[b];
            ++misses;
            continue;
        }
        triangles.insert(triangles.end(), {a, b, c});
        next[a] = c;
        previous[c] = a;
        still_reflex(b, false);
        --left;
        // Cutting an ear only turns its neighbours further convex; one that was convex is never looked for again.
        still_reflex(a, reflex_at(a));
        still_reflex(c, reflex_at(c));
        misses = 0;
        // Going on past the next corner cuts the ring round by round, so that ears stay small where a fan about
        // one corner would span the polygon and meet every corner listed.
        b = next[c];
    }
    const std::uint32_t a = previous[b], c = next[b];
    if (left == 3 && turn(flat[a], flat[b], flat[c]) != 0)
        triangles.insert(triangles.end(), {a, b, c});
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
    clip_ears(flat, triangles);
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

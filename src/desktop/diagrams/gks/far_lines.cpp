#include "gks/far_lines.h"

#include <cmath>
#include <optional>
#include <utility>

namespace qvx::g::gks {
namespace {

bool is_near(const QPointF& point) {
    return std::fabs(point.x()) <= farthest_pixel && std::fabs(point.y()) <= farthest_pixel;
}

/// One edge of the box: the points with `sign` × coordinate `axis` <= farthest_pixel lie inside.
struct BoxEdge {
    int axis;  // 0 x, 1 y
    double sign;

    double reach(const QPointF& point) const { return sign * (axis == 0 ? point.x() : point.y()); }
    bool holds(const QPointF& point) const { return reach(point) <= farthest_pixel; }
    /// Where the segment from `inside` to `outside` meets the edge. The crossing lies on the edge itself; its
    /// other coordinate is measured from the end inside, so that an end far beyond does not take its precision.
    /// Both ends can lie far beyond other edges: a line along the edge's axis keeps its other coordinate exactly.
    QPointF crossing(const QPointF& inside, const QPointF& outside) const {
        const double t = (farthest_pixel - reach(inside)) / (reach(outside) - reach(inside));
        const double on_edge = sign * farthest_pixel;
        if (axis == 0) {
            return {on_edge, inside.y() + t * (outside.y() - inside.y())};
        }
        return {inside.x() + t * (outside.x() - inside.x()), on_edge};
    }
};

constexpr BoxEdge box_edges[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}};

/// The part of the segment from `from` to `to` within the box, cut at one edge after the other.
std::optional<std::pair<QPointF, QPointF>> near_part(QPointF from, QPointF to) {
    for (const BoxEdge& edge : box_edges) {
        const bool from_inside = edge.holds(from);
        const bool to_inside = edge.holds(to);
        if (!from_inside && !to_inside) {
            return std::nullopt;
        }
        if (!from_inside) {
            from = edge.crossing(to, from);
        } else if (!to_inside) {
            to = edge.crossing(from, to);
        }
    }
    return std::pair{from, to};
}

/// The polygon cut to one edge of the box (the closed polygon walked once).
std::vector<QPointF> cut_to(const BoxEdge& edge, const std::vector<QPointF>& polygon) {
    std::vector<QPointF> cut;
    for (std::size_t at = 0; at < polygon.size(); ++at) {
        const QPointF& from = polygon[at == 0 ? polygon.size() - 1 : at - 1];
        const QPointF& to = polygon[at];
        if (edge.holds(to)) {
            if (!edge.holds(from)) {
                cut.push_back(edge.crossing(to, from));
            }
            cut.push_back(to);
        } else if (edge.holds(from)) {
            cut.push_back(edge.crossing(from, to));
        }
    }
    return cut;
}

}  // namespace

std::vector<QPointF> near_polygon(const std::vector<QPointF>& points) {
    std::vector<QPointF> polygon = points;
    for (const BoxEdge& edge : box_edges) {
        polygon = cut_to(edge, polygon);
    }
    return polygon;
}

bool is_near(const QRectF& box) {
    return is_near(box.topLeft()) && is_near(box.bottomRight());
}

bool all_near(const std::vector<QPointF>& points) {
    for (const QPointF& point : points) {
        if (!is_near(point))
            return false;
    }
    return true;
}

std::vector<std::vector<QPointF>> near_parts(const std::vector<QPointF>& points) {
    std::vector<std::vector<QPointF>> parts;
    bool continues = false;  // whether the last part ends at the current point
    for (std::size_t at = 1; at < points.size(); ++at) {
        const auto part = near_part(points[at - 1], points[at]);
        if (!part) {
            continues = false;
            continue;
        }
        if (!continues)
            parts.push_back({part->first});
        parts.back().push_back(part->second);
        continues = is_near(points[at]);
    }
    if (points.size() == 1 && is_near(points[0]))
        parts.push_back(points);
    return parts;
}

}  // namespace qvx::g::gks

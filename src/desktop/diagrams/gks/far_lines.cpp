#include "gks/far_lines.h"

#include <cmath>
#include <optional>
#include <utility>

namespace qvx::g::gks {
namespace {

bool is_near(const QPointF& point) {
    return std::fabs(point.x()) <= farthest_pixel && std::fabs(point.y()) <= farthest_pixel;
}

/// The part of the segment from `from` to `to` within the box, by the parameters where it enters and leaves.
std::optional<std::pair<QPointF, QPointF>> near_part(const QPointF& from, const QPointF& to) {
    const QPointF delta = to - from;
    double enter = 0, leave = 1;
    // Each edge of the box as p · t <= q along the segment's parameter t.
    const double p[] = {-delta.x(), delta.x(), -delta.y(), delta.y()};
    const double q[] = {from.x() + farthest_pixel, farthest_pixel - from.x(), from.y() + farthest_pixel,
                        farthest_pixel - from.y()};
    for (int edge = 0; edge < 4; ++edge) {
        if (p[edge] == 0) {
            if (q[edge] < 0) return std::nullopt;
            continue;
        }
        const double t = q[edge] / p[edge];
        if (p[edge] < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    if (enter > leave) return std::nullopt;
    return std::pair{from + enter * delta, from + leave * delta};
}

}  // namespace

bool is_near(const QRectF& box) {
    return is_near(box.topLeft()) && is_near(box.bottomRight());
}

bool all_near(const std::vector<QPointF>& points) {
    for (const QPointF& point : points) {
        if (!is_near(point)) return false;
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
        if (!continues) parts.push_back({part->first});
        parts.back().push_back(part->second);
        continues = is_near(points[at]);
    }
    if (points.size() == 1 && is_near(points[0])) parts.push_back(points);
    return parts;
}

}  // namespace qvx::g::gks

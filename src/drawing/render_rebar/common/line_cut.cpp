#include "qvx/model/cad/line_cut.h"

#include <algorithm>
#include <cmath>

namespace qvx::model::cad {
namespace {

// p * q - r * s, within about a rounding of the result, where the two products are far larger than it.
double difference_of_products(double p, double q, double r, double s) {
    const double rs = r * s;
    const double rounding = std::fma(-r, s, rs);
    return std::fma(p, q, -rs) + rounding;
}

// Where the line from `a` to `b` meets side `side` of `box` (left, right, top, bottom). The points p of the line
// are those with along.x * p.y - along.y * p.x = a.y * b.x - a.x * b.y: worked out so, a line between two points
// 1e30 out meets the box where it does, where stepping from `a` would lose all but the first digits there.
QPointF on_side(const QPointF& a, const QPointF& b, const QRectF& box, int side) {
    const QPointF along = b - a;
    const double offset = difference_of_products(a.y(), b.x(), a.x(), b.y());
    if (side < 2) {
        const double x = side == 0 ? box.left() : box.right();
        return {x, (offset + along.y() * x) / along.x()};
    }
    const double y = side == 2 ? box.top() : box.bottom();
    return {(along.x() * y - offset) / along.y(), y};
}

// How far `p` lies off `box`, 0 for a point on it.
double off_box(const QPointF& p, const QRectF& box) {
    return std::max({box.left() - p.x(), p.x() - box.right(), box.top() - p.y(), p.y() - box.bottom(), 0.0});
}

// Where the line from `a` to `b` crosses the edge of `box` on the side of `end`, one of the two; `end` itself where it
// lies within the box. Of the sides beyond which `end` lies, that whose crossing lies on the box is taken, the nearer
// where rounding leaves both just off it: which side a line 1e100 out crosses first cannot be told from where along
// the line it does, and the other side's crossing may lie as far out as the line comes from.
QPointF crossing_at(const QPointF& a, const QPointF& b, const QRectF& box, const QPointF& end) {
    const bool beyond[] = {end.x() < box.left(), end.x() > box.right(), end.y() < box.top(), end.y() > box.bottom()};
    std::optional<QPointF> best;
    for (int side = 0; side < 4; ++side) {
        if (!beyond[side]) {
            continue;
        }
        const QPointF point = on_side(a, b, box, side);
        if (!best || off_box(point, box) < off_box(*best, box)) {
            best = point;
        }
    }
    return best.value_or(end);
}

}  // namespace

std::optional<std::pair<QPointF, QPointF>> cut_line(const QPointF& a, const QPointF& b, const QRectF& box) {
    const QPointF along = b - a;
    const double steps[] = {-along.x(), along.x(), -along.y(), along.y()};
    const double room[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    double from = 0;
    double to = 1;
    for (int side = 0; side < 4; ++side) {
        if (steps[side] == 0) {
            if (room[side] < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double at = room[side] / steps[side];
        if (steps[side] < 0) {
            from = std::max(from, at);
        } else {
            to = std::min(to, at);
        }
        if (from > to) {
            return std::nullopt;
        }
    }
    return std::pair{crossing_at(a, b, box, a), crossing_at(a, b, box, b)};
}

}  // namespace qvx::model::cad

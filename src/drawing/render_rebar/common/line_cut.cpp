#include "qvx/model/cad/line_cut.h"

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

}  // namespace

std::optional<std::pair<QPointF, QPointF>> cut_line(const QPointF& a, const QPointF& b, const QRectF& box) {
    const QPointF along = b - a;
    const double steps[] = {-along.x(), along.x(), -along.y(), along.y()};
    const double room[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    double from = 0;
    double to = 1;
    int enters = -1;
    int leaves = -1;
    for (int side = 0; side < 4; ++side) {
        if (steps[side] == 0) {
            if (room[side] < 0) {
                return std::nullopt;
            }
            continue;
        }
        const double at = room[side] / steps[side];
        if (steps[side] < 0 && at > from) {
            from = at;
            enters = side;
        } else if (steps[side] > 0 && at < to) {
            to = at;
            leaves = side;
        }
        if (from > to) {
            return std::nullopt;
        }
    }
    return std::pair{enters < 0 ? a : on_side(a, b, box, enters), leaves < 0 ? b : on_side(a, b, box, leaves)};
}

}  // namespace qvx::model::cad

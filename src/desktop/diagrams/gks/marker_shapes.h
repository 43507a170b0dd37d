#pragma once
// The shapes of the markers, drawn alike by both devices.

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <cmath>

#include "gks/conventions.h"
#include "gks/far_lines.h"
#include "gks/finite_points.h"
#include "qvx/g/gks_types.h"

namespace qvx::g::gks {

/// Whether the pixel nearest to `point` lies in `box`, for points of any size.
inline bool holds_pixel(const QRect& box, const QPointF& point) {
    const double x = std::floor(point.x() + 0.5);
    const double y = std::floor(point.y() + 0.5);
    return x >= box.left() && x <= box.right() && y >= box.top() && y <= box.bottom();
}

/// Draws a marker of `type` (1 dot, 2 plus, 3 asterisk, 4 circle, 5 cross) at each of the `count` points,
/// reaching `half` world units from its centre, with the painter's pen and brush. `pixel` maps a world point
/// (x, y), given in double precision, to device pixels. Markers whose centre lies outside a clip box that is
/// not null are left out, as are markers at a point that is no finite number and all markers of a size that is
/// none. Parts of a marker beyond the far box are not drawn.
template <class ToPixel>
void draw_markers(QPainter& painter, int type, float half, const tagKoord2D* points, int count, ToPixel pixel,
                  const QRect& clip_box = {}) {
    if (!std::isfinite(half)) {
        return;
    }
    // An arm runs from one end through the centre to the other. Cut at the far box, each half is measured from
    // the centre, so that ends far beyond do not take the precision of where the arm crosses the picture.
    const auto arm = [&](double x, double y, double dx, double dy) {
        const QPointF first = pixel(x + dx, y + dy);
        const QPointF last = pixel(x - dx, y - dy);
        if (is_near(QRectF(first, last))) {
            painter.drawLine(first, last);
            return;
        }
        for (const auto& part : near_parts({first, pixel(x, y), last})) {
            painter.drawLine(part.front(), part.back());
        }
    };
    const double e = half;
    for (int at = 0; points && at < count; ++at) {
        if (!is_finite(points[at])) {
            continue;
        }
        const double x = points[at].x;
        const double y = points[at].y;
        const QPointF centre = pixel(x, y);
        if (!clip_box.isNull() && !holds_pixel(clip_box, centre)) {
            continue;
        }
        switch (type) {
            case marker_type::dot:
                if (is_near(QRectF(centre, centre))) {
                    painter.drawPoint(centre);
                }
                break;
            case marker_type::asterisk:
                arm(x, y, e, e);
                arm(x, y, e, -e);
                [[fallthrough]];
            case marker_type::plus:
                arm(x, y, 0, e);
                arm(x, y, e, 0);
                break;
            case marker_type::circle:
                if (const QRectF box = QRectF(pixel(x - e, y + e), pixel(x + e, y - e)).normalized(); is_near(box)) {
                    painter.drawEllipse(box);
                }
                break;
            case marker_type::cross:
                arm(x, y, e, e);
                arm(x, y, e, -e);
                break;
            default:
                break;
        }
    }
}

}  // namespace qvx::g::gks

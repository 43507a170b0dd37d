/*
 * Turns a chain of bar curves and dimension records into a list of draw items and paints that list
 * into an image. Geometry stays in world units until painting: each item carries an optional world
 * box and a closure, and the closure maps its points through the world-to-image transform when
 * `paint_items` calls it. Line widths and text gaps are given in centimetres on paper and become
 * pixels through `Surface`, so they do not grow with the scale of the bar. Curves are first
 * flattened to straight pieces, which is the form `cut_to` can clip.
 */
#include "drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "angles.h"
#include "qvx/model/cad/line_cut.h"

namespace quorvex::model::cad::v1 {
namespace {

using qvx::geo::Point3d;
using qvx::geo::Vector3d;

// A picture turned by a quarter turn shows (1, 0) of the world pointing up.
double view_angle(const QTransform& view) {
    // The y of a painter points down, hence the minus: (1, 0) mapped to (0, -1) gives 90 degrees.
    const QPointF x = view.map(QPointF(1, 0));
    return std::atan2(-x.y(), x.x()) * radians_to_degrees;
}

struct Placement {
    double angle;
    Qt::Alignment alignment;
};

// The text angle and alignment of a dimension at `dimension_angle` (degrees) on `side`: upright in the
// picture, on the same side of its segment also when turned by a half turn.
Placement text_placement(double dimension_angle, int side, const QTransform& view) {
    const Qt::Alignment above = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment below = Qt::AlignHCenter | Qt::AlignBottom;
    const Qt::Alignment first = side == 1 ? above : below;
    const Qt::Alignment second = side == 1 ? below : above;
    const double seen = view_angle(view);
    const bool turned = std::abs(seen - 90) < 0.001;
    Placement result{seen - dimension_angle, turned ? second : first};
    const Qt::Alignment other = turned ? first : second;
    if (result.angle < -90.01) {
        result.angle += 180;
        result.alignment = other;
    } else if (result.angle > 90.01) {
        result.angle -= 180;
        result.alignment = other;
    }
    return result;
}

QPointF xy(const Point3d& p) {
    return {p.x(), p.y()};
}

// `p` in the x-y plane for a painter path; raises where the path would leave it out, so that no leg of the bar
// goes missing from its picture.
QPointF path_point(const Point3d& p) {
    // The test is written as a negated "less than" so that NaN, for which each comparison is
    // false, raises too.
    if (!(std::abs(p.x()) < largest_path_coordinate && std::abs(p.y()) < largest_path_coordinate)) {
        throw std::runtime_error("the bar reaches too far to be drawn");
    }
    return xy(p);
}

void draw_dimension(QPainter& painter, const Surface& surface, const QTransform& view, const QTransform& to_image,
                    const DimensionRecord& record) {
    const Point3d middle((record.from.x() + record.to.x()) / 2, (record.from.y() + record.to.y()) / 2,
                         (record.from.z() + record.to.z()) / 2);
    const Vector3d u = (record.to - record.from).normal();
    // For a segment along +x this gives (0, 1), the left of the direction; side 0 takes the
    // opposite.
    Vector3d p = u.crossProduct(Vector3d(0, 0, -1)).normal();
    if (record.side == 0) {
        p = p * -1;
    }
    const double dimension_angle = std::atan2(-u.y(), u.x()) * radians_to_degrees;
    if (record.style) {
        painter.setPen(line_pen(surface, Qt::DotLine));
        painter.drawLine(to_image.map(xy(record.from)), to_image.map(xy(record.to)));
    }
    painter.setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const Placement placement = text_placement(dimension_angle, record.side, view);
    // Subtracting the mapped origin removes the view's translation and leaves only the turned
    // direction. The 0.05 cm is then added in pixels, about 1.4 at 72 dots per inch, whatever the
    // scale of the bar.
    const QPointF offset = view.map(QPointF(p.x(), p.y())) - view.map(QPointF(0, 0));
    const QPointF anchor = to_image.map(xy(middle)) + surface.pixels(0.05) * offset;
    QFont font = painter.font();
    // A point size follows the resolution stored in the image, not `surface`.
    font.setPointSize(7);
    painter.setFont(font);
    painter.translate(anchor);
    painter.rotate(placement.angle);
    draw_text_at(painter, 0, 0, placement.alignment, QString::fromStdString(record.text));
    painter.rotate(-placement.angle);
    painter.translate(-anchor);
}

}  // namespace

// With a box from 0 to 10 both ways, the path (-5, 5), (5, 5), (15, 5) becomes (0, 5), (5, 5),
// (10, 5). The first piece enters at the edge and needs a move; the second goes on from (5, 5)
// without one, so the corner keeps its pen join. It ends at 10 instead of 15, so a later piece
// starts with a move again. Only line elements are kept.
QPainterPath cut_to(const QPainterPath& path, const QRectF& box) {
    if (box.contains(path.boundingRect())) {
        return path;
    }
    QPainterPath cut;
    // Whether the last piece drawn ended at `position`, so that the next one goes on from there.
    bool going_on = false;
    QPointF position;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        const auto piece = element.type == QPainterPath::LineToElement ? qvx::model::cad::cut_line(position, point, box)
                                                                       : std::nullopt;
        if (piece) {
            if (!going_on || piece->first != position) {
                cut.moveTo(piece->first);
            }
            cut.lineTo(piece->second);
        }
        going_on = piece && piece->second == point;
        position = point;
    }
    return cut;
}

QPen line_pen(const Surface& surface, Qt::PenStyle style) {
    return QPen(QBrush(Qt::black, Qt::SolidPattern), surface.pixels(0.04), style, Qt::SquareCap, Qt::BevelJoin);
}

PathBeyondItsPoints::PathBeyondItsPoints(std::size_t held)
    : std::runtime_error("the bar's path holds more points than it may: " + std::to_string(held)), points(held) {}

QPainterPath curve_to_path(const qvx::geo::PolyCurve3d& curve, std::size_t most_points) {
    QPainterPath path;
    if (curve.empty()) {
        return path;
    }
    // The only move in the path: each later curve is taken to start where the one before it ended.
    path.moveTo(path_point(curve.at(0)->startPoint()));
    for (int i = 0; i < curve.size(); ++i) {
        const qvx::geo::Curve3d& piece = *curve.at(i);
        if (piece.objectType() == qvx::geo::Curve3d::ARC3D) {
            for (const Point3d& point : piece.getPolygonalApproximation(0.001)) {
                path.lineTo(path_point(point));
            }
            // Checked after a whole arc is added, so the path can pass the limit by that arc's
            // points: with a limit of 1000, 990 points and 50 more raise with 1040.
            if (static_cast<std::size_t>(path.elementCount()) > most_points) {
                throw PathBeyondItsPoints(static_cast<std::size_t>(path.elementCount()));
            }
        } else {
            path.lineTo(path_point(piece.endPoint()));
        }
    }
    return path;
}

DrawItem bar_item(QPainterPath path) {
    std::optional<QRectF> box;
    if (!path.isEmpty()) {
        // The box has to be taken before `path` is moved into the closure below.
        box = path.boundingRect();
    }
    return {box, [path = std::move(path)](QPainter& painter, const Surface& surface, const QTransform&,
                                          const QTransform& to_image) {
                painter.setPen(line_pen(surface));
                // Mapping the path instead of setting a transform on the painter keeps the pen
                // width in pixels.
                painter.drawPath(to_image.map(path));
            }};
}

DrawItem dimension_item(const DimensionRecord& record) {
    // The text stands at the middle; only a dimension with a style draws its line.
    const QPointF middle((record.from.x() + record.to.x()) / 2, (record.from.y() + record.to.y()) / 2);
    // `normalized` is needed because `to` may lie left of or below `from`, which would give a
    // negative width or height.
    const QRectF box = record.style ? QRectF(xy(record.from), xy(record.to)).normalized() : QRectF(middle, middle);
    return {box, [record](QPainter& painter, const Surface& surface, const QTransform& view,
                          const QTransform& to_image) { draw_dimension(painter, surface, view, to_image, record); }};
}

void paint_items(QImage& image, const std::vector<DrawItem>& items, const Surface& surface, const QTransform& view,
                 const QTransform& world_to_image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    try {
        for (const DrawItem& item : items) {
            if (item.draw) {
                painter.save();
                item.draw(painter, surface, view, world_to_image);
                painter.restore();
            }
        }
    } catch (...) {
        // An item that raises skips its `restore`. Painting ends here before the exception goes
        // on, and what was painted so far stays in `image`.
        painter.end();
        throw;
    }
    painter.end();
}

void draw_text_at(QPainter& painter, double x, double y, Qt::Alignment alignment, const QString& text) {
    // The text is laid out in a huge square placed so that the aligned edge or centre falls on (x,
    // y), which spares measuring the text. For y = 0 the square starts at -32767 for bottom
    // alignment, at -16383.5 for centred and at 0 for top, where the text hangs down from the
    // point.
    constexpr double size = 32767;
    QPointF corner(x, y - size);
    if (alignment & Qt::AlignHCenter) {
        corner.rx() -= size / 2;
    } else if (alignment & Qt::AlignRight) {
        corner.rx() -= size;
    }
    if (alignment & Qt::AlignVCenter) {
        corner.ry() += size / 2;
    } else if (alignment & Qt::AlignTop) {
        corner.ry() += size;
    }
    painter.drawText(QRectF(corner, QSizeF(size, size)), static_cast<int>(alignment), text);
}

}  // namespace quorvex::model::cad::v1

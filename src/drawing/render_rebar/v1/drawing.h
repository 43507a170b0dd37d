#pragma once
// The draw list of a first-generation bar picture: what each item draws, and the styles they share.

#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "qvx/model/cad/v1/barmark.h"

class QImage;
class QPainter;

namespace quorvex::model::cad::v1 {

/// What every drawing function gets besides the painter. Paper sizes are centimetres, turned into pixels
/// with `pixels(cm)`.
struct Surface {
    double dpi = 72;
    double dots_per_metre = 72 / 0.0254;

    double pixels(double centimetres) const { return centimetres * dots_per_metre * 0.01; }
};

using DrawFunction =
    std::function<void(QPainter&, const Surface&, const QTransform& view, const QTransform& world_to_image)>;

/// One entry of the draw list. Items with a world box make up the picture's extent; the hook and
/// end-treatment symbols have none.
struct DrawItem {
    std::optional<QRectF> world_box;
    DrawFunction draw;
};

/// A painter path ignores a point whose coordinate is this large or more, or not finite, and goes on without it.
inline constexpr double largest_path_coordinate = 1e128;

/// The pen of the bar axis, the hooks and the end treatments: black, 0.04 cm, square cap, bevel join.
QPen line_pen(const Surface& surface, Qt::PenStyle style = Qt::SolidLine);

/// Raised by `curve_to_path` where the path holds more points than it may; `points` is what it held then.
class PathBeyondItsPoints : public std::runtime_error {
  public:
    explicit PathBeyondItsPoints(std::size_t held);
    std::size_t points;
};

/// The chain in the x-y plane: a line to the end of each straight curve, arcs as polylines within 1 mm (an arc of a
/// large radius takes up to some 200,000 points). Raises `std::runtime_error` for a point of 1e128 or more from the
/// origin along x or y, which a painter path cannot hold, and PathBeyondItsPoints once the arcs so far hold more
/// than `most_points`.
QPainterPath curve_to_path(const qvx::geo::PolyCurve3d& curve, std::size_t most_points);

/// The bar axis drawn along `path`; its box is the path's bounding rectangle, none for an empty path.
DrawItem bar_item(QPainterPath path);

/// A dimension text beside its segment, upright, with a dotted line when it has a style; its box is what it draws
/// there, which widens the picture: the segment's middle, where the text stands (in the picture's margin around
/// it), and the line from one point to the other for a dimension with a style.
DrawItem dimension_item(const DimensionRecord& record);

/// The straight pieces of `path` as far as they lie within `box`: each piece that leaves the box is cut at its
/// edge, and one wholly outside is left out. A path within the box is returned as it is.
QPainterPath cut_to(const QPainterPath& path, const QRectF& box);

/// Paints the items in order into `image` with antialiasing, each with the painter's state restored after it.
/// An item that raises ends the painting with that exception.
void paint_items(QImage& image, const std::vector<DrawItem>& items, const Surface& surface, const QTransform& view,
                 const QTransform& world_to_image);

/// Draws `text` aligned at (x, y) by `alignment` (its horizontal and vertical parts).
void draw_text_at(QPainter& painter, double x, double y, Qt::Alignment alignment, const QString& text);

}  // namespace quorvex::model::cad::v1

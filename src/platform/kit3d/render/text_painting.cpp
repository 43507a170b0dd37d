#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/painting.h"

namespace qvx::kit3d::detail {
namespace {

constexpr float scale_factor_pixels = 12;
constexpr float pixels_per_point = 96.0f / 72.0f;
constexpr float degrees_per_radian = 180 / std::numbers::pi_v<float>;

float pixel_size_of(Size size, const Projector& projector) {
    switch (size.unit) {
        case SizeUnit::ScaleFactor: return size.value * scale_factor_pixels;
        case SizeUnit::Pixels: return size.value;
        case SizeUnit::Points: return size.value * pixels_per_point;
        case SizeUnit::World: return size.value * float(projector.width()) / projector.visible_width();
    }
    return size.value;
}

/// How far across and down the text's box its anchor lies, each 0, 0.5 or 1.
QPointF anchor_fractions(TextAlignment alignment) {
    const int index = int(alignment);
    return {(index % 3) * 0.5, (index / 3) * 0.5};
}

double widest(const QFontMetricsF& metrics, const QStringList& lines) {
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

double region_fraction(RegionAlignment alignment) {
    return alignment == RegionAlignment::Start ? 0 : alignment == RegionAlignment::Centre ? 0.5 : 1;
}

double justification_fraction(TextJustification justification) {
    return justification == TextJustification::Left ? 0 : justification == TextJustification::Centre ? 0.5 : 1;
}

/// The ends of a text's region, in the segment's coordinates (or in window space).
std::pair<Point, Point> region_ends(const TextShape& shape) {
    const TextRegion& region = *shape.region;
    const Vector offset = region.relative_coordinates ? shape.position - Point{} : Vector{};
    return {region.start + offset, region.end + offset};
}

/// The anchor and the baseline direction of a text laid along its region.
std::pair<Point, Vector> along_region(const TextShape& shape) {
    const auto [start, end] = region_ends(shape);
    const Vector direction = end - start;
    switch (shape.region->alignment) {
        case RegionAlignment::Start: return {start, direction};
        case RegionAlignment::Centre: return {start + direction * 0.5f, direction};
        case RegionAlignment::End: return {end, direction};
    }
    return {start, direction};
}

/// `v` with a largest component of 1, so that the floats can square it however large or small it is; the zero
/// vector as it is.
Vector scaled_to_one(Vector v) {
    const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    return largest > 0 ? Vector{v.x / largest, v.y / largest, v.z / largest} : v;
}

/// The angle on the screen, in degrees, of `world_direction` at the anchor. A direction of no length, or one that
/// is not finite and so points nowhere, counts as 0: the text runs along x.
float screen_degrees(const Projector& projector, Point world_anchor, Point pixel_anchor, Vector world_direction) {
    const Vector direction = scaled_to_one(world_direction);
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z) ||
        length(direction) == 0)
        return 0;
    const float one_pixel = projector.visible_width() / float(projector.width());
    const Point ahead =
        projector.convert(Space::World, world_anchor + normalized(direction) * (10 * one_pixel), Space::Pixel);
    const float dx = ahead.x - pixel_anchor.x;
    const float dy = ahead.y - pixel_anchor.y;
    return dx == 0 && dy == 0 ? 0 : std::atan2(-dy, dx) * degrees_per_radian;
}

}  // namespace

TextPlacement place_text(const PendingText& text, const Projector& projector) {
    const TextShape& shape = *text.shape;
    const TextAttributes& attributes = text.attributes;
    const TextTurn turn = attributes.turn.value_or(TextTurn{});
    const bool transformable = attributes.transform.value_or(TextTransform::Transformable) == TextTransform::Transformable;
    TextPlacement placement;
    placement.pixel_size = pixel_size_of(attributes.size.value_or(Size{}), projector);

    Point local_anchor = shape.position;
    Vector direction{1, 0, 0};
    if (turn.rotation == TextRotation::FollowPath)
        direction = attributes.path.value_or(Vector{1, 0, 0});
    const bool on_region = shape.region.has_value();
    if (on_region)
        std::tie(local_anchor, direction) = along_region(shape);

    if (on_region && shape.region->window_space) {
        placement.anchor = projector.convert(Space::Window, local_anchor, Space::Pixel);
        const Point ahead = projector.convert(Space::Window, local_anchor + direction, Space::Pixel);
        placement.degrees = std::atan2(-(ahead.y - placement.anchor.y), ahead.x - placement.anchor.x) * degrees_per_radian;
    } else {
        const Point world_anchor = text.modelling.transform(local_anchor);
        placement.anchor = projector.convert(Space::World, world_anchor, Space::Pixel);
        const auto degrees_of = [&](Vector world_direction) {
            return screen_degrees(projector, world_anchor, placement.anchor, world_direction);
        };
        if (on_region || turn.rotation == TextRotation::FollowPath) {
            placement.degrees = degrees_of(transformable ? text.modelling.transform(direction) : direction);
        } else if (transformable) {
            // Upright, turned only as far as its segment's transform turns it on the screen, from whichever
            // side the camera looks.
            placement.degrees = degrees_of(text.modelling.transform(direction)) - degrees_of(direction);
        }
    }
    // Within one revolution, exactly: the painter turns by degrees of many revolutions some way off. A turn of
    // no finite degrees would place the text nowhere: it is drawn unturned.
    if (turn.rotation != TextRotation::None && std::isfinite(turn.degrees))
        placement.degrees += std::fmod(turn.degrees, 360.0f);
    if (on_region && shape.region->adjust_direction) {
        const float turned = std::fmod(std::fmod(placement.degrees, 360.0f) + 360.0f, 360.0f);
        if (turned > 90 && turned <= 270)
            placement.degrees += 180;
    }
    // Behind the camera: window depth -1 is the eye.
    placement.visible = placement.anchor.z > -1 && !shape.text.empty();
    return placement;
}

void paint_text(QPainter& painter, const PendingText& text, const Projector& projector) {
    TextPlacement placement = place_text(text, projector);
    if (!placement.visible)
        return;
    const TextShape& shape = *text.shape;
    const TextAnchor anchor = text.attributes.anchor.value_or(TextAnchor{});
    QFont font(QString::fromStdString(text.attributes.font.value_or("sans-serif")));
    font.setPixelSize(std::max(1, int(std::lround(placement.pixel_size))));
    QFontMetricsF metrics(font);
    const QStringList lines = QString::fromStdString(shape.text).split(QLatin1Char('\n'));
    double width = widest(metrics, lines);
    if (shape.region && shape.region->fitting && width > 0) {
        const auto [start, end] = region_ends(shape);
        const Space space = shape.region->window_space ? Space::Window : Space::World;
        const Matrix& modelling = shape.region->window_space ? Matrix() : text.modelling;
        const Point a = projector.convert(space, modelling.transform(start), Space::Pixel);
        const Point b = projector.convert(space, modelling.transform(end), Space::Pixel);
        const double region_pixels = std::hypot(b.x - a.x, b.y - a.y);
        font.setPixelSize(std::max(1, int(std::lround(placement.pixel_size * region_pixels / width))));
        metrics = QFontMetricsF(font);
        width = widest(metrics, lines);
    }
    const double height = metrics.height() + metrics.lineSpacing() * (lines.size() - 1);
    QPointF fractions = anchor_fractions(anchor.alignment);
    // On a region the text runs along it, placed at its start, centre or end; the alignment gives the height.
    const bool on_region = shape.region.has_value();
    if (on_region)
        fractions.setX(region_fraction(shape.region->alignment));

    painter.save();
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(text.color.red, text.color.green, text.color.blue, text.color.alpha));
    painter.translate(placement.anchor.x, placement.anchor.y);
    QTransform turn;
    turn.rotate(-placement.degrees);
    QPointF box_anchor(fractions.x() * width, fractions.y() * height);
    if (anchor.frame == TextReferenceFrame::WorldAligned && !on_region) {
        // The anchor lies on the upright box around the turned text.
        const QRectF turned = turn.mapRect(QRectF(0, 0, width, height));
        const QPointF on_screen(turned.left() + fractions.x() * turned.width(),
                                turned.top() + fractions.y() * turned.height());
        box_anchor = turn.inverted().map(on_screen);
    }
    painter.rotate(-placement.degrees);
    painter.translate(-box_anchor);
    const double justify = justification_fraction(anchor.justification);
    for (int k = 0; k < lines.size(); ++k) {
        const double line_width = metrics.horizontalAdvance(lines[k]);
        painter.drawText(QPointF(justify * (width - line_width), metrics.ascent() + k * metrics.lineSpacing()),
                         lines[k]);
    }
    painter.restore();
}

}  // namespace qvx::kit3d::detail

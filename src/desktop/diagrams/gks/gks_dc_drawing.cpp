// The device-context device: primitives.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <vector>

#include "gks/context_state.h"
#include "gks/far_lines.h"
#include "gks/finite_points.h"
#include "gks/marker_shapes.h"
#include "qvx/g/gks_dc.h"

using namespace qvx::g::gks;

namespace {

constexpr int gdp_circle = 1;
constexpr int gdp_arc = 2;
constexpr int gdp_filled_circle = 3;

std::vector<QPointF> pixels_of(const CGksDC::State& s, const tagKoord2D* points, int count) {
    std::vector<QPointF> pixels;
    // A negative count must not reach the cast, where it would turn into an enormous size.
    pixels.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int at = 0; points && at < count; ++at) {
        pixels.push_back(s.pixel_of(points[at].x, points[at].y));
    }
    return pixels;
}

/// The pixels of the points, those far beyond in double precision: for shapes then cut at the far box.
std::vector<QPointF> far_pixels_of(const CGksDC::State& s, const tagKoord2D* points, int count) {
    std::vector<QPointF> pixels;
    pixels.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int at = 0; points && at < count; ++at) {
        pixels.push_back(s.far_pixel(points[at].x, points[at].y));
    }
    return pixels;
}

// Each part is a polyline of its own, so a dash pattern starts afresh at each and no join is drawn
// between them.
void draw_near_parts(QPainter& painter, const std::vector<QPointF>& pixels) {
    for (const auto& part : near_parts(pixels)) {
        painter.drawPolyline(part.data(), static_cast<int>(part.size()));
    }
}

/// Draws with the painter's state put back afterwards.
class PaintScope {
  public:
    explicit PaintScope(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PaintScope() { painter_.restore(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

  private:
    QPainter& painter_;
};

// The mode inverts what is already on the device, so the pen's colour has no effect and drawing
// the same line again removes it. It is not set back here; callers hold a PaintScope.
void use_exclusive_or(QPainter& painter, bool exclusive_or) {
    if (exclusive_or) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
}

/// Hands the painter the brush of the fill attributes, with its background and composition.
void use_fill(CGksDC::State& s) {
    // All four settings stay on the painter until the caller's PaintScope ends.
    const FillBrush fill = s.fill_brush(s.fill_style, s.fill_index, s.fill_colour);
    s.painter->setBrush(fill.brush);
    s.painter->setBackground(s.colour(background_colour));
    s.painter->setBackgroundMode(fill.background_mode);
    s.painter->setCompositionMode(fill.composition);
}

/// The direction of `to` seen from `from` in degrees, counter-clockwise on the screen.
double screen_angle(const QPointF& from, const QPointF& to) {
    // Pixel y grows downwards, hence the negation: a point 10 pixels straight above gives
    // atan2(10, 0), which is 90 degrees.
    return std::atan2(-(to.y() - from.y()), to.x() - from.x()) * 180 / M_PI;
}

/// The box of the circle through p[1] around p[0], in pixels.
QRectF circle_box(const CGksDC::State& s, const tagKoord2D* p) {
    // The radius is measured in world units, so the box becomes that of an ellipse where the two
    // axes are scaled differently.
    const float r = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
    // A turned or mirrored mapping can swap the corners; normalized() puts them back in order,
    // with no negative width or height.
    return QRectF(s.pixel_of(p[0].x - r, p[0].y + r), s.pixel_of(p[0].x + r, p[0].y - r)).normalized();
}

}  // namespace

int CGksDC::Polyline(VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    return Polyline(plane.data(), count);
}

int CGksDC::Polyline(tagKoord2D* points, int count) {
    State& s = *state_;
    if (!s.can_draw()) {
        return 0;
    }
    const PaintScope scope(*s.painter);
    s.painter->setPen(s.pen(s.line_type, s.line_width, s.line_colour));
    use_exclusive_or(*s.painter, s.line_exclusive_or);
    // Points that are not finite are taken out first, then each run is mapped and cut at the far
    // box. The result is 1 even if nothing remains to draw; 0 tells only that the device cannot
    // draw.
    for (const auto& run : finite_runs(points, count)) {
        draw_near_parts(*s.painter, far_pixels_of(s, run.data(), static_cast<int>(run.size())));
    }
    return 1;
}

int CGksDC::Spline(tagKoord2D* points, int count) {
    return Polyline(points, count);
}

int CGksDC::Bezier(tagKoord2D* points, int count) {
    State& s = *state_;
    // One starting point and three more for each curve: 1, 4 or 7 points are accepted, 5 are not.
    if (!s.can_draw() || count < 1 || (count - 1) % 3 != 0) {
        return 0;
    }
    if (!all_finite(points, count)) {
        return 1;
    }
    const auto pixels = pixels_of(s, points, count);
    QPainterPath path(pixels[0]);
    // With 7 points the first curve takes 1 to 3 and the second 4 to 6, each starting where the
    // path ended.
    for (std::size_t at = 1; at + 2 < pixels.size(); at += 3) {
        path.cubicTo(pixels[at], pixels[at + 1], pixels[at + 2]);
    }
    const PaintScope scope(*s.painter);
    s.painter->setPen(s.pen(s.line_type, s.line_width, s.line_colour));
    s.painter->setBrush(Qt::NoBrush);
    s.painter->drawPath(path);
    return 1;
}

// Nodes alternate between a point and its tangent, so `count` nodes take up 2 * count array
// entries.
int CGksDC::SplineR(tagKoord2D* nodes, int count) {
    if (!nodes || count < 1) {
        return 0;
    }
    const auto point = [&](int k) { return nodes[2 * k]; };
    const auto tangent = [&](int k) { return nodes[2 * k + 1]; };
    std::vector<tagKoord2D> bezier{point(0)};
    // Each stretch between nodes becomes one Bézier curve, with control points a third of the
    // tangent away from its ends. From 0 to 9 with tangents 3 and 6 they lie at 0 + 1 = 1 and 9 -
    // 2 = 7. Three nodes give 7 points, a number that Bezier accepts.
    for (int k = 0; k + 1 < count; ++k) {
        bezier.push_back({point(k).x + tangent(k).x / 3, point(k).y + tangent(k).y / 3});
        bezier.push_back({point(k + 1).x - tangent(k + 1).x / 3, point(k + 1).y - tangent(k + 1).y / 3});
        bezier.push_back(point(k + 1));
    }
    return Bezier(bezier.data(), static_cast<int>(bezier.size()));
}

int CGksDC::Polymarker(VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    return Polymarker(plane.data(), count);
}

int CGksDC::Polymarker(tagKoord2D* points, int count) {
    State& s = *state_;
    if (!s.can_draw()) {
        return 0;
    }
    const PaintScope scope(*s.painter);
    // Markers are stroked with line type 1 and width 1, whatever the polyline attributes say.
    s.painter->setPen(s.pen(1, 1, s.marker_colour));
    s.painter->setBrush(Qt::NoBrush);
    use_exclusive_or(*s.painter, s.marker_exclusive_or);
    // The half size is a share of the window's width in world units, so markers keep their
    // proportion to the window; the function handed on below maps their corners to pixels.
    const float half = s.window.width * marker_half_size_share * s.marker_scale;
    draw_markers(
        *s.painter, s.marker_type, half, points, count,
        [&s](double x, double y) { return s.far_pixel(static_cast<float>(x), static_cast<float>(y)); }, s.clip_box);
    return 1;
}

int CGksDC::Fillarea(VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    return Fillarea(plane.data(), count);
}

int CGksDC::Fillarea(tagKoord2D* points, int count) {
    State& s = *state_;
    if (!s.can_draw()) {
        return 0;
    }
    // One bad point drops the whole area, where Polyline would only break the line. The call still
    // counts as handled.
    if (!all_finite(points, count)) {
        return 1;
    }
    const auto pixels = far_pixels_of(s, points, count);
    const PaintScope scope(*s.painter);
    // The outline is cut as a line, not as a polygon, because near_polygon would add stretches
    // along the far box's edges that belong to no outline.
    if (s.fill_style == fill_style::hollow) {
        s.painter->setPen(s.pen(1, 1, s.fill_colour));
        draw_near_parts(*s.painter, pixels);
        return 1;
    }
    // Without a pen, the edges that near_polygon puts in place of the far parts are not stroked.
    s.painter->setPen(Qt::NoPen);
    use_fill(s);
    const auto near = near_polygon(pixels);
    s.painter->drawPolygon(near.data(), static_cast<int>(near.size()), Qt::OddEvenFill);
    return 1;
}

int CGksDC::Circle(tagKoord2D* p) {
    State& s = *state_;
    if (!s.can_draw()) {
        return 0;
    }
    // Reads exactly two points, the centre and one on the rim; no count is passed, so the caller
    // must make sure of both.
    if (!all_finite(p, 2)) {
        return 1;
    }
    const PaintScope scope(*s.painter);
    s.painter->setPen(s.pen(s.line_type, s.line_width, s.line_colour));
    s.painter->setBrush(Qt::NoBrush);
    s.painter->drawEllipse(circle_box(s, p));
    return 1;
}

int CGksDC::Ellipse(tagKoord2D* p) {
    return Circle(p);
}

namespace {

int draw_arc(CGksDC::State& s, const tagKoord2D* p, bool pie) {
    if (!s.can_draw()) {
        return 0;
    }
    if (!all_finite(p, 3)) {
        return 1;
    }
    // The radius comes from p[1] alone; p[2] gives only the direction in which the arc ends.
    const QRectF box = circle_box(s, p);
    const QPointF centre = s.pixel_of(p[0].x, p[0].y);
    const double start = screen_angle(centre, s.pixel_of(p[1].x, p[1].y));
    double span = screen_angle(centre, s.pixel_of(p[2].x, p[2].y)) - start;
    // The arc runs counter-clockwise from p[1] to p[2]. From 90 to 0 degrees the difference is
    // -90, which becomes 270. Equal directions give 0 and so a full turn.
    if (span <= 0) {
        span += 360;
    }
    const PaintScope scope(*s.painter);
    s.painter->setPen(s.pen(s.line_type, s.line_width, s.line_colour));
    s.painter->setBrush(Qt::NoBrush);
    // drawArc and drawPie take whole numbers of sixteenths of a degree, counted counter-clockwise
    // like screen_angle.
    const int first = whole_units(start * arc_units_per_degree);
    const int sweep = whole_units(span * arc_units_per_degree);
    if (pie) {
        s.painter->drawPie(box, first, sweep);
    } else {
        s.painter->drawArc(box, first, sweep);
    }
    return 1;
}

}  // namespace

int CGksDC::Arc(tagKoord2D* p) {
    return draw_arc(*state_, p, false);
}

int CGksDC::Pie(tagKoord2D* p) {
    return draw_arc(*state_, p, true);
}

int CGksDC::GDP(int identifier, VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    State& s = *state_;
    // The counts are checked here because Circle and Arc read two and three points without knowing
    // how many there are. Unknown identifiers and too few points give 0.
    switch (identifier) {
        case gdp_circle:
            return count >= 2 ? Circle(plane.data()) : 0;
        case gdp_arc:
            return count >= 3 ? Arc(plane.data()) : 0;
        case gdp_filled_circle: {
            if (count < 2 || !s.can_draw()) {
                return 0;
            }
            if (!all_finite(plane.data(), 2)) {
                return 1;
            }
            const PaintScope scope(*s.painter);
            s.painter->setPen(s.pen(s.line_type, s.line_width, s.line_colour));
            // A hollow fill style draws the outline only, whatever brush the painter came with.
            if (s.fill_style == fill_style::hollow) {
                s.painter->setBrush(Qt::NoBrush);
            } else {
                use_fill(s);
            }
            s.painter->drawEllipse(circle_box(s, plane.data()));
            return 1;
        }
        default:
            return 0;
    }
}

void CGksDC::ClearViewport() {
    State& s = *state_;
    if (!s.can_draw()) {
        return;
    }
    const auto [width, height] = s.scaled_extents();
    const double r = s.resolution;
    // The far corner of the drawing area in logical units: at resolution 1000 with scaled extents
    // 1 and 0.5 it is (1000, 500), in anisotropic mode (1000, 1000).
    const QPoint far = s.anisotropic() ? QPoint(s.resolution, s.resolution)
                                       : QPoint(static_cast<int>(r * width), static_cast<int>(r * height));
    s.painter->fillRect(QRectF(s.pixel(QPoint(0, 0)), s.pixel(far)).normalized(), s.colour(background_colour));
}

// The painter device: primitives.

#include <QFontMetrics>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "gks/far_lines.h"
#include "gks/finite_points.h"
#include "gks/marker_shapes.h"
#include "gks/painter_state.h"
#include "qvx/g/gks_painter.h"
#include "qvx/qt/painter.h"

using namespace qvx::g::gks;

namespace {

/// GDP kinds.
constexpr int gdp_circle = 1;
constexpr int gdp_arc = 2;
constexpr int gdp_filled_circle = 3;
constexpr int gdp_filled_circle_too = 8;

/// The direction of `to` seen from `from` in degrees, counter-clockwise on the screen (y down).
double screen_angle(const QPointF& from, const QPointF& to) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // Vertical directions are settled first because the division below needs a non-zero dx. Two
    // coinciding points also end here and count as 270 degrees.
    if (dx == 0) {
        return dy < 0 ? 90 : 270;
    }
    // atan only covers the right half plane, so points to the left get 180 added. The result lies
    // between -90 and 270: from (0, 0), the point (10, 10) is at -45 and (-10, 0) at 180.
    const double angle = std::atan(-dy / dx) * 180 / M_PI;
    return dx < 0 ? angle + 180 : angle;
}

// Numbers without a branch add no flag: horizontally anything but 2 and 3, vertically for example
// 2 and 4.
Qt::Alignment alignment_flags(int horizontal, int vertical) {
    Qt::Alignment flags;
    if (horizontal == 2) {
        flags |= Qt::AlignHCenter;
    } else if (horizontal == 3) {
        flags |= Qt::AlignRight;
    }
    if (vertical == 1) {
        flags |= Qt::AlignTop;
    } else if (vertical == 3) {
        flags |= Qt::AlignVCenter;
    } else if (vertical == 5) {
        flags |= Qt::AlignBottom;
    }
    return flags;
}

/// Maps points into the state's buffer.
const std::vector<QPointF>& mapped_points(QVX_G_GksPainter::State& s, const tagKoord2D* points, int count) {
    // The returned reference is to the shared buffer in the state, so the next call overwrites it;
    // draw one set of points before mapping another. Null points or a count of zero or less give
    // an empty list.
    s.mapped.clear();
    for (int at = 0; points && at < count; ++at) {
        s.mapped.push_back(s.map(points[at].x, points[at].y));
    }
    return s.mapped;
}

/// Draws the line through the mapped points, its parts beyond the far box left out.
void draw_mapped_line(QPainter& painter, const std::vector<QPointF>& mapped) {
    if (all_near(mapped)) {
        painter.drawPolyline(mapped.data(), static_cast<int>(mapped.size()));
        return;
    }
    for (const auto& part : near_parts(mapped)) {
        painter.drawPolyline(part.data(), static_cast<int>(part.size()));
    }
}

}  // namespace

bool QVX_G_GksPainter::Polyline(VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    return Polyline(plane.data(), count);
}

// Draws with the line attributes. When drawing is not possible, the result only tells whether a
// painter is attached, so callers see success for a painter that currently cannot draw. A pen that
// cannot be set is a failure.
bool QVX_G_GksPainter::Polyline(tagKoord2D* points, int count) {
    State& s = *state_;
    if (!s.can_draw()) {
        return s.painter != nullptr;
    }
    if (!s.use_pen(s.line_type, s.line_width, s.line_colour)) {
        return false;
    }
    s.painter->setRenderHint(QPainter::Antialiasing);
    // Finite input is mapped directly, without building runs. Null points take this branch as
    // well, since mapped_points turns them into an empty line. Otherwise the line is broken at the
    // non-finite points and its runs are drawn one by one.
    if (!points || all_finite(points, count)) {
        draw_mapped_line(*s.painter, mapped_points(s, points, count));
        return true;
    }
    for (const auto& run : finite_runs(points, count)) {
        draw_mapped_line(*s.painter, mapped_points(s, run.data(), static_cast<int>(run.size())));
    }
    return true;
}

// No curve is computed: the points are joined by straight segments.
bool QVX_G_GksPainter::Spline(tagKoord2D* points, int count) {
    return Polyline(points, count);
}

bool QVX_G_GksPainter::Polymarker(VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    return Polymarker(plane.data(), count);
}

bool QVX_G_GksPainter::Polymarker(tagKoord2D* points, int count) {
    State& s = *state_;
    if (!s.can_draw()) {
        return s.painter != nullptr;
    }
    // Markers use pen type 1 and width 1 whatever the line attributes are; only the colour is
    // their own.
    if (!s.use_pen(1, 1, s.marker_colour)) {
        return false;
    }
    // A brush left over from an earlier fill would otherwise fill the circle.
    if (s.marker_type == marker_type::circle) {
        s.use_no_brush();
    }
    // The size is a share of the window width in world units. The lambda maps the shape's points
    // like any others, so markers follow the window scale and the rotation.
    const float half = s.window.width * marker_half_size_share * s.marker_scale;
    draw_markers(*s.painter, s.marker_type, half, points, count, [&s](double x, double y) { return s.map(x, y); });
    return true;
}

bool QVX_G_GksPainter::Fillarea(VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    return Fillarea(plane.data(), count);
}

bool QVX_G_GksPainter::Fillarea(tagKoord2D* points, int count) {
    State& s = *state_;
    if (!s.can_draw()) {
        return s.painter != nullptr;
    }
    if (!s.use_brush(s.fill_style, s.fill_index, s.fill_colour)) {
        return false;
    }
    // Hollow and solid areas get an outline in the fill colour; the other styles are drawn without
    // one.
    if (s.fill_style == fill_style::hollow || s.fill_style == fill_style::solid) {
        if (!s.use_pen(1, 1, s.fill_colour)) {
            return false;
        }
    } else {
        s.painter->setPen(Qt::NoPen);
        // The setPen above goes past use_pen, so the remembered pen no longer matches the painter
        // and must be forgotten before the next primitive asks for a pen.
        s.current_pen.reset();
    }
    // One non-finite point drops the whole polygon, unlike Polyline, which still draws the finite
    // runs. The call counts as successful.
    if (!all_finite(points, count)) {
        return true;
    }
    const auto& mapped = mapped_points(s, points, count);
    if (all_near(mapped)) {
        s.painter->drawPolygon(mapped.data(), static_cast<int>(mapped.size()), Qt::OddEvenFill);
        return true;
    }
    const auto near = near_polygon(mapped);
    s.painter->drawPolygon(near.data(), static_cast<int>(near.size()), Qt::OddEvenFill);
    return true;
}

// p[0] is the centre and p[1] a point on the circle. For (0, 0) and (3, 4) the radius is 5, and
// Ellipse receives the axis points (5, 0) and (0, 5). A radius that overflows to infinity makes
// those points non-finite, and Ellipse then draws nothing.
bool QVX_G_GksPainter::Circle(tagKoord2D* p, bool fill) {
    const float radius = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
    tagKoord2D ellipse[3] = {p[0], {p[0].x + radius, p[0].y}, {p[0].x, p[0].y + radius}};
    return Ellipse(ellipse, fill);
}

// Reads three points: the centre and one point for each radius. Only the distances of p[1] and
// p[2] from the centre count, not their directions, so a slanted pair still gives an ellipse
// parallel to the window axes. A filled ellipse is outlined with width 0 instead of the line
// width.
bool QVX_G_GksPainter::Ellipse(tagKoord2D* p, bool fill) {
    State& s = *state_;
    if (!s.can_draw()) {
        return s.painter != nullptr;
    }
    if (!s.use_pen(s.line_type, fill ? 0.0f : s.line_width, s.line_colour)) {
        return false;
    }
    if (fill) {
        if (!s.use_brush(s.fill_style, s.fill_index, s.fill_colour)) {
            return false;
        }
    } else {
        s.use_no_brush();
    }
    if (!all_finite(p, 3)) {
        return true;
    }
    // In double precision: the radii and corners of finite points can lie beyond the largest float.
    const double cx = p[0].x;
    const double cy = p[0].y;
    const double rx = std::hypot(cx - p[1].x, cy - p[1].y);
    const double ry = std::hypot(cx - p[2].x, cy - p[2].y);
    // Mapping mirrors y and may turn the picture, so the two corners can arrive swapped;
    // normalized() restores a positive width and height.
    const QRectF box = QRectF(s.map(cx - rx, cy + ry), s.map(cx + rx, cy - ry)).normalized();
    // An ellipse outside the near range is left out entirely, not cut, and still counts as drawn.
    if (is_near(box)) {
        s.painter->drawEllipse(box);
    }
    return true;
}

namespace {

/// The square around the mapped centre and the start and span of an arc, in Qt's sixteenths of a degree.
struct ArcShape {
    QRectF square;
    int start;
    int span;
};

// Measures on mapped points, so mirroring and rotation are already included. The radius comes from
// the start point alone; the end point only supplies a direction and need not lie on the circle.
ArcShape arc_shape(const QVX_G_GksPainter::State& s, const tagKoord2D* p) {
    const QPointF centre = s.map(p[0].x, p[0].y);
    const QPointF start = s.map(p[1].x, p[1].y);
    const QPointF end = s.map(p[2].x, p[2].y);
    const double radius = std::hypot(start.x() - centre.x(), start.y() - centre.y());
    const double first = screen_angle(centre, start);
    double span = screen_angle(centre, end) - first;
    // The arc runs counter-clockwise from start to end. A start at 90 degrees and an end at 0 give
    // -90, which becomes 270 degrees, or 4320 sixteenths. Since screen_angle stays between -90 and
    // 270, adding one full turn is enough.
    if (span < 0) {
        span += 360;
    }
    return {QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
            whole_units(first * arc_units_per_degree), whole_units(span * arc_units_per_degree)};
}

}  // namespace

bool QVX_G_GksPainter::Arc(tagKoord2D* p) {
    State& s = *state_;
    // Returns true even without a painter or a usable pen, unlike Polyline and Ellipse, so the
    // result does not tell whether an arc was drawn.
    if (!s.can_draw() || !s.use_pen(s.line_type, s.line_width, s.line_colour) || !all_finite(p, 3)) {
        return true;
    }
    const ArcShape arc = arc_shape(s, p);
    if (is_near(arc.square)) {
        s.painter->drawArc(arc.square, arc.start, arc.span);
    }
    return true;
}

bool QVX_G_GksPainter::Pie(tagKoord2D* p) {
    State& s = *state_;
    if (!s.can_draw() || !s.use_pen(s.line_type, s.line_width, s.line_colour) || !all_finite(p, 3)) {
        return true;
    }
    // drawPie fills with the painter's current brush; removing it leaves only the outline.
    s.use_no_brush();
    const ArcShape arc = arc_shape(s, p);
    if (is_near(arc.square)) {
        s.painter->drawPie(arc.square, arc.start, arc.span);
    }
    return true;
}

// The count checks protect the callees, which read fixed numbers of points: Circle two and Arc
// three. Surplus points are ignored, and an unknown identifier is refused.
bool QVX_G_GksPainter::GDP(int identifier, VDI_Koord* points, int count) {
    auto plane = plane_points(points, count);
    switch (identifier) {
        case gdp_circle:
            return count >= 2 && Circle(plane.data(), false);
        case gdp_arc:
            return count >= 3 && Arc(plane.data());
        case gdp_filled_circle:
        case gdp_filled_circle_too:
            return count >= 2 && Circle(plane.data(), true);
        default:
            return false;
    }
}

bool QVX_G_GksPainter::Bezier(tagKoord2D*, int) {
    return false;
}

bool QVX_G_GksPainter::SplineR(tagKoord2D*, int) {
    return false;
}

// Clears the viewport as it was set, not just the used area inside it.
void QVX_G_GksPainter::ClearViewport() {
    const State& s = *state_;
    if (s.painter) {
        s.painter->fillRect(QRect(s.viewport.x, s.viewport.y, s.viewport.width, s.viewport.height),
                            s.colour(background_colour));
    }
}

bool QVX_G_GksPainter::Text(float x, float y, const char* text) {
    return Text(tagKoord2D{x, y}, QString::fromUtf8(text ? text : ""), nullptr);
}

bool QVX_G_GksPainter::Text(float x, float y, const char* text, QPoint* box) {
    return Text(tagKoord2D{x, y}, QString::fromUtf8(text ? text : ""), box);
}

bool QVX_G_GksPainter::Text(VDI_Koord at, const char* text) {
    return Text(tagKoord2D{at.x, at.y}, QString::fromUtf8(text ? text : ""), nullptr);
}

bool QVX_G_GksPainter::Text(VDI_Koord at, const char* text, QPoint* box) {
    return Text(tagKoord2D{at.x, at.y}, QString::fromUtf8(text ? text : ""), box);
}

bool QVX_G_GksPainter::Text(VDI_Koord at, const QString& text) {
    return Text(tagKoord2D{at.x, at.y}, text, nullptr);
}

bool QVX_G_GksPainter::Text(tagKoord2D at, const char* text) {
    return Text(at, QString::fromUtf8(text ? text : ""), nullptr);
}

bool QVX_G_GksPainter::Text(tagKoord2D at, const char* text, QPoint* box) {
    return Text(at, QString::fromUtf8(text ? text : ""), box);
}

// The other overloads end here, with null C strings already turned into empty text. The box
// pointer is ignored and nothing is written through it.
bool QVX_G_GksPainter::Text(tagKoord2D at, const QString& text, QPoint*) {
    State& s = *state_;
    if (!s.can_draw() || !is_finite(at)) {
        return true;
    }
    // Markup found in the text contributes font flags, which are combined with the flags set on
    // the state.
    const MarkedUpText marked = strip_markup_utf8(text.toUtf8());
    if (!s.use_font(marked.flags | s.text_flags)) {
        return true;
    }
    const QPointF point = s.map(at.x, at.y);
    const int x = whole_units(point.x());
    int y = whole_units(point.y());
    const Qt::Alignment flags = alignment_flags(s.align_horizontal, s.align_vertical);
    if (s.text_path == 0 || s.text_path == 1) {
        if (s.text_angle == 0) {
            s.painter->drawText(x, y, marked.text, flags);
            return true;
        }
        s.painter->save();
        s.painter->translate(point);
        // text_angle counts tenths of a degree counter-clockwise, while Qt turns clockwise for
        // positive angles: 900 becomes rotate(-90), text reading upwards. The save and restore
        // around this block bring back the transformation and the clipping.
        s.painter->rotate(-s.text_angle / 10.0);
        s.painter->setClipping(false);
        s.painter->drawText(0, 0, marked.text, flags);
        s.painter->restore();
    } else if (s.text_path == 2 || s.text_path == 3) {
        const int line_height = QFontMetrics(s.painter->font()).height();
        // Paths 2 and 3 both stack the characters downwards, one font height apart, and use
        // neither the alignment nor the text angle.
        for (const QChar character : marked.text) {
            s.painter->drawText(x, y, QString(character), Qt::AlignLeft | Qt::AlignBottom);
            y += line_height;
        }
    }
    return true;
}

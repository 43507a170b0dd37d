#include "qpainter_canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qvx::gs::vg {
namespace {

constexpr float two_pi = 6.2831855f;
constexpr double reference_dpi = 96;
// Texts are laid out in a box this large, placed so that the origin is the anchor.
constexpr double anchor_box_size = 32767;
constexpr double anchor_box_half = 16383.5;
// The font engine keeps a pixel size in 16 bits; beyond it Qt lays a text out at a size of its own.
constexpr double largest_pixel_size = 65535;

// The size of `text` in pixels of `painter`'s device.
double device_pixels(const QPainter& painter, const Text& text) {
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : reference_dpi;
    return dpi / reference_dpi * text.size;
}

QColor color_of(const RGBA& c) {
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

QRectF square_about(Point center, float radius) {
    return {center.x - radius, center.y - radius, 2.0 * radius, 2.0 * radius};
}

// The union of `paths`, joined in pairs and then pairs of pairs, so that each join is of two outlines of about the
// same size.
QPainterPath united(const std::vector<QPainterPath>& paths, std::size_t from, std::size_t to) {
    if (to - from == 1) {
        return paths[from];
    }
    const std::size_t middle = from + (to - from) / 2;
    return united(paths, from, middle).united(united(paths, middle, to));
}

}  // namespace

void QPainterCanvas::save() {
    painter_.save();
    pen_ = QPen();
    brush_ = QBrush();
}

void QPainterCanvas::restore() {
    painter_.restore();
}

void QPainterCanvas::set_fill(const RGBA& color) {
    brush_ = QBrush(color_of(color));
    painter_.setBrush(brush_);
}

void QPainterCanvas::set_stroke(const RGBA& color, float line_width) {
    pen_ = QPen(QBrush(color_of(color)), line_width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter_.setPen(pen_);
}

void QPainterCanvas::begin_outline() {
    area_ = QPainterPath();
    holes_.clear();
    in_hole_ = false;
}

void QPainterCanvas::move_to(Point p) {
    target().moveTo(p.x, p.y);
}

void QPainterCanvas::line_to(Point p) {
    target().lineTo(p.x, p.y);
}

void QPainterCanvas::close_outline() {
    target().closeSubpath();
}

void QPainterCanvas::add_circle(const Circle& circle) {
    target().addEllipse(square_about(circle.center, circle.radius));
}

void QPainterCanvas::add_arc(const CircleArc& arc) {
    // Qt counts degrees counter-clockwise on the screen, the scene clockwise.
    const QRectF square = square_about(arc.center, arc.radius);
    const double start = 360 - arc.start_angle / two_pi * 360;
    const double sweep = arc.sweep_angle / two_pi * -360;
    target().arcMoveTo(square, start);
    target().arcTo(square, start, sweep);
}

void QPainterCanvas::add_rect(const Rect& rect) {
    const QRectF box(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    if (rect.corner_radius) {
        target().addRoundedRect(box, *rect.corner_radius, *rect.corner_radius, Qt::AbsoluteSize);
    } else {
        target().addRect(box);
    }
}

void QPainterCanvas::begin_hole() {
    hole_ = QPainterPath();
    in_hole_ = true;
}

void QPainterCanvas::end_hole() {
    in_hole_ = false;
    holes_.push_back(hole_);
}

// The area less its holes is the area less their union, which is cut out once: cutting out one hole after the
// other made each cut cost as much as all the holes cut before it. The union keeps the edges that touching holes
// share, which would be stroked inside the hole they make; the area is rid of them as the cuts one by one left it.
const QPainterPath& QPainterCanvas::cut_area() {
    if (!holes_.empty()) {
        area_ = area_.subtracted(united(holes_, 0, holes_.size())).simplified();
        holes_.clear();
    }
    return area_;
}

void QPainterCanvas::fill() {
    painter_.fillPath(cut_area(), brush_);
}

void QPainterCanvas::stroke() {
    painter_.strokePath(cut_area(), pen_);
}

// A text larger than the font engine takes is left out: its glyphs, over 65,535 device pixels high, are larger
// than any picture, which could show no more than a part of one of their strokes.
void QPainterCanvas::draw_text(const Text& text, float angle, bool rotate) {
    if (text_reduction(painter_, text) != 1) {
        return;
    }
    const QFont font = text_font(painter_, text);
    const TextAnchor anchor = text_anchor(text.halign);
    painter_.save();
    painter_.translate(text.position.x, text.position.y);
    if (rotate) {
        painter_.rotate(angle / two_pi * 360);
    }
    painter_.setFont(font);
    painter_.drawText(anchor.box, anchor.flags, QString::fromStdString(text.text));
    painter_.restore();
}

QFont text_font(const QPainter& painter, const Text& text) {
    QFont font(QStringLiteral("Roboto"));
    const double pixels = std::min(device_pixels(painter, text), largest_pixel_size);
    // Qt ignores pixel sizes below 1 and would fall back on its default size: those, and a size that is no number,
    // are set at 1.
    font.setPixelSize(pixels >= 1 ? static_cast<int>(std::trunc(pixels)) : 1);
    return font;
}

double text_reduction(const QPainter& painter, const Text& text) {
    const double pixels = device_pixels(painter, text);
    return pixels <= largest_pixel_size ? 1 : pixels / largest_pixel_size;
}

TextAnchor text_anchor(std::int32_t halign) {
    switch (halign) {
        case 0:
            return {QRectF(0, -anchor_box_half, anchor_box_size, anchor_box_size), Qt::AlignLeft | Qt::AlignVCenter};
        case 2:
            return {QRectF(-anchor_box_size, -anchor_box_half, anchor_box_size, anchor_box_size),
                    Qt::AlignRight | Qt::AlignVCenter};
        default:
            return {QRectF(-anchor_box_half, -anchor_box_half, anchor_box_size, anchor_box_size),
                    Qt::AlignHCenter | Qt::AlignVCenter};
    }
}

}  // namespace qvx::gs::vg

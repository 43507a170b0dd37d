#include "nanovg_canvas.h"

#include <algorithm>
#include <cmath>

#include "nanovg.h"

namespace qvx::gs::vg {
namespace {

// Text sizes are points at 96 pixels an inch.
constexpr float pixels_per_point = 96.0f / 72.0f;

// The font rasteriser keeps a size in device pixels as a 16-bit count of tenths: beyond this it wraps round.
constexpr float largest_rasterised_size = 3276.0f;
// The rasteriser takes at most this much of the transform's scale into a text's size, and rounds it to hundredths.
constexpr float largest_font_scale = 4.0f;
constexpr float font_scale_rounding = 0.005f;

float font_scale(NVGcontext* context) {
    float xform[6];
    nvgCurrentTransform(context, xform);
    const float average = (std::hypot(xform[0], xform[1]) + std::hypot(xform[2], xform[3])) / 2;
    return std::min(average + font_scale_rounding, largest_font_scale);
}

NVGcolor color_of(const RGBA& c) {
    return nvgRGBAf(c.r, c.g, c.b, c.a);
}

int alignment(std::int32_t halign) {
    switch (halign) {
        case 0:
            return NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE;
        case 2:
            return NVG_ALIGN_RIGHT | NVG_ALIGN_MIDDLE;
        default:
            return NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE;
    }
}

}  // namespace

void NanoVGCanvas::save() {
    nvgSave(context_);
}

void NanoVGCanvas::restore() {
    nvgRestore(context_);
}

void NanoVGCanvas::set_fill(const RGBA& color) {
    nvgFillColor(context_, color_of(color));
}

void NanoVGCanvas::set_stroke(const RGBA& color, float line_width) {
    nvgStrokeWidth(context_, line_width);
    nvgStrokeColor(context_, color_of(color));
}

void NanoVGCanvas::begin_outline() {
    nvgBeginPath(context_);
}

void NanoVGCanvas::move_to(Point p) {
    nvgMoveTo(context_, p.x, p.y);
}

void NanoVGCanvas::line_to(Point p) {
    nvgLineTo(context_, p.x, p.y);
}

void NanoVGCanvas::close_outline() {
    nvgClosePath(context_);
}

void NanoVGCanvas::add_circle(const Circle& circle) {
    nvgCircle(context_, circle.center.x, circle.center.y, circle.radius);
}

void NanoVGCanvas::add_arc(const CircleArc& arc) {
    nvgArc(context_, arc.center.x, arc.center.y, arc.radius, arc.start_angle, arc.start_angle + arc.sweep_angle,
           arc.sweep_angle >= 0 ? NVG_CW : NVG_CCW);
}

void NanoVGCanvas::add_rect(const Rect& rect) {
    if (rect.corner_radius) {
        nvgRoundedRect(context_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, *rect.corner_radius);
    } else {
        nvgRect(context_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }
}

void NanoVGCanvas::end_hole() {
    nvgPathWinding(context_, NVG_HOLE);
}

void NanoVGCanvas::fill() {
    nvgFill(context_);
}

void NanoVGCanvas::stroke() {
    nvgStroke(context_);
}

// A text too large for the rasteriser is left out: its glyphs, over three thousand device pixels high, are
// larger than any view, which could show no more than a part of one of their strokes.
void NanoVGCanvas::draw_text(const Text& text, float angle, bool rotate) {
    nvgSave(context_);
    nvgTranslate(context_, text.position.x, text.position.y);
    if (rotate) {
        nvgRotate(context_, angle);
    }
    if (text_reduction(context_, text, pixel_ratio_) == 1) {
        set_text_style(context_, text);
        nvgText(context_, 0, 0, text.text.data(), text.text.data() + text.text.size());
    }
    nvgRestore(context_);
}

float text_reduction(NVGcontext* context, const Text& text, float pixel_ratio) {
    const float size = std::abs(text.size) * pixels_per_point * font_scale(context) * pixel_ratio;
    return size <= largest_rasterised_size ? 1 : size / largest_rasterised_size;
}

void set_text_style(NVGcontext* context, const Text& text) {
    nvgFontSize(context, text.size * pixels_per_point);
    nvgFontFace(context, nanovg_font_face);
    nvgTextAlign(context, alignment(text.halign));
}

}  // namespace qvx::gs::vg

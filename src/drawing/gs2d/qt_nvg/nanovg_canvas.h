#pragma once
// The painter core's drawing calls on a NanoVG context.

#include "qvx/gs/vg/painter_core.h"

struct NVGcontext;

namespace qvx::gs::vg {

/// The NanoVG face that texts are drawn in; its owner registers a font file under this name.
inline constexpr const char* nanovg_font_face = "sans";

class NanoVGCanvas final : public Canvas {
  public:
    NanoVGCanvas(NVGcontext* context, float pixel_ratio) : context_(context), pixel_ratio_(pixel_ratio) {}

    void save() override;
    void restore() override;
    void set_fill(const RGBA& color) override;
    void set_stroke(const RGBA& color, float line_width) override;
    void begin_outline() override;
    void move_to(Point p) override;
    void line_to(Point p) override;
    void close_outline() override;
    void add_circle(const Circle& circle) override;
    void add_arc(const CircleArc& arc) override;
    void add_rect(const Rect& rect) override;
    void begin_hole() override {}
    void end_hole() override;
    void fill() override;
    void stroke() override;
    void draw_text(const Text& text, float angle, bool rotate) override;

  private:
    NVGcontext* context_;
    float pixel_ratio_;
};

/// How many times its size a text must be drawn smaller for the font rasteriser to take it, on `context` at its
/// present transform in a frame of `pixel_ratio` device pixels a pixel: 1 for a text it takes as it is, infinite
/// or NaN for a size that is not finite.
float text_reduction(NVGcontext* context, const Text& text, float pixel_ratio);

/// Sets the size, face and alignment of `text` on the context.
void set_text_style(NVGcontext* context, const Text& text);

}  // namespace qvx::gs::vg

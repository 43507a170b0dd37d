/*
 * Draws a group path by path on the NanoVG context it is given, and measures texts on that same
 * context. A frame starts with begin, which keeps the viewport whose pixel ratio render and
 * text_extents read. A path for which draw_path returns false goes to render_builtin_composites
 * together with this renderer.
 */
#include "qvx/gs/vg/nanovg_renderer.h"

#include <cmath>

#include "nanovg.h"
#include "nanovg_canvas.h"
#include "qvx/gs/vg/painter_core.h"

namespace qvx::gs::vg {

NanoVGRenderer::NanoVGRenderer(NVGcontext* context) : context_(context) {}

void NanoVGRenderer::begin(const Viewport& viewport, const Xform&) {
    viewport_ = viewport;
}

void NanoVGRenderer::render(const Group& group) {
    for (const Path& path : group.paths) {
        if (!draw_path(context_, viewport_.pixel_ratio, group, path)) {
            render_builtin_composites(*this, group, path);
        }
    }
}

// A text too large for the rasteriser is measured smaller, where it takes it, and its box enlarged in proportion.
OBB NanoVGRenderer::text_extents(const Text& text) {
    float bounds[4] = {0, 0, 0, 0};
    nvgSave(context_);
    nvgTranslate(context_, text.position.x, text.position.y);
    nvgRotate(context_, text.angle);
    const float reduction = text_reduction(context_, text, viewport_.pixel_ratio);
    // A text that comes to 6552 device pixels has a reduction of 2, so it is measured at half its
    // size and its bounds are doubled. For an infinite or NaN reduction the bounds stay zero,
    // which gives an empty box at the text's position.
    if (std::isfinite(reduction)) {
        Text measured = text;
        measured.size /= reduction;
        set_text_style(context_, measured);
        nvgTextBounds(context_, 0, 0, text.text.data(), text.text.data() + text.text.size(), bounds);
        for (float& bound : bounds) {
            bound *= reduction;
        }
    }
    nvgRestore(context_);
    return turned_text_box(text.position, text.angle, bounds[0], bounds[1], bounds[2] - bounds[0],
                           bounds[3] - bounds[1]);
}

void NanoVGRenderer::end() {}

bool draw_path(NVGcontext* context, float pixel_ratio, const Group& group, const Path& path) {
    NanoVGCanvas canvas(context, pixel_ratio);
    return draw_path(canvas, nanovg_policy(), group, path);
}

}  // namespace qvx::gs::vg

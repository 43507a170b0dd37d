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
        if (!draw_path(context_, group, path)) {
            render_builtin_composites(*this, group, path);
        }
    }
}

OBB NanoVGRenderer::text_extents(const Text& text) {
    float bounds[4] = {0, 0, 0, 0};
    nvgSave(context_);
    nvgTranslate(context_, text.position.x, text.position.y);
    nvgRotate(context_, text.angle);
    set_text_style(context_, text);
    nvgTextBounds(context_, 0, 0, text.text.data(), text.text.data() + text.text.size(), bounds);
    nvgRestore(context_);

    const float c = std::cos(text.angle);
    const float s = std::sin(text.angle);
    const float w = bounds[2] - bounds[0];
    const float h = bounds[3] - bounds[1];
    return OBB{{text.position.x + c * bounds[0] - s * bounds[1], text.position.y + s * bounds[0] + c * bounds[1]},
               {c * w, s * w},
               {-s * h, c * h}};
}

void NanoVGRenderer::end() {}

bool draw_path(NVGcontext* context, const Group& group, const Path& path) {
    NanoVGCanvas canvas(context);
    return draw_path(canvas, nanovg_policy(), group, path);
}

}  // namespace qvx::gs::vg

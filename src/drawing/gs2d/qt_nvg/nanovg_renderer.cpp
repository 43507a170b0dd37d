#include "qvx/gs/vg/nanovg_renderer.h"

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
    return turned_text_box(text.position, text.angle, bounds[0], bounds[1], bounds[2] - bounds[0],
                           bounds[3] - bounds[1]);
}

void NanoVGRenderer::end() {}

bool draw_path(NVGcontext* context, const Group& group, const Path& path) {
    NanoVGCanvas canvas(context);
    return draw_path(canvas, nanovg_policy(), group, path);
}

}  // namespace qvx::gs::vg

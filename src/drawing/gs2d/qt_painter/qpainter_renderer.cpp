#include "qvx/gs/vg/qpainter_renderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

#include "qpainter_canvas.h"
#include "qvx/gs/vg/painter_core.h"

namespace qvx::gs::vg {

QPainterRenderer::QPainterRenderer(QPainter* painter) : painter_(painter) {}

void QPainterRenderer::begin(const Viewport& viewport, const Xform&) {
    viewport_ = viewport;
}

void QPainterRenderer::render(const Group& group) {
    QPainterCanvas canvas(*painter_);
    const PainterPolicy policy = qpainter_policy();
    for (const Path& path : group.paths) {
        if (!draw_path(canvas, policy, group, path)) {
            render_builtin_composites(*this, group, path);
        }
    }
}

QPainterRenderer::LaidOutBox QPainterRenderer::lay_out(const Text& text, const QFont& font) const {
    // Qt answers an empty text with the anchor box's far corner, thousands of pixels off, which a fit to the
    // scene's extents would take in: an empty text is the point it stands at.
    if (text.text.empty()) {
        return {0, 0, 0, 0};
    }
    const TextAnchor anchor = text_anchor(text.halign);
    painter_->save();
    painter_->setFont(font);
    const QRectF box = painter_->boundingRect(anchor.box, anchor.flags, QString::fromStdString(text.text));
    painter_->restore();
    return {static_cast<float>(box.left()), static_cast<float>(box.top()), static_cast<float>(box.width()),
            static_cast<float>(box.height())};
}

// A text larger than the font engine takes is measured at the largest size it takes, and its box enlarged in
// proportion; one whose size is no number, or whose box is beyond the largest float, is the point it stands at.
OBB QPainterRenderer::text_extents(const Text& text) {
    const auto reduction = static_cast<float>(text_reduction(*painter_, text));
    if (!std::isfinite(reduction)) {
        return turned_text_box(text.position, text.angle, 0, 0, 0, 0);
    }
    const QFont font = text_font(*painter_, text);
    const int dpi = painter_->device() ? painter_->device()->logicalDpiY() : 0;
    auto [kept, fresh] = laid_out_.try_emplace({text.text, text.halign, font.pixelSize(), dpi});
    if (fresh) {
        kept->second = lay_out(text, font);
    }
    const LaidOutBox& box = kept->second;
    return turned_text_box(text.position, text.angle, box.left * reduction, box.top * reduction, box.width * reduction,
                           box.height * reduction);
}

void QPainterRenderer::end() {}

}  // namespace qvx::gs::vg

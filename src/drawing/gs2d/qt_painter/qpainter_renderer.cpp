#include "qvx/gs/vg/qpainter_renderer.h"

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

OBB QPainterRenderer::text_extents(const Text& text) {
    const QFont font = text_font(*painter_, text);
    const TextAnchor anchor = text_anchor(text.halign);
    painter_->save();
    painter_->setFont(font);
    const QRectF box = painter_->boundingRect(anchor.box, anchor.flags, QString::fromStdString(text.text));
    painter_->restore();

    const float c = std::cos(text.angle);
    const float s = std::sin(text.angle);
    const auto turned = [&](double x, double y) {
        return Vector{static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c)};
    };
    const Vector corner = turned(box.left(), box.top());
    return OBB{
        {text.position.x + corner.x, text.position.y + corner.y}, turned(box.width(), 0), turned(0, box.height())};
}

void QPainterRenderer::end() {}

}  // namespace qvx::gs::vg

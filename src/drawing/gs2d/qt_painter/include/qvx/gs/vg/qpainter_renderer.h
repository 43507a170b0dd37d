#pragma once
// The back end that paints groups with a QPainter, for pictures.

#include "qvx/gs/vg/renderer.h"

class QPainter;

namespace qvx::gs::vg {

/// Draws with a painter that the caller owns, begins and ends, in the painter's current coordinates. Texts
/// are set in "Roboto" (else what Qt's font matching gives) at truncate(logical dpi / 96 x size) pixels, in
/// the painter's pen; every path leaves the painter's state as it found it.
class QPainterRenderer : public RendererBase {
  public:
    explicit QPainterRenderer(QPainter* painter);

    void begin(const Viewport& viewport, const Xform& transform) override;
    void render(const Group& group) override;
    OBB text_extents(const Text& text) override;
    void end() override;

  private:
    QPainter* painter_;
    Viewport viewport_;
};

}  // namespace qvx::gs::vg

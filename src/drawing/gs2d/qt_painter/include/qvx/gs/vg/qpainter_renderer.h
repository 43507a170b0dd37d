#pragma once
// The back end that paints groups with a QPainter, for pictures.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "qvx/gs/vg/renderer.h"

class QFont;
class QPainter;

namespace qvx::gs::vg {

/// Draws with a painter that the caller owns, begins and ends, in the painter's current coordinates. Texts
/// are set in "Roboto" (else what Qt's font matching gives) at truncate(logical dpi / 96 x size) pixels, in
/// the painter's pen; every path leaves the painter's state as it found it. Each text is laid out once for its
/// measure while the renderer lives, however often its frames ask for it.
class QPainterRenderer : public RendererBase {
  public:
    explicit QPainterRenderer(QPainter* painter);

    void begin(const Viewport& viewport, const Xform& transform) override;
    void render(const Group& group) override;
    OBB text_extents(const Text& text) override;
    void end() override;

  private:
    /// Where a text laid out about its anchor lies, before it is turned.
    struct LaidOutBox {
        float left, top, width, height;
    };
    /// The text, its alignment, its font's pixel size and the device's resolution: all that its box depends on.
    using TextKey = std::tuple<std::string, std::int32_t, int, int>;

    LaidOutBox lay_out(const Text& text, const QFont& font) const;

    QPainter* painter_;
    Viewport viewport_;
    std::map<TextKey, LaidOutBox> laid_out_;
};

}  // namespace qvx::gs::vg

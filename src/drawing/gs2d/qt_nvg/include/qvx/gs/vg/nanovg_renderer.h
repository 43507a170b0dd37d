#pragma once
// The back end that draws groups into a NanoVG context on OpenGL.

#include "qvx/gs/vg/renderer.h"

struct NVGcontext;
class QOpenGLFunctions;

namespace qvx::gs::vg {

/// Draws on a NanoVG context that its owner created, with the font "sans" registered, and deletes after the
/// renderer. Texts are drawn at size x 96 / 72 in the fill colour; every path leaves the NanoVG state as it
/// found it. Use it on the thread of the OpenGL context, while that context is current.
class NanoVGRenderer : public RendererBase {
  public:
    explicit NanoVGRenderer(NVGcontext* context);

    void begin(const Viewport& viewport, const Xform& transform) override;
    void render(const Group& group) override;
    /// A box of zero size at the text's position when the context has no "sans" font or the size is not finite.
    OBB text_extents(const Text& text) override;
    void end() override;

  private:
    NVGcontext* context_;
    Viewport viewport_;
};

/// Draws the first plain shape of `path` on `context`, a frame of `pixel_ratio` device pixels a pixel, with the
/// group's tables; false when the path holds none. A negative stroke or pattern index throws std::out_of_range.
bool draw_path(NVGcontext* context, float pixel_ratio, const Group& group, const Path& path);

/// The OpenGL function table that NanoVG's calls go to, null for the current context's. Set it around each
/// stretch of OpenGL work on one thread; it is one pointer for the process.
void set_gl_functions(QOpenGLFunctions* functions);

}  // namespace qvx::gs::vg

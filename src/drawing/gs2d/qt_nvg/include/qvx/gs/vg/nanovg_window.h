#pragma once
// A top-level OpenGL window that shows a scene through NanoVG and redraws continuously while exposed.

#include <QWindow>
#include <memory>

#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

namespace detail {
class Impl;
}

namespace experimental {

/// Like NanoVGWidget, with an OpenGL context of its own (4 samples a pixel): the same pan and zoom, the
/// same font. It draws a frame at every update request and asks for the next while it is exposed.
class NanoVGWindow : public QWindow {
  public:
    NanoVGWindow();
    ~NanoVGWindow() override;
    NanoVGWindow(const NanoVGWindow&) = delete;
    NanoVGWindow& operator=(const NanoVGWindow&) = delete;

    void add(Group group);
    void clear();
    void zoom_extents();

    /// The view: viewport (zoom, offset, size), scene, grid and rulers.
    const detail::Impl& view() const { return *m_impl; }

  protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

  private:
    void render();
    void render_now();

    std::shared_ptr<detail::Impl> m_impl;
};

}  // namespace experimental
}  // namespace qvx::gs::vg

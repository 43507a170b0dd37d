#pragma once
// What the NanoVG widget and window share: the view, the NanoVG context with its renderer, and the input
// operators that pan and zoom.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operators.h"
#include "qvx/gs/vg/nanovg_renderer.h"
#include "qvx/gs/vg/view.h"

class QOpenGLContext;
class QOpenGLFunctions;

namespace qvx::gs::vg::detail {

/// The clear colour of the drawing surface, a pale blue (#E7F7FF).
inline constexpr float clear_color[4] = {0.905882f, 0.968627f, 1.0f, 1.0f};

class Impl : public CommonRendererImpl {
  public:
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Asks for a repaint.
    std::function<void()> on_change;
    /// The window's own function table and context; the widget uses the current context's.
    std::unique_ptr<QOpenGLFunctions> functions;
    std::unique_ptr<NanoVGRenderer> renderer;
    QOpenGLContext* context = nullptr;
    NVGcontext* m_vg = nullptr;
    int font = -1;
    /// The font's bytes, which NanoVG draws from while its context lives.
    std::string font_data;
    std::vector<std::shared_ptr<Operator>> operators;
    /// Surface pixels per pixel of an input event's position: the window's surface is its framebuffer in device
    /// pixels, while Qt gives pointer positions in device-independent pixels.
    float input_scale = 1;
    /// Framebuffer pixels per surface pixel: the widget's surface is in device-independent pixels, while its
    /// framebuffer on a screen of several device pixels a pixel is larger.
    float framebuffer_scale = 1;

    /// Installs the pan and the zoom operators, which change this view and then call on_change.
    void install_operators();
    /// Offers `event` to the operators, the last first; whether one took it.
    bool forward_event(QEvent* event);

    /// Moves the view by a mouse movement of (dx, dy) surface pixels; a move that would take the view beyond the
    /// floats is ignored.
    void pan(Vector movement);
    /// Zooms by 1 + 0.2 `steps` about the surface pixel (x, y), keeping the scene point there in place. A step
    /// that would make the view singular or not finite is ignored.
    void zoom_about(float x, float y, float steps);
    /// Takes the new surface size in pixels and scales the zoom by the smaller ratio of the sides, except on the
    /// first size. A scaling that would make the view singular or not finite keeps the zoom.
    void resize(float width, float height);

    /// Creates the NanoVG context on the current OpenGL context, registers the font as "sans" and makes the
    /// renderer. False when NanoVG could not be created.
    bool create_nanovg();
    /// Deletes the NanoVG context and the renderer; the view stays.
    void delete_nanovg();

    /// Clears the surface and draws one frame. An error of the frame is logged, not thrown.
    void draw_frame();
};

/// The bytes of "Roboto-Regular.ttf": the file found in the program's data search list, else in the folder of the
/// system package, where it is a readable font file whose tables all lie within it; empty where neither is.
std::string font_bytes();

}  // namespace qvx::gs::vg::detail

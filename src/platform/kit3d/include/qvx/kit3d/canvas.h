#pragma once
// A canvas draws one view into a window of its own OpenGL context. It is the only part of the kit that
// touches OpenGL; model, camera and view work without it.

#include <memory>
#include <optional>
#include <string_view>

#include "qvx/kit3d/camera.h"
#include "qvx/kit3d/events.h"
#include "qvx/kit3d/view.h"

class QImage;
class QWindow;

namespace qvx::kit3d {

namespace detail {
struct CanvasData;
}

struct WindowOptions {
    /// Samples a pixel for anti-aliasing; 0 or 1 for none.
    int anti_alias_samples = 0;
};

/// How much an update redraws. Every update draws the whole frame; they differ in how the time limit is read.
enum class UpdateType {
    Default,   ///< the time limit holds for the whole frame
    Complete,  ///< the time limit is ignored: everything is drawn
    Refresh,   ///< as Default, used after the window changed its size
};

/// How the window's background is painted from the window colour and the contrast colour.
enum class Background {
    Solid,                 ///< the window colour
    GradientTopToBottom,   ///< the window colour at the top, the contrast colour at the bottom
    GradientBottomToTop,
    GradientLeftToRight,
    GradientRightToLeft,
};

enum class EffectQuality { Fastest, Nicest };

/// Darkens the model where other parts of it lie a little in front (up to a fifth of its depth range), as in
/// corners and creases: by up to `strength` times 0.6 of the colour. The fastest quality takes 8 samples a pixel within 4 pixels, the
/// nicest 16 within 6.
struct AmbientOcclusion {
    float strength = 1;
    EffectQuality quality = EffectQuality::Fastest;
    friend bool operator==(const AmbientOcclusion&, const AmbientOcclusion&) = default;
};

/// Draws dark edges where the model's depth jumps by more than `tolerance` per cent of its depth range, and
/// round its outline against the background; heavy exterior edges are two pixels wide there.
struct SilhouetteEdges {
    float tolerance = 1;
    bool heavy_exterior = false;
    friend bool operator==(const SilhouetteEdges&, const SilhouetteEdges&) = default;
};

/// Effects applied to the drawn model before texts and overlays, from its depth.
struct PostProcessEffects {
    std::optional<AmbientOcclusion> ambient_occlusion;
    std::optional<SilhouetteEdges> silhouette_edges;
    friend bool operator==(const PostProcessEffects&, const PostProcessEffects&) = default;
};

/// A handle to a canvas; copies share it. A default handle, every handle of a deleted canvas and of one whose
/// window was destroyed, is empty.
class Canvas {
public:
    Canvas() = default;
    /// A canvas on `window`. A window that OpenGL cannot draw on yet becomes an OpenGL surface (a native
    /// window made for raster painting only is made again); one that can, such as a native widget's, is kept
    /// as it is. Frames are drawn into a buffer of `options.anti_alias_samples` and copied into the window.
    /// Reports an error event and returns an empty canvas when there is no `World` or no OpenGL.
    static Canvas create(QWindow& window, std::string_view name, const WindowOptions& options = {});

    bool empty() const;
    std::string name() const;
    /// Releases the OpenGL context and the window's hold on the canvas.
    void erase();

    void attach_view_as_layout(const View& view);
    View front_view() const;

    /// Draws the current model of the view into the window and shows it. Does nothing while the window is
    /// not exposed or has no size. A positive `time_limit` (seconds) stops drawing geometry after the segment
    /// that spent it. Every update starts again at the first segment, so the rest appears only in a frame
    /// that gets through in time, or in a complete one.
    void update();
    void update(UpdateType type, float time_limit);
    /// Draws a frame as `update` does and returns it as drawn, in the window's device pixels. A null image
    /// while the window is not exposed.
    QImage grab();
    /// The number of frames drawn, and whether the last one drew everything.
    std::uint64_t frames() const;
    bool last_frame_complete() const;

    /// Converts between the spaces at the window's current size and the view's current camera.
    Point convert(Space from, Point p, Space to) const;
    Projector projector() const;

    void set_background(Background background);
    void set_post_process_effects(const PostProcessEffects& effects);
    /// The colours of the background (see `Background`).
    void set_window_colors(Color window, Color contrast);

    /// Hands input to the view's operators.
    void inject(const MouseEvent& event);
    void inject(const KeyboardEvent& event);
    void inject(const FocusLostEvent& event);

    friend bool operator==(const Canvas& a, const Canvas& b) { return a.data_ == b.data_; }

private:
    void draw_frame(UpdateType type, float time_limit, QImage* image);
    std::shared_ptr<detail::CanvasData> data_;
};

}  // namespace qvx::kit3d

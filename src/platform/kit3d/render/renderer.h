#pragma once
// Draws a view's model with OpenGL 2's fixed pipeline into the current context: the background, each
// segment's cached vertex buffer with its line pattern, weight and colours, then the texts, triad and cube
// with QPainter. Wide and stippled lines need that pipeline; Mesa offers it under Xvfb.

#include <QOpenGLFunctions_2_0>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "model/resolved.h"
#include "qvx/kit3d/canvas.h"
#include "render/batch.h"
#include "render/effects.h"

class QOpenGLContext;

namespace qvx::kit3d::detail {

/// What a frame is drawn with besides the view.
struct FrameSettings {
    Background background = Background::Solid;
    Color window_color{1, 1, 1, 1};
    Color contrast_color{1, 1, 1, 1};
    /// Pixels of the window per pixel of its size (the screen's device pixel ratio).
    float pixel_ratio = 1;
    /// Seconds; not positive for no limit.
    float time_limit = 0;
    PostProcessEffects post_process;
};

/// A text to paint, with its attributes and its segment's transform.
struct PendingText {
    const TextShape* shape;
    TextAttributes attributes;
    Matrix modelling;
    Color color;
};

class Renderer {
public:
    explicit Renderer(QOpenGLContext& context);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame; returns false when the time limit stopped it early.
    bool draw(const View& view, const Projector& projector, const FrameSettings& settings);

private:
    struct Cached {
        std::uint64_t revision = 0;
        unsigned buffer = 0;
        int line_vertices = 0;
        int strip_vertices = 0;
        std::vector<int> strip_firsts;
        std::vector<int> strip_counts;
        int face_vertices = 0;
        int edge_vertices = 0;
        std::vector<const TextShape*> texts;
        bool seen = false;
    };

    /// Drops the caches of the model drawn before when `model` is another, and brings its bounds and colours up
    /// to date.
    void take_model(const Model& model);
    void draw_background(const FrameSettings& settings);
    void set_up_model_drawing(const Matrix& projection);
    void draw_shadow(const Model& model, const Projector& projector, const SimpleShadow& shadow, QSize frame);
    /// Draws every segment in order until `out_of_time`; returns false when it stopped early.
    bool draw_segments(const Model& model, const Projector& projector, const std::function<bool()>& out_of_time);
    Cached& cached(const Segment& segment);
    void draw_segment(const Cached& batch, const Resolved& in, const Matrix& view_matrix, const Model& model,
                      const Projector& projector);
    /// Draws the segments' lines and faces once more, cast by `cast` and drawn in white at their opacity.
    void draw_casters(const Model& model, const Projector& projector, const Matrix& cast, const SimpleShadow& shadow,
                      float line_scale);
    Effects& effects();
    void set_line_pattern(const std::string& name, const Model& model);
    float pixels_of(Size size, const Projector& projector) const;
    void paint_overlays(const View& view, const Projector& projector, const FrameSettings& settings);
    void forget_unseen();

    QOpenGLContext& context_;
    QOpenGLFunctions_2_0* gl_ = nullptr;
    /// The model the caches below belong to. Held weakly, so that a model made later at the same address
    /// is never taken for it.
    std::weak_ptr<const ModelData> model_drawn_;
    /// The bounds of the model drawn and whether it draws in one opaque colour, at its revision.
    Bounds bounds_;
    bool one_opaque_colour_ = false;
    std::uint64_t bounds_revision_ = 0;
    std::unordered_map<std::uint64_t, Cached> batches_;
    std::vector<PendingText> texts_;
    std::set<std::string> warned_patterns_;
    std::unique_ptr<Effects> effects_;
};

}  // namespace qvx::kit3d::detail

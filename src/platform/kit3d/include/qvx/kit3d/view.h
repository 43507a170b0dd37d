#pragma once
// A view: a camera on one model, with the operators that move it and the triad and cube that show its
// orientation. Free of OpenGL; a canvas draws it.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "qvx/kit3d/camera.h"
#include "qvx/kit3d/events.h"
#include "qvx/kit3d/model.h"
#include "qvx/kit3d/operators.h"

namespace qvx::kit3d {

namespace detail {
struct ViewData;
}

/// The shadow that the model casts along `light_direction` onto `plane`, drawn under the model. It is drawn
/// into an image of `resolution` pixels across, softened over `blurring` of its pixels (at most 4), and laid
/// over the window.
struct SimpleShadow {
    int resolution = 256;
    int blurring = 1;
    /// Whether transparent geometry casts as dark a shadow as opaque geometry; otherwise by its opacity.
    bool ignore_transparency = false;
    Vector light_direction{0, 0, -1};
    Plane plane{0, 0, 1, 0};
    friend bool operator==(const SimpleShadow&, const SimpleShadow&) = default;
};

/// Drawing effects of a view.
struct VisualEffects {
    /// Smooths edges with the samples the canvas's window was made with.
    bool anti_aliasing = false;
    std::optional<SimpleShadow> shadow;
    friend bool operator==(const VisualEffects&, const VisualEffects&) = default;
};

/// A handle to a view; copies share it. A default handle, and every handle of a deleted view, is empty.
class View {
public:
    View() = default;
    static View create(std::string_view name = {});

    bool empty() const;
    std::string name() const;
    void erase();

    /// The model shown; an empty model shows nothing.
    void attach_model(const Model& model);
    Model model() const;

    /// Sets the camera and reports a camera-changed event when it differs from the one before. A camera with a
    /// coordinate that is not finite, a field that is not finite or below the smallest normal float, or a
    /// position equal to its target is not taken: the view keeps the one before, so a zoom or fit beyond the
    /// floats stops where they end.
    void set_camera(const Camera& camera);
    Camera camera() const;
    /// Aims the camera at the whole model: the target moves to the centre of its bounds, and the field
    /// becomes the bounds seen from the camera's direction, keeping that direction, the up vector and the
    /// projection. An empty model leaves the camera as it is. A world too large for the floats to fit, or with
    /// geometry but no point within the floats, reports a warning event and leaves the camera as it is. A world
    /// only partly within the floats is fitted to that part, and a warning event counts the points left out.
    void fit_world();

    /// Adds an operator; operators of higher priority get input first, and of the same priority the one
    /// pushed later.
    void push_operator(std::shared_ptr<Operator> op, int priority = 0);
    std::vector<std::shared_ptr<Operator>> operators() const;
    /// Hands an input event to the operators. `projector` gives the size of the window the event happened in.
    void handle(const MouseEvent& event, const Projector& projector);
    void handle(const KeyboardEvent& event);
    void handle(const FocusLostEvent& event);
    /// The view's camera in the window of the canvas that the view was last drawn in or given input through.
    const Projector& projector() const;
    /// Takes the window size of `projector` (its camera is not used: the view keeps its own).
    void set_projector(const Projector& projector);

    void set_axis_triad_visible(bool visible);
    bool axis_triad_visible() const;
    void set_navigation_cube_visible(bool visible);
    bool navigation_cube_visible() const;
    void set_visual_effects(const VisualEffects& effects);
    VisualEffects visual_effects() const;

    friend bool operator==(const View& a, const View& b) { return a.data_ == b.data_; }

private:
    std::shared_ptr<detail::ViewData> data_;
};

struct CameraChangedEvent {
    View view;
};

}  // namespace qvx::kit3d

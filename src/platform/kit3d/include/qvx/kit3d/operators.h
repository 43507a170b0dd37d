#pragma once
// The operators that move a view's camera from mouse input: pan, zoom, orbit and the mouse wheel. Each is
// triggered by one button with exactly the given modifiers held; the view hands every input event to its
// operators in descending priority until one takes it.

#include <memory>
#include <optional>

#include "qvx/kit3d/camera.h"
#include "qvx/kit3d/events.h"

namespace qvx::kit3d {

class View;

class Operator {
public:
    virtual ~Operator() = default;
    /// Returns true when the operator took the event; the view then hands it to no other operator.
    virtual bool on_mouse(View& view, const MouseEvent& event) = 0;
    virtual bool on_keyboard(View&, const KeyboardEvent&) { return false; }
    /// Lets go of whatever drag is going on.
    virtual void on_focus_lost(View&) {}
};

/// A drag operator: starts on its button with its modifiers, follows the mouse while the button is held.
class DragOperator : public Operator {
public:
    DragOperator(MouseButtons button, ModifierKeys modifiers) : button_(button), modifiers_(modifiers) {}
    bool on_mouse(View& view, const MouseEvent& event) override;
    void on_focus_lost(View&) override { last_.reset(); }
    bool dragging() const { return last_.has_value(); }

private:
    /// Moves the camera for a drag from `from` to `to` (window space) that started with `start`.
    virtual Camera drag(const Camera& start, const Projector& at_start, Point from, Point to) = 0;

    MouseButtons button_;
    ModifierKeys modifiers_;
    std::optional<Point> last_;
    std::optional<Camera> start_camera_;
    std::optional<Point> start_point_;
};

/// Moves the camera and its target with the point under the mouse. Where the floats at the new place cannot
/// hold the camera's distance to its target, the camera stays.
class PanOperator : public DragOperator {
public:
    explicit PanOperator(MouseButtons button = MouseButtons::Right, ModifierKeys modifiers = ModifierKeys::None)
        : DragOperator(button, modifiers) {}

private:
    Camera drag(const Camera& start, const Projector& at_start, Point from, Point to) override;
};

/// Zooms in as the mouse moves up, out as it moves down: a drag over the window's height is a factor of 4.
class ZoomOperator : public DragOperator {
public:
    explicit ZoomOperator(MouseButtons button = MouseButtons::Middle, ModifierKeys modifiers = ModifierKeys::None)
        : DragOperator(button, modifiers) {}

private:
    Camera drag(const Camera& start, const Projector& at_start, Point from, Point to) override;
};

/// Turns the camera about its target: across the window's width is half a turn about the view's up
/// direction, over its height half a turn about its right direction.
class OrbitOperator : public DragOperator {
public:
    explicit OrbitOperator(MouseButtons button = MouseButtons::Left, ModifierKeys modifiers = ModifierKeys::None)
        : DragOperator(button, modifiers) {}

private:
    Camera drag(const Camera& start, const Projector& at_start, Point from, Point to) override;
};

/// How a wheel turn zooms.
enum class WheelZoom {
    AboutCentre,    ///< the middle of the window stays where it is
    TowardsCursor,  ///< the point under the mouse stays where it is
};

/// Zooms by a factor of 1.25 a notch, in with the wheel turned away from the user. Holding `switch_modifiers`
/// zooms the other way of `WheelZoom`.
class MouseWheelOperator : public Operator {
public:
    explicit MouseWheelOperator(WheelZoom zoom = WheelZoom::TowardsCursor,
                                ModifierKeys switch_modifiers = ModifierKeys::Control)
        : zoom_(zoom), switch_modifiers_(switch_modifiers) {}
    bool on_mouse(View& view, const MouseEvent& event) override;

private:
    WheelZoom zoom_;
    ModifierKeys switch_modifiers_;
};

}  // namespace qvx::kit3d

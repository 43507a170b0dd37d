#include "qvx/kit3d/operators.h"

#include <cmath>

#include "qvx/kit3d/view.h"

namespace qvx::kit3d {
namespace {

// Window space spans 2 units across and up.
constexpr float window_span = 2;
constexpr float zoom_per_window_height = 4;
constexpr float orbit_degrees_per_window = 180;
constexpr float wheel_factor_per_notch = 1.25f;
constexpr float wheel_notch = 120;

Camera scaled(Camera camera, float zoom_in) {
    camera.field_width /= zoom_in;
    camera.field_height /= zoom_in;
    return camera;
}

// How far a move may bend the line from the camera to its target, for each unit of its length: rounding only.
constexpr float line_of_sight_tolerance = 1e-3f;

/// `camera` moved by `by`, or `camera` as it is where the floats at the new place cannot hold its distance to
/// the target: far out, position and target would round to other points, and the camera would look elsewhere
/// or stand on its target.
Camera moved(Camera camera, Vector by) {
    const Vector sight = camera.target - camera.position;
    Camera result = camera;
    result.position = camera.position + by;
    result.target = camera.target + by;
    const Vector bent = (result.target - result.position) - sight;
    return length(bent) <= line_of_sight_tolerance * length(sight) ? result : camera;
}

}  // namespace

bool DragOperator::on_mouse(View& view, const MouseEvent& event) {
    switch (event.action) {
        case MouseAction::ButtonDown:
            if (event.button != button_ || event.modifiers != modifiers_)
                return false;
            last_ = event.location;
            start_point_ = event.location;
            start_camera_ = view.camera();
            return true;
        case MouseAction::Move:
            if (!last_)
                return false;
            view.set_camera(drag(*start_camera_, Projector(*start_camera_, view.projector().width(),
                                                           view.projector().height()),
                                 *start_point_, event.location));
            last_ = event.location;
            return true;
        case MouseAction::ButtonUp:
            if (!last_ || event.button != button_)
                return false;
            last_.reset();
            return true;
        case MouseAction::Scroll:
            return false;
    }
    return false;
}

Camera PanOperator::drag(const Camera& start, const Projector& at_start, Point from, Point to) {
    // The point grabbed stays under the mouse, in the plane through the target.
    const Point grabbed = at_start.convert(Space::Window, {from.x, from.y, 0}, Space::World);
    const Point now = at_start.convert(Space::Window, {to.x, to.y, 0}, Space::World);
    return moved(start, grabbed - now);
}

Camera ZoomOperator::drag(const Camera& start, const Projector&, Point from, Point to) {
    return scaled(start, std::pow(zoom_per_window_height, (to.y - from.y) / window_span));
}

Camera OrbitOperator::drag(const Camera& start, const Projector&, Point from, Point to) {
    const float across = -(to.x - from.x) / window_span * orbit_degrees_per_window;
    const float over = (to.y - from.y) / window_span * orbit_degrees_per_window;
    const Matrix turn = Matrix::rotation(start.right(), over) * Matrix::rotation(start.upward(), across);
    Camera camera = start;
    camera.position = start.target + turn.transform(start.position - start.target);
    camera.up = turn.transform(start.upward());
    return camera;
}

bool MouseWheelOperator::on_mouse(View& view, const MouseEvent& event) {
    if (event.action != MouseAction::Scroll || event.wheel_delta == 0)
        return false;
    WheelZoom zoom = zoom_;
    if (switch_modifiers_ != ModifierKeys::None &&
        (std::uint32_t(event.modifiers) & std::uint32_t(switch_modifiers_)) == std::uint32_t(switch_modifiers_))
        zoom = zoom == WheelZoom::AboutCentre ? WheelZoom::TowardsCursor : WheelZoom::AboutCentre;
    const Camera before = view.camera();
    Camera after = scaled(before, std::pow(wheel_factor_per_notch, event.wheel_delta / wheel_notch));
    if (zoom == WheelZoom::TowardsCursor) {
        const int width = view.projector().width();
        const int height = view.projector().height();
        const Point cursor{event.location.x, event.location.y, 0};
        const Point under_before = Projector(before, width, height).convert(Space::Window, cursor, Space::World);
        const Point under_after = Projector(after, width, height).convert(Space::Window, cursor, Space::World);
        after = moved(after, under_before - under_after);
    }
    view.set_camera(after);
    return true;
}

}  // namespace qvx::kit3d

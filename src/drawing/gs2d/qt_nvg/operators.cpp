/*
 * Turns Qt mouse and wheel events into pan and zoom callbacks. DragOperator tracks one button and
 * passes presses and moves to the pressed and dragged hooks; ZoomOperator takes wheel events
 * itself and leaves the rest to it. The returned bool tells the caller whether the event was used.
 */
#include "operators.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace qvx::gs::vg::detail {
namespace {

// The sign gives the direction: wheel steps of 1 and -1 zoom by 1.2 and 0.8, and a drag step of
// -0.5 by 0.9.
constexpr float wheel_step = 1;
constexpr float drag_step = 0.5f;

}  // namespace

bool Operator::handle_event(QEvent*) {
    return false;
}

bool DragOperator::handle_event(QEvent* event) {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse == nullptr) {
        return false;
    }
    const auto x = static_cast<float>(mouse->localPos().x());
    const auto y = static_cast<float>(mouse->localPos().y());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != button_) {
                return false;
            }
            dragging_ = true;
            last_x_ = x;
            last_y_ = y;
            pressed(x, y);
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse->button() != button_) {
                return false;
            }
            dragging_ = false;
            return true;
        case QEvent::MouseMove:
            // With mouse tracking on, moves also arrive while no button is held.
            if (!dragging_) {
                return false;
            }
            // The last position is updated after the hook, so each move reports only its own
            // distance: a press at 100 and moves to 110 and 130 give 10 and 20.
            dragged(x, y, last_x_, last_y_);
            last_x_ = x;
            last_y_ = y;
            return true;
        default:
            return false;
    }
}

bool ZoomOperator::handle_event(QEvent* event) {
    if (event->type() != QEvent::Wheel) {
        return DragOperator::handle_event(event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // The zoom centres on the whole pixel that holds the pointer.
    const auto x = static_cast<float>(std::trunc(wheel->position().x()));
    const auto y = static_cast<float>(std::trunc(wheel->position().y()));
    // Only the sign of the delta counts, so 120 and 240 both make one step.
    on_zoom_(x, y, wheel->angleDelta().y() > 0 ? wheel_step : -wheel_step);
    return true;
}

void ZoomOperator::dragged(float, float y, float, float last_y) {
    // The anchor stays at the press position. A purely sideways move leaves y equal to last_y and
    // so zooms out.
    on_zoom_(anchor_x_, anchor_y_, y > last_y ? drag_step : -drag_step);
}

}  // namespace qvx::gs::vg::detail

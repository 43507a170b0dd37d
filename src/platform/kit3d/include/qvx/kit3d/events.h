#pragma once
// What the kit reports (errors, warnings, a changed camera) and the input events that drive a view's
// operators. Handlers are called synchronously on the thread that caused the event.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvx/kit3d/geometry.h"

namespace qvx::kit3d {

class View;

enum class EventType { Error, Warning, CameraChanged };

struct ErrorEvent {
    std::string message;
};
struct WarningEvent {
    std::string message;
};
struct CameraChangedEvent;  // holds a View; defined in view.h

enum class HandleResult { Handled, NotHandled };

/// A subscriber of the kit's events. It is unsubscribed by `shutdown` or at the latest by its destructor.
class EventHandler {
public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    virtual ~EventHandler();

    virtual HandleResult handle_error(const ErrorEvent&) { return HandleResult::NotHandled; }
    virtual HandleResult handle_warning(const WarningEvent&) { return HandleResult::NotHandled; }
    virtual HandleResult handle_camera_changed(const CameraChangedEvent&) { return HandleResult::NotHandled; }

    /// Unsubscribes this handler from every event type.
    void shutdown();
};

/// Subscribes `handler` to events of `type`; a second subscription to the same type is ignored.
void subscribe(EventHandler& handler, EventType type);
void unsubscribe(EventHandler& handler, EventType type);
/// Hands an event to every subscriber of its type, in the order they subscribed.
void report_error(std::string message);
void report_warning(std::string message);

/// Modifier keys, combined with `|`.
enum class ModifierKeys : std::uint32_t { None = 0, Shift = 1, Control = 2, Alt = 4, Meta = 8 };
inline ModifierKeys operator|(ModifierKeys a, ModifierKeys b) {
    return ModifierKeys(std::uint32_t(a) | std::uint32_t(b));
}
inline bool has(ModifierKeys set, ModifierKeys key) { return (std::uint32_t(set) & std::uint32_t(key)) != 0; }

/// Mouse buttons, combined with `|`, with the values Qt gives them.
enum class MouseButtons : std::uint32_t { None = 0, Left = 1, Right = 2, Middle = 4 };
inline MouseButtons operator|(MouseButtons a, MouseButtons b) {
    return MouseButtons(std::uint32_t(a) | std::uint32_t(b));
}
inline bool has(MouseButtons set, MouseButtons button) { return (std::uint32_t(set) & std::uint32_t(button)) != 0; }

enum class MouseAction { ButtonDown, ButtonUp, Move, Scroll };

/// A mouse event at `location` in window space (see `Space::Window`).
struct MouseEvent {
    MouseAction action = MouseAction::Move;
    Point location;
    /// The button that went down or up; for a move, none.
    MouseButtons button = MouseButtons::None;
    ModifierKeys modifiers = ModifierKeys::None;
    int click_count = 0;
    /// For a scroll: the wheel's turn in eighths of a degree, 120 a notch, positive away from the user.
    float wheel_delta = 0;
};

enum class KeyAction { Down, Up };

struct KeyboardEvent {
    KeyAction action = KeyAction::Down;
    std::vector<int> keys;
    ModifierKeys modifiers = ModifierKeys::None;
};

/// The window lost the keyboard focus: operators let go of buttons and keys held.
struct FocusLostEvent {};

}  // namespace qvx::kit3d

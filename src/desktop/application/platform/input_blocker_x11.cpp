// Blocking input to a native window on X11: an input-only child window over all of it that lets no pointer
// or key event pass on to the windows below.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <array>
#include <cstdlib>

#include "platform/input_blocker.h"

namespace qvx::qt::platform {
namespace {

// Children are clipped to their parent, so a shield of the largest size covers the window however it grows.
constexpr std::uint16_t shield_size = 32767;

constexpr std::uint32_t blocked_events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                         XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION;

}  // namespace

NativeInputBlocker::NativeInputBlocker(std::uintptr_t window) {
    if (QGuiApplication::platformName() != "xcb") {
        return;
    }
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
        return;
    }
    shield_ = xcb_generate_id(connection_);
    const std::array<std::uint32_t, 1> values{blocked_events};
    const xcb_void_cookie_t created = xcb_create_window_checked(
        connection_, 0, shield_, static_cast<xcb_window_t>(window), 0, 0, shield_size, shield_size, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_DONT_PROPAGATE, values.data());
    if (xcb_generic_error_t* error = xcb_request_check(connection_, created)) {
        // The window is gone or not the display's: there is nothing to block.
        std::free(error);
        shield_ = 0;
        return;
    }
    xcb_map_window(connection_, shield_);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

NativeInputBlocker::~NativeInputBlocker() {
    if (connection_ == nullptr) {
        return;
    }
    if (shield_ != 0) {
        xcb_destroy_window(connection_, shield_);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    xcb_disconnect(connection_);
}

}  // namespace qvx::qt::platform

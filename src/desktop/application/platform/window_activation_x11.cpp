// Window activation through the window manager (EWMH).

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/window_activation.h"

namespace qvx::qt::platform {
namespace {

bool is_minimised(xcb_ewmh_connection_t& ewmh, xcb_window_t window) {
    xcb_ewmh_get_atoms_reply_t state{};
    if (xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window), &state, nullptr) != 1) {
        return false;
    }
    const std::span atoms(state.atoms, state.atoms_len);
    const bool hidden = std::ranges::find(atoms, ewmh._NET_WM_STATE_HIDDEN) != atoms.end();
    xcb_ewmh_get_atoms_reply_wipe(&state);
    return hidden;
}

}  // namespace

void activate_native_window(std::uintptr_t native) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    xcb_ewmh_connection_t ewmh{};
    if (xcb_connection_has_error(connection) == 0 &&
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr) == 1) {
        const auto window = static_cast<xcb_window_t>(native);
        if (is_minimised(ewmh, window)) {
            xcb_map_window(connection, window);
        }
        xcb_ewmh_request_change_active_window(&ewmh, screen, window, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL,
                                              XCB_CURRENT_TIME, XCB_WINDOW_NONE);
        // A server may drop what a client asked just before it left: wait until the requests are handled.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_ewmh_connection_wipe(&ewmh);
    }
    xcb_disconnect(connection);
}

}  // namespace qvx::qt::platform

// Restoring and activating the help program's window through the window manager (EWMH).

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/help_window.h"

namespace qvx::help::platform {
namespace {

// A connection to the X server with the EWMH atoms looked up. The functions below need atoms_ready
// to be set; show_window tests it once for all of them. The destructor wipes the EWMH data only
// when it was filled, but disconnects in every case, because xcb_connect returns an object to be
// released even when it fails.
struct Display {
    xcb_connection_t* connection = nullptr;
    int screen = 0;
    xcb_ewmh_connection_t ewmh{};
    bool atoms_ready = false;

    Display() {
        // With a null name xcb takes the display from DISPLAY; screen receives the preferred
        // screen's number.
        connection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(connection) != 0) {
            return;
        }
        xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, &ewmh);
        atoms_ready = xcb_ewmh_init_atoms_replies(&ewmh, cookies, nullptr) == 1;
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display() {
        if (atoms_ready) {
            xcb_ewmh_connection_wipe(&ewmh);
        }
        xcb_disconnect(connection);
    }
};

// Compares the whole _NET_WM_NAME byte for byte. A window without that property does not match.
bool has_title(Display& display, xcb_window_t window, std::string_view title) {
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (xcb_ewmh_get_wm_name_reply(&display.ewmh, xcb_ewmh_get_wm_name(&display.ewmh, window), &name, nullptr) != 1) {
        return false;
    }
    const bool equal = std::string_view(name.strings, name.strings_len) == title;
    // Wiped only after the comparison, which reads the reply's own memory.
    xcb_ewmh_get_utf8_strings_reply_wipe(&name);
    return equal;
}

// A window that names no process is taken as the program's; one that names another process is not.
bool belongs_to(Display& display, xcb_window_t window, pid_t owner) {
    uint32_t pid = 0;
    if (xcb_ewmh_get_wm_pid_reply(&display.ewmh, xcb_ewmh_get_wm_pid(&display.ewmh, window), &pid, nullptr) != 1) {
        return true;
    }
    return static_cast<pid_t>(pid) == owner;
}

// Goes by _NET_WM_STATE_HIDDEN. A window whose state cannot be read counts as not minimised, so
// show_window does not map it.
bool is_minimised(Display& display, xcb_window_t window) {
    xcb_ewmh_get_atoms_reply_t state{};
    if (xcb_ewmh_get_wm_state_reply(&display.ewmh, xcb_ewmh_get_wm_state(&display.ewmh, window), &state, nullptr) !=
        1) {
        return false;
    }
    const std::span atoms(state.atoms, state.atoms_len);
    const bool hidden = std::ranges::find(atoms, display.ewmh._NET_WM_STATE_HIDDEN) != atoms.end();
    xcb_ewmh_get_atoms_reply_wipe(&state);
    return hidden;
}

// Takes the first window in the window manager's client list that fits both title and process, so
// two programs with equal titles are told apart when their windows name a process. Without a
// client list the answer is empty.
std::optional<xcb_window_t> find_window(Display& display, std::string_view title, pid_t owner) {
    xcb_ewmh_get_windows_reply_t clients{};
    if (xcb_ewmh_get_client_list_reply(&display.ewmh, xcb_ewmh_get_client_list(&display.ewmh, display.screen), &clients,
                                       nullptr) != 1) {
        return std::nullopt;
    }
    std::optional<xcb_window_t> found;
    for (const xcb_window_t window : std::span(clients.windows, clients.windows_len)) {
        if (has_title(display, window, title) && belongs_to(display, window, owner)) {
            found = window;
            // Leaves the loop instead of returning, so that the list is still wiped below.
            break;
        }
    }
    xcb_ewmh_get_windows_reply_wipe(&clients);
    return found;
}

}  // namespace

void show_window(std::string_view title, pid_t owner, bool bring_to_front) {
    Display display;
    if (!display.atoms_ready) {
        return;
    }
    const std::optional<xcb_window_t> window = find_window(display, title, owner);
    if (!window) {
        return;
    }
    if (is_minimised(display, *window)) {
        // Mapping an iconic window asks the window manager to return it to its normal state.
        xcb_map_window(display.connection, *window);
    }
    // This sends a message to the window manager, which may decline it. It comes after the
    // mapping, so a minimised window is asked back before it is to be activated.
    if (bring_to_front) {
        xcb_ewmh_request_change_active_window(&display.ewmh, display.screen, *window,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL, XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    }
    // A server may drop what a client asked just before it left: wait until the requests are handled.
    std::free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection), nullptr));
}

}  // namespace qvx::help::platform

/*
 * Plays a system tray over its own xcb connection. The constructor makes a tray window and then
 * claims the tray selection, which prompts programs to send dock requests; these queue on the
 * connection until `docked_icon` reads them and moves the icon into the tray window. `click`
 * injects pointer input through the XTEST extension, and `shown_popup` looks among the root's
 * children for the menu that such a click may open. Both searches poll until their deadline and
 * then throw.
 */
#include "system_tray.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qvx::desktop_test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t dock_request = 0;  // the opcode of a tray client's request to be docked
constexpr std::uint16_t icon_size = 32;
constexpr auto event_poll = 5ms;

// The 0 asks the server to create the atom if no program has named it yet, so the order in which
// tray and clients start does not matter. A failed request gives XCB_ATOM_NONE. Each call waits
// for a round trip.
xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t found = XCB_ATOM_NONE;
    if (reply != nullptr)
        found = reply->atom;
    std::free(reply);
    return found;
}

}  // namespace

// Closes the connection when it goes, also when the tray's constructor throws, since `connection_`
// is complete by then. The server then destroys the tray window and releases the selection.
struct FakeSystemTray::Connection {
    xcb_connection_t* x = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_window_t tray = 0;
    xcb_atom_t opcode = XCB_ATOM_NONE;
    std::int16_t next_icon_x = 0;

    ~Connection() { xcb_disconnect(x); }

    // Announces `tray` as the owner of the screen's tray selection, as a tray that starts after its clients does.
    void take_selection(int screen_number) {
        const xcb_atom_t selection = atom(x, "_NET_SYSTEM_TRAY_S" + std::to_string(screen_number));
        xcb_set_selection_owner(x, tray, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = atom(x, "MANAGER");
        // The layout that clients expect of a MANAGER message: a timestamp, the selection's atom,
        // and the window that now owns it.
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = tray;
        // Delivered to the clients that selected structure events on the root window, which is how
        // a waiting program learns that a tray has appeared.
        xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        xcb_flush(x);
    }

    // Places icons side by side from the left: the first at x 0, the second at 32, the third at
    // 64. The icon is moved and sized before it is mapped, so it first shows in its final place.
    void dock(xcb_window_t icon) {
        xcb_reparent_window(x, icon, tray, next_icon_x, 0);
        const std::uint32_t size[] = {icon_size, icon_size};
        xcb_configure_window(x, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_map_window(x, icon);
        next_icon_x = static_cast<std::int16_t>(next_icon_x + icon_size);
        std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // a round trip: all is done
    }

    // Menus bypass the window manager, which override_redirect marks; an ordinary window fails
    // this test. The window may vanish after it was listed, and the missing reply then counts as
    // no pop-up.
    bool viewable_popup(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
        const bool popup = attributes != nullptr && attributes->override_redirect != 0 &&
                           attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return popup && window != tray;
    }
};

FakeSystemTray::FakeSystemTray() : connection_(std::make_unique<Connection>()) {
    int screen_number = 0;
    connection_->x = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection_->x) != 0)
        throw std::runtime_error("The system tray cannot reach the display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_->x));
    for (int skipped = 0; skipped < screen_number; ++skipped)
        xcb_screen_next(&screens);
    connection_->screen = screens.data;
    connection_->tray = xcb_generate_id(connection_->x);
    const std::uint32_t white[] = {connection_->screen->white_pixel};
    // 8 * 32 = 256 pixels wide: room for eight icons before further ones fall outside the visible
    // part.
    xcb_create_window(connection_->x, XCB_COPY_FROM_PARENT, connection_->tray, connection_->screen->root, 100, 100,
                      8 * icon_size, icon_size, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, connection_->screen->root_visual,
                      XCB_CW_BACK_PIXEL, white);
    xcb_map_window(connection_->x, connection_->tray);
    connection_->opcode = atom(connection_->x, "_NET_SYSTEM_TRAY_OPCODE");
    // Comes last, because the announcement hands out the tray window's id and clients may answer
    // at once.
    connection_->take_selection(screen_number);
}

FakeSystemTray::~FakeSystemTray() = default;

// Returns at the first dock request and leaves later events queued, so a program that docks a
// second icon is found by the next call. Other events read on the way are dropped.
std::uint32_t FakeSystemTray::docked_icon(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->x)) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // The top bit of the type marks an event sent by another client, as dock requests are:
            // 161 & 0x7f gives 33, the client message type.
            const bool docking = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                 message->type == connection_->opcode && message->data.data32[1] == dock_request;
            const xcb_window_t icon = message->data.data32[2];
            std::free(event);
            if (docking) {
                connection_->dock(icon);
                return icon;
            }
        }
        std::this_thread::sleep_for(event_poll);
    }
    throw std::runtime_error("No program docked an icon in the system tray");
}

void FakeSystemTray::click(std::uint32_t window, int button) {
    xcb_connection_t* x = connection_->x;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (geometry == nullptr)
        throw std::runtime_error("The window to click is gone");
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window, connection_->screen->root, 0, 0), nullptr);
    // Input is injected in root coordinates, so the window's origin is translated first: an icon
    // 32 wide at root x 40 is clicked at 40 + 16 = 56.
    const auto middle_x = static_cast<std::int16_t>((place != nullptr ? place->dst_x : 0) + geometry->width / 2);
    const auto middle_y = static_cast<std::int16_t>((place != nullptr ? place->dst_y : 0) + geometry->height / 2);
    std::free(place);
    std::free(geometry);
    const auto pressed = static_cast<std::uint8_t>(button);
    // The motion must come first: a button event carries no position and goes to whatever lies
    // under the pointer.
    xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, connection_->screen->root, middle_x, middle_y, 0);
    xcb_test_fake_input(x, XCB_BUTTON_PRESS, pressed, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x, XCB_BUTTON_RELEASE, pressed, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Sends the buffered requests without waiting for their effect, so a caller has to wait for
    // the result, as `shown_popup` does.
    xcb_flush(x);
}

std::uint32_t FakeSystemTray::shown_popup(std::chrono::milliseconds wait) {
    xcb_connection_t* x = connection_->x;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, connection_->screen->root), nullptr);
        std::vector<xcb_window_t> windows;
        if (tree != nullptr) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            // The children lie inside the reply's memory, so they are copied before it is freed.
            windows.assign(children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        for (const xcb_window_t window : windows) {
            if (connection_->viewable_popup(window))
                return window;
        }
        std::this_thread::sleep_for(event_poll);
    }
    throw std::runtime_error("No program showed a pop-up window");
}

}  // namespace qvx::desktop_test

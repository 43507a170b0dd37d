// Native windows on X11.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/native_windows.h"

namespace qvx::qt::platform {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

/// A connection of its own to the display; null where windows are not the display server's or it fails.
Connection connect_to_display() {
    if (QGuiApplication::platformName() != "xcb") {
        return nullptr;
    }
    Connection connection(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(connection.get()) == 0 ? std::move(connection) : nullptr;
}

/// Waits until the display has handled what was sent, so that nothing is lost when the connection closes.
void wait_for_display(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

bool native_window_exists(std::uintptr_t native) {
    const Connection connection = connect_to_display();
    if (connection == nullptr) {
        return true;
    }
    const auto cookie = xcb_get_window_attributes(connection.get(), static_cast<xcb_window_t>(native));
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection.get(), cookie, &error);
    const bool exists = reply != nullptr || error == nullptr || error->error_code != XCB_WINDOW;
    std::free(reply);
    std::free(error);
    return exists;
}

std::optional<QRect> native_window_screen_rect(std::uintptr_t native) {
    const Connection connection = connect_to_display();
    if (connection == nullptr) {
        return std::nullopt;
    }
    const auto window = static_cast<xcb_window_t>(native);
    std::optional<QRect> rect;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr);
    if (geometry != nullptr) {
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            connection.get(), xcb_translate_coordinates(connection.get(), window, geometry->root, 0, 0), nullptr);
        if (origin != nullptr) {
            rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        }
        std::free(origin);
    }
    std::free(geometry);
    return rect;
}

std::uintptr_t native_focus_window() {
    const Connection connection = connect_to_display();
    if (connection == nullptr) {
        return 0;
    }
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr);
    // "None" and "PointerRoot" (0 and 1) name no window.
    const std::uintptr_t window = focus != nullptr && focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? focus->focus : 0;
    std::free(focus);
    return window;
}

bool native_window_within(std::uintptr_t native, std::uintptr_t ancestor) {
    const Connection connection = connect_to_display();
    if (connection == nullptr) {
        return false;
    }
    // Windows nest only a few deep; the bound keeps a display that answers nonsense from holding us.
    constexpr int deepest_nesting = 64;
    auto window = static_cast<xcb_window_t>(native);
    for (int depth = 0; depth < deepest_nesting && window != XCB_NONE; ++depth) {
        if (window == static_cast<xcb_window_t>(ancestor)) {
            return true;
        }
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), nullptr);
        window = tree != nullptr && tree->parent != tree->root ? tree->parent : XCB_NONE;
        std::free(tree);
    }
    return false;
}

void give_native_focus(std::uintptr_t window) {
    if (const Connection connection = connect_to_display()) {
        xcb_set_input_focus(connection.get(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window),
                            XCB_CURRENT_TIME);
        wait_for_display(connection.get());
    }
}

void release_native_window(std::uintptr_t native) {
    if (const Connection connection = connect_to_display()) {
        const auto window = static_cast<xcb_window_t>(native);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        xcb_unmap_window(connection.get(), window);
        xcb_reparent_window(connection.get(), window, root, 0, 0);
        wait_for_display(connection.get());
    }
}

void destroy_native_window(std::uintptr_t window) {
    if (const Connection connection = connect_to_display()) {
        xcb_destroy_window(connection.get(), static_cast<xcb_window_t>(window));
        wait_for_display(connection.get());
    }
}

}  // namespace qvx::qt::platform

// Native windows on X11.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/native_windows.h"

namespace qvx::qt::platform {

bool native_window_exists(std::uintptr_t native) {
    if (QGuiApplication::platformName() != "xcb") {
        return true;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool exists = true;
    if (xcb_connection_has_error(connection) == 0) {
        const auto cookie = xcb_get_window_attributes(connection, static_cast<xcb_window_t>(native));
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, &error);
        exists = reply != nullptr || error == nullptr || error->error_code != XCB_WINDOW;
        std::free(reply);
        std::free(error);
    }
    xcb_disconnect(connection);
    return exists;
}

std::optional<QRect> native_window_screen_rect(std::uintptr_t native) {
    if (QGuiApplication::platformName() != "xcb") {
        return std::nullopt;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::optional<QRect> rect;
    if (xcb_connection_has_error(connection) == 0) {
        const auto window = static_cast<xcb_window_t>(native);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry != nullptr) {
            xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr);
            if (origin != nullptr) {
                rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
            }
            std::free(origin);
        }
        std::free(geometry);
    }
    xcb_disconnect(connection);
    return rect;
}

}  // namespace qvx::qt::platform

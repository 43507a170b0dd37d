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

}  // namespace qvx::qt::platform

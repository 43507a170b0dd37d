// The window manager's client list (EWMH) and the programs of processes (/proc).

#include <qvx/os/paths.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QFileInfo>
#include <optional>
#include <span>

#include "platform/top_level_windows.h"

namespace qvx::qt::platform {
namespace {

QString title_of(xcb_ewmh_connection_t& ewmh, xcb_window_t window) {
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (xcb_ewmh_get_wm_name_reply(&ewmh, xcb_ewmh_get_wm_name(&ewmh, window), &name, nullptr) != 1) {
        return QString();
    }
    const QString title = QString::fromUtf8(name.strings, static_cast<int>(name.strings_len));
    xcb_ewmh_get_utf8_strings_reply_wipe(&name);
    return title;
}

pid_t process_of(xcb_ewmh_connection_t& ewmh, xcb_window_t window) {
    uint32_t pid = 0;
    return xcb_ewmh_get_wm_pid_reply(&ewmh, xcb_ewmh_get_wm_pid(&ewmh, window), &pid, nullptr) == 1
               ? static_cast<pid_t>(pid)
               : 0;
}

}  // namespace

std::optional<TopLevelWindow> find_top_level_window(const std::function<bool(const TopLevelWindow&)>& visit) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    xcb_ewmh_connection_t ewmh{};
    std::optional<TopLevelWindow> found;
    if (xcb_connection_has_error(connection) == 0 &&
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr) == 1) {
        xcb_ewmh_get_windows_reply_t clients{};
        if (xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &clients, nullptr) == 1) {
            for (const xcb_window_t window : std::span(clients.windows, clients.windows_len)) {
                const TopLevelWindow candidate{window, process_of(ewmh, window), title_of(ewmh, window)};
                if (candidate.process != 0 && visit(candidate)) {
                    found = candidate;
                    break;
                }
            }
            xcb_ewmh_get_windows_reply_wipe(&clients);
        }
        xcb_ewmh_connection_wipe(&ewmh);
    }
    xcb_disconnect(connection);
    return found;
}

QString process_base_name(pid_t process) {
    return QFileInfo(QString::fromStdString(qvx::os::executable_path(process).string())).baseName();
}

}  // namespace qvx::qt::platform

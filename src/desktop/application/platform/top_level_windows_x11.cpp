// The window manager's client list (EWMH), the files its windows show, and the programs of processes (/proc).

#include <qvx/os/paths.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QFileInfo>
#include <array>
#include <cstdlib>
#include <cstring>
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

// The device, inode and birth time of a window's shown file, each as two 32-bit halves, low first.
constexpr char shown_file_property[] = "_QVX_SHOWN_FILE";
constexpr int shown_file_values = 6;

// The shown file's path without links, as UTF-8.
constexpr char shown_path_property[] = "_QVX_SHOWN_PATH";
constexpr std::uint32_t longest_shown_path = 1 << 16;

xcb_atom_t atom_named(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::optional<FileIdentity> shown_file_of(xcb_connection_t* connection, xcb_atom_t atom, xcb_window_t window) {
    if (atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, shown_file_values), nullptr);
    std::optional<FileIdentity> file;
    if (reply != nullptr && reply->format == 32 && reply->bytes_after == 0 &&
        xcb_get_property_value_length(reply) == shown_file_values * 4) {
        std::array<std::uint32_t, shown_file_values> values{};
        std::memcpy(values.data(), xcb_get_property_value(reply), sizeof values);
        file = FileIdentity{values[0] | (std::uint64_t{values[1]} << 32), values[2] | (std::uint64_t{values[3]} << 32),
                            values[4] | (std::uint64_t{values[5]} << 32)};
    }
    std::free(reply);
    return file;
}

QString shown_path_of(xcb_connection_t* connection, xcb_atom_t atom, xcb_atom_t utf8, xcb_window_t window) {
    if (atom == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return QString();
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, utf8, 0, longest_shown_path / 4), nullptr);
    QString path;
    if (reply != nullptr && reply->format == 8 && reply->bytes_after == 0) {
        path = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return path;
}

}  // namespace

void record_shown_file(std::uintptr_t native, const std::optional<FileIdentity>& file, const QString& path) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_atom_t file_atom = atom_named(connection, shown_file_property);
        const xcb_atom_t path_atom = atom_named(connection, shown_path_property);
        const xcb_atom_t utf8 = atom_named(connection, "UTF8_STRING");
        const auto window = static_cast<xcb_window_t>(native);
        const QByteArray path_bytes = path.toUtf8();
        if (path_atom != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE && file && !path_bytes.isEmpty() &&
            static_cast<std::uint32_t>(path_bytes.size()) <= longest_shown_path) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, path_atom, utf8, 8,
                                static_cast<std::uint32_t>(path_bytes.size()), path_bytes.constData());
        } else if (path_atom != XCB_ATOM_NONE) {
            xcb_delete_property(connection, window, path_atom);
        }
        if (file_atom != XCB_ATOM_NONE && file) {
            const std::array<std::uint32_t, shown_file_values> values{
                static_cast<std::uint32_t>(file->device), static_cast<std::uint32_t>(file->device >> 32),
                static_cast<std::uint32_t>(file->inode),  static_cast<std::uint32_t>(file->inode >> 32),
                static_cast<std::uint32_t>(file->born),   static_cast<std::uint32_t>(file->born >> 32)};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, file_atom, XCB_ATOM_CARDINAL, 32,
                                shown_file_values, values.data());
        } else if (file_atom != XCB_ATOM_NONE) {
            xcb_delete_property(connection, window, file_atom);
        }
        // The record is to be there before a later start looks for it.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

std::optional<TopLevelWindow> find_top_level_window(const std::function<bool(const TopLevelWindow&)>& visit) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    xcb_ewmh_connection_t ewmh{};
    std::optional<TopLevelWindow> found;
    if (xcb_connection_has_error(connection) == 0 &&
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr) == 1) {
        xcb_ewmh_get_windows_reply_t clients{};
        if (xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &clients, nullptr) == 1) {
            const xcb_atom_t shown_file = atom_named(connection, shown_file_property);
            const xcb_atom_t shown_path = atom_named(connection, shown_path_property);
            for (const xcb_window_t window : std::span(clients.windows, clients.windows_len)) {
                const TopLevelWindow candidate{window, process_of(ewmh, window), title_of(ewmh, window),
                                               shown_file_of(connection, shown_file, window),
                                               shown_path_of(connection, shown_path, ewmh.UTF8_STRING, window)};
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

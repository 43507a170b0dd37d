#pragma once
// What the controller needs of the operating system to reach a running help program.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qvx::help::platform {

/// Sends `message` over one connection to the socket at `endpoint`, closes the sending side and waits for
/// the program to close the connection, all within `time_out`. Answers the program's process id, or nothing
/// when no program of this user listens there or none takes the connection in time.
std::optional<pid_t> deliver_message(const std::filesystem::path& endpoint, std::string_view message,
                                     std::chrono::milliseconds time_out);

/// Restores the top-level window titled `title` of process `owner` when it is minimised, and asks the
/// window manager to activate it when `bring_to_front` is set. Does nothing without a display, a window
/// manager or such a window.
void show_window(std::string_view title, pid_t owner, bool bring_to_front);

}  // namespace qvx::help::platform

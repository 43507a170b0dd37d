#pragma once
// The top-level windows of the desktop, as the window manager lists them.

#include <sys/types.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace qvx::qt::platform {

struct TopLevelWindow {
    std::uintptr_t id = 0;
    pid_t process = 0;
    QString title;
};

/// Calls `visit` for each managed top-level window that names its process, until it answers true; the
/// window it stopped at, or nothing. Without a display or window manager there are none.
std::optional<TopLevelWindow> find_top_level_window(const std::function<bool(const TopLevelWindow&)>& visit);

/// The file name of the program that process `process` runs, without folder and extensions; empty when it
/// cannot be read.
QString process_base_name(pid_t process);

}  // namespace qvx::qt::platform

#pragma once
// The top-level windows of the desktop, as the window manager lists them.

#include <sys/types.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace qvx::qt::platform {

/// A file by what it is, whatever names lead to it. Its birth time, in nanoseconds (0 where the file system keeps
/// none), tells it from a later file given the inode number of a deleted one.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t born = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct TopLevelWindow {
    std::uintptr_t id = 0;
    pid_t process = 0;
    QString title;
    /// The document file its program recorded on it when it read it, and that file's path without links (see
    /// `record_shown_file`).
    std::optional<FileIdentity> shown_file;
    QString shown_path;
};

/// Calls `visit` for each managed top-level window that names its process, until it answers true; the
/// window it stopped at, or nothing. Without a display or window manager there are none.
std::optional<TopLevelWindow> find_top_level_window(const std::function<bool(const TopLevelWindow&)>& visit);

/// Records on the top-level window `window` of this program the file that it shows and its path without links;
/// without `file`, withdraws the record, so that the window is judged by its title again.
void record_shown_file(std::uintptr_t window, const std::optional<FileIdentity>& file, const QString& path);

/// The file name of the program that process `process` runs, without folder and extensions; empty when it
/// cannot be read.
QString process_base_name(pid_t process);

}  // namespace qvx::qt::platform

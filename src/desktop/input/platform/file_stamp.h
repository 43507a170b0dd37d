#pragma once
// What tells a file from the same file written since, or from another one put under its name.

#include <QString>
#include <cstdint>
#include <optional>

namespace qvx::h::platform {

/// A file as it stood when looked at: where it lies, how long it is and when it was last written, to the nanosecond.
/// A write in place changes the size or the time; a file saved whole in its place is another file.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_nanoseconds = 0;

    bool operator==(const FileStamp&) const = default;

    /// The stamp of the file open as `descriptor`; none where it cannot be looked at.
    static std::optional<FileStamp> ofOpenFile(int descriptor);
    /// The stamp of the file `path` names, its links followed; none where nothing stands there.
    static std::optional<FileStamp> ofFile(const QString& path);
};

}  // namespace qvx::h::platform

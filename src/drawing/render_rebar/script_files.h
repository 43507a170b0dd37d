#pragma once
// The texts of script files, read once for each version of a file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace qvx::model::cad {

/// What the file system tells of a file's identity and last change.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  ///< content changed, nanoseconds since 1970
    std::int64_t changed_ns = 0;   ///< content or status changed
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

/// One reading of a script file.
struct ScriptFile {
    FileVersion version;
    std::string text;
};

/// A picture script holds a few kilobytes; a larger file is a wrong or damaged one, and reading it whole could take
/// the machine's memory.
constexpr std::uintmax_t largest_script_bytes = std::uintmax_t(16) << 20;

/// The text of `file` as this thread last read it. The file is read again when its version differs from the
/// one read, and also while it had changed too shortly before that reading for a later change to show in its
/// times, which the file system keeps only to a tick or two. Nothing when the file is no regular file or
/// cannot be read, or holds more than largest_script_bytes.
std::shared_ptr<const ScriptFile> read_script(const std::filesystem::path& file);

}  // namespace qvx::model::cad

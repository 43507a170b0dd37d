#pragma once
// Log files whose names the logging library would misread.

#include <filesystem>
#include <optional>
#include <string>

namespace qvx::log::detail {

/// Whether the logging library would read `name` as a pattern of its own: it takes every "%" as the start of a
/// placeholder ("%b" the month, "%N" its counter).
bool holds_placeholder_sign(const std::filesystem::path& name);

/// Keeps one file open and names it for the logging library without a "%": `/proc/self/fd/N` names the same file. The
/// library opens the file again after a write that failed, so the descriptor stays open while the name is in use.
class FileByDescriptor {
  public:
    FileByDescriptor() = default;
    FileByDescriptor(const FileByDescriptor&) = delete;
    FileByDescriptor& operator=(const FileByDescriptor&) = delete;
    ~FileByDescriptor();

    /// Opens `file` for appending, made where it is missing with its folders, in place of the file held before; gives
    /// the name to hand to the library, or "/dev/null" where it cannot be opened. A pipe is opened without waiting for
    /// a reader.
    std::filesystem::path open(const std::filesystem::path& file);

  private:
    int descriptor_ = -1;
};

/// The numbered files of a rotating log that the logging library cannot name, "pr%b_0000.log", "pr%b_0001.log": the
/// same names its counter "_%4N" makes for other programs, with the numbering going on after the files of earlier
/// runs in the folder.
class NumberedLogFiles {
  public:
    /// The files "`stem`_NNNN.log" in `folder`.
    NumberedLogFiles(std::filesystem::path folder, std::string stem);

    /// Opens the next numbered file; gives the name to hand to the library, or nothing where it cannot be opened.
    /// Each try takes a number, as the library's counter does: an entry that cannot be opened, or that is no regular
    /// file (a pipe or device of this user's), is passed over. Another
    /// user's entry at a number (a link planted ahead of the log in a shared folder) is left as it is, and the file
    /// takes the next number.
    std::optional<std::filesystem::path> open_next();

  private:
    /// The number after the highest of the regular files there, 0 where there is none.
    unsigned next_after_earlier_runs() const;

    std::filesystem::path folder_;
    std::string stem_;
    unsigned next_ = 0;
    bool scanned_ = false;
    FileByDescriptor file_;
};

}  // namespace qvx::log::detail

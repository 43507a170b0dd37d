#pragma once
// Reading the pages that the write-ahead log of an SQLite database holds, from the log's own bytes.

#include <cstdint>
#include <optional>
#include <string>

namespace qvx::os {

/// What the write-ahead log `log` tells of the first page of its database.
struct LoggedFirstPage {
    /// Whether the log could be read: false where it cannot, is too large to, or is of another version of the format
    /// than SQLite opens, and the first page is then unknown.
    /// A missing log is read as one without pages.
    bool read = false;
    /// The first page as the last commit in the log left it; empty where no commit in the log wrote it, so the
    /// database's own first page stands.
    std::optional<std::string> page;
    /// The database's size in pages as the last commit in the log left it; empty where the log holds no commit, so
    /// the file's own size stands.
    std::optional<std::uint32_t> pages;
};

/// The first page of the database of the log `log`. Frames count up to the last whose salts and running checksum
/// match the log's header, whose page number is not 0 and which ends a commit, as SQLite reads them; the frames after
/// it are a commit that never ended. A log that holds no bytes, or no more than its header, reads as one without pages.
LoggedFirstPage logged_first_page(const std::string& log);

}  // namespace qvx::os

#pragma once
// What the rollback journal of an SQLite database puts back into it, read from the journal's own bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvx::os {

/// The database as a rollback journal left beside it leaves it once played back.
struct JournalPlayback {
    /// Whether that could be told: false where the journal cannot be read, is too large to, names a super-journal by
    /// a name that is not a full path or leaves the page size to the reader, and the database is then unknown.
    bool read = false;
    /// The database's size in bytes once played back.
    std::uintmax_t size = 0;
    /// The first page as the journal puts it back; empty where it leaves the file's own.
    std::optional<std::string> first_page;
};

/// Whether the rollback journal `journal` may undo pages of its database. SQLite rolls back none that holds no bytes
/// or begins with a zero: the truncate and persist modes leave such a journal after every commit. True where it cannot
/// be told.
bool journal_may_undo(const std::string& journal);

/// Whether SQLite takes a file for there at `path`: something other than a regular file, or a regular file of some
/// bytes.
bool sqlite_takes_as_there(const std::string& path);

/// The super-journal whose name the bytes of a journal end in, as SQLite reads it; empty where they name none, or the
/// name fails its checksum.
std::string super_journal_name(std::string_view journal);

/// What the hot journal `journal` does to its database of `database_size` bytes, as SQLite plays it back: from its
/// first header, which gives the database's size before the change, each page in turn up to the first whose number is
/// 0 or whose checksum fails, or to the end of the journal, then the next header's pages where one follows.
JournalPlayback journal_playback(const std::string& journal, std::uintmax_t database_size);

}  // namespace qvx::os

#pragma once
// The file an SQLite connection has open, as others find it by its name.

#include <cstdint>
#include <string>

struct sqlite3;

namespace qvx::os {

/// Which file a connection opened: its device and inode, both 0 where nothing lay at its name.
struct SqliteFile {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

/// Whether a "-wal" file beside the database name `database` holds frames (or is no regular file): commits that
/// a file made at that name would read as its own. A file moved from the name while open leaves such a WAL.
bool sqlite_wal_left_beside(const std::string& database);

/// The file now under the name of the main database of `connection`; taken right after the open, it tells which
/// file the connection holds once it was moved.
SqliteFile sqlite_main_file(sqlite3* connection);

/// Whether the main file open on `connection` was removed, renamed, or replaced by another file since it was
/// opened: what the connection commits then reaches only the file as it was, which a reader opening the name does
/// not find. Told from the file's identity under its name, so a symbolic link put at the name to the same file, and
/// a removed "-wal" or "-shm" file beside it, are not told. False for a database in memory or a temporary one.
bool sqlite_file_moved(sqlite3* connection);

/// For a connection in WAL mode whose file `opened` was renamed while open: copies the commits its WAL holds into
/// the file under its new name, since SQLite leaves them only in the WAL beside the old name when a moved file
/// closes, and empties that WAL, which a file put at the old name would read as its own. Done only where nothing lies
/// at the old name (a file put there reads the WAL beside it as its own, and the WAL is left as it is), the file still
/// has a name, nobody wrote it under that name (no "-wal" with frames beside it, whose pages the copy would
/// contradict), and no other connection has it open. Whether the file now holds every commit; true where there was
/// nothing to copy. Call it outside a transaction.
bool sqlite_keep_commits_of_moved_file(sqlite3* connection, const SqliteFile& opened);

}  // namespace qvx::os

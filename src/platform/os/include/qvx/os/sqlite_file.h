#pragma once
// The file an SQLite connection has open, as others find it by its name.

#include <cstdint>
#include <string>

struct sqlite3;

namespace qvx::os {

/// What a connection's WAL held right after the connection's last commit: the file under its name, which another
/// connection's close may delete, the salts of its header, which change as the WAL starts again, and its last valid
/// frame, which grows with every commit of any connection.
struct SqliteWalMark {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t salts = 0;
    std::int64_t frames = -1;  ///< -1 while the connection has committed nothing into a WAL
    bool operator==(const SqliteWalMark&) const = default;
};

/// Which file a connection opened: its device and inode, both 0 where nothing lay at its name.
struct SqliteFile {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    SqliteWalMark last_commit;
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

/// Notes in `opened` what the WAL of `connection` holds now; called right after each of its commits.
void sqlite_note_commit(sqlite3* connection, SqliteFile& opened);

/// For a connection in WAL mode whose file `opened` was renamed while open: copies the commits its WAL holds into
/// the file under its new name, since SQLite leaves them only in the WAL beside the old name when a moved file
/// closes, and empties that WAL, which a file put at the old name would read as its own. Left to the file's last
/// connection while another has it open. Done only where the file still has a name, nobody wrote it under that name
/// (no "-wal" with frames beside it, whose pages the copy would contradict), and either nothing lies at the old name
/// or the WAL there is as this connection's last commit left it (a file put there whose client wrote into that WAL,
/// or whose last close took its frames, made them part of that file). False where the commits stay beside the old
/// name with no connection of the file left to bring them over; true where they were copied, there was nothing to
/// copy, or another connection still has the file open. A transaction open on `connection` is undone first: it
/// cannot be committed to the file as it now lies. A connection that committed nothing answers true where its WAL
/// holds no frame the file lacks; as the file's last, it brings over the commits of connections closed before it,
/// and answers false where it cannot. Once copied, `opened` notes no commit left in a WAL, so a later
/// call (at the close after a refused commit) finds nothing stranded.
bool sqlite_keep_commits_of_moved_file(sqlite3* connection, SqliteFile& opened);

}  // namespace qvx::os

#pragma once
// Reading an SQLite file in WAL mode that this user may read but not write, without leaving a file beside it.
//
// A connection to such a file makes the "-wal" and "-shm" files it lacks, as this user's and writable by nobody else,
// wherever the folder lets it; the file's owner can then no longer write it. These tell where SQLite would make them
// and give a copy of the file's state to read where it would.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace qvx::os {

/// Whether this user may write the file `path`: false where its rights refuse it or it lies on a read-only file
/// system, true also where nothing lies there.
bool may_write_file(const std::string& path);

/// The first `count` bytes of the regular file `path`; empty for a shorter file or one that is no regular file. Read
/// through SQLite's own file layer, as every read of a file that a connection of this process may have open must be: a
/// descriptor of one's own would drop, when closed, every lock the process holds on the file (POSIX locks belong to the
/// process), and another program closing the file would take it for unused and check its "-wal" into it and remove it
/// and the "-shm" under that connection. SQLite keeps a descriptor open until its locks are gone. SQLite would wait at
/// a named pipe put at the name after the look at it, as it would opening the name as a database.
std::optional<std::string> read_database_start(const std::string& path, std::size_t count);

/// Whether the SQLite file `database` is in WAL mode, as its header tells. A file with a rollback journal needs nothing
/// beside it to be read, and must be read by SQLite itself: a journal left by a writer that stopped holds the pages
/// that undo a change half written into the file.
bool sqlite_file_in_wal_mode(const std::string& database);

/// Whether the file `path` begins with the header of an SQLite database: a database of its own, never a journal,
/// write-ahead log or log index, which begin otherwise. False where nothing can be read there; a named pipe is not
/// waited for.
bool is_sqlite_database(const std::string& path);

/// Whether the regular file `path` holds nothing anybody stored: no bytes, or an SQLite database whose schema lists
/// nothing once a journal beside it that may undo pages is played back, and whose log lists nothing either where its
/// last commit wrote the schema (in WAL mode); both named after the file that a link `path` leads to, as SQLite names
/// them. A program that only reads a database refuses such a file, where a store would make its tables in it. False
/// where nothing can be read there, and where a journal or a log that cannot be read, or a journal that names a
/// super-journal by a name that is not a full path, which SQLite looks for from its own current folder, or leaves the
/// page size to its reader, may hold another schema.
bool holds_empty_database(const std::string& path);

/// SQLite keeps a database's journal, write-ahead log and log index under its name with these endings.
inline constexpr std::string_view sqlite_journal_endings[] = {"-journal", "-wal", "-shm"};

/// A file lying under one of the names SQLite keeps the journal, write-ahead log or log index of a database under,
/// that is none of them.
struct JournalImpostor {
    std::string name;  ///< the database's name with the ending
    std::string kind;  ///< "database", "write-ahead log of another database", "named pipe", "device" or "socket"
};

/// The first file beside the database file `database` (the name SQLite opens, its links followed) that SQLite would
/// take for a journal, write-ahead log or log index left behind by a writer that stopped: a database of its own,
/// which SQLite would delete or write over at the first read; a write-ahead log beside a database in rollback mode,
/// which has none of its own, so that the log is another file's and SQLite would write that file's pages into it; or
/// a named pipe, a device or a socket, where SQLite would wait for good for a writer of the pipe. Empty where every
/// such name holds nothing, a folder, or a regular file of other bytes (a real journal, or a file SQLite may remove
/// as a journal of nothing).
std::optional<JournalImpostor> sqlite_journal_impostor(const std::string& database);

/// The file SQLite would delete as it plays back the journal a stopped writer left beside the database file `database`
/// (the name SQLite opens, its links followed): the super-journal that the journal names, where a file lies there that
/// neither lists this journal nor any other still naming it, so that SQLite takes it for the super-journal of a
/// transaction over in every database. A hostile journal can so name any file of the user. Empty where the journal
/// names none, or SQLite would leave that file.
std::optional<std::string> super_journal_deleted_by_playback(const std::string& database);

/// Whether a connection of this user can write the SQLite file `database` (the file a link leads to): the file may be
/// written, and its "-wal" and "-shm" lie beside it or may be made there. SQLite fails to open a file in WAL mode in a
/// folder where it can make neither.
bool sqlite_file_writable(const std::string& database);

/// The "-wal" and "-shm" files beside a database file as found at one moment: which files lie at those names, 0
/// where none does, and the size of the "-wal".
struct SqliteCompanions {
    std::uint64_t wal_device = 0;
    std::uint64_t wal_inode = 0;
    std::uint64_t wal_size = 0;
    std::uint64_t shm_device = 0;
    std::uint64_t shm_inode = 0;

    bool has_wal() const { return wal_inode != 0; }
    bool has_shm() const { return shm_inode != 0; }
    /// Whether the same files lie at both names, however the "-wal" grew.
    bool same_files(const SqliteCompanions& other) const {
        return wal_device == other.wal_device && wal_inode == other.wal_inode && shm_device == other.shm_device &&
               shm_inode == other.shm_inode;
    }
};

/// The "-wal" and "-shm" files beside `database` now.
SqliteCompanions sqlite_companions(const std::string& database);

/// A read-only connection to `database` that reads through the "-wal" and "-shm" lying beside it and makes neither:
/// where one of them is missing when SQLite looks for it (the file's last other user closed it meanwhile and took
/// them away), the open or its first read fails with SQLITE_CANTOPEN, where a plain connection would make them as
/// this user's. The connection is set in `connection` also where the open fails, as `sqlite3_open_v2` does.
int open_sqlite_through_companions(const std::string& database, sqlite3** connection);

/// Gives the "-wal" and "-shm" beside `database` that this user owns the group and access list of the database file,
/// its owner keeping its access where that is another user. SQLite gives them the file's permission bits but the
/// group of the user who made them and no access list, so that colleagues who may write a file of their group, users
/// its list lets write it, and its owner could not write it while that user had it open. A group this user is not
/// of, or a list the system refuses, is left as SQLite made it.
void share_companions_with_file_users(const std::string& database);

/// The largest file `sqlite_snapshot` reads: the copy is held in memory while it is read.
inline constexpr std::uint64_t largest_sqlite_snapshot = std::uint64_t{1} << 30;

/// What `sqlite_snapshot` found.
enum class SnapshotResult {
    taken,       ///< the bytes are one state of the file, every commit in it
    in_use,      ///< a "-wal" beside it holds commits the file lacks, or the file changed while it was read
    unreadable,  ///< the file cannot be read
    too_large,   ///< the file holds more than `largest_sqlite_snapshot` bytes
};

/// The bytes of the SQLite file `database` where no "-wal" holding frames lies beside it, so that the file holds
/// every commit, read whole and found unchanged (its identity, size and times, and the "-wal") once read. The
/// header's journal mode is set to that of a rollback journal in the copy, which a connection over memory then
/// reads as it stands.
SnapshotResult sqlite_snapshot(const std::string& database, std::string& bytes);

}  // namespace qvx::os

#include <qvx/os/sqlite_file.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qvx::os {
namespace {

bool in_wal_mode(sqlite3* connection) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA main.journal_mode", -1, &query, nullptr) != SQLITE_OK) {
        return false;
    }
    const bool wal = sqlite3_step(query) == SQLITE_ROW &&
                     std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) == "wal";
    sqlite3_finalize(query);
    return wal;
}

/// The main file's exclusive lock, taken from the shared one a connection in WAL mode holds while it is open, as
/// SQLite takes it to learn whether it is the file's last connection; back to shared when the object ends.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(sqlite3* connection) {
        if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK ||
            file_ == nullptr || file_->pMethods == nullptr) {
            file_ = nullptr;
            return;
        }
        taken_ = file_->pMethods->xLock(file_, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        if (taken_) {
            file_->pMethods->xUnlock(file_, SQLITE_LOCK_SHARED);
        }
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool taken() const { return taken_; }

  private:
    sqlite3_file* file_ = nullptr;
    bool taken_ = false;
};

bool lies_nothing_at(const std::string& name) {
    struct stat found {};
    return ::lstat(name.c_str(), &found) != 0 && errno == ENOENT;
}

/// Whether the WAL of `connection` holds frames not yet copied into the database file, as the connection's own WAL
/// index tells (the frame count of its header against the frames checkpointed, as the WAL format lays them out).
/// Where the index cannot be mapped, none are known.
bool wal_holds_uncopied_frames(sqlite3* connection) {
    constexpr int index_region = 32768;
    constexpr std::size_t frames_at = 16;       // the last valid frame, in the first copy of the index header
    constexpr std::size_t backfilled_at = 96;   // the frames copied into the database, after both header copies
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 2) {
        return false;
    }
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, index_region, 0, &region) != SQLITE_OK || region == nullptr) {
        return false;
    }
    std::uint32_t frames = 0;
    std::uint32_t backfilled = 0;
    std::memcpy(&frames, const_cast<const char*>(static_cast<volatile char*>(region)) + frames_at, sizeof frames);
    std::memcpy(&backfilled, const_cast<const char*>(static_cast<volatile char*>(region)) + backfilled_at,
                sizeof backfilled);
    return frames > backfilled;
}

/// What the WAL of `connection` holds now; a size of -1 where it has none open or it cannot be read.
SqliteWalMark wal_mark(sqlite3* connection) {
    constexpr int header_size = 32;
    constexpr int salts_at = 16;
    sqlite3_file* wal = nullptr;
    SqliteWalMark mark;
    sqlite3_int64 size = 0;
    unsigned char header[header_size] = {};
    struct stat named {};
    const char* name = sqlite3_db_filename(connection, "main");
    if (name == nullptr || *name == 0 || ::stat(sqlite3_filename_wal(name), &named) != 0 ||
        sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || wal == nullptr ||
        wal->pMethods == nullptr || wal->pMethods->xFileSize(wal, &size) != SQLITE_OK || size < header_size ||
        wal->pMethods->xRead(wal, header, header_size, 0) != SQLITE_OK) {
        return mark;
    }
    for (int at = salts_at; at < header_size; ++at) {
        mark.salts = mark.salts << 8 | header[at];
    }
    mark.device = static_cast<std::uint64_t>(named.st_dev);
    mark.inode = static_cast<std::uint64_t>(named.st_ino);
    mark.size = size;
    return mark;
}

/// The name the file `opened` now has, found through the program's open files; empty where it has none left.
std::optional<std::string> present_name(const SqliteFile& opened) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        struct stat found {};
        if (::stat(entry.path().c_str(), &found) != 0 || found.st_dev != opened.device ||
            found.st_ino != opened.inode) {
            continue;
        }
        if (found.st_nlink == 0) {
            return std::nullopt;
        }
        const std::filesystem::path name = std::filesystem::read_symlink(entry.path(), error);
        return error ? std::nullopt : std::optional<std::string>(name.string());
    }
    return std::nullopt;
}

}  // namespace

bool sqlite_wal_left_beside(const std::string& database) {
    struct stat found {};
    const std::string wal = database + "-wal";
    return ::lstat(wal.c_str(), &found) == 0 && (found.st_size > 0 || !S_ISREG(found.st_mode));
}

SqliteFile sqlite_main_file(sqlite3* connection) {
    struct stat found {};
    const char* name = sqlite3_db_filename(connection, "main");
    if (name == nullptr || *name == 0 || ::stat(name, &found) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino), {}};
}

bool sqlite_file_moved(sqlite3* connection) {
    int moved = 0;
    return sqlite3_file_control(connection, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void sqlite_note_commit(sqlite3* connection, SqliteFile& opened) {
    opened.last_commit = wal_mark(connection);
}

bool sqlite_keep_commits_of_moved_file(sqlite3* connection, SqliteFile& opened) {
    if (sqlite3_get_autocommit(connection) == 0) {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!in_wal_mode(connection)) {
        return true;  // each commit went into the file itself
    }
    const char* old_name = sqlite3_db_filename(connection, "main");
    if (old_name == nullptr || opened.inode == 0) {
        return false;
    }
    // Another connection of the file still has it open: the last of them to close brings the commits over.
    const ExclusiveLock alone(connection);
    if (!alone.taken()) {
        return true;
    }
    // A connection that committed nothing has only others' commits to bring over, which may all be in the file.
    if (opened.last_commit.size < 0 && !wal_holds_uncopied_frames(connection)) {
        return true;
    }
    // A file put at the old name reads the WAL there as its own; what it wrote there is none of this file's.
    if (!lies_nothing_at(old_name) && (opened.last_commit.size < 0 || wal_mark(connection) != opened.last_commit)) {
        return false;
    }
    // A reader that opened the new name leaves an empty WAL there; one with frames holds another history.
    const auto name = present_name(opened);
    if (!name || sqlite_wal_left_beside(*name)) {
        return false;
    }
    // Emptied as well as copied: a file put at the old name later would take the WAL beside it as its own.
    int frames = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(connection, "main", SQLITE_CHECKPOINT_TRUNCATE, &frames, &copied) != SQLITE_OK ||
        frames != copied) {
        return false;
    }
    opened.last_commit = {};  // none of its commits is left in a WAL
    return true;
}

}  // namespace qvx::os

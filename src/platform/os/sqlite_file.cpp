#include <qvx/os/sqlite_file.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "big_endian.h"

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

/// What the WAL index of a connection in WAL mode tells of its WAL, as the WAL format lays out the index's first
/// region: writers keep two copies of the header, the second written first, and a reader that finds them alike has
/// one whole.
struct IndexHeader {
    std::uint32_t frames = 0;      // the last valid frame
    std::uint64_t salts = 0;       // those of the WAL's own header, changed as the WAL starts again
    std::uint32_t backfilled = 0;  // the frames copied into the database file
};

/// The index header of `connection`, read from its mapped index with no call into the system; empty where the index
/// cannot be mapped or a writer kept changing it. Only for a connection in WAL mode: mapping the index of another
/// would make the index file.
std::optional<IndexHeader> index_header(sqlite3* connection) {
    constexpr int index_region = 32768;
    constexpr std::size_t header_size = 48;
    constexpr std::size_t frames_at = 16;
    constexpr std::size_t salts_at = 32;
    constexpr std::size_t backfilled_at = 2 * header_size;  // after both copies of the header
    constexpr int attempts = 100;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 2) {
        return std::nullopt;
    }
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, index_region, 0, &region) != SQLITE_OK || region == nullptr) {
        return std::nullopt;
    }
    const auto* index = const_cast<const unsigned char*>(static_cast<volatile unsigned char*>(region));
    for (int attempt = 0; attempt < attempts; ++attempt) {
        unsigned char first[header_size];
        unsigned char second[header_size];
        std::memcpy(first, index, header_size);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        std::memcpy(second, index + header_size, header_size);
        if (std::memcmp(first, second, header_size) != 0) {
            continue;
        }
        IndexHeader header;
        std::memcpy(&header.frames, first + frames_at, sizeof header.frames);
        header.salts = big_endian(first + salts_at, sizeof header.salts);
        std::memcpy(&header.backfilled, index + backfilled_at, sizeof header.backfilled);
        return header;
    }
    return std::nullopt;
}

/// Whether the WAL of `connection` holds frames not yet copied into the database file, as the connection's own WAL
/// index tells. Where the index cannot be read, none are known.
bool wal_holds_uncopied_frames(sqlite3* connection) {
    const auto header = index_header(connection);
    return header && header->frames > header->backfilled;
}

/// The file under the name of the WAL of `connection`; empty where nothing is there.
std::optional<struct stat> wal_under_name(sqlite3* connection) {
    struct stat named {};
    const char* name = sqlite3_db_filename(connection, "main");
    if (name == nullptr || *name == 0 || ::stat(sqlite3_filename_wal(name), &named) != 0) {
        return std::nullopt;
    }
    return named;
}

/// What the WAL of `connection`, in WAL mode, holds now; a frame count of -1 where it has none or it cannot be read.
SqliteWalMark wal_mark(sqlite3* connection) {
    const auto named = wal_under_name(connection);
    const auto header = named ? index_header(connection) : std::nullopt;
    if (!header) {
        return {};
    }
    return {static_cast<std::uint64_t>(named->st_dev), static_cast<std::uint64_t>(named->st_ino), header->salts,
            header->frames};
}

/// Whether the WAL file of `connection` itself goes on past `mark`: its header started again, or a valid frame of
/// the same start follows the last one `mark` counts. Another program whose WAL index is not this connection's, as
/// after the index file was removed by hand, writes there unseen by the index; true also where the file cannot be read.
bool wal_file_goes_past(sqlite3* connection, const SqliteWalMark& mark) {
    constexpr std::size_t header_size = 32;
    constexpr std::size_t page_size_at = 8;
    constexpr std::size_t salts_at = 16;
    constexpr std::size_t frame_header_size = 24;
    constexpr std::size_t frame_salts_at = 8;
    sqlite3_file* wal = nullptr;
    unsigned char header[header_size] = {};
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || wal == nullptr ||
        wal->pMethods == nullptr || wal->pMethods->xRead(wal, header, header_size, 0) != SQLITE_OK) {
        return true;
    }
    if (big_endian(header + salts_at, sizeof mark.salts) != mark.salts) {
        return true;
    }
    // The log's header holds a page size of 65536 as it is; 1, as the log's index writes it, is taken for it too.
    const std::uint64_t written_size = big_endian(header + page_size_at, 4);
    const std::uint64_t page_size = written_size == 1 ? 65536 : written_size;
    unsigned char frame[frame_header_size] = {};
    const auto next_frame_at = static_cast<sqlite3_int64>(
        header_size + static_cast<std::uint64_t>(mark.frames) * (frame_header_size + page_size));
    const int read = wal->pMethods->xRead(wal, frame, frame_header_size, next_frame_at);
    if (read == SQLITE_IOERR_SHORT_READ) {
        return false;  // nothing written after the last frame counted
    }
    return read != SQLITE_OK || big_endian(frame + frame_salts_at, sizeof mark.salts) == mark.salts;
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
    SqliteWalMark& mark = opened.last_commit;
    if (mark.frames < 0) {
        // The first commit into a WAL. Its file stays the same while the connection is open, as only the file's
        // last connection to close removes it: later commits read only the index, with no look at the name.
        mark = wal_under_name(connection) && in_wal_mode(connection) ? wal_mark(connection) : SqliteWalMark{};
        return;
    }
    const auto header = index_header(connection);
    if (!header) {
        mark = {};
        return;
    }
    mark.salts = header->salts;
    mark.frames = header->frames;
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
    if (opened.last_commit.frames < 0 && !wal_holds_uncopied_frames(connection)) {
        return true;
    }
    // A file put at the old name reads the WAL there as its own; what it wrote there is none of this file's.
    if (!lies_nothing_at(old_name) && (opened.last_commit.frames < 0 || wal_mark(connection) != opened.last_commit ||
                                       wal_file_goes_past(connection, opened.last_commit))) {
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

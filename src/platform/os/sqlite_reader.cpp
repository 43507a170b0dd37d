#include <fcntl.h>
#include <qvx/os/access_list.h>
#include <qvx/os/read_file.h>
#include <qvx/os/sqlite_header.h>
#include <qvx/os/sqlite_reader.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "big_endian.h"
#include "sqlite_journal.h"
#include "sqlite_log.h"

namespace qvx::os {
namespace {

/// What tells that a file was written: which file lies at the name, its size, and its times of change.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool same_as(const FileState& other) const {
        const auto same_time = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same_time(modified, other.modified) && same_time(changed, other.changed);
    }
};

std::optional<FileState> state_of(const std::string& path) {
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) {
        return std::nullopt;
    }
    return FileState{found.st_dev, found.st_ino, found.st_size, found.st_mtim, found.st_ctim};
}

/// Opens a file through the default VFS, a "-wal" only where it lies there already: the reader's connection asks to
/// make one as every connection does, and the default VFS would make it as this user's.
int open_without_making_wal(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* flags_out) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    if ((flags & SQLITE_OPEN_WAL) != 0) {
        flags &= ~SQLITE_OPEN_CREATE;
    }
    return real->xOpen(real, name, file, flags, flags_out);
}

/// The default VFS but for its open of a "-wal", registered at the first use and kept for the program's life.
const char* reader_vfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs made = *real;
        made.pNext = nullptr;
        made.zName = "qvx_reader";
        made.pAppData = real;
        made.xOpen = open_without_making_wal;
        return made;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? vfs.zName : nullptr;
}

/// `database` as an SQLite URI of a file whose "-shm" is opened read-only, never made: every byte but letters,
/// digits, "/" and "-._~" written as "%XX", so that no "?", "#" or "%" of the name is read as the URI's own.
std::string reader_uri(const std::string& database) {
    std::string uri = "file:";
    for (const unsigned char byte : database) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (plain || (byte != 0 && std::strchr("/-._~", byte) != nullptr)) {
            uri += static_cast<char>(byte);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri + "?readonly_shm=1";
}

/// The access list of a file that has none of its own: the access its mode gives its owner, its group and the
/// others, and no entry besides.
std::vector<AccessEntry> list_of_mode_alone(mode_t mode) {
    constexpr std::uint32_t no_id = 0xffffffff;
    const auto access = [mode](int shift) { return static_cast<std::uint16_t>((mode >> shift) & 07); };
    return {{AccessEntry::owner, access(6), no_id},
            {AccessEntry::owning_group, access(3), no_id},
            {AccessEntry::others, access(0), no_id}};
}

/// The full name SQLite gives the database `path` in the file layer `vfs`, its links followed; it names the journal
/// and the log after that name.
std::optional<std::string> full_database_name(sqlite3_vfs* vfs, const std::string& path) {
    std::string full(static_cast<std::size_t>(vfs->mxPathname) + 1, '\0');
    // Answered SQLITE_OK_SYMLINK where a link was followed.
    if ((vfs->xFullPathname(vfs, path.c_str(), vfs->mxPathname + 1, full.data()) & 0xff) != SQLITE_OK) {
        return std::nullopt;
    }
    full.resize(std::strlen(full.c_str()));
    return full;
}

}  // namespace

std::optional<std::string> read_database_start(const std::string& path, std::size_t count) {
    struct stat status {};
    // SQLite would wait at a named pipe for a writer, as it would when it opens the name as a database.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr) {
        return std::nullopt;
    }
    // The file layer opens no link: SQLite gives it the full name with the links followed, and so does this.
    const std::optional<std::string> full = full_database_name(vfs, path);
    if (!full) {
        return std::nullopt;
    }
    // The file layer takes a name made as SQLite makes those of the files it opens.
    std::unique_ptr<const char, void (*)(const char*)> name(sqlite3_create_filename(full->c_str(), "", "", 0, nullptr),
                                                            [](const char* made) { sqlite3_free_filename(made); });
    if (name == nullptr) {
        return std::nullopt;
    }
    std::vector<std::max_align_t> storage((vfs->szOsFile + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
    int opened_as = 0;
    const int opened = vfs->xOpen(vfs, name.get(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &opened_as);
    std::string bytes(count, '\0');
    // A file shorter than `count` reads as SQLITE_IOERR_SHORT_READ.
    const bool read =
        opened == SQLITE_OK && file->pMethods->xRead(file, bytes.data(), static_cast<int>(count), 0) == SQLITE_OK;
    if (file->pMethods != nullptr) {
        file->pMethods->xClose(file);
    }
    return read ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

bool may_write_file(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

bool sqlite_file_in_wal_mode(const std::string& database) {
    const std::optional<std::string> header = read_database_start(database, sqlite_header::read_version + 1);
    const auto version = [&header](std::size_t offset) { return static_cast<unsigned char>((*header)[offset]); };
    return header && version(sqlite_header::write_version) == sqlite_header::wal &&
           version(sqlite_header::read_version) == sqlite_header::wal;
}

namespace {

constexpr std::string_view database_signature("SQLite format 3", 16);  // with its terminating zero

bool begins_as_database(const std::optional<std::string>& start) {
    return start && *start == database_signature;
}

// The first `count` bytes of the file `path`, read on a thread with a descriptor table of its own. The close of a
// descriptor drops the locks of the table it belongs to, so the process keeps every lock it holds on the file, also
// those SQLite holds on a "-shm" through a descriptor that its file layer does not share. Where the system refuses
// such a thread, the file is read as a database is, which keeps only the locks on database files.
std::optional<std::string> read_start_apart(const std::string& path, std::size_t count) {
    std::optional<std::string> start;
    bool apart = false;
    try {
        std::thread reader([&] {
            apart = ::unshare(CLONE_FILES) == 0;
            if (apart) {
                start = read_file_start(path, count);
            }
        });
        reader.join();
    } catch (const std::system_error&) {
        // No thread to be had.
    }
    return apart ? start : read_database_start(path, count);
}

}  // namespace

bool is_sqlite_database(const std::string& path) {
    return begins_as_database(read_database_start(path, database_signature.size()));
}

namespace {

/// The first bytes of the first page as a reader of a database finds them, and the database's size.
struct FirstPage {
    std::string start;
    /// The file's size in bytes once any journal beside it is played back.
    std::uintmax_t file_size = 0;
    /// As the last commit in the log left it; empty where the file's own size stands.
    std::optional<std::uint32_t> pages;
};

// The first page as a reader of the database `path` of `size` bytes finds it, where `own` are the file's own first
// bytes: SQLite plays back a journal beside the file that may undo pages before it looks for a log, and reads a log it
// finds there whatever mode the file's own header names, the first page from the last commit that wrote it. None
// where the journal or the log cannot be read. SQLite reads a file of any write version, and writes none above 2.
std::optional<FirstPage> first_page_as_read(const std::string& path, std::string own, std::uintmax_t size) {
    FirstPage page{std::move(own), size, std::nullopt};
    if (journal_may_undo(path + "-journal")) {
        JournalPlayback played = journal_playback(path + "-journal", size);
        if (!played.read)
            return std::nullopt;
        page.file_size = played.size;
        if (played.first_page)
            page.start = played.first_page->substr(0, page.start.size());
    }
    // SQLite removes the log of a file of no bytes.
    if (page.file_size == 0)
        return page;
    LoggedFirstPage logged = logged_first_page(path + "-wal");
    if (!logged.read)
        return std::nullopt;
    if (logged.page)
        page.start = std::move(*logged.page);
    page.pages = logged.pages;
    return page;
}

// The page size that the header at the start of `page` names; 0 where it names none SQLite knows.
std::uint32_t named_page_size(const std::string& page) {
    const auto written = static_cast<std::uint32_t>(big_endian(page.data() + sqlite_header::page_size, 2));
    const std::uint32_t size = written == 1 ? sqlite_header::largest_page : written;
    return sqlite_header::is_page_size(size) ? size : 0;
}

// Whether SQLite knows the header at the start of `page`: it answers that a file is no database where the page, also
// one its log holds, does not begin as one, or the header names a page size, usable size, payload fractions, read
// version or schema format it does not know.
bool header_is_known(const std::string& page) {
    constexpr std::size_t least_usable = 480;
    constexpr unsigned char latest_schema_format = 4;
    const auto byte = [&page](std::size_t offset) { return static_cast<unsigned char>(page[offset]); };
    const std::uint32_t page_size = named_page_size(page);
    return begins_as_database(page.substr(0, database_signature.size())) && page_size != 0 &&
           page_size - byte(sqlite_header::reserved_bytes) >= least_usable &&
           page.compare(sqlite_header::payload_fractions, 3, "\x40\x20\x20") == 0 &&
           byte(sqlite_header::read_version) <= sqlite_header::wal &&
           byte(sqlite_header::schema_format) <= latest_schema_format;
}

// Whether the database of a header SQLite knows holds the pages the header counts: SQLite answers that it is malformed
// where it holds fewer.
bool holds_pages_counted(const FirstPage& page) {
    const auto word = [&page](std::size_t offset) { return big_endian(page.start.data() + offset, 4); };
    const std::uint64_t counted = word(sqlite_header::database_pages);
    if (counted == 0 || word(sqlite_header::change_counter) != word(sqlite_header::version_valid_for))
        return true;  // SQLite takes the size of the database itself
    const std::uint32_t page_size = named_page_size(page.start);
    return counted <= page.pages.value_or((page.file_size + page_size - 1) / page_size);
}

// Whether SQLite goes on to read the schema of a database whose first page begins as `page`.
bool schema_is_read(const FirstPage& page) {
    return header_is_known(page.start) && holds_pages_counted(page);
}

}  // namespace

bool holds_empty_database(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (status.st_size == 0)
        return true;
    // The first page holds the header, then the schema's table: its kind, and the big-endian count of its entries.
    constexpr std::size_t schema_page = 100;
    constexpr unsigned char leaf_table = 0x0d;
    constexpr std::size_t entry_count = schema_page + 3;
    // The file's own first bytes stand only where no commit in its log wrote the first page. SQLite reads those a
    // file cut short lacks as zeros.
    constexpr std::size_t schema_start = entry_count + 2;
    std::optional<std::string> start =
        read_database_start(path, std::min<std::size_t>(static_cast<std::size_t>(status.st_size), schema_start));
    if (!start)
        return false;
    start->resize(schema_start, '\0');
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::optional<std::string> full = vfs != nullptr ? full_database_name(vfs, path) : std::nullopt;
    if (!full)
        return false;
    const std::optional<FirstPage> page =
        first_page_as_read(*full, std::move(*start), static_cast<std::uintmax_t>(status.st_size));
    if (!page)
        return false;
    if (page->file_size == 0)
        return true;
    if (!schema_is_read(*page))
        return false;
    const auto byte = [&page](std::size_t offset) { return static_cast<unsigned char>(page->start[offset]); };
    return byte(schema_page) == leaf_table && byte(entry_count) == 0 && byte(entry_count + 1) == 0;
}

namespace {

// Whether `path` begins as a write-ahead log, whose first big-endian word is one of two numbers: SQLite takes any
// other file there for an empty log, which it only removes.
bool is_sqlite_wal(const std::string& path) {
    constexpr std::uint32_t wal_magic = 0x377f0682;  // the last bit says the byte order of the checksums
    const std::optional<std::string> start = read_file_start(path, 4);
    if (!start)
        return false;
    const auto word = static_cast<std::uint32_t>(big_endian(start->data(), start->size()));
    return (word | 1U) == (wal_magic | 1U);
}

// A database in rollback mode has no log of its own: a log lying under its "-wal" name is another file's, as one left
// by a file moved away while it was open. SQLite would still write its pages into this database at the first
// checkpoint, as its readers take them for its own.
bool holds_log_of_another_database(const std::string& database, const std::string& wal) {
    return is_sqlite_database(database) && !sqlite_file_in_wal_mode(database) && is_sqlite_wal(wal);
}

}  // namespace

std::optional<JournalImpostor> sqlite_journal_impostor(const std::string& database) {
    for (const std::string_view ending : sqlite_journal_endings) {
        const std::string name = database + std::string(ending);
        struct stat found {};
        if (::stat(name.c_str(), &found) != 0 || S_ISDIR(found.st_mode)) {
            continue;  // SQLite refuses a folder there at once
        }
        if (S_ISFIFO(found.st_mode)) {
            return JournalImpostor{name, "named pipe"};
        }
        if (S_ISCHR(found.st_mode) || S_ISBLK(found.st_mode)) {
            return JournalImpostor{name, "device"};
        }
        if (S_ISSOCK(found.st_mode)) {
            return JournalImpostor{name, "socket"};
        }
        if (begins_as_database(read_start_apart(name, database_signature.size()))) {
            return JournalImpostor{name, "database"};
        }
        if (ending == "-wal" && holds_log_of_another_database(database, name)) {
            return JournalImpostor{name, "write-ahead log of another database"};
        }
    }
    return std::nullopt;
}

bool sqlite_file_writable(const std::string& database) {
    if (!may_write_file(database)) {
        return false;
    }
    const SqliteCompanions companions = sqlite_companions(database);
    if (companions.has_wal() && companions.has_shm()) {
        return true;
    }
    const std::filesystem::path folder = std::filesystem::path(database).parent_path();
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    return ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

SqliteCompanions sqlite_companions(const std::string& database) {
    SqliteCompanions found;
    struct stat file {};
    if (::lstat((database + "-wal").c_str(), &file) == 0) {
        found.wal_device = file.st_dev;
        found.wal_inode = file.st_ino;
        found.wal_size = static_cast<std::uint64_t>(file.st_size);
    }
    if (::lstat((database + "-shm").c_str(), &file) == 0) {
        found.shm_device = file.st_dev;
        found.shm_inode = file.st_ino;
    }
    return found;
}

int open_sqlite_through_companions(const std::string& database, sqlite3** connection) {
    const char* vfs = reader_vfs();
    if (vfs == nullptr) {
        *connection = nullptr;
        return SQLITE_ERROR;
    }
    return sqlite3_open_v2(reader_uri(database).c_str(), connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
}

void share_companions_with_file_users(const std::string& database) {
    struct stat file {};
    if (::stat(database.c_str(), &file) != 0) {
        return;
    }
    const std::optional<std::vector<AccessEntry>> file_list = access_list_of(database.c_str());
    for (const std::string& name : {database + "-wal", database + "-shm"}) {
        // Held by a descriptor that only names the file, whose close keeps the locks this process holds on it: the
        // "-shm" carries those of every connection of the process to the database, and a descriptor open for reading
        // would drop them all as it is closed. Another program opening the file would then take itself for its first
        // user, and make the "-shm" anew under those connections. Its links are not followed.
        const int companion = ::open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat made {};
        if (companion < 0) {
            continue;
        }
        // Through this name the system reaches the very file the descriptor holds, whatever lies at its name now.
        const std::string reached = "/proc/self/fd/" + std::to_string(companion);
        if (::fstat(companion, &made) == 0 && S_ISREG(made.st_mode) && made.st_uid == ::geteuid()) {
            if (made.st_gid != file.st_gid) {
                // Refused where this user is not of that group: the file then stays in the group SQLite gave it.
                (void)!::fchownat(companion, "", static_cast<uid_t>(-1), file.st_gid, AT_EMPTY_PATH);
            }
            // SQLite gives it the file's permission bits alone, so that the users its access list names, and its
            // owner where that is another user, could not write it; and a folder's default list, so that users a
            // project made before that list may not write could write these.
            set_access_list_of(reached.c_str(), file_list ? *file_list : list_of_mode_alone(file.st_mode));
            if (::fstat(companion, &made) == 0 && (made.st_uid != file.st_uid || made.st_gid != file.st_gid)) {
                hand_over_access_list(reached.c_str(), file, made.st_gid);
            }
        }
        ::close(companion);
    }
}

SnapshotResult sqlite_snapshot(const std::string& database, std::string& bytes) {
    const std::optional<FileState> before = state_of(database);
    if (!before) {
        return SnapshotResult::unreadable;
    }
    if (static_cast<std::uint64_t>(before->size) > largest_sqlite_snapshot) {
        return SnapshotResult::too_large;
    }
    if (sqlite_companions(database).wal_size > 0) {
        return SnapshotResult::in_use;
    }
    std::optional<std::string> read = read_file_contents(database, largest_sqlite_snapshot);
    if (!read) {
        return SnapshotResult::unreadable;
    }
    // A writer that opened the file meanwhile made a "-wal" and may have copied its frames into the file; a file
    // written so, or replaced, while it was read may be read half old and half new.
    const std::optional<FileState> after = state_of(database);
    if (!after || !after->same_as(*before) || sqlite_companions(database).wal_size > 0) {
        return SnapshotResult::in_use;
    }
    if (read->size() > sqlite_header::read_version) {
        (*read)[sqlite_header::write_version] = sqlite_header::rollback_journal;
        (*read)[sqlite_header::read_version] = sqlite_header::rollback_journal;
    }
    bytes = std::move(*read);
    return SnapshotResult::taken;
}

}  // namespace qvx::os

#include "qvx/store/project_file.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Session.h>
#include <Poco/Exception.h>
#include <fcntl.h>
#include <qvx/os/paths.h>
#include <qvx/os/sqlite_file.h>
#include <qvx/os/sqlite_reader.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "qvx/store/statement.h"
#include "qvx/store/transaction.h"

namespace qvx::store {
namespace {

namespace fs = std::filesystem;

// How often a file is opened anew where another server's failed creation removed it while this one waited: each
// time needs another failure of that kind, so a few are a full disk's, not a race's.
constexpr int most_openings = 5;

// The file that SQLite opens for `path`: the one its links name.
fs::path named_file(const fs::path& path) {
    try {
        return qvx::os::linked_file(path);
    } catch (const std::system_error& error) {
        throw std::runtime_error(std::string("Could not open database: ") + error.what());
    }
}

// Whether this process may do `what` (R_OK, W_OK, X_OK) to `path`, as its effective user; the reason when not.
std::optional<std::string> refused_access(const fs::path& path, int what) {
    if (::faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0) {
        return std::nullopt;
    }
    return std::generic_category().message(errno);
}

// A file that may not be read, or a new one in a folder that may not be written, can never open either: SQLite
// would be refused again and again until the login time-out, which holds every other open of the same manager.
// An existing file that may be read but not written opens, read-only.
void require_access(const std::string& file_name, bool exists, const fs::path& folder) {
    if (exists) {
        if (const auto reason = refused_access(file_name, R_OK)) {
            throw std::runtime_error("Could not open database: " + file_name + " may not be read: " + *reason);
        }
    } else if (const auto reason = refused_access(folder, W_OK | X_OK)) {
        throw std::runtime_error("Could not open database: " + file_name +
                                 " cannot be made, as its folder may not be written: " + *reason);
    }
}

// Whether SQLite takes the file that `path` names: it opens a database only where its full name, its links
// followed, leaves room for the journal's ending within the longest path of its file system layer.
bool fits_sqlite_path(const fs::path& path) {
    constexpr std::size_t journal_ending_size = std::char_traits<char>::length("-journal");
    const sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    const fs::path full = error ? absolute : fs::weakly_canonical(absolute, error);
    return files == nullptr || error ||
           full.native().size() + journal_ending_size <= static_cast<std::size_t>(files->mxPathname);
}

// A file that a project file of this process holds open, or is opening.
struct HeldFile {
    std::optional<FileIdentity> file;  // nothing while a new file is not made yet
    std::string name;                  // the name SQLite holds it by; while it opens, the one its links lead to
};

// The files that the project files of this process hold, whatever store opened them.
struct HeldFiles {
    std::mutex mutex;
    std::map<const HeldName*, HeldFile> files;
};

// Never destroyed: a project file kept by an object of static life may close after this library's statics are gone.
HeldFiles& held_files() {
    static HeldFiles* const held = new HeldFiles;
    return *held;
}

// Where a name puts a file, as it stands, links in its last part not followed: its folder and its last part.
struct Place {
    FileIdentity folder;
    std::string name;
    bool operator==(const Place&) const = default;
};

std::optional<Place> place_as_named(const fs::path& name) {
    const std::optional<FileIdentity> folder = file_identity(name.has_parent_path() ? name.parent_path() : ".");
    if (!folder) {
        return std::nullopt;
    }
    return Place{*folder, name.filename().string()};
}

// Where a file is written through `name`: where its links lead, also to a file not made yet.
std::optional<Place> place_written(const std::string& name) {
    fs::path place(name);
    try {
        place = qvx::os::linked_file(place);
    } catch (const std::system_error&) {
        // Links naming each other lead to no file, and nothing can be written through them either.
    }
    return place_as_named(place);
}

// The held file that `name` names, links followed, or where it is being made; the caller holds the mutex.
const HeldFile* file_held_as(const HeldFiles& held, const std::string& name) {
    const std::optional<FileIdentity> file = file_identity(name);
    const std::optional<Place> place = place_written(name);
    for (const auto& entry : held.files) {
        const HeldFile& candidate = entry.second;
        if (candidate.file ? candidate.file == file : place && place_as_named(candidate.name) == place) {
            return &candidate;
        }
    }
    return nullptr;
}

// The held file that keeps its journal where `name` leads; the caller holds the mutex.
const HeldFile* file_journalled_at(const HeldFiles& held, const std::string& name) {
    const std::optional<Place> place = place_written(name);
    if (!place) {
        return nullptr;
    }
    for (const auto& entry : held.files) {
        for (const std::string_view ending : qvx::os::sqlite_journal_endings) {
            if (place_as_named(entry.second.name + std::string(ending)) == place) {
                return &entry.second;
            }
        }
    }
    return nullptr;
}

// SQLite takes a file lying where it keeps a database's journal for one left behind, and deletes or writes over it:
// neither may an open project's file lie where `named` keeps its journal, nor `named` where an open project does.
// The caller holds the mutex, so that no other project file opens between the look and its own opening.
void refuse_journal_of_open_project(const HeldFiles& held, const std::string& file_name, const fs::path& named) {
    for (const std::string_view ending : qvx::os::sqlite_journal_endings) {
        if (const HeldFile* open = file_held_as(held, named.string() + std::string(ending))) {
            throw std::runtime_error("Could not open database: " + file_name + " would take the open project " +
                                     open->name + " for its journal");
        }
    }
    if (const HeldFile* open = file_journalled_at(held, named.string())) {
        throw std::runtime_error("Could not open database: " + file_name + " is where the open project " + open->name +
                                 " keeps its journal");
    }
}

// A database of its own lying where `named` keeps its journal is no journal of its: SQLite would still take it for one
// left behind at the first read, and delete it or write over it, though nobody holds it open. A named pipe there would
// hold that read for good.
void refuse_impostor_at_journal_place(const std::string& file_name, const fs::path& named) {
    if (const auto impostor = qvx::os::sqlite_journal_impostor(named.string())) {
        throw std::runtime_error("Could not open database: " + file_name + " would take the " + impostor->kind + " " +
                                 impostor->name + " beside it for its journal");
    }
}

// SQLite, playing back a journal left beside the file, deletes the super-journal the journal names once no journal
// lists it: a journal made to name another file of the user would have it deleted.
void refuse_journal_deleting_named_file(const std::string& file_name, const fs::path& named) {
    if (const auto named_file = qvx::os::super_journal_deleted_by_playback(named.string())) {
        throw std::runtime_error("Could not open database: the journal beside " + file_name + " names " + *named_file +
                                 " as its super-journal, which SQLite would delete as it plays the " +
                                 "journal back; all are left as they are");
    }
}

// SQLite deletes a write-ahead log beside a file of no bytes as it opens it, and with it the only copy of the commits
// of the file that wrote it, moved from the name while it was open: a project is not made there.
void refuse_new_file_beside_commits(const std::string& file_name, const fs::path& named) {
    std::error_code unknown;
    const auto size = fs::file_size(named, unknown);
    if ((unknown || size == 0) && qvx::os::sqlite_wal_left_beside(named.string())) {
        throw std::runtime_error("Could not open database: " + file_name + " cannot be made: " + named.string() +
                                 "-wal beside it holds the commits of another file");
    }
}

// A name that can never be opened as a database fails here at once: the session would try it again until
// its login time-out, which is meant for a file that another program holds locked.
std::string checked_name(const std::string& file_name) {
    // SQLite takes an empty name for a private database that is gone with its connection, and all put in it.
    if (file_name.empty()) {
        throw std::runtime_error("Could not open database: the file name is empty");
    }
    if (file_name.find('\0') != std::string::npos) {
        throw std::runtime_error("Could not open database: the file name holds a NUL character");
    }
    const fs::path path(file_name);
    const fs::file_status status = fs::status(path);
    if (fs::is_directory(status)) {
        throw std::runtime_error("Could not open database: " + file_name + " is a folder");
    }
    // A pipe, a device or a socket: SQLite can keep none of them, and a pipe would be tried until the time-out.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw std::runtime_error("Could not open database: " + file_name + " is no regular file");
    }
    const fs::path named = named_file(path);
    const fs::path folder = named.parent_path();
    if (!folder.empty() && !fs::is_directory(folder)) {
        throw std::runtime_error("Could not open database: the folder of " + file_name + " does not exist");
    }
    if (!fits_sqlite_path(path)) {
        throw std::runtime_error("Could not open database: " + file_name + " is a longer path than SQLite takes");
    }
    require_access(file_name, fs::exists(status), folder.empty() ? fs::path(".") : folder);
    return file_name;
}

// The session tries SQLite's open again for its whole login time-out whatever made it fail, while every other open
// of the same manager waits. Waiting mends only another program's lock, and SQLite's open takes none: a file that
// cannot be opened or made at all (a folder of the system's own that takes no file) fails here at once. A file it
// opens is made here where nothing was there, as the session would make it.
void require_sqlite_opens(const std::string& file_name, const std::string& sqlite_name) {
    sqlite3* probe = nullptr;
    const int result =
        sqlite3_open_v2(sqlite_name.c_str(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string reason = probe != nullptr ? sqlite3_errmsg(probe) : sqlite3_errstr(result);
    if (const int system_error = probe != nullptr ? sqlite3_system_errno(probe) : 0; system_error != 0) {
        reason += " (" + std::generic_category().message(system_error) + ")";
    }
    sqlite3_close_v2(probe);
    const int kind = result & 0xff;
    if (kind != SQLITE_OK && kind != SQLITE_BUSY && kind != SQLITE_LOCKED) {
        throw std::runtime_error("Could not open database: " + file_name + ": " + reason);
    }
}

// The session of `file_name`; the connector's own failure ("Connection attempt failed") would not name the file.
std::unique_ptr<Poco::Data::Session> opened_session(const std::string& file_name, std::size_t timeout_seconds) {
    const std::string sqlite_name = qvx::os::sqlite_file_name(file_name);
    require_sqlite_opens(file_name, sqlite_name);
    try {
        return std::make_unique<Poco::Data::Session>(Poco::Data::SQLite::Connector::KEY, sqlite_name, timeout_seconds);
    } catch (const Poco::Exception& error) {
        throw std::runtime_error("Could not open database: " + file_name + ": " + error.displayText());
    }
}

bool something_is_there(const std::string& file_name) {
    return fs::status(file_name).type() != fs::file_type::not_found;
}

}  // namespace

HeldName::HeldName(const std::string& file_name) {
    const fs::path named = named_file(file_name);
    HeldFiles& held = held_files();
    const std::lock_guard lock(held.mutex);
    refuse_journal_of_open_project(held, file_name, named);
    refuse_impostor_at_journal_place(file_name, named);
    refuse_journal_deleting_named_file(file_name, named);
    refuse_new_file_beside_commits(file_name, named);
    held.files[this] = HeldFile{file_identity(named.string()), named.string()};
}

void HeldName::opened(const std::string& held_name) {
    HeldFiles& held = held_files();
    const std::lock_guard lock(held.mutex);
    held.files[this] = HeldFile{file_identity(held_name), held_name};
}

HeldName::~HeldName() {
    HeldFiles& held = held_files();
    const std::lock_guard lock(held.mutex);
    held.files.erase(this);
}

ProjectFile::ProjectFile(const std::string& file_name, std::size_t timeout_seconds)
    : file_name_(checked_name(file_name)), timeout_seconds_(timeout_seconds), held_(file_name_) {
    open();
}

ProjectFile::~ProjectFile() = default;

void ProjectFile::open() {
    was_there_ = something_is_there(file_name_);
    session_ = opened_session(file_name_, timeout_seconds_);
    if (!session_->isConnected()) {
        throw std::runtime_error("Could not open database: " + file_name_);
    }
    handle_ = Poco::Data::SQLite::Utility::dbHandle(*session_);
    // A creation cut short (a server killed while it made the tables) leaves a file of no bytes, or one that its
    // journal rolled back to no schema: it is made anew, where it would be served as a project without tables.
    existed_ = was_there_ && schema_entries() > 0;
    // SQLite holds the file by the name its links lead to: a link put elsewhere since leaves that name the file.
    const char* held = sqlite3_db_filename(handle_, "main");
    held_name_ = held != nullptr && *held != '\0' ? held : file_name_;
    opened_ = file_identity(held_name_);
    held_.opened(held_name_);
}

std::optional<std::string> held_project_file(const std::string& name) {
    HeldFiles& held = held_files();
    const std::lock_guard lock(held.mutex);
    const HeldFile* open = file_held_as(held, name);
    return open ? std::optional<std::string>(open->name) : std::nullopt;
}

std::optional<std::string> project_journalled_at(const std::string& name) {
    HeldFiles& held = held_files();
    const std::lock_guard lock(held.mutex);
    const HeldFile* open = file_journalled_at(held, name);
    return open ? std::optional<std::string>(open->name) : std::nullopt;
}

std::optional<FileIdentity> file_identity(const std::string& name) {
    struct stat status {};
    // The system would take a name only up to a NUL in it, and so name another file.
    if (name.find('\0') != std::string::npos || ::stat(name.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

void ProjectFile::make_tables_if_new(const std::function<void()>& make_tables) {
    for (int opening = 1; !existed_; ++opening) {
        if (made_tables_under_lock(make_tables)) {
            return;
        }
        // Another server's creation failed and removed the file while this one waited for the lock.
        if (opening == most_openings) {
            throw std::runtime_error("Could not open database: " + file_name_ +
                                     " was removed each time it was made, while this server waited to make it");
        }
        session_.reset();
        handle_ = nullptr;
        open();
    }
}

bool ProjectFile::made_tables_under_lock(const std::function<void()>& make_tables) {
    std::optional<Transaction> transaction;
    try {
        transaction.emplace(handle_);
        if (!still_under_its_name()) {
            return false;
        }
        // Tables another server made while this one waited for the lock are taken as they are.
        if (schema_entries() == 0) {
            make_tables();
            transaction->commit();
        }
        return true;
    } catch (const std::exception& error) {
        transaction.reset();
        if (!still_under_its_name()) {
            return false;
        }
        remove_made_file();
        session_.reset();
        handle_ = nullptr;
        throw std::runtime_error("Could not make the tables of " + file_name_ + ": " + error.what());
    }
}

void ProjectFile::remove_made_file() const {
    if (was_there_) {
        return;
    }
    std::error_code ignored;
    // The lock is taken again, without waiting: a server holding it is making the tables or writing into them, and
    // the file stays. Left empty, it is made anew by the next open.
    sqlite3_busy_timeout(handle_, 0);
    try {
        const Transaction relocked(handle_);
        if (still_under_its_name() && schema_entries() == 0) {
            fs::remove(held_name_, ignored);
        }
    } catch (const DatabaseError&) {
        // Where the lock cannot be had at all (another program's folder stands where the journal goes), no other
        // server can write the file either.
        if (sqlite3_errcode(handle_) != SQLITE_BUSY && still_under_its_name() &&
            fs::file_size(held_name_, ignored) == 0) {
            fs::remove(held_name_, ignored);
        }
    } catch (const std::exception&) {
    }
}

bool ProjectFile::still_under_its_name() const {
    return opened_ && file_identity(held_name_) == opened_;
}

// SQLite reads a file only at its first statement: a file that is no database would otherwise open and
// fail at every later call.
long long ProjectFile::schema_entries() const {
    long long entries = 0;
    const auto read_count = [](void* count, int, char** values, char**) {
        *static_cast<long long*>(count) = std::stoll(values[0]);
        return 0;
    };
    const int result = sqlite3_exec(handle_, "SELECT count(*) FROM sqlite_master", read_count, &entries, nullptr);
    if (result == SQLITE_NOTADB) {
        throw std::runtime_error("Could not open database: " + file_name_ + " is no SQLite database");
    }
    if (result != SQLITE_OK) {
        throw std::runtime_error("Could not open database: " + file_name_ + ": " + sqlite3_errmsg(handle_));
    }
    return entries;
}

}  // namespace qvx::store

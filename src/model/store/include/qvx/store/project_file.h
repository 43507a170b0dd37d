#pragma once
// A project file: one SQLite database opened through a POCO session.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Poco::Data {
class Session;
}

namespace qvx::store {

/// What tells one file from another however it is named: its device and its file number.
struct FileIdentity {
    unsigned long long device;
    unsigned long long file;
    bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file that `name` names, links followed, or nothing when nothing is there or the name holds
/// a NUL character.
std::optional<FileIdentity> file_identity(const std::string& name);

/// The name by which a project file open in this process, of any store, holds the file that `name` names, links
/// followed, however that file is named now (another link, a hard link, a folder renamed since), or nothing where
/// no open project file holds it or nothing is there.
std::optional<std::string> held_project_file(const std::string& name);

/// The name by which a project file open in this process holds its file, where `name` names the place of that file's
/// journal, its write-ahead log or that log's index (SQLite's name of the file with "-journal", "-wal" or "-shm"),
/// whether or not one is there now: a file put there is taken for a journal left behind, and deleted. Nothing
/// otherwise.
std::optional<std::string> project_journalled_at(const std::string& name);

/// A database file's name, held for the object's life among those of the project files open in this process, for
/// any other SQLite file that this process opens: SQLite takes a file lying where it keeps a database's journal,
/// write-ahead log or that log's index (its name with "-journal", "-wal" or "-shm") for one left behind, and deletes
/// or writes over it. Throws std::runtime_error "Could not open database: " and the name "would take the open
/// project … for its journal" where an open file lies where the named file keeps its journal, links followed, and
/// "is where the open project … keeps its journal" where the name is such a place of an open file. The look and
/// the holding are one step: of two names opened at the same moment where one would be the other's journal, one
/// is refused. A database of its own lying where the named file keeps its journal, open or not, is refused the same
/// way: "would take the database … beside it for its journal", and so is a named pipe, a device or a socket there
/// ("would take the named pipe …"). Hold the name before SQLite opens the file.
class HeldName {
  public:
    explicit HeldName(const std::string& file_name);
    ~HeldName();
    HeldName(const HeldName&) = delete;
    HeldName& operator=(const HeldName&) = delete;

    /// Notes the name SQLite holds the file by, its links followed, once it is open.
    void opened(const std::string& held_name);
};

/// One open project file. The session stays open for the object's life; statements run on its handle.
/// Needs POCO's SQLite connector registered (the model server does that before loading plug-ins).
/// The file is read without a memory map: another program may empty or cut it while it is open, and a read of a
/// mapped page past its new end would end the whole server.
class ProjectFile {
  public:
    static constexpr std::size_t default_timeout_seconds = 60;

    /// Opens `file_name`, creating an empty database when nothing is there. Throws std::runtime_error
    /// "Could not open database: " and the name when the session does not connect, and the file system's
    /// error when the name's status cannot be read. A name that is empty, holds a NUL, names a folder or anything
    /// else that is no regular file (a pipe, a device) or lies in a folder that does not exist, a file this process
    /// may not read, and a new one in a folder it may not write, fail at once with a reason that says so. A file
    /// that cannot be opened otherwise (another program holds it locked) is tried again for `timeout_seconds`, the
    /// session's login time-out, before the connector's error. A file that is no SQLite database fails with "is no
    /// SQLite database". The name is always a file's: one that SQLite would read as a URI ("file:...") or as a
    /// database in memory (":memory:") opens the file of that name in the working folder.
    explicit ProjectFile(const std::string& file_name, std::size_t timeout_seconds = default_timeout_seconds);
    ~ProjectFile();
    ProjectFile(const ProjectFile&) = delete;
    ProjectFile& operator=(const ProjectFile&) = delete;

    /// Whether a database of its own was there under the name before it was opened: false for a new file, and for
    /// one of no bytes or with no table, index, view or trigger at all, as a creation cut short leaves it.
    bool existed() const { return existed_; }

    /// Runs `make_tables` where the file did not exist (see existed()), and nothing for one that did. It runs in
    /// one transaction, under the file's write lock, and only where the file still has no schema once the lock is
    /// held: another server opening the same new file at the same moment makes the tables once, and the other
    /// finds them rather than making them again over what was stored there meanwhile. `make_tables` writes within
    /// that transaction and opens none of its own. A file that another opener removed from its name, as a failed
    /// creation does, is opened anew under the name first. Where `make_tables` throws (a full disk, a journal that
    /// cannot be made), a file made for it is removed again under the write lock, if its name still holds it
    /// and no other server made the tables meanwhile, and a std::runtime_error naming the file and the reason follows:
    /// left there, the empty file would keep its name from a project until there was room. An empty file that was there
    /// before stays. The object cannot be used after such a failure. A file opened anew has a connection of its own:
    /// settings of the connection (pragmas) are made after this call.
    void make_tables_if_new(const std::function<void()>& make_tables);

    /// Whether the name still names the file that was opened: false once another program has removed it or
    /// put another file in its place. SQLite refuses to write into such a file, and its reads show what the
    /// name no longer holds. The name is the one its links led to when it was opened, as SQLite holds it: a link
    /// that names another file since leaves the file opened through it under its name.
    bool still_under_its_name() const;

    /// The name SQLite holds the file by, its links followed.
    const std::string& held_name() const { return held_name_; }

    /// The file that was opened, or nothing where no file was there once it was.
    std::optional<FileIdentity> identity() const { return opened_; }

    /// The connection, for Statement, Transaction and execute.
    sqlite3* handle() const { return handle_; }

    Poco::Data::Session& session() { return *session_; }

  private:
    /// Opens the session of the name, and notes what was there and which file it holds.
    void open();

    /// The entries (tables, indexes, views, triggers) of the file's schema; throws for a file that is no database.
    long long schema_entries() const;

    /// Runs `make_tables` under the write lock where the file has no schema then. False, with nothing done, where
    /// the name no longer held the file once the lock was there.
    bool made_tables_under_lock(const std::function<void()>& make_tables);

    /// Removes the file made for this object from its name after its tables failed, where the name still holds it
    /// and it still has no schema once the write lock is held again; others who opened it find it removed once they
    /// hold the lock.
    void remove_made_file() const;

    std::string file_name_;  // the name it was opened by
    std::size_t timeout_seconds_;
    HeldName held_;
    bool was_there_ = false;  // something was under the name before it was opened
    bool existed_ = false;
    std::unique_ptr<Poco::Data::Session> session_;
    sqlite3* handle_ = nullptr;
    std::optional<FileIdentity> opened_;
    std::string held_name_;  // the name SQLite holds the file by, its links followed
};

}  // namespace qvx::store

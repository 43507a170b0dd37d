#pragma once
// Files of one test: a folder of its own, the log files of the programs, and the sqlite3 program for
// reading back (or writing behind a service's back) the project files that the services wrote.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qvx::testing {

/// Makes two empty files in `folder`: "x\\<name>", named with a backslash, and "<name>" in a folder "x" beside it.
void make_backslash_twins(const std::filesystem::path& folder, const std::string& name);

/// A new, empty folder for one test's files, below the test's temporary folder.
std::filesystem::path fresh_folder(const std::string& name);

/// The log file that the program `program` writes: in the folder TEMP names, else in the current folder.
std::filesystem::path log_file(const std::string& program);

/// True once the log file that the program `program` writes into the temporary folder holds an error
/// record (level 3) whose message contains `text`; false when none appears within 10 s. Records reach the
/// file a moment after they are made.
bool logged_error(const std::string& program, const std::string& text);

/// True once that log file holds a record of any level whose message contains `text`; false when none
/// appears within 10 s.
bool logged(const std::string& program, const std::string& text);

/// The messages of the records in that log file so far that contain `text`, in the order they were made.
/// Wait with logged() for the last of them first.
std::vector<std::string> logged_messages(const std::string& program, const std::string& text);

/// What `sqlite3 -batch <file> <sql>` prints on standard output; throws when it fails.
std::string sqlite3_output(const std::filesystem::path& file, const std::string& sql);

/// Runs `statements` on the database `file`, made new in WAL mode, in a writer that is killed before it closes, so
/// that its commits, and a commit it left unfinished, stay in the log beside the file. True where the writer was
/// killed and the log is there; a writer whose statements failed ends otherwise.
bool leave_in_sqlite_log(const std::filesystem::path& file, const std::string& statements);

/// Leaves beside the SQLite file `database` of some pages the journal of a writer stopped in a commit of several
/// databases: it puts back no page, and names `super_journal` as the file that lists that commit's journals.
void leave_journal_naming(const std::filesystem::path& database, const std::string& super_journal);

/// Runs `open` on a thread of its own and `kill` once `file` is there and `delay` has passed, then waits until
/// `open` has ended: a server killed while it makes a file. A std::runtime_error of `open` (the connection went
/// with the server) is taken as its end.
void kill_while_made(const std::filesystem::path& file, std::chrono::microseconds delay,
                     const std::function<void()>& open, const std::function<void()>& kill);

/// Keeps the file at `path` from being written while the object lives, by root too: immutable where this
/// user may make it so, else of mode 0400, which binds every user but root, and of its own mode again after.
/// kept() is false where neither holds (root on a file system without the flag, such as tmpfs).
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(std::filesystem::path path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool kept() const { return immutable_ || mode_kept_; }

  private:
    std::filesystem::path path_;
    bool immutable_ = false;
    bool mode_kept_ = false;
    unsigned mode_ = 0;
};

/// Keeps the file or folder at `path` append-only while the object lives: a file may only grow, and what a folder
/// holds may not be removed, renamed or replaced, by root too. Such a file opens only to append, so it passes the
/// checks of access(2) for writing that it fails as it is written. kept() is false where this user may not set
/// the flag (only root may) or its file system has none.
class AppendOnly {
  public:
    explicit AppendOnly(std::filesystem::path path);
    ~AppendOnly();
    AppendOnly(const AppendOnly&) = delete;
    AppendOnly& operator=(const AppendOnly&) = delete;
    bool kept() const { return kept_; }

  private:
    std::filesystem::path path_;
    bool kept_ = false;
};

/// Whether a process other than the caller holds a lock on the byte at `offset` of the file `path` that a write lock
/// there would meet; false also where the file cannot be opened. Ask it from another program: the system never names
/// the caller's own locks, and the probe's close would drop them.
bool byte_locked_by_another_process(const std::filesystem::path& path, off_t offset);

/// Runs `body` on a thread of its own that the permission bits of files bind, also where this program runs as
/// root: the thread gives up root's right to pass them, as another user's program has none. False, and `body`
/// not run, where the thread cannot give it up.
bool run_bound_by_permissions(const std::function<void()>& body);

/// A socket bound at `path`, as a program that serves on it makes one: its descriptor, which the caller closes, or
/// -1 where it could not be made. The address of a socket holds at most 107 bytes, fewer than a path below a deep
/// temporary folder takes, so the socket is bound through the folder's descriptor, and any length of folder does.
int bound_socket(const std::filesystem::path& path);

/// The working folder of this program, and so of a server it starts, while the object lives.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    const std::filesystem::path before_ = std::filesystem::current_path();
};

}  // namespace qvx::testing

#pragma once
// One SQLite connection of the server, with its prepared statements kept for reuse.

#include <qvx/os/sqlite_file.h>
#include <qvx/project/server/interfaces.h>
#include <qvx/store/project_file.h>
#include <qvx/store/statement.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace qvx::project::server {

/// A statement of the cache, handed out ready to bind; it is reset when the use ends, so no read stays
/// open between calls.
class StatementUse {
  public:
    explicit StatementUse(store::Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    store::Statement* operator->() { return &statement_; }
    store::Statement& operator*() { return statement_; }

  private:
    store::Statement& statement_;
};

/// How a connection opens its file.
enum class OpenMode { read_write, read_only };

class DatabaseFile;

/// What a transaction has written by a point in it: the rows changed on the connection and the schema's version.
/// Where both are as they were at its start, it wrote nothing.
struct WriteMark {
    std::int64_t changes = -1;
    std::int64_t schema = -1;
    friend bool operator==(const WriteMark&, const WriteMark&) = default;
};

/// The writes of one call. Outside the caller's transaction it is a transaction of its own that takes the
/// write lock at once, waiting for another client's within the busy time-out: a transaction that read first
/// could not wait, since SQLite refuses to turn a read into a write once another client has written. Inside
/// the caller's transaction it is a savepoint, so that a failing call undoes its own writes and no more.
/// Undone unless committed.
class WriteScope {
  public:
    /// Throws ServerError when the lock cannot be had, or when the caller's transaction was ended by a
    /// failure: what follows would otherwise be written outside it.
    explicit WriteScope(DatabaseFile& file);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    /// Keeps the writes; throws DatabaseError, after which the destructor undoes them.
    void commit();

  private:
    DatabaseFile& file_;
    sqlite3* database_;
    bool nested_;
    bool committed_ = false;
    WriteMark begun_at_;
};

class DatabaseFile {
  public:
    /// Opens the existing file `path`; never creates one. A user who may not write the file, or whose connection could
    /// not make the "-wal" and "-shm" it lacks, reads it, whichever the mode, in a way that leaves nothing beside it.
    /// Throws ServerError when there is no file or it cannot be read as a database, and where an open database or
    /// project file of this process lies where the file keeps its journal, or the file lies where such a one keeps
    /// its journal, which SQLite would delete or write over.
    DatabaseFile(const QString& path, OpenMode mode);
    /// Creates the new file `path`, with what `fill` writes into it. The file is made under a temporary name
    /// beside it (".<name>.<random>") and moved into place once `fill` has committed and the file is closed,
    /// so that a create that is stopped or killed leaves no file at `path` or a whole one. Throws
    /// ServerError when something is there already, where it would be an open file's journal or one would be its,
    /// or the file cannot be made or filled.
    static std::unique_ptr<DatabaseFile> create(const QString& path,
                                                const std::function<void(DatabaseFile&)>& fill = {});
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    /// The connection; throws ServerError (not_open) once closed.
    sqlite3* handle();
    /// The statement of `sql`, prepared on first use.
    StatementUse statement(const std::string& sql);
    /// The version of the file's schema, which every change of a table, view or index changes, by this connection or
    /// another program; -1 where it cannot be read.
    std::int64_t schema_version();
    /// store::row_number_name() of `table`, worked out again only once the schema of the file has changed since, by
    /// this connection or another program: a column added or renamed may take the name.
    std::optional<std::string> row_number_name(const std::string& table);
    /// Finishes every statement and closes the file; an open transaction of the caller's is undone. Where the file
    /// was renamed while open and commits made on this connection before cannot be brought into it under its new
    /// name, the file is closed all the same and ServerError says where they are.
    void close();
    bool is_open() const { return database_ != nullptr; }

    /// Begins the caller's transaction: the writes of the calls up to commit() are kept all together or not
    /// at all. Throws ServerError when one is open already or the write lock cannot be had.
    void begin();
    /// Keeps the writes of the caller's transaction. Throws ServerError when none is open, or when it fails,
    /// and then nothing of it is kept.
    void commit();
    /// Undoes the writes of the caller's transaction, if one is open.
    void rollback();
    /// Whether the caller's transaction is open.
    bool in_transaction() const { return in_transaction_; }
    /// The file the connection opened, by which a commit tells it once it was moved, and what its WAL held then.
    qvx::os::SqliteFile& opened_file() { return opened_file_; }
    /// Notes what a commit just made left in the WAL, by which a copy after a move tells frames others added.
    void note_commit() { qvx::os::sqlite_note_commit(database_, opened_file_); }

  private:
    DatabaseFile() = default;
    void open(const QString& path, int flags);
    /// Opens `path` for a user who may not write it, so that no "-wal" or "-shm" of this user's is left beside it,
    /// which would keep its owner from writing: through the "-wal" and "-shm" its other users have open, or else
    /// from a copy of the file taken while no "-wal" beside it holds commits. The copy does not follow later writes.
    void open_as_reader(const QString& path);
    /// Opens `path`, whose file lies at `name`, read-only through the "-wal" and "-shm" beside it, making neither;
    /// false, with nothing open, where one of them was gone when SQLite looked for it.
    bool open_through_companions(const QString& path, const std::string& name);
    /// Opens a connection over `bytes`, a copy of the file `path`, read-only.
    void open_copy(const QString& path, std::string bytes);
    /// Makes `database`, a new connection to `path`, this object's, and checks that it reads as a database.
    void adopt(const QString& path, sqlite3* database);

    std::unique_ptr<store::HeldName> held_;  // the name among those of the files open in this process
    sqlite3* database_ = nullptr;
    bool in_transaction_ = false;
    WriteMark begun_at_;
    qvx::os::SqliteFile opened_file_;
    std::string copy_;  // the bytes a connection over a copy of the file reads
    std::map<std::string, std::unique_ptr<store::Statement>> statements_;
    std::int64_t names_schema_ = -1;  // the schema's version when row_number_names_ were worked out
    std::map<std::string, std::optional<std::string>> row_number_names_;
};

/// `path` as the file system takes it (UTF-8). Throws ServerError for a path holding a NUL, which the
/// file system would take as its end, naming another file.
std::string file_path(const QString& path);
/// `name` as an SQL identifier in double quotes, inner quotes doubled.
std::string quoted(const QString& name);
/// UTF-8 of `text`, for binding.
std::string utf8(const QString& text);
/// `list` as a JSON array of texts: how lists are stored, and bound for `json_each`.
std::string json_list(const QStringList& list);
/// The text of column `column` of the current row.
QString text_cell(const store::Statement& statement, int column);
/// The whole number of column `column` of the current row; ServerError when the cell holds no whole number (a
/// text, a blob, nothing or a fraction), as only damage or another program can have stored it.
std::int64_t whole_cell(const store::Statement& statement, int column);
/// The whole number of column `column` of the current row; ServerError when the cell holds none, or one beyond an
/// int, as only damage or another program can have stored it.
int int_cell(const store::Statement& statement, int column);
/// The number of column `column` of the current row, whole or not; ServerError when the cell holds a text, a blob,
/// nothing or an infinity (stored by another program, or the sum of several large numbers).
double real_cell(const store::Statement& statement, int column);
/// Throws ServerError (invalid_argument) naming `name` unless `value` is finite. SQLite would store an infinity
/// as it is and NaN as nothing, and no total, length or position of a record means either.
void require_finite(double value, const char* name);
/// The SQL sum of `quantity` over a group's rows, 0 for a group without any. Where the rows hold infinities of both
/// signs, or a text or bytes (stored by another program), the sum is nothing, which fails the read, rather than a
/// number nobody stored.
std::string quantity_sum(const std::string& quantity);

/// Runs `work`, turning the store's and the standard library's failures into ServerError.
template <typename Work>
auto guarded(Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const ServerError&) {
        throw;
    } catch (const std::exception& error) {
        throw ServerError(failed_call, QString::fromUtf8(error.what()));
    }
}

}  // namespace qvx::project::server

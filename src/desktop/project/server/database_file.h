#pragma once
// One SQLite connection of the server, with its prepared statements kept for reuse.

#include <qvx/project/server/interfaces.h>
#include <qvx/store/statement.h>

#include <QString>
#include <map>
#include <memory>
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

class DatabaseFile {
  public:
    /// Opens the existing file `path`; never creates one. Throws ServerError when there is no file or it
    /// cannot be read as a database.
    DatabaseFile(const QString& path, OpenMode mode);
    /// Creates the new file `path`. Throws ServerError when something is there already or it cannot be made.
    static std::unique_ptr<DatabaseFile> create(const QString& path);
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    /// The connection; throws ServerError (not_open) once closed.
    sqlite3* handle();
    /// The statement of `sql`, prepared on first use.
    StatementUse statement(const std::string& sql);
    /// Finishes every statement and closes the file.
    void close();
    bool is_open() const { return database_ != nullptr; }

  private:
    DatabaseFile() = default;
    void open(const QString& path, int flags);

    sqlite3* database_ = nullptr;
    std::map<std::string, std::unique_ptr<store::Statement>> statements_;
};

/// `name` as an SQL identifier in double quotes, inner quotes doubled.
std::string quoted(const QString& name);
/// UTF-8 of `text`, for binding.
std::string utf8(const QString& text);
/// `list` as a JSON array of texts: how lists are stored, and bound for `json_each`.
std::string json_list(const QStringList& list);
/// The text of column `column` of the current row.
QString text_cell(const store::Statement& statement, int column);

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

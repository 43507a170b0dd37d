#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "qvx/q/database.h"

namespace qvx::q::sqlite {

/// A storage failure that SQLite reported, with its extended result code.
class Failure : public StorageError {
  public:
    Failure(const std::string& what, int code) : StorageError(what), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

/// A prepared statement that the connection keeps for reuse.
class Statement {
  public:
    Statement(sqlite3* connection, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return statement_; }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

/// One use of a prepared statement: binds, steps and reads, and resets the statement when it ends.
/// Every failure throws `Failure`.
class Query {
  public:
    explicit Query(Statement& statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, std::int64_t value);
    Query& bind_blob(int index, std::span<const std::byte> bytes);
    /// Steps once: true when a row is ready.
    bool step();
    /// Steps to the end; for statements that return no rows.
    void run();

    std::int64_t integer(int column) const;
    bool is_null(int column) const;
    /// Whether the column holds an integer from `low` to `high`: not text, a real or a larger integer.
    bool is_integer_within(int column, std::int64_t low, std::int64_t high) const;
    /// The column as text (a number as SQLite writes it).
    std::string text(int column) const;
    std::span<const std::byte> blob(int column) const;

  private:
    sqlite3_stmt* statement_;
};

/// The change counter in the file header of `connection`'s main file, read from the file as it lies now, past
/// SQLite's locks and cache. Every commit to a file in rollback-journal mode raises it before the commit ends, so
/// a reader that read it while a statement of its own held the file can tell later, at the cost of one small read,
/// that nobody committed since. Empty where it tells nothing: a file in WAL mode, whose commits go to the log and
/// leave it alone, a file whose header cannot be read, or a connection to no file.
std::optional<std::uint32_t> file_change_counter(sqlite3* connection);

/// An open SQLite connection with its cache of prepared statements.
class Connection {
  public:
    /// Opens `name` with the SQLite open `flags`; throws `Failure` when that fails.
    Connection(const std::string& name, int flags);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs statements that return nothing of interest.
    void execute(const char* sql);
    /// A query on the prepared statement of `sql`, prepared at its first use. `sql` must outlive the connection.
    Query query(const char* sql);

    sqlite3* handle() const { return connection_; }

  private:
    sqlite3* connection_ = nullptr;
    std::map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace qvx::q::sqlite

#pragma once
// Prepared SQLite statements on a project file's connection.
//
// The stores bind and read through SQLite's own interface: the session's generic binding costs several
// times as much a row. One statement is prepared once and run for every row of a batch:
//
//     qvx::store::Statement insert(database, "insert into sheet (uid, raw) values (?,?)");
//     insert.bind(1, uid);
//     insert.bind_blob(2, bytes);
//     insert.run();

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qvx::store {

/// A failure that SQLite reports, with its message ("FOREIGN KEY constraint failed", "no such table: x").
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Runs `sql`, one or more statements whose rows, if any, are dropped. Throws DatabaseError.
void execute(sqlite3* database, const std::string& sql);

/// `sql` from its first character that is neither a blank nor within a comment ("-- ..." to the line's end,
/// "/* ... */"); empty when nothing else is there.
std::string_view past_blanks_and_comments(std::string_view sql);

/// `fragment`, a caller's piece of SQL that more text follows, ended by a line end so that a "--" comment at its
/// end stops there. Throws std::invalid_argument where it leaves a "/*" comment, a string or a quoted name open,
/// which would take the text after it in.
std::string closed_sql_fragment(std::string_view fragment);

/// The rows that the latest finished insert, update or delete of `database` changed.
std::int64_t changed_rows(sqlite3* database);

/// How SQLite keeps one cell.
enum class CellKind { integer, real, text, blob, null };

/// One prepared statement. Placeholders count from 1, in the order of the "?" in the text. Bound values
/// are copied (but for those bound in place), and stay bound until they are bound again.
class Statement {
  public:
    /// Prepares the first statement of `sql`. Throws DatabaseError for a text that does not compile, and
    /// std::invalid_argument when anything but blanks and comments follows that statement.
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    void bind(int index, std::int32_t value);
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    void bind(int index, const std::string& text) { bind(index, std::string_view(text)); }
    void bind(int index, const char* text) { bind(index, std::string_view(text)); }
    void bind_blob(int index, std::span<const std::uint8_t> bytes);
    void bind_null(int index);

    /// Binds `text` or `bytes` where they are, without a copy: they must stay as they are until the
    /// statement has run, and be bound anew before it runs again (as a row's columns are for each row).
    void bind_in_place(int index, std::string_view text);
    void bind_blob_in_place(int index, std::span<const std::uint8_t> bytes);

    /// NULL for an empty optional, else its value.
    template <typename T>
    void bind(int index, const std::optional<T>& value) {
        if (value) {
            bind(index, *value);
        } else {
            bind_null(index);
        }
    }

    /// Steps to the next row: true while there is one, false once the statement is done. A failure throws
    /// DatabaseError and leaves the statement ready to run again.
    bool step();

    /// Steps until the statement is done, then makes it ready to run again.
    void run();

    /// Makes the statement ready to run again, keeping its bound values.
    void reset();

    /// Whether running the statement leaves the file as it is (a SELECT, not an INSERT or a DROP).
    bool read_only() const;

    int column_count() const;
    std::string column_name(int column) const;
    /// The type a result column was declared with, as written in its table; empty for an expression.
    std::string column_declared_type(int column) const;

    // The cells of the current row, columns counting from 0. Reading a cell as another kind converts it
    // the way SQLite does (text "12" as the integer 12).
    CellKind kind(int column) const;
    bool is_null(int column) const { return kind(column) == CellKind::null; }
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    /// The cell's bytes, valid until the next step or reset.
    std::span<const std::uint8_t> blob(int column) const;

  private:
    void check(int result) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace qvx::store

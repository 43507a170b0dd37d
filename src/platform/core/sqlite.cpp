/*
 * Wraps SQLite's C interface so that destructors release its resources and errors arrive as
 * exceptions. A connection prepares a statement once and lends it to short-lived queries, which
 * bind, step and read it, then reset it for the next use. Queries on the same SQL pointer share
 * one statement, so one must end before the next begins. The change counter bypasses all this and
 * is read straight from the database file.
 */
#include "sqlite.h"

#include <qvx/os/sqlite_header.h>

#include <string>

namespace qvx::q::sqlite {
namespace {

// Call it before anything else uses the connection, since a later call may replace the message and
// code read here.
[[noreturn]] void fail(sqlite3* connection, const std::string& what) {
    throw Failure(what + ": " + (connection ? sqlite3_errmsg(connection) : "out of memory"),
                  connection ? sqlite3_extended_errcode(connection) : SQLITE_NOMEM);
}

constexpr std::size_t header_bytes_read = qvx::os::sqlite_header::change_counter + 4;

}  // namespace

std::optional<std::uint32_t> file_change_counter(sqlite3* connection) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr) {
        return std::nullopt;
    }
    unsigned char header[header_bytes_read];
    // A file shorter than the header, such as a new empty database, gives a short-read code, which
    // also ends in `nullopt`.
    if (file->pMethods->xRead(file, header, header_bytes_read, 0) != SQLITE_OK ||
        header[qvx::os::sqlite_header::write_version] != qvx::os::sqlite_header::rollback_journal ||
        header[qvx::os::sqlite_header::read_version] != qvx::os::sqlite_header::rollback_journal) {
        return std::nullopt;
    }
    const unsigned char* counter = header + qvx::os::sqlite_header::change_counter;
    // The counter is stored high byte first: bytes 0, 0, 1, 2 give 258. Widening before the shift
    // keeps the top byte out of a signed int's sign bit.
    return static_cast<std::uint32_t>(counter[0]) << 24 | static_cast<std::uint32_t>(counter[1]) << 16 |
           static_cast<std::uint32_t>(counter[2]) << 8 | static_cast<std::uint32_t>(counter[3]);
}

Statement::Statement(sqlite3* connection, const char* sql) {
    // On an error SQLite leaves the statement null, so the throw leaks nothing although the
    // destructor will not run.
    if (sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
        fail(connection, std::string("cannot prepare \"") + sql + "\"");
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Query::Query(Statement& statement) : statement_(statement.handle()) {}

// Clearing the bindings drops the pointers that `bind_blob` left to the caller's memory; a reset
// alone would keep them.
Query::~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        fail(sqlite3_db_handle(statement_), "cannot bind a value");
    }
    return *this;
}

Query& Query::bind_blob(int index, std::span<const std::byte> bytes) {
    // A zero-length blob still binds as a blob, not as NULL.
    static constexpr std::byte nothing{};
    const void* data = bytes.empty() ? &nothing : bytes.data();
    // `SQLITE_STATIC` means that SQLite does not copy: the bytes must stay alive and unchanged
    // until the query ends or the index is bound again.
    if (sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_STATIC) != SQLITE_OK) {
        fail(sqlite3_db_handle(statement_), "cannot bind a record");
    }
    return *this;
}

bool Query::step() {
    switch (sqlite3_step(statement_)) {
        case SQLITE_ROW:
            return true;
        case SQLITE_DONE:
            return false;
        default:
            fail(sqlite3_db_handle(statement_), "cannot run \"" + std::string(sqlite3_sql(statement_)) + "\"");
    }
}

void Query::run() {
    while (step()) {
    }
}

std::int64_t Query::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool Query::is_null(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool Query::is_integer_within(int column, std::int64_t low, std::int64_t high) const {
    if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER) {
        return false;
    }
    const std::int64_t value = sqlite3_column_int64(statement_, column);
    return value >= low && value <= high;
}

std::string Query::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the converted form.
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return characters ? std::string(characters, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                      : std::string();
}

// The span points into SQLite's memory and holds only until the next step, a conversion of the
// column or the query's end.
std::span<const std::byte> Query::blob(int column) const {
    const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement_, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return {data, data ? size : 0};
}

Connection::Connection(const std::string& name, int flags) {
    // A connection serves one database, which one thread at a time uses: SQLite need not lock it for every call.
    if (const int code = sqlite3_open_v2(name.c_str(), &connection_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. The message and code are
        // taken from it before the close frees it.
        const std::string message = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
        const int extended = connection_ ? sqlite3_extended_errcode(connection_) : code;
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
        throw Failure("cannot open \"" + name + "\": " + message, extended);
    }
    sqlite3_extended_result_codes(connection_, 1);
}

Connection::~Connection() {
    // Statements are finalized first; otherwise SQLite would keep the closed connection alive
    // until the last of them went.
    statements_.clear();
    sqlite3_close_v2(connection_);
}

void Connection::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(connection_);
        sqlite3_free(message);
        throw Failure("cannot run \"" + std::string(sql) + "\": " + text, sqlite3_extended_errcode(connection_));
    }
}

Query Connection::query(const char* sql) {
    // The map compares addresses, not characters: equal SQL at two addresses gets two statements.
    // If preparing throws, the entry stays null and the next call tries again.
    auto& statement = statements_[sql];
    if (!statement) {
        statement = std::make_unique<Statement>(connection_, sql);
    }
    return Query(*statement);
}

}  // namespace qvx::q::sqlite

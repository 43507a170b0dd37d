/*
 * Wraps SQLite's C calls so that a failure becomes a DatabaseError carrying the connection's
 * message. A Statement owns one prepared statement: values are bound to it, step moves to a row,
 * the column readers read that row, and reset makes it ready to run again with its bindings kept.
 * Parameters count from 1 and columns from 0. The connection is only borrowed and must outlive the
 * statement. Text with more than one statement is for execute, as Statement refuses it.
 */
#include "qvx/store/statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

namespace qvx::store {
namespace {

/// How often, and how far apart, a read waits for another program to fill the "-shm" it made anew: together
/// about as long as a call waits for a lock.
constexpr int recovery_attempts = 100;
// 100 pauses of 20 ms give up after about two seconds.
constexpr std::chrono::milliseconds recovery_pause{20};

std::string message(sqlite3* database) {
    return sqlite3_errmsg(database);
}

// True when `rest` holds nothing but blanks, semicolons and comments.
bool only_blanks_and_comments(std::string_view rest) {
    for (rest = past_blanks_and_comments(rest); rest.starts_with(';');) {
        rest = past_blanks_and_comments(rest.substr(1));
    }
    return rest.empty();
}

}  // namespace

std::string_view past_blanks_and_comments(std::string_view sql) {
    while (!sql.empty()) {
        if (std::isspace(static_cast<unsigned char>(sql.front()))) {
            sql.remove_prefix(1);
        } else if (sql.starts_with("--")) {
            const auto end = sql.find('\n');
            // A line comment without a newline, or a block comment never closed, takes all the
            // rest.
            sql.remove_prefix(end == std::string_view::npos ? sql.size() : end + 1);
        } else if (sql.starts_with("/*")) {
            const auto end = sql.find("*/", 2);
            sql.remove_prefix(end == std::string_view::npos ? sql.size() : end + 2);
        } else {
            break;
        }
    }
    return sql;
}

std::string closed_sql_fragment(std::string_view fragment) {
    // The newline ends a trailing line comment: "x > 1 -- note" would otherwise swallow whatever
    // is appended after it. An open quote, as in "'abc", still takes in the semicolon and is
    // refused.
    std::string closed = std::string(fragment) + "\n";
    // The semicolon ends the text only where nothing the fragment opened takes it in.
    if (!sqlite3_complete((closed + ";").c_str())) {
        throw std::invalid_argument("a piece of SQL that leaves a comment, a string or a name open");
    }
    return closed;
}

void execute(sqlite3* database, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied before its buffer is freed. SQLite may leave no buffer, and then the
        // connection's own message serves.
        const std::string text = error ? error : message(database);
        sqlite3_free(error);
        throw DatabaseError(text);
    }
}

// Counts the rows of the latest completed insert, update or delete on this connection, so ask
// before another one runs.
std::int64_t changed_rows(sqlite3* database) {
    return sqlite3_changes64(database);
}

Statement::Statement(sqlite3* database, std::string_view sql) : database_(database) {
    const char* tail = nullptr;
    // On failure SQLite sets the statement to null, so nothing needs finalizing before the throw.
    const int result = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_, &tail);
    if (result != SQLITE_OK) {
        throw DatabaseError(message(database));
    }
    const auto consumed = static_cast<std::size_t>(tail - sql.data());
    // The tail points just past the first statement: "select 1; -- done" is accepted, "select 1;
    // select 2" is not.
    if (!only_blanks_and_comments(sql.substr(consumed))) {
        // The destructor does not run for an object whose constructor throws, so the statement is
        // finalized here.
        sqlite3_finalize(statement_);
        throw std::invalid_argument("only one statement can be run at a time");
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

// The source keeps a null statement, which its destructor may finalize without effect, so the
// prepared statement is finalized once.
Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr)) {}

void Statement::check(int result) const {
    if (result != SQLITE_OK) {
        throw DatabaseError(message(database_));
    }
}

void Statement::bind(int index, std::int32_t value) {
    check(sqlite3_bind_int(statement_, index, value));
}

void Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value));
}

void Statement::bind(int index, double value) {
    check(sqlite3_bind_double(statement_, index, value));
}

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the caller's buffer may go at
    // once.
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

namespace {

// A null pointer would bind NULL; an empty blob is still a blob.
const std::uint8_t* blob_bytes(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t nothing = 0;
    return bytes.empty() ? &nothing : bytes.data();
}

}  // namespace

void Statement::bind_blob(int index, std::span<const std::uint8_t> bytes) {
    check(sqlite3_bind_blob64(statement_, index, blob_bytes(bytes), bytes.size(), SQLITE_TRANSIENT));
}

// Binds without a copy: the characters must stay alive and unchanged until the parameter is bound
// anew or the statement is finalized. A reset does not end this, as it keeps the bindings.
void Statement::bind_in_place(int index, std::string_view text) {
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

// The bytes must outlive the binding, as for bind_in_place; an empty span points at a static byte
// and so needs no care.
void Statement::bind_blob_in_place(int index, std::span<const std::uint8_t> bytes) {
    check(sqlite3_bind_blob64(statement_, index, blob_bytes(bytes), bytes.size(), SQLITE_STATIC));
}

void Statement::bind_null(int index) {
    check(sqlite3_bind_null(statement_, index));
}

bool Statement::step() {
    int result = sqlite3_step(statement_);
    // A read-only connection through another program's "-shm" finds it, for a moment, made anew by that program's
    // open and not yet filled, which it cannot do itself: the read begins once it is, before any row was read.
    for (int attempt = 0; attempt < recovery_attempts && result != SQLITE_ROW && result != SQLITE_DONE &&
                          sqlite3_extended_errcode(database_) == SQLITE_READONLY_RECOVERY;
         ++attempt) {
        // The reset ends the failed run but keeps the bound values, so the next step starts the
        // same query from its beginning.
        sqlite3_reset(statement_);
        std::this_thread::sleep_for(recovery_pause);
        result = sqlite3_step(statement_);
    }
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // The error of a step is reported by the reset that must follow it.
    sqlite3_reset(statement_);
    throw DatabaseError(message(database_));
}

// Steps to the end and discards any rows; the reset then ends the run, so the statement holds no
// lock and can be bound again. If a step throws, step has already reset it.
void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(statement_);
}

bool Statement::read_only() const {
    return sqlite3_stmt_readonly(statement_) != 0;
}

int Statement::column_count() const {
    return sqlite3_column_count(statement_);
}

std::string Statement::column_name(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? name : "";
}

std::string Statement::column_declared_type(int column) const {
    const char* type = sqlite3_column_decltype(statement_, column);
    return type ? type : "";
}

// Ask for the kind before reading the value in another type, since SQLite's conversions may leave
// the type undefined.
CellKind Statement::kind(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return CellKind::integer;
        case SQLITE_FLOAT:
            return CellKind::real;
        case SQLITE_TEXT:
            return CellKind::text;
        case SQLITE_BLOB:
            return CellKind::blob;
        default:
            return CellKind::null;
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
    // The text is fetched before its length because the fetch may convert the value, and the byte
    // count must be that of the result. Taking the length keeps NUL characters inside the text;
    // NULL gives an empty string.
    const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return characters ? std::string(characters, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                      : std::string();
}

// The span points into SQLite's memory and holds only until the next step, reset or conversion of
// that column, or the statement's end. NULL and an empty blob both give an empty span; kind tells
// them apart.
std::span<const std::uint8_t> Statement::blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

}  // namespace qvx::store

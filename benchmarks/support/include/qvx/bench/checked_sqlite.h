#pragma once

// SQLite's calls for the plain side of a benchmark, each checked: a call that fails ends the program through
// fail(), with what the benchmark was doing and SQLite's own message ("database or disk is full"), so that a
// reference whose inserts or reads failed never reports the figures of work not done.

#include <sqlite3.h>

#include <string>

#include "qvx/bench/side_by_side.h"

namespace qvx::bench {

/// Ends the program with "<what> failed: <SQLite's message>".
[[noreturn]] inline void fail_sqlite(sqlite3* database, const std::string& what) {
    fail(what + " failed: " + (database != nullptr ? sqlite3_errmsg(database) : "SQLite has no connection"));
}

/// Ends the program unless `result`, which a call on `database` answered, is SQLITE_OK.
inline void check_sqlite(sqlite3* database, int result, const char* what) {
    if (result != SQLITE_OK) [[unlikely]] {
        fail_sqlite(database, what);
    }
}

/// Runs `sql` (one or more statements whose rows are dropped).
inline void run_sql(sqlite3* database, const std::string& sql, const std::string& what) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errmsg(database);
        sqlite3_free(message);
        fail(what + " failed: " + text);
    }
}

/// The statement of `sql`, prepared; the caller finalizes it.
inline sqlite3_stmt* prepare_sql(sqlite3* database, const std::string& sql, const std::string& what) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        fail_sqlite(database, what);
    }
    return statement;
}

/// Steps a statement that returns no rows, such as an insert, to its end and makes it ready to run again.
inline void step_to_end(sqlite3* database, sqlite3_stmt* statement, const char* what) {
    if (sqlite3_step(statement) != SQLITE_DONE) [[unlikely]] {
        sqlite3_reset(statement);  // sets the connection's message to the step's error
        fail_sqlite(database, what);
    }
    sqlite3_reset(statement);
}

/// Steps a statement that reads rows: true for a row, false once it is done.
inline bool step_row(sqlite3* database, sqlite3_stmt* statement, const char* what) {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) [[unlikely]] {
        sqlite3_reset(statement);
        fail_sqlite(database, what);
    }
    return false;
}

/// The rows of `table`.
inline long long rows_of(sqlite3* database, const std::string& table) {
    sqlite3_stmt* statement =
        prepare_sql(database, "select count(*) from " + table, "plain SQLite: preparing the count of " + table);
    const long long count = step_row(database, statement, "plain SQLite: counting the rows of a table")
                                ? sqlite3_column_int64(statement, 0)
                                : 0;
    sqlite3_finalize(statement);
    return count;
}

}  // namespace qvx::bench

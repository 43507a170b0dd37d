/*
 * Works on a database through an SQLite connection of its own: runs SQL once, or keeps an
 * exclusive lock until the object is destroyed.
 */
#include "qvx/q/testkit/other_program.h"

#include <sqlite3.h>

namespace qvx::q::testkit {

std::string run_sql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::string failure;
    if (sqlite3_open(path.c_str(), &connection) != SQLITE_OK) {
        failure = sqlite3_errmsg(connection);
    } else {
        char* error = nullptr;
        if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            failure = error ? error : sqlite3_errmsg(connection);
        }
        sqlite3_free(error);
    }
    // A failed open usually still hands back a connection, which needs closing too.
    sqlite3_close(connection);
    return failure;
}

HeldLock::HeldLock(const std::filesystem::path& path) {
    // BEGIN EXCLUSIVE locks at once, where a plain BEGIN waits for the first statement.
    if (sqlite3_open(path.c_str(), &connection_) != SQLITE_OK ||
        sqlite3_exec(connection_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure_ = sqlite3_errmsg(connection_);
    }
}

HeldLock::~HeldLock() {
    sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(connection_);
}

}  // namespace qvx::q::testkit

#include "qvx/bench/plain_store_file.h"

#include <sqlite3.h>

#include "qvx/bench/checked_sqlite.h"

namespace qvx::bench {

PlainStoreFile::PlainStoreFile(const std::string& file) {
    // Both fail once SQLite runs; the connection then goes without its own lock all the same.
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    if (sqlite3_open_v2(file.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(database_);
        database_ = nullptr;
        return;
    }
    // Without it the plain side would not ask of SQLite what the store asks.
    run_sql(database_, "PRAGMA foreign_keys = true", "plain SQLite: enforcing the foreign keys of " + file);
}

PlainStoreFile::~PlainStoreFile() {
    sqlite3_close(database_);
}

}  // namespace qvx::bench

/*
 * Opens an in-memory SQLite database that lasts as long as its object, with run and count working
 * on that one connection. Statements made on the handle must be gone before the object is.
 */
#pragma once
// A private in-memory database for the tests of the store kit.

#include <sqlite3.h>

#include <string>

#include "qvx/store/statement.h"

class MemoryDatabase {
  public:
    MemoryDatabase() { sqlite3_open(":memory:", &handle_); }
    ~MemoryDatabase() { sqlite3_close(handle_); }
    MemoryDatabase(const MemoryDatabase&) = delete;
    MemoryDatabase& operator=(const MemoryDatabase&) = delete;

    sqlite3* handle() const { return handle_; }
    void run(const std::string& sql) const { qvx::store::execute(handle_, sql); }

    std::int64_t count(const std::string& table) const {
        qvx::store::Statement select(handle_, "select count(*) from " + table);
        // count(*) gives one row even for an empty table.
        select.step();
        return select.integer(0);
    }

  private:
    sqlite3* handle_ = nullptr;
};

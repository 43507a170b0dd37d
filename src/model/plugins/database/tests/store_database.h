#pragma once
// A private in-memory database with the table store's table of table schemas.

#include <qvx/store/statement.h>
#include <sqlite3.h>

#include <string>

/// A private in-memory database with the store's table of table schemas.
class StoreDatabase {
  public:
    StoreDatabase() {
        sqlite3_open(":memory:", &handle_);
        run("CREATE TABLE BondTableSchema (id TEXT UNIQUE, raw BLOB)");
    }
    ~StoreDatabase() { sqlite3_close(handle_); }
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    sqlite3* handle() const { return handle_; }
    void run(const std::string& sql) const { qvx::store::execute(handle_, sql); }

    /// The first column of every row of `sql`, as text, one line each.
    std::string lines(const std::string& sql) const {
        qvx::store::Statement select(handle_, sql);
        std::string text;
        while (select.step()) {
            text += (select.is_null(0) ? std::string("NULL") : select.text(0)) + "\n";
        }
        return text;
    }

  private:
    sqlite3* handle_ = nullptr;
};

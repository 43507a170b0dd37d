#include "qvx/store/transaction.h"

#include <sqlite3.h>

#include "qvx/store/statement.h"

namespace qvx::store {

Transaction::Transaction(sqlite3* database, Kind kind) : database_(database) {
    execute(database_, kind == Kind::write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    // SQLite may have ended the transaction itself after a failed write; then there is nothing to undo.
    if (!committed_ && sqlite3_get_autocommit(database_) == 0) {
        sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    execute(database_, "COMMIT");
    committed_ = true;
}

}  // namespace qvx::store

#pragma once
// The calls made on a project database while an object lives, kept all together or not at all.

#include <qvx/project/project_db.h>

namespace qvx::project {

/// Begins a transaction on `database` and undoes it when the object ends, unless commit() succeeded:
///
///     qvx::project::DatabaseTransaction transaction(database);
///     if (!transaction.begun()) return false;
///     database.deleteRCData(list);
///     database.setRCData(list, row);
///     return transaction.commit();
class DatabaseTransaction {
  public:
    explicit DatabaseTransaction(QVX_CProjectDB& database) : database_(database), open_(database.BeginTransaction()) {}
    ~DatabaseTransaction() {
        if (open_) {
            database_.RollbackTransaction();
        }
    }
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    /// Whether the transaction could begin.
    bool begun() const { return open_; }
    /// Keeps the writes; false when the transaction had not begun or the commit failed, and then nothing of
    /// it is kept.
    bool commit() {
        const bool kept = open_ && database_.CommitTransaction();
        open_ = false;
        return kept;
    }

  private:
    QVX_CProjectDB& database_;
    bool open_;
};

}  // namespace qvx::project

#pragma once
// A transaction that is rolled back unless it was committed.

struct sqlite3;

namespace qvx::store {

/// Begins a transaction on `database`; the destructor rolls it back unless commit() succeeded, so an
/// exception between the two leaves the file as it was:
///
///     qvx::store::Transaction transaction(database);
///     insert.run();
///     transaction.commit();
class Transaction {
  public:
    /// Throws DatabaseError when a transaction is already open or cannot begin.
    explicit Transaction(sqlite3* database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Makes the writes durable. Throws DatabaseError; the destructor then rolls back what is left open.
    void commit();

  private:
    sqlite3* database_;
    bool committed_ = false;
};

}  // namespace qvx::store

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
    /// A write takes the file's write lock as it begins, waiting as long as the connection waits for a lock, so
    /// that what it reads before it writes is not changed by another program meanwhile. Begun without the lock, it
    /// would read, then wait for the lock that another server's write holds while that one waits for this read
    /// to end, and SQLite would fail it at once as "database is locked". A read takes no lock beyond reading.
    enum class Kind { write, read };

    /// Throws DatabaseError when a transaction is already open or cannot begin.
    explicit Transaction(sqlite3* database, Kind kind = Kind::write);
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

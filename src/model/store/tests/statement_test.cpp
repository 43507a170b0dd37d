/*
 * Checks the statement wrapper and the transaction guard against real SQLite, with a fresh
 * database in each test. A statement is compiled once, given values, run, and may then be bound
 * and run again; a separate select shows what was stored. Bind positions count from 1, columns
 * from 0. The transaction tests close a block so that the destructor acts, then look at the row
 * count and the autocommit flag.
 */
#include "qvx/store/statement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_database.h"
#include "qvx/store/transaction.h"

namespace {

using qvx::store::CellKind;
using qvx::store::DatabaseError;
using qvx::store::Statement;
using qvx::store::Transaction;

TEST(Statement, BindsAndReadsEveryKindOfValue) {
    MemoryDatabase database;
    database.run("create table t (i INTEGER, r REAL, s TEXT, b BLOB, n INTEGER, o TEXT)");
    const std::vector<std::uint8_t> bytes = {0x43, 0x00, 0x01, 0x00};
    Statement insert(database.handle(), "insert into t values (?,?,?,?,?,?)");
    // Bit 40 lies beyond 32 bits, so passing through a narrower integer would lose the value.
    insert.bind(1, std::int64_t{1} << 40);
    insert.bind(2, 2.5);
    // The length is given because the text holds a zero byte; built from the literal alone it
    // would be just "a".
    insert.bind(3, std::string("a\0b", 3));
    insert.bind_blob(4, bytes);
    // An optional without a value is stored as NULL, while the one below holds an empty text and
    // must come back as text.
    insert.bind(5, std::optional<std::int32_t>{});
    insert.bind(6, std::optional<std::string>{""});
    insert.run();

    Statement select(database.handle(), "select * from t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.integer(0), std::int64_t{1} << 40);
    EXPECT_EQ(select.real(1), 2.5);
    EXPECT_EQ(select.text(2), std::string("a\0b", 3));
    EXPECT_EQ(select.kind(3), CellKind::blob);
    EXPECT_THAT(std::vector<std::uint8_t>(select.blob(3).begin(), select.blob(3).end()),
                testing::ElementsAreArray(bytes));
    EXPECT_TRUE(select.is_null(4));
    EXPECT_EQ(select.kind(5), CellKind::text);
    EXPECT_EQ(select.column_declared_type(1), "REAL");
    EXPECT_FALSE(select.step());
}

TEST(Statement, AnEmptyBlobIsABlobNotNull) {
    MemoryDatabase database;
    database.run("create table t (b BLOB)");
    Statement insert(database.handle(), "insert into t values (?)");
    // SQLite binds NULL when a blob's pointer is null, which an empty range may well have, so both
    // ways of binding are tried.
    insert.bind_blob(1, {});
    insert.run();
    insert.bind_blob_in_place(1, {});
    insert.run();
    Statement select(database.handle(), "select typeof(b) from t");
    EXPECT_TRUE(select.step() && select.text(0) == "blob");
    EXPECT_TRUE(select.step() && select.text(0) == "blob");
}

TEST(Statement, TextsAndBytesBoundInPlaceAreStoredAsTheyAreWhenItRuns) {
    MemoryDatabase database;
    database.run("create table t (s TEXT, b BLOB)");
    Statement insert(database.handle(), "insert into t values (?,?)");
    // The same room holds each row's values in turn, as a batch's buffer does.
    const std::vector<std::string> values = {"first", "2nd", std::string("a\0c", 3)};
    std::string text;
    std::vector<std::uint8_t> bytes;
    for (const std::string& value : values) {
        text = value;
        bytes.assign(value.begin(), value.end());
        // Bound again in each round, since the assignments above change the length and may move
        // the buffer: keeping the length of "first" would store five bytes for the three of "2nd".
        insert.bind_in_place(1, text);
        insert.bind_blob_in_place(2, bytes);
        insert.run();
    }
    // The buffers now hold only the third value, so the first two rows match only if each run
    // stored what was there at that moment.
    Statement select(database.handle(), "select s, b from t order by rowid");
    for (const std::string& value : values) {
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.text(0), value);
        EXPECT_EQ(std::string(select.blob(1).begin(), select.blob(1).end()), value);
    }
}

TEST(Statement, AFailedStepThrowsTheDatabaseMessageAndTheStatementRunsAgain) {
    MemoryDatabase database;
    database.run("create table t (u TEXT UNIQUE)");
    Statement insert(database.handle(), "insert into t values (?)");
    insert.bind(1, "x");
    insert.run();
    // Nothing is bound anew, so this inserts "x" a second time; had the binding been dropped, the
    // row would be NULL, which UNIQUE lets repeat.
    EXPECT_THAT([&] { insert.run(); },
                testing::ThrowsMessage<DatabaseError>(testing::HasSubstr("UNIQUE constraint failed")));
    // SQLite refuses to bind to a statement that was stepped and not reset, so this also shows
    // that the failed run reset it.
    insert.bind(1, "y");
    insert.run();
    EXPECT_EQ(database.count("t"), 2);
}

TEST(Statement, CountsTheRowsAWriteChanged) {
    MemoryDatabase database;
    database.run("create table t (x INTEGER)");
    database.run("insert into t values (1), (1), (2)");
    Statement update(database.handle(), "update t set x = 3 where x = ?");
    // The 1 matches two rows; the 9 matches none and must give 0, not the 2 left from the round
    // before.
    for (const auto& [value, changed] : {std::pair{1, 2}, std::pair{9, 0}}) {
        update.bind(1, value);
        update.run();
        EXPECT_EQ(qvx::store::changed_rows(database.handle()), changed);
    }
}

TEST(Statement, RefusesTextsThatDoNotCompileOrHoldASecondStatement) {
    MemoryDatabase database;
    EXPECT_THROW(Statement(database.handle(), "select from nowhere"), DatabaseError);
    EXPECT_THROW(Statement(database.handle(), "select 1; create table t (x)"), std::invalid_argument);
    // Blanks and comments after the semicolon are no second statement.
    EXPECT_NO_THROW(Statement(database.handle(), "select 1; -- done\n /* really */ "));
    // Counting fails because the table does not exist: the refused text above created nothing.
    EXPECT_THROW(database.count("t"), DatabaseError);
}

TEST(Statement, TellsReadingFromWriting) {
    MemoryDatabase database;
    database.run("create table t (x)");
    EXPECT_TRUE(Statement(database.handle(), "select count(*) from t where x > 1").read_only());
    EXPECT_FALSE(Statement(database.handle(), "delete from t").read_only());
    EXPECT_FALSE(Statement(database.handle(), "drop table t").read_only());
}

TEST(Transaction, RollsBackUnlessCommitted) {
    MemoryDatabase database;
    database.run("create table t (x)");
    {
        Transaction transaction(database.handle());
        database.run("insert into t values (1)");
    }
    EXPECT_EQ(database.count("t"), 0);
    {
        Transaction transaction(database.handle());
        database.run("insert into t values (1)");
        transaction.commit();
    }
    EXPECT_EQ(database.count("t"), 1);
    EXPECT_TRUE(sqlite3_get_autocommit(database.handle()));
}

TEST(Transaction, AFailedCommitIsRolledBack) {
    MemoryDatabase database;
    // SQLite ignores this setting inside a transaction, so it comes first.
    database.run("PRAGMA foreign_keys = true");
    database.run("create table parent (id INTEGER PRIMARY KEY)");
    // A deferred key is checked at COMMIT, so the insert of 7 succeeds without a parent and the
    // commit is what fails.
    database.run("create table child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    {
        Transaction transaction(database.handle());
        database.run("insert into child values (7)");
        // SQLite keeps the transaction open after such a failure, and commit() throws before it
        // marks itself done, so the destructor still rolls back.
        EXPECT_THROW(transaction.commit(), DatabaseError);
    }
    EXPECT_TRUE(sqlite3_get_autocommit(database.handle()));
    EXPECT_EQ(database.count("child"), 0);
}

}  // namespace

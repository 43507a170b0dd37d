/*
 * Checks the SQL texts built from constant table definitions, then runs them on an in-memory
 * database. The texts are compared to the last space, because SQLite keeps the text of a CREATE
 * TABLE in sqlite_master, where it can be compared with the definition. The reset tests call
 * reset_tables() on new, filled and deliberately broken sets of tables, and expect it to do either
 * all of its work or none.
 */
#include "qvx/store/schema.h"

#include <gtest/gtest.h>

#include "memory_database.h"

namespace {

using qvx::store::ColumnDefinition;
using qvx::store::TableDefinition;

constexpr ColumnDefinition parent_columns[] = {{"id", "INTEGER PRIMARY KEY"}, {"name", "TEXT"}};
constexpr ColumnDefinition child_columns[] = {{"id", "INTEGER PRIMARY KEY"}, {"parent_id", "INTEGER"}};
// parent stands before child, whose constraint refers to it. The two spaces before SET NULL are
// carried into the created text unchanged.
constexpr TableDefinition tables[] = {
    {"parent", parent_columns},
    {"child", child_columns, "FOREIGN KEY (parent_id) REFERENCES parent(id) ON DELETE  SET NULL"},
};

// Answers an empty string when the database has no such table, which the failed reset below relies
// on.
std::string stored_text(const MemoryDatabase& database, const std::string& table) {
    qvx::store::Statement select(database.handle(), "select sql from sqlite_master where name = ?");
    select.bind(1, table);
    return select.step() ? select.text(0) : "";
}

TEST(Schema, CreatesTablesWithTheirTextsAsWritten) {
    EXPECT_EQ(qvx::store::create_text(tables[0]), "CREATE TABLE parent (id INTEGER PRIMARY KEY,name TEXT)");
    EXPECT_EQ(qvx::store::create_text(tables[1]),
              "CREATE TABLE child (id INTEGER PRIMARY KEY,parent_id INTEGER, FOREIGN KEY (parent_id) REFERENCES "
              "parent(id) ON DELETE  SET NULL )");
    EXPECT_EQ(qvx::store::drop_text(tables[1]), "DROP TABLE IF EXISTS child");

    MemoryDatabase database;
    qvx::store::reset_tables(database.handle(), tables);
    EXPECT_EQ(stored_text(database, "child"), qvx::store::create_text(tables[1]));
}

TEST(Schema, ColumnForeignKeysFollowTheColumnsAndTheConstraint) {
    // The third member names the table and column referred to. It adds nothing beside the column
    // itself; its FOREIGN KEY clause comes after all columns and after the table's own constraint,
    // if there is one.
    static constexpr ColumnDefinition columns[] = {
        {"id", "INTEGER PRIMARY KEY"}, {"parent_id", "INTEGER NOT NULL", "parent(id)"}, {"head", "TEXT"}};
    EXPECT_EQ(qvx::store::create_text({"title", columns}),
              "CREATE TABLE title (id INTEGER PRIMARY KEY,parent_id INTEGER NOT NULL,head TEXT, FOREIGN KEY "
              "(parent_id) REFERENCES parent(id))");
    EXPECT_EQ(qvx::store::create_text({"title", columns, "UNIQUE (head)"}),
              "CREATE TABLE title (id INTEGER PRIMARY KEY,parent_id INTEGER NOT NULL,head TEXT, UNIQUE (head) , "
              "FOREIGN KEY (parent_id) REFERENCES parent(id))");

    MemoryDatabase database;
    qvx::store::reset_tables(database.handle(), tables);
    qvx::store::execute(database.handle(), qvx::store::create_text({"title", columns}));
    // SQLite can leave foreign keys unchecked unless this is set on the connection. No parent row
    // exists, so parent_id 7 must then be refused.
    database.run("PRAGMA foreign_keys = true");
    EXPECT_THROW(database.run("insert into title values (1, 7, 'x')"), qvx::store::DatabaseError);
}

TEST(Schema, ResetEmptiesEveryTable) {
    MemoryDatabase database;
    qvx::store::reset_tables(database.handle(), tables);
    database.run("insert into parent values (1, 'a')");
    database.run("insert into child values (1, 1)");
    // The tables now hold rows that refer to each other, so this reset has something to remove,
    // unlike the first.
    qvx::store::reset_tables(database.handle(), tables);
    EXPECT_EQ(database.count("parent"), 0);
    EXPECT_EQ(database.count("child"), 0);

    const std::string_view first_rows[] = {"insert into parent values (7, 'first')"};
    // The first rows can only go in once their tables have been made again, so the count below is
    // 1.
    qvx::store::reset_tables(database.handle(), tables, first_rows);
    EXPECT_EQ(database.count("parent"), 1);
}

TEST(Schema, AFailedResetLeavesTheFileAsItWas) {
    MemoryDatabase database;
    qvx::store::reset_tables(database.handle(), tables);
    database.run("insert into parent values (1, 'a')");
    // SQLite refuses a second primary key, so the definition is accepted by the compiler and fails
    // only when it is run.
    static constexpr ColumnDefinition broken_columns[] = {{"id", "INTEGER PRIMARY KEY PRIMARY KEY"}};
    // The broken table comes last, after two good ones, so the work already done on parent and
    // child has to be undone for the old row to survive.
    const TableDefinition broken[] = {tables[0], tables[1], {"broken", broken_columns}};
    EXPECT_THROW(qvx::store::reset_tables(database.handle(), broken), qvx::store::DatabaseError);
    // Autocommit is on only when no transaction is open, so the failed reset must have ended its
    // own; otherwise a later BEGIN on this connection would fail.
    EXPECT_TRUE(sqlite3_get_autocommit(database.handle()));
    EXPECT_EQ(database.count("parent"), 1);
    EXPECT_EQ(stored_text(database, "broken"), "");

    // The first insert is good and the second names a missing table, so the failure comes after
    // the tables were made and one row was stored.
    const std::string_view broken_rows[] = {"insert into parent values (2, 'b')", "insert into nowhere values (1)"};
    EXPECT_THROW(qvx::store::reset_tables(database.handle(), tables, broken_rows), qvx::store::DatabaseError);
    EXPECT_TRUE(sqlite3_get_autocommit(database.handle()));
    EXPECT_EQ(database.count("parent"), 1);
}

TEST(Schema, InsertTextHasOnePlaceholderPerColumn) {
    constexpr std::string_view one[] = {"raw"};
    constexpr std::string_view three[] = {"mark", "rev_id", "raw"};
    EXPECT_EQ(qvx::store::insert_text("project", one), "insert into project (raw) values (?)");
    // Placeholders follow the order of the columns, so a caller binds mark as 1, rev_id as 2 and
    // raw as 3.
    EXPECT_EQ(qvx::store::insert_text("barspacer", three), "insert into barspacer (mark,rev_id,raw) values (?,?,?)");
}

}  // namespace

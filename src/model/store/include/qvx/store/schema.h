#pragma once
// Tables made from one definition list, and the insert statements of their rows.
//
// A store lists its tables once, in creation order, and makes every statement from that list:
//
//     constexpr qvx::store::ColumnDefinition sheet_columns[] = {
//         {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"}, {"uid", "TEXT UNIQUE"}, {"raw", "BLOB"}};
//     constexpr qvx::store::TableDefinition tables[] = {{"sheet", sheet_columns}};
//     qvx::store::reset_tables(database, tables);

#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace qvx::store {

struct ColumnDefinition {
    std::string_view name;
    std::string_view type;             // the SQL type text, with its column constraints
    std::string_view references = {};  // "table(column)" this column is a foreign key of; empty for none
};

struct TableDefinition {
    std::string_view name;
    std::span<const ColumnDefinition> columns;
    std::string_view constraint = {};  // table constraints; empty for none
};

/// "CREATE TABLE name (a TYPE,b TYPE)", or with table constraints "CREATE TABLE name (a TYPE, CONSTRAINT )":
/// the columns joined by a comma alone, the constraint text after ", " and followed by a blank. Columns
/// with `references` add ", FOREIGN KEY (b) REFERENCES t(id)" last, several joined by a comma alone, with
/// no blank before the closing parenthesis. Stored files keep this text in their schema, so it never changes.
std::string create_text(const TableDefinition& table);

/// "DROP TABLE IF EXISTS name".
std::string drop_text(const TableDefinition& table);

/// Drops every table of `tables`, the last first, then creates them in order and runs `first_rows` (the
/// statements that fill a new file), all in one transaction. A failure throws DatabaseError and leaves the
/// file as it was.
void reset_tables(sqlite3* database, std::span<const TableDefinition> tables,
                  std::span<const std::string_view> first_rows = {});

/// reset_tables() within the transaction the caller holds open, for a reset that writes more before it ends.
void replace_tables(sqlite3* database, std::span<const TableDefinition> tables,
                    std::span<const std::string_view> first_rows = {});

/// "insert into table (a,b) values (?,?)": one placeholder per column, in their order.
std::string insert_text(std::string_view table, std::span<const std::string_view> columns);

}  // namespace qvx::store

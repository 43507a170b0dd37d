#pragma once
// Raw SQL over a project file, answered as a table of typed cells.
//
// Column kinds come from the type a column was declared with (its first word, in any letter case):
//
// | declared                                | kind      |
// |-----------------------------------------|-----------|
// | INTEGER, INT, INT32                     | `kInt32`  |
// | REAL, DOUBLE, FLOAT, NUMERIC, DECIMAL   | `kDouble` |
// | TEXT, VARCHAR, CHAR, NVARCHAR, CLOB     | `kString` |
// | none (an expression such as `max(id)`)  | `kString` |
// | BLOB                                    | `kBlob`   |
//
// Any other declared type (BIGINT, BOOLEAN, DATE...) fails the query with "unsupported return type".
// A cell holds its value in one member: in a `kString` or `kBlob` column always `value_string` (a BLOB's
// bytes unchanged, zero bytes included); in a number column `value_int32` or `value_double` by the column's
// kind, or `value_string` for a cell stored as text. An integer beyond 32 bits in a `kInt32` column is answered
// in `value_double`, and one beyond 2^53, which a real would round, as its digits in `value_string`. A NULL
// cell sets no member.

#include <bond/core/blob.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "table_types.h"

struct sqlite3;

namespace qvx::store {

/// Runs `sql`, one statement, and appends its columns and rows to `table`. A statement without result
/// columns (an update, a delete) runs all the same and adds nothing. Throws DatabaseError for the database's
/// errors and std::runtime_error "unsupported return type" for a column outside the table above; nothing is
/// added then.
void read_table(sqlite3* database, const std::string& sql, quorvex::model::table::VariantCellTable& table);

/// Answers a tabular query: for the kind "sql:raw", the SQL text in the `value_string` of the parameter
/// "query", run by read_table. Another kind is logged and answered with an empty table. Throws
/// std::runtime_error "No query or empty query" when there is no such text.
void query_table(sqlite3* database, const quorvex::model::table::GET_TABLE& request,
                 quorvex::model::table::TABLE& reply);

/// The marshalled `TABLE` (Compact Binary) that query_table() answers, written into `room` as
/// bond::marshal_into() writes, with each cell written as it is read: a long answer is not gathered into rows
/// first. Throws what query_table() throws, and std::length_error as soon as the rows take more than
/// `largest_bytes`, the most a reply can carry: a query without end (a join of a table with itself, a
/// recursive query) then fails instead of growing until memory runs out.
bond::blob marshalled_table(sqlite3* database, const quorvex::model::table::GET_TABLE& request,
                            std::shared_ptr<std::vector<std::uint8_t>>& room, std::uint64_t largest_bytes);

}  // namespace qvx::store

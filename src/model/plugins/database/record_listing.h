#pragma once
// The rows of a table answered as records: bare Fast Binary structs of the table's root struct.
//
// A table with a raw column answers the records kept there. Any other table rebuilds each row from its
// columns: a NULL column, or one the table lacks, leaves its field out; a nested struct whose columns are
// all NULL is left out as a whole. Numbers come back at the width their field declares. A struct with a
// base is its base's fields, the byte 01, its own fields and the byte 00, each level in ascending field id.

#include <bond/core/blob.h>
#include <bond/core/dynamic.h>

#include <map>
#include <string>
#include <vector>

#include "schema_walk.h"

struct sqlite3;

namespace qvx::store {
class Statement;
}

namespace qvx::bond_utils {

/// The row pass: gathers the fields of one struct from the current row of a `select *`.
class RecordFromRow : public SchemaPass {
  public:
    using ColumnIndex = std::map<std::string, int>;

    /// The pass over the root struct of the row.
    RecordFromRow(const qvx::store::Statement& row, const ColumnIndex& columns) : RecordFromRow(row, columns, "", 0) {}

    void leaf(const LeafField& field) override;
    void nested(const bond::SchemaDef& schema, const bond::FieldDef& field, const bond::StructDef& nested) override;
    void end(const bond::StructDef& record) override;

    /// The struct gathered, one level for each base and the struct itself.
    const bond::DynamicStruct& record() const { return record_; }
    bool holds_fields() const;

  private:
    RecordFromRow(const qvx::store::Statement& row, const ColumnIndex& columns, std::string prefix, int depth)
        : SchemaPass(depth), row_(row), columns_(columns), prefix_(std::move(prefix)) {}

    void store(std::uint16_t id, bond::DynamicValue value) { level_fields_[id] = std::move(value); }

    const qvx::store::Statement& row_;
    const ColumnIndex& columns_;
    std::string prefix_;
    std::map<std::uint16_t, bond::DynamicValue> level_fields_;  // of the level being walked
    bond::DynamicStruct record_;
};

/// Every row of the root struct's table, in the order the database gives them, in one transaction.
/// Throws qvx::store::DatabaseError for what SQLite refuses, std::runtime_error for a cell that does not
/// convert to its field's type (text in an integer column, an integer beyond the field's width), and the
/// reader's error for a raw record that does not decode.
std::vector<bond::blob> list_records(sqlite3* database, const bond::SchemaDef& schema);

}  // namespace qvx::bond_utils

#pragma once
// The table of a root struct: its columns, their SQL types and its primary key, from a schema description.
//
// A field's column is named by the pass's prefix and the field's name; the fields of a nested struct field
// `pos` get the prefix "pos_" (the enclosing prefix is not carried on). Field attributes steer the layout:
// "DbIgnore" leaves the field out, "DbPrimaryKey" adds the column and the attribute's text to the key,
// "DbOptions" follows the column's type; on the root struct, "DbStoreBlobInColumn" names a last BLOB column
// that keeps each record's bytes.

#include <memory>
#include <string>
#include <vector>

#include "schema_walk.h"

struct sqlite3;

namespace qvx::bond_utils {

struct ColumnDef {
    std::string name;
    std::string type;  // the SQL type with its options
};

struct TableDef {
    std::string primary_key;  // "PRIMARY KEY (...)", empty when no field is a key
    std::vector<ColumnDef> columns;
    std::string name;
};

/// The column pass: appends the columns of a struct's fields to the table being built. Refuses (invalid
/// request) names that are no plain identifiers and option texts that would leave their column definition.
class CreateTableSchemaFromBondSchema : public SchemaPass {
  public:
    struct State {
        TableDef& table;
        std::vector<std::string> key_entries;
    };

    /// The pass over the root struct: empty prefix, top level.
    explicit CreateTableSchemaFromBondSchema(TableDef& table);

    void leaf(const LeafField& field) override;
    void nested(const bond::SchemaDef& schema, const bond::FieldDef& field, const bond::StructDef& nested) override;
    void end(const bond::StructDef& record) override;

  private:
    CreateTableSchemaFromBondSchema(std::shared_ptr<State> state, std::string prefix, int depth);

    std::shared_ptr<State> state_;
    std::string prefix_;
    bool top_level_;
};

/// The table of the description's root struct, named after its short name, with the raw column last.
/// Refuses (invalid request) a table name that is no plain identifier or is "BondTableSchema" in any letter
/// case, and the checks of the column pass; std::out_of_range for a struct index outside the description.
TableDef table_layout(const bond::SchemaDef& schema);

/// "CREATE TABLE name (a TYPE,b TYPE, PRIMARY KEY (a) )": columns joined by "," alone, the key clause
/// after ", " and followed by a blank.
std::string create_table_text(const TableDef& table);

/// Drops and creates the root struct's table and keeps the description in "BondTableSchema", all in one
/// transaction: a failure leaves the file as it was. Answers the table's name. Throws as table_layout()
/// before any statement, qvx::store::DatabaseError for what SQLite refuses, and std::runtime_error
/// "Failed to save schema to database." when the description's row is not stored.
std::string create_table(sqlite3* database, const bond::SchemaDef& schema);

}  // namespace qvx::bond_utils

#pragma once
// Records stored as rows: every column gets the value the record carries or the default its field
// declares (NULL for lists, nullables and fields whose default is nothing).

#include <bond/core/blob.h>
#include <bond/core/dynamic.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "schema_walk.h"

struct sqlite3;

namespace qvx::bond_utils {

/// One value to bind: NULL, an integer (int16, int32 and int64 alike), a double, a text, or a BLOB.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

/// The cells of one row by column name, in byte-wise order of the names: the insert statement's columns.
using RowCells = std::map<std::string, Cell>;

/// The column of an auto-increment key, which the database fills, and the type of its field.
struct AutoIncrementKey {
    std::string column;
    bond::BondDataType value_type;
};

/// The default pass: a cell for every column that an insert names, holding the field's default. Columns
/// of auto-increment keys (a DbPrimaryKey or DbOptions text naming AUTOINCREMENT) are left to the database,
/// and the pass notes such a key in `key`.
class CollectDefaultBindings : public SchemaPass {
  public:
    /// The pass over the root struct.
    CollectDefaultBindings(RowCells& defaults, std::optional<AutoIncrementKey>& key)
        : CollectDefaultBindings(defaults, key, "", 0) {}

    void leaf(const LeafField& field) override;
    void nested(const bond::SchemaDef& schema, const bond::FieldDef& field, const bond::StructDef& nested) override;
    void end(const bond::StructDef&) override {}

  private:
    CollectDefaultBindings(RowCells& defaults, std::optional<AutoIncrementKey>& key, std::string prefix, int depth)
        : SchemaPass(depth), defaults_(defaults), key_(key), prefix_(std::move(prefix)) {}

    RowCells& defaults_;
    std::optional<AutoIncrementKey>& key_;
    std::string prefix_;
};

/// The value pass: puts the values a record carries into the cells of their columns. Values without a
/// column in the row (an auto-increment key, an ignored field) are passed over; of a list, the first
/// item is taken. SQLite keeps a NaN as NULL, which a listing rebuilt from the columns would answer as the
/// field's default or as no value: unless the whole record is kept in a raw column, where a listing takes it
/// from, a NaN is refused (see invalid_request.h).
class BindRecordValues {
  public:
    BindRecordValues(RowCells& cells, bool record_kept_whole, std::string prefix = {})
        : cells_(cells), record_kept_whole_(record_kept_whole), prefix_(std::move(prefix)) {}

    void bind(const bond::DynamicStruct& record);

  private:
    void bind_field(const bond::FieldDef& field, const bond::DynamicValue& value);
    void set(const std::string& column, Cell cell);

    RowCells& cells_;
    bool record_kept_whole_;
    std::string prefix_;
};

/// Stores `records` (bare or marshalled Compact Binary, see record_bytes.h) as rows of the root struct's
/// table, all in one transaction: a failure stores none of them. A table with a raw column keeps each
/// record's bare bytes there. Throws the reader's error for a record that does not decode,
/// qvx::store::DatabaseError for what SQLite refuses (a UNIQUE or key clash, a missing table), and refuses (invalid
/// request) a row whose auto-increment key the database gave beyond what the key's field holds.
void insert_records(sqlite3* database, const bond::SchemaDef& schema, const std::vector<bond::blob>& records);

}  // namespace qvx::bond_utils

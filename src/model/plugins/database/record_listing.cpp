/*
 * Lists a table's rows as Fast Binary records within one read transaction. The root struct's
 * DbStoreBlobInColumn attribute picks the way: with it, stored records are decoded and written
 * anew; without it, rows are rebuilt from their columns. The rebuild maps column names to
 * positions once, then walks the schema with a new RecordFromRow for each row. That pass gathers
 * one level's fields at a time until end() closes the level, and nested structs get passes of
 * their own over the same row and column map.
 */
#include "record_listing.h"

#include <qvx/log/log.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <stdexcept>

#include "record_bytes.h"

namespace qvx::bond_utils {
namespace {

using qvx::store::CellKind;
using qvx::store::Statement;

// Column "Size" and wanted "integer" give "the column Size holds no integer". It never returns, so
// callers go on only with a cell that passed their test.
[[noreturn]] void unconvertible(const std::string& column, std::string_view wanted) {
    throw std::runtime_error("the column " + column + " holds no " + std::string(wanted));
}

std::int64_t integer_cell(const Statement& row, int position, bond::BondDataType type, const std::string& column) {
    if (row.kind(position) != CellKind::integer) {
        unconvertible(column, "integer");
    }
    const std::int64_t value = row.integer(position);
    // A cell can hold 64 bits, more than the field may: 40000 passes for BT_INT32 but throws for
    // BT_INT16, which ends at 32767.
    if (!fits_integer_field(value, type)) {
        unconvertible(column, "value in the range of its field");
    }
    return value;
}

double real_cell(const Statement& row, int position, const std::string& column) {
    // A whole number may come as an integer cell, so both number kinds are taken.
    if (row.kind(position) != CellKind::integer && row.kind(position) != CellKind::real) {
        unconvertible(column, "number");
    }
    return row.real(position);
}

// The cell as a value of the field's item type.
bond::DynamicValue cell_value(const Statement& row, int position, const LeafField& field, const std::string& column) {
    bond::DynamicValue value;
    value.type = field.value_type;
    switch (field.value_class) {
        case ValueClass::integer:
            value.data = integer_cell(row, position, field.value_type, column);
            break;
        case ValueClass::floating_point:
            value.data = real_cell(row, position, column);
            break;
        case ValueClass::text:
            // Text is read without a check of the cell's kind, unlike the two number classes.
            value.data = row.text(position);
            break;
    }
    return value;
}

RecordFromRow::ColumnIndex column_index(const Statement& select) {
    RecordFromRow::ColumnIndex columns;
    for (int position = 0; position < select.column_count(); ++position) {
        columns[select.column_name(position)] = position;
    }
    return columns;
}

std::vector<bond::blob> rebuilt_rows(sqlite3* database, const bond::SchemaDef& schema, const std::string& table) {
    QVX_LOG(0) << " rebuild objects from column values";
    Statement select(database, "select * from " + table);
    const RecordFromRow::ColumnIndex columns = column_index(select);
    std::vector<bond::blob> records;
    while (select.step()) {
        // A pass gathers a single record; used for a second row, it would append that row's levels
        // to the first one's.
        RecordFromRow pass(select, columns);
        walk(schema, root_struct(schema), pass);
        records.push_back(bond::write_by_schema(pass.record(), schema, bond::FAST_PROTOCOL));
    }
    return records;
}

std::vector<bond::blob> raw_rows(sqlite3* database, const bond::SchemaDef& schema, const std::string& table,
                                 const std::string& raw) {
    QVX_LOG(0) << " using raw column: " << raw;
    Statement select(database, "select " + raw + " from " + table);
    std::vector<bond::blob> records;
    while (select.step()) {
        const auto bytes = quorvex::model::db::bare_record(select.blob(0));
        // The stored bytes are Compact Binary, so they are decoded and written again to match the
        // Fast Binary of rebuilt rows.
        const bond::DynamicStruct record =
            bond::read_by_schema(bond::InputBuffer(bytes), schema, bond::COMPACT_PROTOCOL);
        records.push_back(bond::write_by_schema(record, schema, bond::FAST_PROTOCOL));
    }
    return records;
}

}  // namespace

void RecordFromRow::leaf(const LeafField& field) {
    if (is_ignored(field.field)) {
        return;
    }
    const std::string column = prefix_ + field.field.metadata.name;
    const auto found = columns_.find(column);
    // This has to be settled before cell_value, whose number checks throw on NULL.
    if (found == columns_.end() || row_.is_null(found->second)) {
        return;
    }
    bond::DynamicValue value = cell_value(row_, found->second, field, column);
    if (field.is_list) {
        // The column keeps a single item, so a list comes back with exactly one; a NULL gave no
        // field at all, not an empty list.
        value = bond::DynamicValue{.type = bond::BT_LIST, .data = bond::DynamicValue::List{std::move(value)}};
    }
    store(field.field.id, std::move(value));
}

void RecordFromRow::nested(const bond::SchemaDef& schema, const bond::FieldDef& field, const bond::StructDef& nested) {
    if (is_ignored(field)) {
        return;
    }
    // The deeper depth tells walk that the schema has already been counted from the root.
    RecordFromRow pass(row_, columns_, nested_prefix(field), depth() + 1);
    walk(schema, nested, pass);
    if (pass.holds_fields()) {
        store(field.id, bond::DynamicValue{.type = bond::BT_STRUCT, .data = pass.record()});
    }
}

// Runs once for each level, bases first. The map yields the fields in ascending id, and clearing
// it keeps a base's fields out of the next level, which may use the same ids.
void RecordFromRow::end(const bond::StructDef& record) {
    // The level points into the schema, which must therefore outlive the record.
    bond::DynamicLevel& level = record_.levels.emplace_back(bond::DynamicLevel{&record, {}});
    for (auto& [id, value] : level_fields_) {
        level.fields.push_back({id, std::move(value)});
    }
    level_fields_.clear();
}

// The only fields may sit in a base, so the search covers every level; levels without fields don't
// count.
bool RecordFromRow::holds_fields() const {
    for (const bond::DynamicLevel& level : record_.levels) {
        if (!level.fields.empty()) {
            return true;
        }
    }
    return false;
}

std::vector<bond::blob> list_records(sqlite3* database, const bond::SchemaDef& schema) {
    const bond::StructDef& root = root_struct(schema);
    qvx::store::Transaction transaction(database, qvx::store::Transaction::Kind::read);
    const std::string* raw = attribute(root.metadata, "DbStoreBlobInColumn");
    std::vector<bond::blob> records = raw != nullptr ? raw_rows(database, schema, root.metadata.name, *raw)
                                                     : rebuilt_rows(database, schema, root.metadata.name);
    transaction.commit();
    return records;
}

}  // namespace qvx::bond_utils

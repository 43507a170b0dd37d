/*
 * Stores records as rows through one prepared insert statement. A walk over the schema first fills
 * a map of default cells, whose keys become the statement's columns; each record then starts from
 * a copy of that map, has its own values laid over the defaults and is bound by position. Map
 * order is thus both column order and parameter order, so the set of keys must stay fixed once the
 * statement is prepared. The transaction is committed only after the last row has passed its
 * checks.
 */
#include "record_insert.h"

#include <qvx/store/records.h>
#include <qvx/store/schema.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>
#include <sqlite3.h>

#include <cmath>
#include <string_view>

#include "invalid_request.h"
#include "record_bytes.h"
#include "sql_words.h"

namespace qvx::bond_utils {
namespace {

// The integer default is narrowed to the field's width before it is widened again for the cell, so
// an int16 default held as 65535 is stored as -1. Types without a case of their own take the text
// default.
Cell default_cell(const LeafField& field) {
    const bond::Variant& value = field.field.metadata.default_value;
    if (field.is_list || value.nothing) {
        return std::monostate{};
    }
    switch (field.value_type) {
        case bond::BT_INT16:
            return std::int64_t{static_cast<std::int16_t>(value.int_value)};
        case bond::BT_INT32:
            return std::int64_t{static_cast<std::int32_t>(value.int_value)};
        case bond::BT_INT64:
            return value.int_value;
        case bond::BT_DOUBLE:
            return value.double_value;
        default:
            return value.string_value;
    }
}

// A number or text of a record, for a column of `value_class`.
Cell value_cell(ValueClass value_class, const bond::DynamicValue& value) {
    // std::get throws std::bad_variant_access when the value holds another type, so `value_class`
    // must come from the declared type of the same field or list element, as it does in
    // bind_field.
    switch (value_class) {
        case ValueClass::integer:
            return value.as_int64();
        case ValueClass::floating_point:
            return std::get<double>(value.data);
        case ValueClass::text:
            break;
    }
    return std::get<std::string>(value.data);
}

bool is_nan(const Cell& cell) {
    const double* number = std::get_if<double>(&cell);
    return number != nullptr && std::isnan(*number);
}

std::string insert_statement(const std::string& table, const RowCells& defaults) {
    // Happens when the database fills the table's only column, an auto-increment key. SQLite
    // accepts no empty column list, and this form still adds one row; bind_cells then has nothing
    // to bind.
    if (defaults.empty()) {
        return "insert into " + table + " default values";
    }
    // The views point at the keys of `defaults`, which outlive the call that builds the text.
    std::vector<std::string_view> columns;
    for (const auto& [column, cell] : defaults) {
        columns.push_back(column);
    }
    return qvx::store::insert_text(table, columns);
}

// AUTOINCREMENT goes on past the top of an int16 or int32 field after a row that another program entered there;
// stored, such a key would fail every later listing of the table.
void require_key_held(sqlite3* database, const AutoIncrementKey& key, const std::string& table) {
    // The key of an auto-increment column is the row's own number.
    const std::int64_t given = sqlite3_last_insert_rowid(database);
    // The key is known only once the row is in, so the check follows the insert and relies on the
    // open transaction to undo it. For an int16 field, 32767 passes and 32768 is refused.
    if (!fits_integer_field(given, key.value_type)) {
        quorvex::model::db::refuse_request("the database gave the new row of " + table + " the key " +
                                           std::to_string(given) + ", beyond what its field " + key.column + " holds");
    }
}

void bind_cells(qvx::store::Statement& statement, const RowCells& cells) {
    // SQLite numbers parameters from 1. Every cell is bound, NULL ones included, so no value of
    // the previous row stays in the reused statement.
    int index = 1;
    for (const auto& [column, cell] : cells) {
        std::visit(
            [&](const auto& value) {
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::monostate>) {
                    statement.bind_null(index);
                } else if constexpr (std::is_same_v<Value, std::vector<std::uint8_t>>) {
                    statement.bind_blob(index, value);
                } else {
                    statement.bind(index, value);
                }
            },
            cell);
        ++index;
    }
}

}  // namespace

void CollectDefaultBindings::leaf(const LeafField& field) {
    if (is_ignored(field.field)) {
        return;
    }
    // Returning before a default is recorded is what keeps the key's column out of the insert
    // statement, and later makes BindRecordValues::set drop a key value that a record carries.
    for (const char* name : {"DbPrimaryKey", "DbOptions"}) {
        const std::string* text = attribute(field.field.metadata, name);
        if (text != nullptr && quorvex::model::db::names_autoincrement(*text)) {
            key_ = AutoIncrementKey{prefix_ + field.field.metadata.name, field.value_type};
            return;
        }
    }
    defaults_[prefix_ + field.field.metadata.name] = default_cell(field);
}

void CollectDefaultBindings::nested(const bond::SchemaDef& schema, const bond::FieldDef& field,
                                    const bond::StructDef& nested) {
    if (is_ignored(field)) {
        return;
    }
    // The nested pass writes into the same map and key, with only prefix and depth of its own.
    // BindRecordValues::bind_field takes its prefix from the same nested_prefix call; the two must
    // stay alike, or nested values would find no column and be dropped silently.
    CollectDefaultBindings pass(defaults_, key_, nested_prefix(field), depth() + 1);
    walk(schema, nested, pass);
}

void BindRecordValues::bind(const bond::DynamicStruct& record) {
    // Field ids are looked up within the level's own definition, so two levels that both use id 0
    // do not mix. A value whose id the definition lacks is skipped, and its column keeps the
    // default.
    for (const bond::DynamicLevel& level : record.levels) {
        for (const bond::DynamicField& value : level.fields) {
            for (const bond::FieldDef& field : level.def->fields) {
                if (field.id == value.id) {
                    bind_field(field, value.value);
                    break;
                }
            }
        }
    }
}

void BindRecordValues::bind_field(const bond::FieldDef& field, const bond::DynamicValue& value) {
    if (is_ignored(field)) {
        return;
    }
    const std::string column = prefix_ + field.metadata.name;
    const bond::TypeDef& type = field.type;
    if (type.id == bond::BT_STRUCT) {
        BindRecordValues(cells_, record_kept_whole_, nested_prefix(field))
            .bind(std::get<bond::DynamicStruct>(value.data));
    } else if (type.id == bond::BT_LIST && type.element.has_value()) {
        const auto element_class = value_class_of(type.element->id);
        const auto& items = std::get<bond::DynamicValue::List>(value.data);
        // The list [7, 8] stores 7. An empty list, or one whose elements have no value class,
        // leaves the cell at its default NULL.
        if (element_class && !items.empty()) {
            set(column, value_cell(*element_class, items.front()));
        }
    } else if (const auto value_class = value_class_of(type.id)) {
        set(column, value_cell(*value_class, value));
    }
}

void BindRecordValues::set(const std::string& column, Cell cell) {
    if (!record_kept_whole_ && is_nan(cell)) {
        quorvex::model::db::refuse_request("a record holds NaN for the column " + column +
                                           ", which the table cannot keep");
    }
    // Only existing cells are replaced. Adding a key here would shift the positions of the columns
    // sorted after it, and they would no longer match the prepared statement.
    if (const auto found = cells_.find(column); found != cells_.end()) {
        found->second = std::move(cell);
    }
}

void insert_records(sqlite3* database, const bond::SchemaDef& schema, const std::vector<bond::blob>& records) {
    const bond::StructDef& root = root_struct(schema);
    RowCells defaults;
    std::optional<AutoIncrementKey> key;
    CollectDefaultBindings pass(defaults, key);
    walk(schema, root, pass);
    const std::string* raw = attribute(root.metadata, "DbStoreBlobInColumn");
    if (raw != nullptr) {
        // The placeholder puts the raw column into the statement's column list; the loop below
        // replaces it with each record's bytes.
        defaults[*raw] = std::monostate{};
    }
    qvx::store::Transaction transaction(database);
    // With no records nothing is prepared, so a missing table goes unnoticed and the empty
    // transaction is committed.
    if (!records.empty()) {
        qvx::store::Statement insert(database, insert_statement(root.metadata.name, defaults));
        qvx::store::InsertedRowCheck stored(database, root.metadata.name);
        for (const bond::blob& record : records) {
            const auto bytes = quorvex::model::db::bare_record(record.span());
            // A fresh copy for each record: a field absent from this record gets its default, not
            // the value of the record before.
            RowCells cells = defaults;
            if (raw != nullptr) {
                cells[*raw] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            }
            BindRecordValues(cells, raw != nullptr).bind(quorvex::model::db::read_whole_record(bytes, schema));
            bind_cells(insert, cells);
            insert.run();
            stored.require_stored();
            if (key) {
                require_key_held(database, *key, root.metadata.name);
            }
        }
    }
    // An exception in the loop skips this line, so rows already inserted are not kept.
    transaction.commit();
}

}  // namespace qvx::bond_utils

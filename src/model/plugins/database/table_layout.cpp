/*
 * Makes a table from a schema's root struct. table_layout walks the struct with a pass that checks
 * each name and option text and gathers columns and key entries in a state shared with the passes
 * for nested structs. create_table finishes that layout before it opens a transaction, so a
 * refused schema changes nothing in the database. Within the transaction the old table is dropped,
 * the new one created and the description saved, so that table and description change together.
 */
#include "table_layout.h"

#include <bond/bond.h>
#include <qvx/log/log.h>
#include <qvx/store/schema.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <stdexcept>

#include "sql_words.h"

namespace qvx::bond_utils {
namespace {

using quorvex::model::db::check_column_option;
using quorvex::model::db::check_name;

// SQLite treats a column declared DOUBLE as REAL. Text leaves the switch, so that the function
// ends in a return.
std::string sql_type(ValueClass value_class) {
    switch (value_class) {
        case ValueClass::integer:
            return "INTEGER";
        case ValueClass::floating_point:
            return "DOUBLE";
        case ValueClass::text:
            break;
    }
    return "TEXT";
}

std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        // An empty result marks the first entry, which works because a key entry holds at least
        // its column name and a blank.
        text += (text.empty() ? "" : ",") + entry;
    }
    return text;
}

// Keeps the description in the store's table of table schemas, replacing an earlier one of the name. The
// description of a table that had this name in another letter case goes, as SQLite dropped that table for it.
void save_description(sqlite3* database, const std::string& table, const bond::SchemaDef& schema) {
    QVX_LOG(0) << "saving bond schema to database";
    // With "Item" saved and "ITEM" now created, the row of "Item" goes. The second condition
    // spares a row of exactly this name for the update below.
    qvx::store::Statement other_case(database, "DELETE FROM BondTableSchema WHERE id=? COLLATE NOCASE AND id<>?");
    other_case.bind(1, table);
    other_case.bind(2, table);
    other_case.run();
    const bond::blob bytes = bond::serialize(schema);
    qvx::store::Statement update(database, "UPDATE BondTableSchema SET raw=? WHERE id=?");
    update.bind_blob(1, bytes.span());
    update.bind(2, table);
    update.run();
    // An update that finds no row is no error, so the count tells whether to insert. It has to be
    // read before another statement changes rows.
    if (qvx::store::changed_rows(database) > 0) {
        QVX_LOG(0) << "updated schema: " << table;
        return;
    }
    qvx::store::Statement insert(database, "INSERT INTO BondTableSchema (id, raw) VALUES (?, ?)");
    insert.bind(1, table);
    insert.bind_blob(2, bytes.span());
    insert.run();
    if (qvx::store::changed_rows(database) != 1) {
        throw std::runtime_error("Failed to save schema to database.");
    }
    QVX_LOG(0) << "inserted schema: " << table;
}

}  // namespace

// The pass for the root struct. It makes the state that all nested passes share, and what they
// gather ends up in the caller's table.
CreateTableSchemaFromBondSchema::CreateTableSchemaFromBondSchema(TableDef& table)
    : SchemaPass(0), state_(std::make_shared<State>(State{table, {}})), top_level_(true) {}

// Shares the parent's state, so nested columns and keys line up with the others in the order of
// the walk.
CreateTableSchemaFromBondSchema::CreateTableSchemaFromBondSchema(std::shared_ptr<State> state, std::string prefix,
                                                                 int depth)
    : SchemaPass(depth), state_(std::move(state)), prefix_(std::move(prefix)), top_level_(false) {}

void CreateTableSchemaFromBondSchema::leaf(const LeafField& field) {
    if (is_ignored(field.field)) {
        return;
    }
    // Comes before the name is joined into a column, which then goes into the SQL text as it is.
    // The prefix is made of names that nested() has checked.
    check_name(field.field.metadata.name, "the field name");
    const std::string column = prefix_ + field.field.metadata.name;
    if (const std::string* key = attribute(field.field.metadata, "DbPrimaryKey")) {
        check_column_option(*key, "the DbPrimaryKey text of " + column);
        // A column Id with the text "DESC" gives the entry "Id DESC"; an empty text still makes Id
        // part of the key.
        state_->key_entries.push_back(column + " " + *key);
    }
    std::string type = sql_type(field.value_class);
    if (const std::string* options = attribute(field.field.metadata, "DbOptions")) {
        check_column_option(*options, "the DbOptions text of " + column);
        // Options follow the type: "NOT NULL" on an int32 field gives "INTEGER NOT NULL".
        type += " " + *options;
    }
    state_->table.columns.push_back({column, type});
}

void CreateTableSchemaFromBondSchema::nested(const bond::SchemaDef& schema, const bond::FieldDef& field,
                                             const bond::StructDef& nested) {
    if (is_ignored(field)) {
        return;
    }
    check_name(field.metadata.name, "the field name");
    // The depth must grow with each nested struct, because walk measures the nesting by it.
    CreateTableSchemaFromBondSchema pass(state_, nested_prefix(field), depth() + 1);
    walk(schema, nested, pass);
}

void CreateTableSchemaFromBondSchema::end(const bond::StructDef&) {
    // Bases end here too, so the text is built anew at each level and the last one counts: a base
    // with the key "Id ASC" gives PRIMARY KEY (Id ASC), then the struct's own "Name ASC" makes it
    // PRIMARY KEY (Id ASC,Name ASC). Nested passes only add entries, since a table has one key.
    if (top_level_ && !state_->key_entries.empty()) {
        state_->table.primary_key = "PRIMARY KEY (" + joined(state_->key_entries) + ")";
    }
}

TableDef table_layout(const bond::SchemaDef& schema) {
    const bond::StructDef& root = root_struct(schema);
    // The root's name becomes the table's name, so it is checked before anything is built on it.
    quorvex::model::db::check_table_name(root.metadata.name);
    TableDef table;
    table.name = root.metadata.name;
    CreateTableSchemaFromBondSchema pass(table);
    walk(schema, root, pass);
    if (const std::string* raw = attribute(root.metadata, "DbStoreBlobInColumn")) {
        check_name(*raw, "the raw column");
        // The raw column comes last, after those of the fields, and belongs to no field of the
        // schema.
        table.columns.push_back({*raw, "BLOB"});
    }
    return table;
}

// Only builds the text from a finished layout; no database is needed.
std::string create_table_text(const TableDef& table) {
    std::vector<qvx::store::ColumnDefinition> columns;
    for (const ColumnDef& column : table.columns) {
        columns.push_back({column.name, column.type});
    }
    return qvx::store::create_text({table.name, columns, table.primary_key});
}

std::string create_table(sqlite3* database, const bond::SchemaDef& schema) {
    const TableDef table = table_layout(schema);
    QVX_LOG(0) << "  schema=" << table.name;
    QVX_LOG(0) << "modify database";
    qvx::store::Transaction transaction(database);
    QVX_LOG(0) << "applying database schema";
    // The rows of an earlier table go with it; nothing is carried over to the new layout.
    qvx::store::execute(database, qvx::store::drop_text({table.name, {}}));
    qvx::store::execute(database, create_table_text(table));
    // Has to stay ahead of the commit: if saving throws, the commit is not reached.
    save_description(database, table.name, schema);
    QVX_LOG(0) << "commit";
    transaction.commit();
    return table.name;
}

}  // namespace qvx::bond_utils

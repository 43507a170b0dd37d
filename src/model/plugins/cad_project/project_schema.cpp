/*
 * Lays down the columns and foreign keys of the project tables as constants and hands the one list
 * to the store's schema functions, so creating, resetting and describing a project share the same
 * definition. Every table but end_treatment has a blob named raw beside its plain columns, which
 * other services can filter, join and sum with SQL. SQLite enforces the references only on a
 * connection that has switched foreign_keys on, as the project service does after it has made the
 * tables.
 */
#include "project_schema.h"

namespace quorvex::model::cad {
namespace {

using qvx::store::ColumnDefinition;
using qvx::store::TableDefinition;

// AUTOINCREMENT keeps SQLite from giving the id of a deleted row to a later one, so an id a client
// still holds cannot come to mean another record while the table exists.
constexpr std::string_view key = "INTEGER PRIMARY KEY AUTOINCREMENT";

constexpr ColumnDefinition project_columns[] = {{"id", key}, {"raw", "BLOB"}};

// Shared by material and sheet. UNIQUE refuses a second row with the same uid, yet SQLite lets any
// number of rows leave it NULL.
constexpr ColumnDefinition record_columns[] = {{"id", key}, {"uid", "TEXT UNIQUE"}, {"raw", "BLOB"}};

// sheet_id stands in a column of its own because a foreign key cannot look into the blob; through
// it a deleted sheet takes its revisions along.
constexpr ColumnDefinition revision_columns[] = {
    {"id", key}, {"uid", "TEXT UNIQUE"}, {"sheet_id", "INTEGER"}, {"raw", "BLOB"}};

// The table list gives this table no foreign key, so SQLite checks neither rev_id nor sheet_id
// against the tables they refer to.
constexpr ColumnDefinition barspacer_columns[] = {
    {"id", key},        {"mark", "TEXT"},        {"rev_id", "INTEGER"},        {"sheet_id", "INTEGER"},
    {"name", "TEXT"},   {"quantity", "INTEGER"}, {"weight_per_piece", "REAL"}, {"description", "TEXT"},
    {"length", "REAL"}, {"raw", "BLOB"},
};

// There is no raw here: the columns are all that is kept of an end treatment. Without
// AUTOINCREMENT, SQLite may hand out the highest id again once its row is deleted.
constexpr ColumnDefinition end_treatment_columns[] = {
    {"id", "INTEGER PRIMARY KEY"}, {"type", "TEXT"},  {"type_description", "TEXT"},
    {"manufacturer", "TEXT"},      {"model", "TEXT"}, {"comment", "TEXT"},
};

// A row without rev_id, material_id or bartype_mass_per_length is refused by NOT NULL; the other
// columns may stay empty. The two end treatment columns must allow NULL, since deleting a
// treatment clears them in the bars that name it.
constexpr ColumnDefinition rebar_columns[] = {
    {"id", key},
    {"rev_id", "INTEGER NOT NULL"},
    {"comment", "TEXT"},
    {"member", "TEXT"},
    {"mark", "TEXT"},
    {"submark", "TEXT"},
    {"mark_suffix", "TEXT"},
    {"mark_prefix", "TEXT"},
    {"material_id", "INTEGER NOT NULL"},
    {"member_multiplier", "INTEGER"},
    {"bars_per_member", "INTEGER"},
    {"total_bars", "INTEGER"},
    {"total_length", "REAL"},
    {"bar_diameter", "REAL"},
    {"standard_bend_diameter", "REAL"},
    {"hook_bend_diameter", "REAL"},
    {"end_treatment_start", "INTEGER"},
    {"end_treatment_end", "INTEGER"},
    {"shape_code", "TEXT"},
    {"A", "REAL"},
    {"B", "REAL"},
    {"C", "REAL"},
    {"D", "REAL"},
    {"E", "REAL"},
    {"F", "REAL"},
    {"R", "REAL"},
    {"A_rounded", "REAL"},
    {"B_rounded", "REAL"},
    {"C_rounded", "REAL"},
    {"D_rounded", "REAL"},
    {"E_rounded", "REAL"},
    {"F_rounded", "REAL"},
    {"R_rounded", "REAL"},
    {"bartype_name", "TEXT"},
    {"bartype_mass_per_length", "REAL NOT NULL"},
    {"raw", "BLOB"},
};

// `description` is declared REAL but holds the fabric type's text; SQLite keeps it as text.
constexpr ColumnDefinition fabric_type_columns[] = {
    {"id", key},
    {"uid", "TEXT UNIQUE"},
    {"type", "TEXT UNIQUE"},
    {"overall_length", "REAL"},
    {"overall_width", "REAL"},
    {"sheet_mass", "REAL"},
    {"description", "REAL"},
    {"material_id", "INTEGER NOT NULL"},
    {"raw", "BLOB"},
};

constexpr ColumnDefinition fabric_columns[] = {
    {"id", key},
    {"rev_id", "INTEGER NOT NULL"},
    {"comment", "TEXT"},
    {"member", "TEXT"},
    {"mark", "TEXT"},
    {"mark_suffix", "TEXT"},
    {"mark_prefix", "TEXT"},
    {"member_multiplier", "INTEGER"},
    {"fabrics_per_member", "REAL"},
    {"total_fabrics", "INTEGER"},
    {"length", "REAL"},
    {"width", "REAL"},
    {"standard_bend_diameter", "REAL"},
    {"shape_code", "TEXT"},
    {"fabric_weight", "REAL"},
    {"A", "REAL"},
    {"B", "REAL"},
    {"C", "REAL"},
    {"D", "REAL"},
    {"E", "REAL"},
    {"F", "REAL"},
    {"R", "REAL"},
    {"A_rounded", "REAL"},
    {"B_rounded", "REAL"},
    {"C_rounded", "REAL"},
    {"D_rounded", "REAL"},
    {"E_rounded", "REAL"},
    {"F_rounded", "REAL"},
    {"R_rounded", "REAL"},
    {"fabric_type_id", "INTEGER NOT NULL"},
    {"raw", "BLOB"},
};

// The double blank before "SET NULL" is in every stored file's schema text.
constexpr TableDefinition tables[] = {
    {"project", project_columns},
    {"material", record_columns},
    {"sheet", record_columns},
    {"revision", revision_columns, "FOREIGN KEY (sheet_id) REFERENCES sheet(id) ON UPDATE CASCADE ON DELETE CASCADE"},
    {"barspacer", barspacer_columns},
    {"end_treatment", end_treatment_columns},
    {"rebar", rebar_columns,
     "FOREIGN KEY (rev_id) REFERENCES revision(id) ON UPDATE CASCADE ON DELETE CASCADE, "
     "FOREIGN KEY (end_treatment_start) REFERENCES end_treatment(id) ON UPDATE CASCADE ON DELETE  SET NULL, "
     "FOREIGN KEY (end_treatment_end) REFERENCES end_treatment(id) ON UPDATE CASCADE ON DELETE  SET NULL, "
     "FOREIGN KEY (material_id) REFERENCES material(id) ON UPDATE CASCADE ON DELETE  SET NULL"},
    {"fabric_type", fabric_type_columns,
     "FOREIGN KEY (material_id) REFERENCES material(id) ON UPDATE CASCADE ON DELETE  SET NULL"},
    {"fabric", fabric_columns,
     "FOREIGN KEY (rev_id) REFERENCES revision(id) ON UPDATE CASCADE ON DELETE CASCADE, "
     "FOREIGN KEY (fabric_type_id) REFERENCES fabric_type(id) ON UPDATE CASCADE ON DELETE  SET NULL"},
};

}  // namespace

// The span views a constant array, so it stays valid for the whole run. A table comes after those
// its foreign keys name, for example sheet before revision and revision before rebar.
std::span<const qvx::store::TableDefinition> project_tables() {
    return tables;
}

// Opens a transaction of its own, and SQLite does not nest them: a caller already inside one needs
// replace_project_tables().
void reset_project_tables(sqlite3* database) {
    qvx::store::reset_tables(database, tables);
}

// Commits nothing itself; if the caller rolls back, the old tables and their rows are there again.
void replace_project_tables(sqlite3* database) {
    qvx::store::replace_tables(database, tables);
}

}  // namespace quorvex::model::cad

#pragma once
// The 17 tables and 4 views of an FEA project file.

#include <qvx/store/schema.h>

#include <span>
#include <string_view>

namespace quorvex::model::fea {

/// The tables in creation order, the tables that others refer to first. Other programs read them by name
/// with their own SQL, so names, column order and declared types never change.
std::span<const qvx::store::TableDefinition> project_tables();

/// The CREATE VIEW statements, each "IF NOT EXISTS", in the order they are made.
std::span<const std::string_view> project_views();

/// Drops every table, the last first, creates them all and writes the file's `db_info` row, within the
/// transaction the caller holds open.
void replace_project_tables(sqlite3* database);

/// Makes the views that are missing, within the transaction the caller holds open.
void make_project_views(sqlite3* database);

}  // namespace quorvex::model::fea

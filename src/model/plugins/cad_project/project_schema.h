#pragma once
// The nine tables of a CAD project file.

#include <qvx/store/schema.h>

#include <span>

namespace quorvex::model::cad {

/// The tables in creation order: project, material, sheet, revision, barspacer, end_treatment, rebar,
/// fabric_type, fabric. Other services read them by name with their own SQL, so names, column order and
/// declared types never change.
std::span<const qvx::store::TableDefinition> project_tables();

/// Drops and creates every table of the project, in one transaction; a failure leaves the file as it was.
void reset_project_tables(sqlite3* database);

/// reset_project_tables() within the transaction the caller holds open.
void replace_project_tables(sqlite3* database);

}  // namespace quorvex::model::cad

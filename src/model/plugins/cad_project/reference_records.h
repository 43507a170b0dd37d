#pragma once
// Materials, fabric types, sheets and revisions, each a row with `id`, `uid`, a few copied fields and `raw`;
// and the project's own record.

#include <functional>
#include <string>
#include <vector>

#include "cad_types.h"

struct sqlite3;

namespace qvx::store {
class Statement;
}

namespace quorvex::model::cad {

// Each stores the record as received in `raw`, and under its `uid`, or a new random UUID when that is
// empty, in one transaction. The reference answered holds the new row's `id` and that `uid`. A `uid`
// already in the table, a fabric type's `type_name` already there, or a material (fabric type) or sheet
// (revision) that is not there fails with the database's error and stores nothing.
MaterialRef create_material(sqlite3* database, const Material& material);
FabricTypeRef create_fabric_type(sqlite3* database, const FabricType& fabric_type);
SheetRef create_sheet(sqlite3* database, const Sheet& sheet);
RevisionRef create_revision(sqlite3* database, const Revision& revision);

// Each rewrites `raw` of the row with the record's `id`; the `uid` and `sheet_id` columns keep the values
// they were created with. A row that is not there is no error.
void update_material(sqlite3* database, const Material& material);
void update_sheet(sqlite3* database, const Sheet& sheet);
void update_revision(sqlite3* database, const Revision& revision);

/// The revisions whose rows `condition` (SQL after "where", its values bound by `bind`) picks, each with the `id`,
/// `uid` and `sheet_id` of its row: the sheet it is filed under, which the sheet's list and delete go by and an update
/// leaves as created. A row whose `sheet_id` is NULL keeps the record's own. Throws std::out_of_range for an `id` or
/// `sheet_id` beyond 32 bits, which only another program can have entered.
std::vector<Revision> read_revisions(sqlite3* database, const std::string& condition,
                                     const std::function<void(qvx::store::Statement&)>& bind = {});

/// Reads the revision `reference` names as qvx::store::get_record() does, with the `sheet_id` of its row as
/// read_revisions() gives it.
bool get_revision(sqlite3* database, const RevisionRef& reference, Revision& revision);

/// Rewrites every column of the fabric type's row, `uid` included where the record holds one.
void update_fabric_type(sqlite3* database, const FabricType& fabric_type);

/// Writes the project's record into the one row of `project`, making it when there is none.
void update_project(sqlite3* database, const ProjectData& project);

/// The project's record; a default one when none was written.
ProjectData read_project(sqlite3* database);

}  // namespace quorvex::model::cad

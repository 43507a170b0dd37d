#pragma once
// What a revision holds (rebars, fabrics, bar spacers) and the revisions of a sheet.

#include <cstdint>
#include <vector>

#include "cad_types.h"

struct sqlite3;

namespace quorvex::model::cad {

/// The rebars of the revision, each as it was added (its `id` the one sent), in the order they were stored.
std::vector<Rebar> rebars_of_revision(sqlite3* database, std::int32_t revision_id);

/// The fabrics of the revision, each as it was added, in the order they were stored.
std::vector<Fabric> fabrics_of_revision(sqlite3* database, std::int32_t revision_id);

/// The revisions created for the sheet, with the `id` and `uid` of their rows.
std::vector<Revision> revisions_of_sheet(sqlite3* database, std::int32_t sheet_id);

/// Deletes the revision's rebars, fabrics and bar spacers, and the end treatments that only its rebars
/// used, in one transaction. The revision itself stays, and so do end treatments that other rebars use.
void clear_revision(sqlite3* database, std::int32_t revision_id);

}  // namespace quorvex::model::cad

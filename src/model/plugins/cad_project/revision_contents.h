#pragma once
// What a revision holds (rebars, fabrics, bar spacers) and the revisions of a sheet.

#include <bond/core/blob.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cad_types.h"

struct sqlite3;

namespace quorvex::model::cad {

/// The rebars of the revision, each as it was added (its `id` the one sent), in the order they were stored. Throws
/// std::runtime_error for a row whose columns say otherwise than its record (quorvex/cad_project/stored_copies.h).
std::vector<Rebar> rebars_of_revision(sqlite3* database, std::int32_t revision_id);

/// The marshalled `quorvex::Batch<Rebar>` of the rebars of the revision, as rebars_of_revision() gives them, made
/// from the bytes they are stored in and written into `room` (qvx/store/raw_batch.h).
bond::blob marshalled_rebars_of_revision(sqlite3* database, std::int32_t revision_id,
                                         std::shared_ptr<std::vector<std::uint8_t>>& room);

/// The fabrics of the revision, each as it was added, in the order they were stored, refused as rebars are.
std::vector<Fabric> fabrics_of_revision(sqlite3* database, std::int32_t revision_id);

/// The revisions filed under the sheet, as read_revisions() gives them.
std::vector<Revision> revisions_of_sheet(sqlite3* database, std::int32_t sheet_id);

/// Deletes the revision's rebars, fabrics and bar spacers, and the end treatments that only its rebars
/// used, in one transaction. The revision itself stays, and so do end treatments that other rebars use.
void clear_revision(sqlite3* database, std::int32_t revision_id);

}  // namespace quorvex::model::cad

#pragma once
// The sheet that a request for one revision of a CAD project shows.

#include <cstdint>

#include "cad_types.h"

namespace quorvex::model::cad {

/// The `sheet_id` of a request that names no sheet.
inline constexpr std::int32_t no_sheet = -1;

/// The sheet whose number and properties the records of `revision` go out under: the revision's own. Throws
/// std::runtime_error "The revision <id> is of sheet <its sheet>, not of sheet <sheet_id>" where `sheet_id` names
/// another sheet than no_sheet or the revision's: its records would be shown as those of a sheet they are not on.
std::int32_t sheet_of_revision(std::int32_t sheet_id, const Revision& revision);

}  // namespace quorvex::model::cad

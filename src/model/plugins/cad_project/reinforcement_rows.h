#pragma once
// The rebars, fabrics and bar spacers of a revision as rows of their tables.

#include <vector>

#include "cad_types.h"

struct sqlite3;

namespace quorvex::model::cad {

/// Stores each rebar as one `rebar` row, its end treatments as shared `end_treatment` rows, all in one
/// transaction: a failing rebar (a revision or material that is not there) stores nothing of the batch.
void add_rebars(sqlite3* database, const std::vector<Rebar>& rebars);

/// Stores each fabric as one `fabric` row, in one transaction.
void add_fabrics(sqlite3* database, const std::vector<Fabric>& fabrics);

/// Stores each bar spacer as one `barspacer` row, in one transaction. Bar spacers have no foreign keys.
void add_barspacers(sqlite3* database, const std::vector<BarSpacer>& spacers);

}  // namespace quorvex::model::cad

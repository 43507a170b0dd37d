#pragma once
// The rebars, fabrics and bar spacers of a revision as rows of their tables.

#include <cstdint>
#include <span>
#include <vector>

#include "cad_types.h"

struct sqlite3;

namespace quorvex::model::cad {

/// Stores each rebar as one `rebar` row, its end treatments as shared `end_treatment` rows, all in one
/// transaction: a failing rebar (a revision or material that is not there) stores nothing of the batch.
void add_rebars(sqlite3* database, const std::vector<Rebar>& rebars);

/// As add_rebars, for the rebars of a marshalled `quorvex::Batch<Rebar>`: a long batch is stored while it is
/// still being decoded. Throws what decoding the request or storing its rebars throws.
void add_rebars(sqlite3* database, std::span<const std::uint8_t> request);

/// Stores each fabric as one `fabric` row, in one transaction.
void add_fabrics(sqlite3* database, const std::vector<Fabric>& fabrics);

/// Stores each bar spacer as one `barspacer` row, in one transaction. Bar spacers have no foreign keys.
void add_barspacers(sqlite3* database, const std::vector<BarSpacer>& spacers);

}  // namespace quorvex::model::cad

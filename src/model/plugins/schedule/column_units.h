#pragma once
// The unit kinds of the schedule columns whose numbers carry units.

#include <qvx/units/unit_id.h>

#include <optional>
#include <string>

namespace quorvex::model::cad {

/// The unit kind whose display format applies to the column `key`, or nothing for a column that is never
/// shown with units.
std::optional<qvx::units::v1::UnitId> column_unit_kind(const std::string& key);

}  // namespace quorvex::model::cad

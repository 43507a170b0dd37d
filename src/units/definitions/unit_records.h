#pragma once

// The built-in units and unit kinds as records, indexed by id. Built once, on first use, from any thread.

#include <qvx/units/unit_id.h>

#include <string>
#include <vector>

namespace qvx::units::v1::detail {

struct UnitDefinition {
    UnitId id;
    int kind_code;
    int packed_format;
    double factor;
    std::string symbol;
    std::vector<std::string> names;
};

struct UnitKind {
    UnitId id;
    std::vector<UnitId> members;
};

/// All concrete units in table order.
const std::vector<UnitDefinition>& unit_definitions();
/// All unit kinds in table order, beginning with the placeholder kind 0 that has no members.
const std::vector<UnitKind>& unit_kinds();

/// The concrete unit of the id, or null.
const UnitDefinition* find_unit(UnitId id);
/// The unit kind of the id (1000 and above), or null. The placeholder kind 0 is never found: id 0 is a unit.
const UnitKind* find_kind(UnitId id);

}  // namespace qvx::units::v1::detail

#pragma once

// What the C face answers about one unit id, worked out once in C++ for every exported call.

#include <optional>
#include <string>

namespace qvx::units::v1::face {

/// The answers of the C face about one unit id under one unit set.
struct UnitFacts {
    /// The size of the (display) unit in the unit of factor 1 of its dimension.
    double factor;
    /// The precision, plus 100 for scientific and 200 for fractional notation.
    int decimals;
    /// The UTF-8 symbol (or symbol hint) that the unit set shows; empty when it is blank.
    std::string name;
};

/// The facts of the id under the unit set: a concrete unit's own, a unit kind's display unit's. Nothing for
/// an id that is neither, or a unit set outside 0 to 9. Never throws but for lack of memory.
std::optional<UnitFacts> unit_facts(int unit, int unitset);

/// The unit set that the C face answers for.
int current_unitset();

/// Makes `unitset` current when it is 0 to 9; false (and no change) otherwise.
bool set_current_unitset(int unitset);

}  // namespace qvx::units::v1::face

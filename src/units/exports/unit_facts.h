#pragma once

// What the C face answers about one unit id, worked out once in C++ for every exported call.

#include <qvx/units/context.h>

#include <optional>
#include <string>
#include <vector>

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

/// The unit whose symbol or extra name is `name` (UTF-8, case-sensitive); nothing when none is.
std::optional<int> unit_of_name(const std::string& name);

/// The unit a unit kind shows in under the unit set; a concrete unit answers itself. Nothing for an unknown id.
std::optional<int> display_unit_of(int unit, int unitset);

/// The units a value of `unit` may be given in: a kind's member units, or for a concrete unit every unit of
/// its dimension, in table order. Empty for an unknown id.
std::vector<int> compatible_units_of(int unit);

/// The units context of the user's input: the typed unit set's.
const Context& current_context();

/// The unit set that values are shown in, which the C face answers for.
int current_unitset();
/// The unit set that typed input is read in.
int typed_unitset();

/// Makes `unitset` the shown and the typed unit set when it is 0 to 9; false (and no change) otherwise.
bool set_current_unitset(int unitset);
/// The same for the shown or the typed unit set alone.
bool set_shown_unitset(int unitset);
bool set_typed_unitset(int unitset);

}  // namespace qvx::units::v1::face

#pragma once

// Boxes: named design values that a program stores for one design task and the design routines read back.
// A box is a scope of the text input variables (qvx/q/variables.h) of the current database: owner 0, the box
// identifier as the scope number. So the boxed values that a QDB keeps in its scopes "DESI" and "COMB" are the
// boxes of those names. A box identifier is normally a code word of four characters ("DESI", "LOAD"). Values
// that a program stores are not written to the file. Rules are formulas over a box's variables.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "qvx/q/formula.h"

namespace qvx::q {

/// Stores `values` under `name` (trailing blanks do not count) in box `box`, replacing what was there.
void box_set_value(int box, std::string_view name, std::span<const double> values);

/// The values stored under `name` in box `box`, or none. Throws `StorageError` when the boxes cannot be read: the
/// file is locked by another program or cannot be read, or its variables record cannot be read whole.
std::optional<std::vector<double>> box_get_value(int box, std::string_view name);

/// Evaluates a rule over the variables of box `box`: a comma-separated list of expressions with + - * /,
/// brackets, min and max, and variables written "#D" or "D"; names and functions in any case. The status is
/// that of `evaluate_formula` (0 evaluated); the values are one for each expression.
FormulaResult eval_rule(std::string_view rule, int box);

}  // namespace qvx::q

#pragma once

// Moving the current geometry of the loaded section to where the reference rules of its entries put it:
// blended towards a second section, or placed along an axis with its axis variables.

#include <array>

#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

/// The results of a rule evaluation besides 0, warnings of the main axis (1 to 127), its failures (above 127)
/// and the codes of a failed expression.
namespace rule_result {
inline constexpr int reversed = 64;           ///< two points of an item swapped places (messages off)
inline constexpr int no_inclined_cut = 9002;  ///< an inclined projection has no solution
inline constexpr int unsettled = 9003;        ///< the dependencies did not settle within 100 passes
}  // namespace rule_result

/// The option bits of `OND_REF_INTR`.
namespace rule_option {
inline constexpr int direction_mask = 3;  ///< the coordinate of the cut direction set to zero (0 counts as 3)
inline constexpr int level_shift = 2;     ///< bits 2 and 3: the evaluation level
inline constexpr int temporary_variables = 16;
inline constexpr int messages = 32;
inline constexpr int sub_key_divisor = 128;
}  // namespace rule_option

/// Applies the rules of every entry in dependency order.
///
/// With axis number 0 the current state holds the end values of a second section and is first blended with
/// the base state: base·(1 - t) + end·t for t = `station` (message 10497, or result 64 with messages off, when
/// two consecutive points of an item reverse their direction). With an axis (a geometric axis below 1000000
/// or above 536870912, else an axis-variable set used as it is) the axis variables are evaluated at the
/// station, points given by axis variables are projected into the section plane there (with `angle`, radians,
/// into the plane cut at that angle) and published as "@" + name, and the expressions are evaluated.
/// Without `options`: direction 3, messages on, level 1 with an angle, else 0.
///
/// Rules in a cycle stay unevaluated. Answers `rule_result`, a warning or failure of the main axis, or the
/// code of a failed expression. The message bracket is closed and a temporary variable set deleted on every
/// exit.
int OND_REF_INTR(ReferenceState& state, int axis_number, float station, const float* angle = nullptr,
                 const int* options = nullptr);

/// `OND_REF_INTR` without options; warnings (1 to 127) become 0.
void OND_REF_APPLY(ReferenceState& state, int axis_number, float station, float angle, int& result);

/// `OND_REF_INTR` with options.
void OND_REF_APPLY1(ReferenceState& state, int axis_number, float station, float angle, int options, int& result);

/// Evaluates the rule `rule_code` of entry `index` against the entries `resolved` (indexes from 1, negative:
/// mirrored, 0 none); `status` receives the code of a failed expression and is left alone otherwise.
void OND_REF_INTT(ReferenceState& state, int rule_code, int index, const std::array<int, 3>& resolved, int& status);

}  // namespace qvx::h::sections

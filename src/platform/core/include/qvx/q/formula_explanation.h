#pragma once

// The explanation of a formula that could not be evaluated, in numbered lines of the output language.

#include <string>
#include <string_view>

#include "qvx/q/formula.h"

namespace qvx::q {

/// The numbers of the lines an explanation fills.
inline constexpr int first_explanation_line = 4101;
inline constexpr int last_explanation_line = 4109;
/// The setting that decides where an explanation goes: with 2 only into its lines; otherwise it is also
/// reported as message 4101.
inline constexpr int explanation_setting = 1103;
inline constexpr int explanation_to_lines_only = 2;

/// Explains why `formula` gave `result`, in the output language (setting 101), from the catalogue's texts: a
/// headline for the fault, then the name or place it lies at, then the formula. The lines 4101 on receive
/// them; the lines after the last are emptied. A result without fault empties every line.
void explain_formula_fault(const FormulaResult& result, std::string_view formula);

/// Line `number` of the last explanation; empty past its last line and outside 4101 to 4109.
std::string explanation_line(int number);

}  // namespace qvx::q

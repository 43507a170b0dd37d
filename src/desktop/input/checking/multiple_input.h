#pragma once

#include <optional>

#include "qvx/h/checks.h"

namespace qvx::h {

/// The list of a multiple-input text with the count limits of `multi` applied (22 too few, -13 too many and
/// the first `maxCount` kept), before the display limits.
CheckResult read_multiple_input(const QString& text, const NumberSettings& settings,
                                const StructLineEditMultiInput& multi);

/// The list of a formula or variable text (type 2 or 3) from the field's evaluator, before the display limits.
CheckResult read_formula_input(const QString& text, const NumberSettings& settings, int type,
                               const StructLineEditDRALIXInput& formulaInput);

/// The stored value of one `unit` of the field (empty: the unit a bare number is read in), where `readQuantity`
/// reads it as a unit, two of it being twice one of it; empty for any other text.
std::optional<double> unit_value(const QuantityReader& readQuantity, const QString& unit);

}  // namespace qvx::h

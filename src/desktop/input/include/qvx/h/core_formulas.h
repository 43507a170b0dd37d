#pragma once

#include "qvx/h/checks.h"

namespace qvx::h {

/// Formula services over the core library: its formula evaluator reading the variables of the field's scope
/// (scope 0 in mode 1), and the units library's compatible units. Error numbers: 9998 an unknown variable,
/// 9999 an undefined list element, 1 a syntax fault or an empty text, 4 a result that is not finite. The
/// explanation of an error is the evaluator's own message.
FormulaServices core_formulas();

}  // namespace qvx::h

#pragma once

#include "qvx/h/checks.h"

namespace qvx::h {

/// Formula services over the core library: its formula evaluator reading the attached database's variables of
/// the field's scope and then of scope 0 (in mode 1 scope 0 only), with the unit those variables share, and the
/// units library's compatible units. Error numbers: 1 a syntax fault or an empty text, 2 brackets that do not
/// pair up, 3 an unknown function, 4 a result that is not finite, 9998 an unknown variable, 9999 an undefined
/// list element. The explanation of an error is the core library's explanation lines of the last evaluation.
FormulaServices core_formulas();

}  // namespace qvx::h

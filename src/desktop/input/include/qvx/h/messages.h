#pragma once
// The words of the check results: the message of each code, the sentence of the allowed range and the help
// text of the tool tip. The English texts are the translation keys of the context "QVX_H_LineEdit".

#include "qvx/h/checks.h"
#include "qvx/h/line_edit_records.h"

#include <QString>

namespace qvx::h {

/// The message of result `error` for `input` in a field of the resolved `kind` with the display limits; empty
/// for a code that has none (-9, 25 and every unlisted code). A non-empty input heads it: "Invalid input
/// '%1' :" for an error, "Input '%1' :" for a warning; code 1 has that head alone. Formula errors (20, 27) add the lines of
/// `formulas.explain` when given.
QString lineErrorMessage(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                         double minVal, double maxVal, const StructLineEditMultiInput& multi,
                         const FormulaServices* formulas = nullptr);

/// "Please input a number from 1 to 5" and its kin for `kind` (99999 for an exponent, 0 an integer, -15 and
/// below a text length); a limit of 1e37 or beyond stands for none ("a number less than 100").
QString lineMinMaxVal(int kind, double minVal, double maxVal);

/// The help text on lists or formulas that the tool tip adds for the control bits, with its leading "<br>";
/// empty when the field takes neither.
QString inputHelp(std::uint32_t bitctrl);

/// The limit rounded to the nearest integer and held within the range of int.
int integerLimit(double limit);

}  // namespace qvx::h

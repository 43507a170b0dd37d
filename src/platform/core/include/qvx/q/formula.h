#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/q/variables.h"

namespace qvx::q {

/// Whose variables a formula reads: those of `owner` (0 unless a box's) and `axis`, at `element` in
/// `FormulaMode::one_element`. The exported call takes it as a pair of integers: the axis and the negated
/// element.
struct FormulaContext {
    int axis = 0;
    std::size_t element = 0;
    int owner = 0;
};

enum class FormulaMode {
    /// One result for each element of the longest variable the formula uses; scalars take part in each.
    all_elements = 0,
    /// One result: each variable contributes its element of the context, or its base value when it has none.
    one_element = 1,
};

/// The statuses a formula answers.
namespace formula_status {
inline constexpr int ok = 0;
inline constexpr int syntax_error = 1;      ///< the text is no formula, or cannot be evaluated
inline constexpr int unknown_variable = 2;  ///< it uses a variable that is not set
inline constexpr int not_finite = 3;        ///< a result is infinite or not a number
inline constexpr int empty = 4;             ///< the text holds nothing but blanks
}  // namespace formula_status

struct FormulaResult {
    int status = formula_status::ok;
    std::vector<double> values;  ///< several comma-separated expressions give several values each
    std::string message;         ///< what went wrong, for a report
};

/// Evaluates an arithmetic formula such as "2*B_TOP+S_ACT/100" or "#MYVAR+#GVAR". Trailing blanks and NULs of
/// a fixed-length field are ignored. Names of variables consist of letters, digits, "_", "#" and "$"; a
/// leading "#" is not part of the name, and a name not found as written is looked up in upper case.
FormulaResult evaluate_formula(std::string_view text, FormulaContext context, FormulaMode mode,
                               const VariableStore& store = variables());

}  // namespace qvx::q

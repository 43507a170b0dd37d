#pragma once

#include <cstddef>
#include <optional>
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

/// What exactly went wrong: finer than the status, which joins several faults.
enum class FormulaFault {
    none,
    empty,              ///< status `empty`
    syntax,             ///< status `syntax_error`
    brackets,           ///< status `syntax_error`: the brackets do not pair up
    unknown_function,   ///< status `syntax_error`: a name that is no function, list or table is called
    unknown_variable,   ///< status `unknown_variable`
    undefined_element,  ///< status `unknown_variable`: an element of a list that is not defined is read
    not_finite,         ///< status `not_finite`
};

struct FormulaResult {
    int status = formula_status::ok;
    FormulaFault fault = FormulaFault::none;
    std::vector<double> values;  ///< several comma-separated expressions give several values each
    /// The unit id that every variable the formula reads has, or 0 when they differ, lack one or there are none.
    int unit = 0;
    std::string message;  ///< what went wrong, for a report
    std::string culprit;  ///< the name or text the fault lies at; empty when none
    int position = -1;    ///< where in the formula a syntax fault lies, from 0; -1 when not known
};

/// Evaluates an arithmetic formula such as "2*B_TOP+S_ACT/100" or "#MYVAR+#GVAR". Trailing blanks and NULs of
/// a fixed-length field are ignored. Names of variables consist of letters, digits, "_", "#" and "$"; a
/// leading "#" is not part of the name, and names are found in any case.
///
/// The language: numbers, variables, "+ - * /", "**" the power (right associative), "&" and "|" logical and
/// and or (1 or 0, binding loosest), brackets, "sin cos tan" in degrees, "sqr" the square root, "abs", "min",
/// "max", "log" the natural logarithm, and comma-separated lists of expressions. "#H(expr)" reads element expr
/// (rounded to the nearest whole number) of list H; when no list of that name is seen, a table of the function
/// scope holding "TAB(X,Y)" answers list Y interpolated linearly over list X at expr (beyond the ends, the end
/// value).
///
/// A variable that the context's axis lacks is read on `fallback_axis` when one is given.
FormulaResult evaluate_formula(std::string_view text, FormulaContext context, FormulaMode mode,
                               const VariableStore& store = variables(), std::optional<int> fallback_axis = {});

}  // namespace qvx::q

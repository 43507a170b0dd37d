#include "qvx/q/boxes.h"

#include <cctype>
#include <string>

#include "qvx/q/database.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/databases.h"
#include "qvx/q/variables.h"

namespace qvx::q {
namespace {

/// The variables that hold the boxes: those of the current database, or the work database's when the current
/// index has nothing open.
VariableStore& box_store() {
    VariableStore* store = database_variables(databases().current());
    return store ? *store : variables();
}

/// A box is a scope of the text input variables: owner 0, the box identifier as the scope number.
VariableName box_variable(int box, std::string_view name) {
    return variable_name(0, box, name);
}

}  // namespace

void box_set_value(int box, std::string_view name, std::span<const double> values) {
    box_store().set(box_variable(box, name), values);
}

std::optional<std::vector<double>> box_get_value(int box, std::string_view name) {
    // A value missing from a store read in part may be one the file keeps.
    if (!variables_whole(databases().current())) {
        throw StorageError("the variables record (0, 100) is not one this library reads whole");
    }
    if (const auto* values = box_store().find(box_variable(box, name))) {
        return *values;
    }
    return std::nullopt;
}

FormulaResult eval_rule(std::string_view rule, int box) {
    // The evaluator's functions are lower case, and it looks a variable up in upper case when it is not found
    // as written: a rule in lower case finds both.
    std::string lower(rule);
    for (char& character : lower) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return evaluate_formula(lower, FormulaContext{.axis = box, .element = 0, .owner = 0}, FormulaMode::one_element,
                            box_store());
}

}  // namespace qvx::q

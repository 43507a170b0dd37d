#include "qvx/q/boxes.h"

#include <cctype>
#include <string>

#include "qvx/q/variables.h"

namespace qvx::q {

void box_set_value(int box, std::string_view name, std::span<const double> values) {
    variables().set(variable_name(box, 0, name), values);
}

std::optional<std::vector<double>> box_get_value(int box, std::string_view name) {
    if (const auto* values = variables().find(variable_name(box, 0, name))) {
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
    return evaluate_formula(lower, FormulaContext{.axis = 0, .element = 0, .owner = box}, FormulaMode::one_element);
}

}  // namespace qvx::q

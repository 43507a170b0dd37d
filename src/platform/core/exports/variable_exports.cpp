// The variable store and the formula evaluator.

#include <algorithm>
#include <span>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/formula.h"
#include "qvx/q/variables.h"

using namespace qvx::q;
using namespace qvx::q::exports;

extern "C" {

int qvx_q_variables_available(void) {
    return 1;
}

void qvx_q_variable_store(const int* owner, const int* axis, const char* name, const double* values, const int* count,
                          const int* element, int name_length) {
    guarded_void([&] {
        const auto size = static_cast<std::size_t>(std::max(*count, 0));
        std::optional<std::size_t> at;
        if (element) {
            at = static_cast<std::size_t>(std::max(*element, 0));
        }
        variables().set(variable_name(*owner, *axis, field_text(name, name_length)), std::span(values, size), at);
    });
}

int qvx_q_variable_count(const int* owner, const int* axis, const char* name, int name_length) {
    const auto* values = variables().find(variable_name(*owner, *axis, field_text(name, name_length)));
    return values ? static_cast<int>(values->size()) : 0;
}

int qvx_q_expression_evaluate(const char* text, double* results, int* count, const int* context, const int* mode,
                              int text_length) {
    return guarded([&] {
        FormulaContext where;
        if (context) {
            where.axis = context[0];
            where.element = static_cast<std::size_t>(std::max(-context[1], 0));
        }
        const auto result = evaluate_formula(field_text(text, text_length), where,
                                             *mode == 1 ? FormulaMode::one_element : FormulaMode::all_elements);
        const auto room = static_cast<std::size_t>(std::max(*count, 0));
        std::copy_n(result.values.begin(), std::min(room, result.values.size()), results);
        *count = static_cast<int>(result.values.size());
        return result.status;
    });
}

}  // extern "C"

#include "qvx/h/core_formulas.h"

#include <QCoreApplication>

#include "qvx/q/database.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/formula.h"
#include "qvx/q/formula_explanation.h"
#include "qvx/q/settings.h"
#include "qvx/units/c_face.h"

namespace qvx::h {
namespace {

// The most units a field's variables may be given in.
constexpr int most_compatible_units = 100;

struct FaultNumber {
    q::FormulaFault fault;
    int number;
};
constexpr FaultNumber error_numbers[] = {
    {q::FormulaFault::none, 0},
    {q::FormulaFault::empty, 1},
    {q::FormulaFault::syntax, 1},
    {q::FormulaFault::brackets, 2},
    {q::FormulaFault::unknown_function, 3},
    {q::FormulaFault::not_finite, FormulaAnswer::not_finite},
    {q::FormulaFault::unknown_variable, 9998},
    {q::FormulaFault::undefined_element, 9999},
};

int error_number(q::FormulaFault fault) {
    for (const auto& [known, number] : error_numbers) {
        if (known == fault)
            return number;
    }
    return 1;
}

/// The evaluation a typed field asked for last, which an explanation is about.
struct LastEvaluation {
    q::FormulaResult result;
    std::string formula;
    std::string unread;  ///< why the variables could not be read; empty when they were
};

/// The explanation lines of the last evaluation's fault, with the explanation kept out of the messages.
QStringList explanation_lines(const LastEvaluation& last) {
    if (!last.unread.empty())
        return {QCoreApplication::translate("QVX_H_LineEdit", "The variables could not be read:"),
                QString::fromStdString(last.unread)};
    auto& settings = q::settings();
    const int kept = settings.value(q::explanation_setting);
    settings.set_value(q::explanation_setting, q::explanation_to_lines_only);
    q::explain_formula_fault(last.result, last.formula);
    settings.set_value(q::explanation_setting, kept);
    QStringList lines;
    for (int number = q::first_explanation_line; number <= q::last_explanation_line; ++number) {
        const std::string line = q::explanation_line(number);
        if (line.empty())
            break;
        lines << QString::fromStdString(line);
    }
    return lines;
}

/// Whether a formula read without the variables failed for want of them: a name it uses may be one of them.
bool wants_variables(q::FormulaFault fault) {
    return fault == q::FormulaFault::unknown_variable || fault == q::FormulaFault::unknown_function ||
           fault == q::FormulaFault::undefined_element;
}

/// The variables a formula reads; null, with the reason kept in `last`, when they cannot be read.
const q::VariableStore* readable_variables(LastEvaluation& last) {
    try {
        // A variable missing from a damaged record may be one the file keeps: no unknown variable.
        if (!q::variables_whole(q::attached_database())) {
            last.result = {};
            last.unread = "the variables record (0, 100) is damaged or of another layout";
            return nullptr;
        }
        return &q::attached_variables();
    } catch (const q::StorageError& error) {
        last.result = {};
        last.unread = error.what();
        return nullptr;
    }
}

}  // namespace

FormulaServices core_formulas() {
    FormulaServices services;
    auto last = std::make_shared<LastEvaluation>();
    services.evaluate = [last](const QString& formula, int scope, int mode) {
        last->formula = formula.toStdString();
        last->unread.clear();
        FormulaAnswer answer;
        const q::VariableStore* variables = readable_variables(*last);
        // A formula that names no variable ("2*3") is read as well without them.
        const q::VariableStore none;
        const bool general_only = mode == 1;
        last->result = q::evaluate_formula(
            last->formula, q::FormulaContext{.axis = general_only ? 0 : scope, .element = 0, .owner = 0},
            q::FormulaMode::one_element, variables ? *variables : none,
            general_only ? std::nullopt : std::optional<int>(0));
        if (!variables) {
            if (wants_variables(last->result.fault)) {
                answer.error = FormulaAnswer::variables_unread;
                return answer;
            }
            last->unread.clear();
        }
        answer.error = error_number(last->result.fault);
        if (answer.error == 0) {
            answer.values = last->result.values;
            answer.unit = last->result.unit;
        }
        return answer;
    };
    services.compatibleUnits = [](int unit) {
        std::vector<int> units(most_compatible_units);
        units.resize(static_cast<std::size_t>(qvx_unit_compatible(unit, 0, units.data(), most_compatible_units)));
        return units;
    };
    services.explain = [last](int) { return explanation_lines(*last); };
    return services;
}

}  // namespace qvx::h

#include "qvx/h/core_formulas.h"

#include "qvx/q/formula.h"
#include "qvx/units/c_face.h"

namespace qvx::h {
namespace {

constexpr int unknown_variable = 9998;
constexpr int undefined_element = 9999;
constexpr int syntax_error = 1;
constexpr int not_finite = 4;
// The most units a field's variables may be given in.
constexpr int most_compatible_units = 100;

int error_number(const q::FormulaResult& result) {
    switch (result.status) {
        case q::formula_status::ok: return 0;
        case q::formula_status::unknown_variable:
            return result.message == "undefined list element" ? undefined_element : unknown_variable;
        case q::formula_status::not_finite: return not_finite;
        default: return syntax_error;
    }
}

}  // namespace

FormulaServices core_formulas() {
    FormulaServices services;
    auto last_message = std::make_shared<QString>();
    services.evaluate = [last_message](const QString& formula, int scope, int mode) {
        const QByteArray text = formula.toLatin1();
        const q::FormulaResult result =
            q::evaluate_formula(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                q::FormulaContext{.axis = mode == 1 ? 0 : scope, .element = 0, .owner = 0},
                                q::FormulaMode::one_element);
        *last_message = QString::fromStdString(result.message);
        FormulaAnswer answer;
        answer.error = error_number(result);
        if (answer.error == 0) answer.values = result.values;
        return answer;
    };
    services.compatibleUnits = [](int unit) {
        std::vector<int> units(most_compatible_units);
        units.resize(static_cast<std::size_t>(qvx_unit_compatible(unit, 0, units.data(), most_compatible_units)));
        return units;
    };
    services.explain = [last_message](int) { return QStringList{*last_message}; };
    return services;
}

}  // namespace qvx::h

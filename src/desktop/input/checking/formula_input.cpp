#include "multiple_input.h"

#include <algorithm>
#include <cmath>

namespace qvx::h {
namespace {

// A variable named with "=" holds at most this many characters, "=" and a "#" not counted.
constexpr int longest_variable_name = 16;

bool undefined_variable(int error) { return error == 9998 || error == 9999 || (error >= 70000 && error <= 79999); }

// The name rules of one variable "=name" or "=#name": 0, or the code of the broken rule.
int variable_name_code(const QString& text) {
    const QString trimmed = text.trimmed();
    int nameStart = 1;
    if (trimmed.mid(1, 1) == "#") ++nameStart;
    if (trimmed.size() > longest_variable_name + nameStart) return codes::variable_name_too_long;
    if (trimmed.size() < 2) return codes::formula_invalid;
    if (nameStart >= trimmed.size() || !trimmed[nameStart].isLetter()) return codes::bad_variable_name;
    for (int at = nameStart + 1; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        if (!c.isLetterOrNumber() && c != '_') return codes::bad_variable_name;
    }
    return codes::ok;
}

}  // namespace

CheckResult read_formula_input(const QString& text, const NumberSettings& settings, int type,
                               const StructLineEditDRALIXInput& formulaInput) {
    CheckResult result;
    result.text = text;
    if (!settings.formulas.evaluate) {
        result.code = codes::formula_invalid;
        return result;
    }
    QString formula = text.toUpper();
    if (formula.startsWith('=')) formula.remove(0, 1);
    const int scope = formulaInput.scope;
    const FormulaAnswer answer = settings.formulas.evaluate(formula, scope, scope != 0 ? 2 : 1);
    if (answer.unit > 0 && text.contains('#') && settings.formulas.compatibleUnits) {
        const std::vector<int> allowed = settings.formulas.compatibleUnits(settings.unit);
        if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), answer.unit) == allowed.end()) {
            result.code = codes::unit_not_allowed;
            return result;
        }
    }
    if (answer.error > 0) {
        result.err.errorNumber = answer.error;
        result.code = undefined_variable(answer.error) ? codes::variable_undefined : codes::formula_invalid;
        return result;
    }
    const int found = static_cast<int>(answer.values.size());
    const int fewest = type == 3 ? std::max(formulaInput.minCount, 1) : formulaInput.minCount;
    const int most = type == 3 ? 1 : formulaInput.maxCount;
    if (found < fewest) {
        result.err.count = found;
        result.err.expectedCount = found < formulaInput.minCount ? formulaInput.minCount : 1;
        result.code = codes::too_few_values;
        return result;
    }
    std::vector<double> values = answer.values;
    if (found > most) {
        result.err.count = found;
        result.err.expectedCount = most;
        result.code = codes::too_many_values;
        values.resize(static_cast<std::size_t>(std::max(most, 0)));
    }
    const double divisor = answer.unit > 0 ? 1.0 : settings.factor;
    for (double& value : values) {
        if (value != 0.0 && divisor != 0.0) value /= divisor;
    }
    // A number in the unit shown can lie beyond the doubles in the stored unit, as an evaluated overflow does.
    if (!std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); })) {
        result.err.errorNumber = FormulaAnswer::not_finite;
        result.code = codes::formula_invalid;
        return result;
    }
    result.list = std::move(values);
    if (type == 3 && text.trimmed().startsWith('=')) {
        if (const int code = variable_name_code(text); code != codes::ok) {
            result.list.clear();
            result.code = code;
        }
    }
    return result;
}

}  // namespace qvx::h

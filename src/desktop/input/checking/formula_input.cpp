#include "multiple_input.h"

#include <algorithm>
#include <cmath>

#include "qvx/units/factor_scaling.h"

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

FormulaAnswer evaluated(const QString& text, const NumberSettings& settings, int scope) {
    QString formula = text.toUpper();
    if (formula.startsWith('=')) formula.remove(0, 1);
    return settings.formulas.evaluate(formula, scope, scope != 0 ? 2 : 1);
}

/// A formula read with the unit written behind it, and the stored value of one of that unit.
struct FormulaWithUnit {
    FormulaAnswer answer;
    double unit = 1.0;
};

// A formula with a unit of the field behind it ("2*125 mm", as a formula is saved): its numbers are of that unit,
// not of the one a bare number is read in. The unit is the shortest end begun behind a blank that reads as a unit
// and leaves a formula before it.
std::optional<FormulaWithUnit> with_unit_behind(const QString& text, const NumberSettings& settings, int scope) {
    const QString trimmed = text.trimmed();
    if (!settings.readQuantity || trimmed.startsWith('=')) return std::nullopt;
    for (int blank = trimmed.lastIndexOf(' '); blank > 0; blank = trimmed.lastIndexOf(' ', blank - 1)) {
        const std::optional<double> unit = unit_value(settings.readQuantity, trimmed.mid(blank + 1));
        if (!unit) continue;
        FormulaAnswer answer = evaluated(trimmed.left(blank), settings, scope);
        if (answer.error <= 0) return FormulaWithUnit{std::move(answer), *unit};
    }
    return std::nullopt;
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
    const int scope = formulaInput.scope;
    FormulaAnswer answer = evaluated(text, settings, scope);
    std::optional<double> numberUnit;  // the stored value of one of the unit written behind the formula
    if (answer.error > 0) {
        if (std::optional<FormulaWithUnit> withUnit = with_unit_behind(text, settings, scope)) {
            answer = std::move(withUnit->answer);
            numberUnit = withUnit->unit;
        }
    }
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
    // Variables of a unit give stored values; numbers are of the unit behind the formula, else of the bare numbers.
    for (double& value : values) {
        if (answer.unit > 0) continue;
        if (numberUnit)
            value = qvx::units::times_factor(value, *numberUnit);
        else if (value != 0.0 && settings.factor != 0.0)
            value = qvx::units::over_factor(value, settings.factor);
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

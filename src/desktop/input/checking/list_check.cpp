#include "multiple_input.h"

namespace qvx::h {
namespace {

// The list, in stored values, against the display limits: both compared in stored values. A value that misses a
// limit by no more than a conversion's rounding is that limit, as a single value is.
void check_list_limits(CheckResult* result, const NumberSettings& settings) {
    const double factor = settings.factor != 0.0 ? settings.factor : 1.0;
    const double minVal = settings.minVal / factor;
    const double maxVal = settings.maxVal / factor;
    for (double& value : result->list) value = convertedToLimit(value, minVal, maxVal);
    int code = codes::ok;
    StructLineEditErrorValues err;
    checkForLimits(&result->list, minVal, maxVal, settings.bitctrl, &code, &err);
    if (code > 0 || (code < 0 && result->code == codes::ok)) {
        result->code = code;
        result->err = err;
        if (err.hasValue) result->err.value = err.value * factor;
    }
}

// Every value of the list passes the field's own refusal of values, as a typed number does, also the values a loop
// or a formula makes: a field that refuses a taken 2 refuses "1 3" as it refuses "1,2". The first refused value is
// named by its place and value, in the unit shown.
void check_list_values(CheckResult* result, const NumberSettings& settings) {
    if (!settings.checkVal) return;
    const double factor = settings.factor != 0.0 ? settings.factor : 1.0;
    for (std::size_t at = 0; at < result->list.size(); ++at) {
        double value = result->list[at];
        QString text = result->text;
        bool changed = false;
        if (settings.checkVal(settings.kind, &value, &text, &changed)) continue;
        result->code = codes::value_refused;
        result->err = StructLineEditErrorValues();
        result->err.valueIndex = static_cast<int>(at) + 1;
        result->err.value = result->list[at] * factor;
        result->err.hasValue = true;
        return;
    }
}

}  // namespace

CheckResult checkForList(const QString& text, int from, int to, const NumberSettings& settings, int type,
                         const StructLineEditMultiInput& multi, const StructLineEditDRALIXInput& formulaInput) {
    if (text.trimmed().isEmpty()) {
        CheckResult empty;
        empty.text = text;
        empty.code = codes::empty;
        return empty;
    }
    const int last = to < 0 ? static_cast<int>(text.size()) - 1 : to;
    const QString part = text.mid(from, last - from + 1);
    CheckResult result;
    if (type == 1)
        result = read_multiple_input(part, settings, multi);
    else if (type == 2 || type == 3)
        result = read_formula_input(part, settings, type, formulaInput);
    else
        return checkForVal(part, settings);
    if (result.faultFrom >= 0) {
        result.faultFrom += from;
        result.faultTo += from;
    }
    if (result.code <= 0 && settings.kind >= -10) check_list_limits(&result, settings);
    if (result.code <= 0) check_list_values(&result, settings);
    if (result.code <= 0 && !result.list.empty()) {
        result.value = result.list.front();
        result.valueSet = true;
    }
    return result;
}

}  // namespace qvx::h

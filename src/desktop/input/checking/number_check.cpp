#include "qvx/h/checks.h"
#include "qvx/h/value_kinds.h"

#include <qvx/editors/validator.h>

#include <cmath>
#include <limits>

#include "qvx/units/factor_scaling.h"

namespace qvx::h {
namespace {

constexpr int smallest_exponent = -31;
constexpr int largest_exponent = 31;

// One value against active limits: 0, a clamping code or a refusal code. The value may be clamped.
int limit_code(double* value, double minVal, double maxVal, bool clamp) {
    if (*value < minVal) {
        if (!clamp) return (minVal < 0 || *value < 0) ? codes::too_small : codes::too_small_negative;
        *value = minVal;
        return codes::clamped_to_minimum;
    }
    if (*value > maxVal) {
        if (!clamp) return (maxVal >= 0 || *value >= 0) ? codes::too_big : codes::too_big_negative;
        *value = maxVal;
        return codes::clamped_to_maximum;
    }
    return codes::ok;
}

bool limits_active(const NumberSettings& s) { return s.minVal <= s.maxVal; }

// "-" (or "-.") on its own: too small where the limits allow no negative value, else incomplete.
int lone_minus_code(const NumberSettings& s) {
    return limits_active(s) && s.minVal >= 0 ? codes::too_small : codes::incomplete;
}

struct Parsed {
    int code = codes::ok;
    double value = 0.0;
};

// The mantissa before the exponent letter at `e` as a number reads it: "." and "-." gain a leading zero, and an
// exponent alone has a mantissa of 1.
QString mantissa_text(const QString& t, int e) {
    if (e == 0) return "1";
    QString mantissa = t.left(e);
    if (mantissa.startsWith('.') || mantissa.startsWith("-.")) mantissa.insert(mantissa.startsWith('.') ? 0 : 1, '0');
    return mantissa;
}

Parsed parse_decimal(const QString& t) {
    int e = t.indexOf('e', 0, Qt::CaseInsensitive);
    if (e < 0) e = t.size();
    const QString mantissa_digits = mantissa_text(t, e);
    bool ok = false;
    const double mantissa = mantissa_digits.toDouble(&ok);
    if (!ok || !std::isfinite(mantissa)) return {codes::not_number};
    const QString exponent_text = t.mid(e + 1);
    if (exponent_text.isEmpty()) return {codes::ok, mantissa};
    // A sign alone is an exponent being typed ("1.5e-"); a sign behind its digits ("1e5-") makes no number.
    if (exponent_text == "-" || exponent_text == "+") return {codes::ok, mantissa};
    const int exponent = exponent_text.toInt(&ok);
    if (!ok) return {codes::exponent_not_integer};
    if (exponent < smallest_exponent) return {codes::exponent_too_small};
    if (exponent > largest_exponent) return {codes::exponent_too_big};
    // Read whole, the number is the double nearest to it; the mantissa times a power of ten is rounded twice.
    const double value = (mantissa_digits + 'e' + QString::number(exponent)).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return {codes::not_number};
    return {codes::ok, value};
}

// The number in `t` (trimmed, not empty), with the comma rule applied to `result`.
Parsed parse_number(QString t, const NumberSettings& s, CheckResult* result) {
    // In every place a sign may stand, also while typed.
    t = qvx::qt::withHyphenMinus(t);
    bool ok = false;
    const qlonglong integer = t.toLongLong(&ok, 10);
    if (ok) return {codes::ok, static_cast<double>(integer)};
    const int comma = t.indexOf(',');
    if (comma >= 0) {
        if (s.bitctrl & bits::no_decimal_comma) return {codes::decimal_comma};
        t[comma] = '.';
        result->text = t;
        result->changed = true;
    }
    if (t == "-") return {lone_minus_code(s)};
    // A plus sign begins a number as a minus does ("+5" reads as 5), and never one below the limits.
    if (t == "+") return {codes::incomplete};
    if (s.integerOnly) return {codes::not_integer};
    if (t == "." || t == "+.") return {codes::incomplete};
    if (t == "-.") return {lone_minus_code(s)};
    return parse_decimal(t);
}

}  // namespace

double convertedToLimit(double value, double minVal, double maxVal) {
    if (minVal > maxVal) return value;
    constexpr double rounding = 4 * std::numeric_limits<double>::epsilon();
    const auto misses = [&](double limit) { return std::fabs(value - limit) <= rounding * std::fabs(limit); };
    // A value inside the limits is the one typed, also next to a limit: in a range a few doubles wide the other
    // limit would take it.
    if (value < minVal && misses(minVal)) return minVal;
    if (value > maxVal && misses(maxVal)) return maxVal;
    return value;
}

bool checkForLimits(double* val, double minVal, double maxVal, std::uint32_t bitctrl, int* code,
                    StructLineEditErrorValues* err) {
    int result = codes::ok;
    if (err) err->reset();
    if (minVal <= maxVal) {
        const double before = *val;
        result = limit_code(val, minVal, maxVal, bitctrl & bits::list_or_formula);
        if (result != codes::ok && err) {
            err->hasValue = true;
            err->value = before;
        }
    }
    if (code) *code = result;
    return result <= 0;
}

bool checkForLimits(std::vector<double>* list, double minVal, double maxVal, std::uint32_t bitctrl, int* code,
                    StructLineEditErrorValues* err) {
    int result = codes::ok;
    if (err) err->reset();
    if (minVal <= maxVal && list) {
        const bool clamp = bitctrl & bits::list_or_formula;
        for (std::size_t index = 0; index < list->size(); ++index) {
            const double before = (*list)[index];
            const int value_code = limit_code(&(*list)[index], minVal, maxVal, clamp);
            if (value_code == codes::ok || (value_code < 0 && result < 0)) continue;
            result = value_code;
            if (err) {
                err->hasValue = true;
                err->value = before;
                err->valueIndex = list->size() >= 2 ? static_cast<int>(index) + 1 : 0;
            }
            if (value_code > 0) break;
        }
    }
    if (code) *code = result;
    return result <= 0;
}

CheckResult checkForVal(const QString& text, const NumberSettings& s) {
    CheckResult result;
    result.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        result.code = codes::empty;
        return result;
    }
    const Parsed parsed = parse_number(t, s, &result);
    if (parsed.code > 0) {
        result.code = parsed.code;
        return result;
    }
    // The limits are converted to the unit shown, so a number at one of them can miss it by the rounding.
    double value = convertedToLimit(parsed.value, s.minVal, s.maxVal);
    int code = codes::ok;
    checkForLimits(&value, s.minVal, s.maxVal, s.bitctrl, &code, &result.err);
    if (code > 0) {
        result.code = code;
        return result;
    }
    if (s.factor != 0.0 && s.factor != 1.0)
        value = qvx::units::over_factor(value, s.factor);
    // A number written out in digits can be a double in the unit shown and beyond the doubles in the stored one.
    if (!std::isfinite(value)) {
        result.code = codes::not_number;
        return result;
    }
    QString hook_text = text;
    bool hook_changed = false;
    if (s.checkVal && !s.checkVal(s.kind, &value, &hook_text, &hook_changed)) {
        result.code = codes::value_refused;
        return result;
    }
    result.value = value;
    result.valueSet = true;
    result.list.push_back(value);
    const bool clamped = code == codes::clamped_to_maximum || code == codes::clamped_to_minimum;
    if (clamped && !(s.bitctrl & bits::list_or_formula)) {
        const int kind = s.kind > 0 ? testKind(s.kind, value, nullptr, 0) : s.kind;
        result.text = hook_changed ? hook_text : textKind(0, kind, value, s.factor, text, s.defaultText);
        result.changed = true;
    } else if (hook_changed) {
        result.text = hook_text;
        result.changed = true;
    }
    result.code = code;
    return result;
}

}  // namespace qvx::h

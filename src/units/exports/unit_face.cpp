// The extern "C" forwarders of the units library. Each answers from the facts of its unit under the current
// unit set; nothing thrown leaves them.

#include "qvx/units/c_face.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "exports/unit_facts.h"
#include "qvx/q/text.h"
#include "qvx/units/factor_scaling.h"

using qvx::units::v1::face::compatible_units_of;
using qvx::units::v1::face::current_unitset;
using qvx::units::v1::face::display_unit_of;
using qvx::units::v1::face::unit_of_name;
using qvx::units::v1::face::set_current_unitset;
using qvx::units::v1::face::set_shown_unitset;
using qvx::units::v1::face::set_typed_unitset;
using qvx::units::v1::face::typed_unitset;
using qvx::units::v1::face::unit_facts;
using qvx::units::v1::face::UnitFacts;

namespace {

constexpr double kUnknownFactor = 1.0;
constexpr int kUnknownDecimals = -1;
constexpr int kNoUnit = -1;
constexpr int kScientificDecimals = 100;
constexpr int kFractionalDecimals = 200;

/// The facts of the unit under the current unit set, or nothing, also when memory ran out.
std::optional<UnitFacts> current_facts(int unit) noexcept {
    try {
        return unit_facts(unit, current_unitset());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" {

double qvx_get_unitd(int unit, int /*direction*/) {
    const auto facts = current_facts(unit);
    return facts ? facts->factor : kUnknownFactor;
}

int qvx_get_unit_decimals(int unit, int /*direction*/) {
    const auto facts = current_facts(unit);
    return facts ? facts->decimals : kUnknownDecimals;
}

const char* qvx_get_unit_name(int unit, int /*direction*/, char* buffer, int size) {
    if (!buffer || size < 1) {
        return nullptr;
    }
    buffer[0] = '\0';
    const auto facts = current_facts(unit);
    if (!facts || facts->name.empty()) {
        return nullptr;
    }
    qvx::q::copy_c_text(facts->name, std::span(buffer, static_cast<std::size_t>(size)));
    return buffer;
}

float qvx_q_unit_factor(int target, int current) {
    return static_cast<float>(qvx_get_unitd(target, 0) / qvx_get_unitd(current, 0));
}

double qvx_convert_unit(double value, int code) {
    // The lowest int has no opposite, so it names no unit either way.
    if (code == std::numeric_limits<int>::min()) {
        return value;
    }
    if (code < 0) {
        return qvx::units::times_factor(value, qvx_get_unitd(-code, 0));
    }
    const double factor = qvx_get_unitd(code, 0);
    return factor == 0.0 ? value : qvx::units::shown_in_unit(value, factor);
}

void qvx_q_unit_text(int unit, int /*form*/, char* buffer, int size) {
    qvx_get_unit_name(unit, 1, buffer, size);
}

int qvx_get_unit_exponent(int unit, int direction) {
    const int decimals = qvx_get_unit_decimals(unit, direction);
    return decimals >= kScientificDecimals && decimals < kFractionalDecimals ? 1 : 0;
}

int qvx_unit_fromText(const char* text, int /*hint*/) {
    if (!text) return kNoUnit;
    try {
        return unit_of_name(text).value_or(kNoUnit);
    } catch (...) {
        return kNoUnit;
    }
}

int qvx_unit_default(int unit, int /*direction*/) {
    try {
        return display_unit_of(unit, current_unitset()).value_or(kNoUnit);
    } catch (...) {
        return kNoUnit;
    }
}

int qvx_unit_compatible(int unit, int /*mode*/, int* units, int capacity) {
    if (!units || capacity < 1) return 0;
    try {
        const std::vector<int> found = compatible_units_of(unit);
        const int count = std::min(capacity, static_cast<int>(found.size()));
        std::copy_n(found.begin(), count, units);
        return count;
    } catch (...) {
        return 0;
    }
}

// These take a unit id, never a direction code: a negative id names no unit and leaves the value as it is,
// where qvx_convert_unit would read it as the other direction of unit -id.
double qvx_val_qdb2user_d(double value, int unit) {
    return unit < 0 ? value : qvx_convert_unit(value, unit);
}

double qvx_val_user2qdb_d(double value, int unit) {
    return unit < 0 ? value : qvx_convert_unit(value, -unit);
}

float qvx_val_qdb2user(float value, int unit) {
    return static_cast<float>(qvx_val_qdb2user_d(value, unit));
}

float qvx_val_user2qdb(float value, int unit) {
    return static_cast<float>(qvx_val_user2qdb_d(value, unit));
}

int qvx_get_unitset(void) {
    return current_unitset();
}

int qvx_set_unitset(int unitset) {
    set_current_unitset(unitset);
    return current_unitset();
}

int qvx_get_typed_unitset(void) {
    return typed_unitset();
}

int qvx_set_shown_unitset(int unitset) {
    set_shown_unitset(unitset);
    return current_unitset();
}

int qvx_set_typed_unitset(int unitset) {
    set_typed_unitset(unitset);
    return typed_unitset();
}

}  // extern "C"

// The extern "C" forwarders of the units library. Each answers from the facts of its unit under the current
// unit set; nothing thrown leaves them.

#include "qvx/units/c_face.h"

#include <cstring>

#include "exports/unit_facts.h"

using qvx::units::v1::face::current_unitset;
using qvx::units::v1::face::set_current_unitset;
using qvx::units::v1::face::unit_facts;
using qvx::units::v1::face::UnitFacts;

namespace {

constexpr double kUnknownFactor = 1.0;
constexpr int kUnknownDecimals = -1;

/// The facts of the unit under the current unit set, or nothing, also when memory ran out.
std::optional<UnitFacts> current_facts(int unit) noexcept {
    try {
        return unit_facts(unit, current_unitset());
    } catch (...) {
        return std::nullopt;
    }
}

/// The length of the longest prefix of `text` within `capacity` bytes that ends on a whole UTF-8 character.
std::size_t whole_characters(const std::string& text, std::size_t capacity) {
    if (text.size() <= capacity) {
        return text.size();
    }
    std::size_t length = capacity;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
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
    const std::size_t length = whole_characters(facts->name, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, facts->name.data(), length);
    buffer[length] = '\0';
    return buffer;
}

float qvx_q_unit_factor(int target, int current) {
    return static_cast<float>(qvx_get_unitd(target, 0) / qvx_get_unitd(current, 0));
}

double qvx_convert_unit(double value, int code) {
    if (code < 0) {
        return value * qvx_get_unitd(-code, 0);
    }
    const double factor = qvx_get_unitd(code, 0);
    return factor == 0.0 ? value : value / factor;
}

void qvx_q_unit_text(int unit, int /*form*/, char* buffer, int size) {
    qvx_get_unit_name(unit, 1, buffer, size);
}

int qvx_get_unitset(void) {
    return current_unitset();
}

int qvx_set_unitset(int unitset) {
    set_current_unitset(unitset);
    return current_unitset();
}

}  // extern "C"

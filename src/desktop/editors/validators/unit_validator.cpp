/*
 * Reads and writes a quantity, a number with its unit, through a context that does the parsing and
 * formatting. While the user types, the text only has to parse to a finite number; the range from
 * m_min to m_max applies when editing finishes and when a value is written. Standard exceptions
 * from the context end here, as a refused text or an empty string.
 */
#include "qvx/editors/unit_validator.h"

#include <cmath>
#include <optional>

#include "support/assertion.h"
#include "support/clamping.h"
#include "support/empty_text.h"

namespace qvx::qt {

UnitValidator::UnitValidator(units::v1::Context context) : m_context(std::move(context)) {}

UnitValidator::UnitValidator(units::v1::Context context, units::v1::UnitId unitId)
    : m_context(std::move(context)), m_unitId(unitId) {}

void UnitValidator::setEmptyValueAllowed(bool allowed) {
    // After this call exactly one of the two flags is set.
    m_emptyValueAllowed = allowed;
    m_emptyIsZero = !allowed;
}

bool UnitValidator::validate(const QString& text, boost::any& value, const ValidationFlags& flags) {
    const quantity zero{m_unitId, 0.0};
    if (const auto empty = detail::read_empty_text(text, value, m_emptyValueAllowed, m_emptyIsZero, zero)) {
        return *empty;
    }
    std::optional<quantity> parsed;
    try {
        parsed = m_context.parse(withHyphenMinus(text).toStdWString(), m_unitId, validationStdLocale(flags));
    } catch (const std::exception&) {
        parsed.reset();  // a unit without format in this context reads nothing
    }
    // A refused text leaves a zero quantity in m_unitId, so the value still holds the type that
    // reformat expects.
    if (!parsed || !std::isfinite(parsed->value)) {
        value = zero;
        return false;
    }
    value = *parsed;
    return true;
}

bool UnitValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    const bool ok = validate(text, value, flags);
    // An accepted empty value holds no quantity, and the any_cast below would throw on it.
    if (!ok || value.empty()) {
        return ok;
    }
    auto q = boost::any_cast<quantity>(value);
    // Only the bare number is compared and q keeps its unit, so the limits count in whatever unit
    // the quantity carries.
    const std::optional<double> held = detail::clamped_finite(q.value, m_min, m_max);
    q.value = held.value_or(0.0);
    value = q;
    return held.has_value();
}

UnitValidator::quantity UnitValidator::clamped(quantity q) const {
    q.value = detail::clamped_for_text(q.value, m_min, m_max);
    return q;
}

bool UnitValidator::writes(const boost::any& value) const {
    return value.type() == typeid(quantity) || (value.empty() && m_emptyValueAllowed);
}

QString UnitValidator::reformat(const boost::any& value, const ValidationFlags& flags) {
    if (value.empty() && m_emptyValueAllowed) {
        return {};
    }
    // Null for an empty any as well as for another type, so an empty value that is not allowed is
    // reported here; m_emptyIsZero plays no part in writing.
    const auto* q = boost::any_cast<quantity>(&value);
    if (!q) {
        QVX_EDITORS_ASSERT("value.type() == typeid(units::IConverter::quantity)", detail::kValidatorsSource, __LINE__);
        return {};
    }
    try {
        return QString::fromStdWString(m_context.format(clamped(*q), validationStdLocale(flags)));
    } catch (const std::exception&) {
        return {};  // a unit the context cannot show
    }
}

}  // namespace qvx::qt

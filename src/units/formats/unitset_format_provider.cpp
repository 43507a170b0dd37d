/*
 * Serves the display formats of one unit set, with changes laid over the built-in defaults. A
 * lookup tries the override for the id, then the kind's default in this unit set, and last what
 * holds for concrete ids, 0 to 999. A setter copies the format in force, changes one field and
 * stores the whole as an override, so the built-in tables stay untouched.
 */
#include <qvx/units/unitset_format_provider.h>

#include <stdexcept>
#include <utility>

#include "formats/builtin_formats.h"
#include "support/assertion.h"

namespace qvx::units::v1 {
namespace {

/// Where a unit set index out of range is reported, whichever folder the library was built in.
constexpr const char* reported_source = "units/src/unitset/unitset_format_provider";
constexpr int reported_line = 126;

}  // namespace

UnitsetFormatProvider::UnitsetFormatProvider(int unitset_id) : m_unitset(unitset_id) {
    // Refused at once, because unitset_default answers null for a bad index and every kind would
    // then seem to have no format.
    if (unitset_id < 0 || unitset_id >= detail::kNumUnitsets) {
        detail::report_failed_check("unitset_id >= 0 && unitset_id < detail::kNumUnitsets", reported_source,
                                    reported_line);
        throw std::out_of_range("Illegal Unitset");
    }
}

// The exchange leaves the source with no overrides but with its unit set, so it still answers with
// the defaults.
UnitsetFormatProvider::UnitsetFormatProvider(UnitsetFormatProvider&& other) noexcept
    : m_unitset(other.m_unitset), m_overrides(std::exchange(other.m_overrides, {})) {}

UnitsetFormatProvider& UnitsetFormatProvider::operator=(UnitsetFormatProvider&& other) noexcept {
    m_unitset = other.m_unitset;
    // Moving an object onto itself keeps its overrides: exchange takes the map out before the
    // assignment puts it back.
    m_overrides = std::exchange(other.m_overrides, {});
    return *this;
}

// Returns a copy, so the result does not depend on later changes to the overrides. A concrete unit
// without an override usually ends at nothing here, and each getter then applies its own fallback.
std::optional<FormatOptions> UnitsetFormatProvider::entry(UnitId id) const {
    if (const auto it = m_overrides.find(id); it != m_overrides.end())
        return it->second;
    if (const FormatOptions* format = detail::unitset_default(id, m_unitset))
        return *format;
    return std::nullopt;
}

bool UnitsetFormatProvider::has_format(UnitId id) const {
    // A concrete id counts as having a format even when the tables hold no such unit. For such an
    // id precision still throws, while the other getters answer.
    return detail::is_concrete_range(id) || entry(id).has_value();
}

UnitId UnitsetFormatProvider::proxy_unit(UnitId id) const {
    if (const auto format = entry(id))
        return format->proxy_unit;
    if (detail::is_concrete_range(id))
        return id;
    detail::throw_invalid_unit_id();
}

std::int32_t UnitsetFormatProvider::precision(UnitId id) const {
    if (const auto format = entry(id))
        return format->precision;
    if (detail::is_concrete_range(id)) {
        // No precision is made up for a concrete id missing from the tables: it falls through to
        // the throw. The notation below answers Decimal instead.
        if (const FormatOptions* own = detail::unit_default(id))
            return own->precision;
    }
    detail::throw_invalid_unit_id();
}

Notation UnitsetFormatProvider::notation(UnitId id) const {
    if (const auto format = entry(id))
        return format->notation;
    if (detail::is_concrete_range(id)) {
        const FormatOptions* own = detail::unit_default(id);
        return own ? own->notation : Notation::Decimal;
    }
    detail::throw_invalid_unit_id();
}

std::optional<std::string> UnitsetFormatProvider::symbol_hint(UnitId id) const {
    if (const auto format = entry(id))
        return detail::hint_of(*format);
    if (detail::is_concrete_range(id))
        return std::nullopt;
    detail::throw_invalid_unit_id();
}

// Gives the setters a full format to start from. An id that is neither concrete nor a known kind
// starts from default fields, so setting a value on it does not throw and gives it a format.
FormatOptions UnitsetFormatProvider::entry_to_change(UnitId id) const {
    if (auto format = entry(id))
        return *format;
    if (detail::is_concrete_range(id)) {
        // A concrete unit keeps being shown in itself: a blank format would show it in unit 0.
        if (const FormatOptions* own = detail::unit_default(id))
            return *own;
        FormatOptions format;
        format.proxy_unit = id;
        return format;
    }
    return FormatOptions{};
}

void UnitsetFormatProvider::set_proxy_unit(UnitId id, UnitId display_unit) {
    FormatOptions format = entry_to_change(id);
    format.proxy_unit = display_unit;
    // The whole format is stored, not just the changed field, so a later lookup finds every field
    // in the override and no longer reaches the defaults for this id.
    m_overrides.insert_or_assign(id, std::move(format));
}

void UnitsetFormatProvider::set_precision(UnitId id, std::int32_t precision) {
    FormatOptions format = entry_to_change(id);
    format.precision = precision;
    m_overrides.insert_or_assign(id, std::move(format));
}

void UnitsetFormatProvider::set_notation(UnitId id, Notation notation) {
    FormatOptions format = entry_to_change(id);
    format.notation = notation;
    m_overrides.insert_or_assign(id, std::move(format));
}

void UnitsetFormatProvider::set_symbol_hint(UnitId id, std::optional<std::string> hint) {
    FormatOptions format = entry_to_change(id);
    detail::set_hint(format, std::move(hint));
    m_overrides.insert_or_assign(id, std::move(format));
}

}  // namespace qvx::units::v1

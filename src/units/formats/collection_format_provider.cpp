/*
 * Serves display formats from its own map, filled from a given collection, without falling back on
 * the built-in defaults. Getters throw std::invalid_argument for an id that has no entry, whereas
 * setters create the entry.
 */
#include <qvx/units/collection_format_provider.h>

#include "formats/builtin_formats.h"

namespace qvx::units::v1 {

CollectionFormatProvider::CollectionFormatProvider(const FormatOptionsCollection& collection)
    : m_formats(collection.formats.begin(), collection.formats.end()) {}

// The getters share this lookup, so they fail alike on a missing id. The reference points into the
// map, and symbol_hint copies what it needs from it.
const FormatOptions& CollectionFormatProvider::entry(UnitId id) const {
    const auto it = m_formats.find(id);
    if (it == m_formats.end())
        detail::throw_invalid_unit_id();
    return it->second;
}

bool CollectionFormatProvider::has_format(UnitId id) const {
    return m_formats.contains(id);
}

UnitId CollectionFormatProvider::proxy_unit(UnitId id) const {
    return entry(id).proxy_unit;
}

std::int32_t CollectionFormatProvider::precision(UnitId id) const {
    return entry(id).precision;
}

Notation CollectionFormatProvider::notation(UnitId id) const {
    return entry(id).notation;
}

std::optional<std::string> CollectionFormatProvider::symbol_hint(UnitId id) const {
    return detail::hint_of(entry(id));
}

void CollectionFormatProvider::set_proxy_unit(UnitId id, UnitId display_unit) {
    // For a new id, operator[] adds a format with default fields and only this one is then set.
    // From that moment has_format is true for the id; the other setters work the same way.
    m_formats[id].proxy_unit = display_unit;
}

void CollectionFormatProvider::set_precision(UnitId id, std::int32_t precision) {
    m_formats[id].precision = precision;
}

void CollectionFormatProvider::set_notation(UnitId id, Notation notation) {
    m_formats[id].notation = notation;
}

void CollectionFormatProvider::set_symbol_hint(UnitId id, std::optional<std::string> hint) {
    detail::set_hint(m_formats[id], std::move(hint));
}

}  // namespace qvx::units::v1

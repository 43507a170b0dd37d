/*
 * Turns typed text into quantities and quantities into text, and converts values, under the
 * formats of one unit set. m_formats says which unit an id is shown in, its precision and its
 * notation; m_converter does the arithmetic from the factors in m_units. Parsing runs from
 * parse_text, which picks a parser, through parse, which settles the unit of a bare number, to
 * convert_parsed, which decides between units sharing a symbol. Formatting makes the choice of
 * parser from the shown unit alone.
 */
#include <qvx/units/context.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "definitions/unit_records.h"
#include "formats/builtin_formats.h"

namespace qvx::units::v1 {
namespace {

/// For each concrete unit whose symbol other units share, those others in table order.
const std::map<UnitId, std::vector<UnitId>>& same_symbol_units() {
    static const auto table = [] {
        std::map<std::string, std::vector<UnitId>> holders;
        for (const auto& unit : detail::unit_definitions())
            holders[unit.symbol].push_back(unit.id);
        std::map<UnitId, std::vector<UnitId>> others;
        for (const auto& [symbol, ids] : holders) {
            // A symbol with a single holder gets no entry, so a missing id means that nothing else
            // shares its symbol.
            if (ids.size() < 2)
                continue;
            // With ids 5, 6 and 9 under one symbol, 5 gets {6, 9}, 6 gets {5, 9} and 9 gets {5,
            // 6}.
            for (const UnitId id : ids) {
                auto& list = others[id];
                std::copy_if(ids.begin(), ids.end(), std::back_inserter(list),
                             [id](UnitId other) { return other != id; });
            }
        }
        return others;
    }();
    return table;
}

/// The units that bear the symbol of `id`: `id` itself first, then the others in table order.
std::vector<UnitId> units_of_symbol(UnitId id) {
    std::vector<UnitId> units{id};
    const auto& table = same_symbol_units();
    if (const auto it = table.find(id); it != table.end())
        units.insert(units.end(), it->second.begin(), it->second.end());
    return units;
}

}  // namespace

Context::Context(int unitset) : m_formats(unitset), m_converter(m_units) {}

// The converter is built anew on this object's m_units, not copied: it holds a pointer to its
// provider, and a copied one would still point into `other`. The move constructor does the same.
Context::Context(const Context& other) : m_units(other.m_units), m_formats(other.m_formats), m_converter(m_units) {}

Context::Context(Context&& other) noexcept
    : m_units(other.m_units), m_formats(std::move(other.m_formats)), m_converter(m_units) {}

// Only the formats change hands. m_converter stays bound to this object's own m_units, so it must
// not be assigned from `other`.
Context& Context::operator=(const Context& other) {
    m_formats = other.m_formats;
    return *this;
}

Context& Context::operator=(Context&& other) noexcept {
    m_formats = std::move(other.m_formats);
    return *this;
}

void Context::require_format(UnitId id) const {
    if (!m_formats.has_format(id))
        detail::throw_invalid_unit_id();
}

UnitId Context::display_unit(UnitId id) const {
    require_format(id);
    return m_formats.proxy_unit(id);
}

// display_unit only establishes that `id` has a format. The unit it leads to must also be known to
// m_units before its kind, names or symbol are asked for.
UnitId Context::known_display_unit(UnitId id) const {
    const UnitId unit = display_unit(id);
    if (!m_units.is_valid(unit))
        detail::throw_invalid_unit_id();
    return unit;
}

std::int32_t Context::display_kind(UnitId id) const {
    return m_units.kind(known_display_unit(id));
}

std::int32_t Context::precision(UnitId id) const {
    require_format(id);
    return m_formats.precision(id);
}

Notation Context::notation(UnitId id) const {
    require_format(id);
    return m_formats.notation(id);
}

std::string Context::unit_symbol(UnitId id) const {
    const UnitId unit = known_display_unit(id);
    // The hint belongs to the requested id but the names to the shown unit, so a hint counts only
    // if the shown unit really bears that name; otherwise the symbol is used.
    if (const auto hint = m_formats.symbol_hint(id)) {
        const auto& names = m_units.names(unit);
        if (std::find(names.begin(), names.end(), *hint) != names.end())
            return *hint;
    }
    return m_units.symbol(unit);
}

// With in_display_unit the value is taken to be in the unit `id` is shown in, and `id` needs a
// format. Without it, `id` itself is used and no format is looked up.
double Context::to_base(UnitId id, double value, bool in_display_unit) const {
    const UnitId unit = in_display_unit ? display_unit(id) : id;
    return m_converter.to_base({unit, value});
}

double Context::from_base(UnitId id, double base_value, bool in_display_unit) const {
    const UnitId unit = in_display_unit ? display_unit(id) : id;
    return m_converter.from_base(base_value, unit).value;
}

std::optional<Context::quantity> Context::parse_text(const std::wstring& text, UnitId unit_id,
                                                     const std::locale& locale) const {
    // An id without a format fails here with an exception, whereas text that cannot be read gives
    // an empty result.
    const std::int32_t kind = display_kind(unit_id);
    // The test compares kinds, not ids, so feet and inches can be typed for any unit of the same
    // kind. Each special parser that finds nothing hands the text on, and the plain Parser comes
    // last.
    if (kind == display_kind(UnitId::FEET_FRACTIONAL_INCHES)) {
        if (auto q = FeetAndFractionalInchesParser(m_units, m_formats, m_converter).parse(text, locale))
            return q;
    }
    if (kind == display_kind(UnitId::FRACTIONAL_INCHES)) {
        if (auto q = FractionalInchesParser(m_units, m_formats, m_converter).parse(text, locale))
            return q;
    }
    return Parser(m_units, m_formats, m_converter).parse(text, locale);
}

std::optional<Context::quantity> Context::parse(const std::wstring& text, UnitId unit_id,
                                                const std::locale& locale) const {
    auto parsed = parse_text(text, unit_id, locale);
    if (!parsed)
        return std::nullopt;
    // A number without unit text is taken in the unit the requested unit is shown in.
    if (parsed->unit_id == UnitId::DIMENSIONLESS)
        parsed->unit_id = m_formats.proxy_unit(unit_id);
    // A fraction over zero reads as infinite or NaN, and a huge value may overflow in the conversion; no
    // field holds such a value, so the text is refused like one that reads as nothing.
    const auto converted = convert_parsed(*parsed, unit_id);
    if (!converted || !std::isfinite(converted->value))
        return std::nullopt;
    return converted;
}

std::optional<Context::quantity> Context::convert_parsed(quantity parsed, UnitId unit_id) const {
    // The parser names one unit, but the text showed only a symbol, which several units may bear.
    const std::vector<UnitId> candidates = units_of_symbol(parsed.unit_id);
    // Where the requested unit, or the unit it is shown in, bears the parsed symbol, it is the one meant.
    for (const UnitId preferred : {unit_id, m_formats.proxy_unit(unit_id)}) {
        // If ids 5 and 9 shared a symbol and the parser gave 5 while 9 was requested, the number
        // is taken as 9 and not rescaled from 5. The requested unit is tried before the one it is
        // shown in.
        const bool bears_symbol = std::find(candidates.begin(), candidates.end(), preferred) != candidates.end();
        if (bears_symbol && m_converter.can_convert(preferred, unit_id)) {
            return m_converter.convert({preferred, parsed.value}, unit_id);
        }
    }
    // Otherwise the first convertible candidate wins, beginning with the parsed unit. Asking
    // can_convert first keeps convert from reporting a failed check on mere user input.
    for (const UnitId candidate : candidates) {
        if (m_converter.can_convert(candidate, unit_id))
            return m_converter.convert({candidate, parsed.value}, unit_id);
    }
    return std::nullopt;
}

std::wstring Context::format(const quantity& q, const std::locale& locale) const {
    const UnitId display_unit = m_formats.proxy_unit(q.unit_id);
    // Here the shown unit must be exactly the fractional one; sharing its kind, which is enough in
    // parse_text, is not enough for output.
    if (display_unit == UnitId::FEET_FRACTIONAL_INCHES) {
        return FeetAndFractionalInchesParser(m_units, m_formats, m_converter).format(q, locale);
    }
    if (display_unit == UnitId::FRACTIONAL_INCHES) {
        return FractionalInchesParser(m_units, m_formats, m_converter).format(q, locale);
    }
    return Parser(m_units, m_formats, m_converter).format(q, locale);
}

}  // namespace qvx::units::v1

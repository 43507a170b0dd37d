/*
 * Answers questions about units given as plain integers: factor, precision and symbol, the unit
 * behind a name, the display unit and the compatible units. Where a unit set is passed in, it is
 * checked before its context is used, and an unknown id or a missing format becomes an empty
 * result. The contexts are built once and shared by the lookups, while the shown and the typed
 * unit set are read from the core settings on each call.
 */
#include "exports/unit_facts.h"

#include <qvx/q/settings.h>
#include <qvx/units/context.h>
#include <qvx/units/unit_name_table.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "support/utf.h"

namespace qvx::units::v1::face {
namespace {

// A fractional number is shown with a denominator, a scientific one with decimals and an exponent; the face
// tells them apart from plain decimals by these offsets.
constexpr int kScientificOffset = 100;
constexpr int kFractionalOffset = 200;

using qvx::q::Settings;

// The unit sets are the core library's settings, which a host program sets, so they need no copy here.
static_assert(Settings::unitset_count == detail::kNumUnitsets);

// The first call builds the contexts of all unit sets, and later calls only index the array. The
// index is not checked here, so it must already satisfy is_unitset.
const Context& context_of(int unitset) {
    static const auto contexts = [] {
        // The optionals let the array exist before its contexts do; each is then built in place
        // from its own unit set number.
        std::array<std::optional<Context>, detail::kNumUnitsets> all;
        for (int set = 0; set < detail::kNumUnitsets; ++set) {
            all[static_cast<std::size_t>(set)].emplace(set);
        }
        return all;
    }();
    return *contexts[static_cast<std::size_t>(unitset)];
}

bool is_unitset(int unitset) {
    return unitset >= 0 && unitset < detail::kNumUnitsets;
}

// Added to the precision in unit_facts: 3 decimals in scientific notation become 103, sixteenths
// become 216, and a plain decimal stays 3.
int notation_offset(Notation notation) {
    switch (notation) {
        case Notation::Scientific:
            return kScientificOffset;
        case Notation::Fractional:
            return kFractionalOffset;
        default:
            return 0;
    }
}

// A symbol made of blanks alone becomes empty, and so does an empty one. Any other symbol keeps
// its blanks.
std::string visible_name(std::string symbol) {
    const bool blank = std::all_of(symbol.begin(), symbol.end(), [](char c) { return c == ' '; });
    return blank ? std::string() : symbol;
}

}  // namespace

std::optional<UnitFacts> unit_facts(int unit, int unitset) {
    if (!is_unitset(unitset)) {
        return std::nullopt;
    }
    const Context& context = context_of(unitset);
    const UnitId id = unit_id(unit);
    if (!QuorvexUnitProvider().is_valid(id)) {
        return std::nullopt;
    }
    // All three fields are worked out inside the try, so one missing format drops the whole answer
    // instead of leaving it half filled. Exceptions of other types pass through.
    try {
        return UnitFacts{
            .factor = context.to_base(id, 1.0, true),
            .decimals = context.precision(id) + notation_offset(context.notation(id)),
            .name = visible_name(context.unit_symbol(id)),
        };
    } catch (const std::invalid_argument&) {
        // A kind of the tables without a format in this unit set.
        return std::nullopt;
    }
}

std::optional<int> unit_of_name(const std::string& name) {
    static const QuorvexUnitProvider provider;
    // The provider's names are wide text, so the UTF-8 name is widened before the search.
    const auto id = provider.unit_names().find(detail::widen(name));
    if (!id) return std::nullopt;
    return static_cast<int>(*id);
}

std::optional<int> display_unit_of(int unit, int unitset) {
    if (!is_unitset(unitset) || !QuorvexUnitProvider().is_valid(unit_id(unit))) return std::nullopt;
    try {
        return static_cast<int>(context_of(unitset).display_unit(unit_id(unit)));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::vector<int> compatible_units_of(int unit) {
    const QuorvexUnitProvider provider;
    const UnitId id = unit_id(unit);
    std::vector<int> units;
    if (!provider.is_valid(id)) return units;
    const auto& members = provider.members(id);
    // A unit kind has members and answers with exactly those; an empty list marks a concrete unit,
    // which is compared by dimension below.
    if (!members.empty()) {
        for (const UnitId member : members) units.push_back(static_cast<int>(member));
        return units;
    }
    const std::int32_t dimension = provider.kind(id);
    for (const UnitId other : provider.unit_ids()) {
        // Kinds share the dimension number of their units, so the test for no members keeps them
        // out of the list.
        if (provider.members(other).empty() && provider.kind(other) == dimension)
            units.push_back(static_cast<int>(other));
    }
    return units;
}

// Follows the typed unit set, so changing only the shown one does not alter how input is read.
const Context& current_context() { return context_of(typed_unitset()); }

int current_unitset() {
    return qvx::q::settings().value(Settings::shown_unitset);
}

int typed_unitset() {
    return qvx::q::settings().value(Settings::typed_unitset);
}

bool set_shown_unitset(int unitset) {
    if (!is_unitset(unitset)) return false;
    qvx::q::settings().set_value(Settings::shown_unitset, unitset);
    return true;
}

bool set_typed_unitset(int unitset) {
    if (!is_unitset(unitset)) return false;
    qvx::q::settings().set_value(Settings::typed_unitset, unitset);
    return true;
}

bool set_current_unitset(int unitset) {
    // Both setters make the same range check, so a bad unit set stops at the first one before
    // anything is stored.
    return set_shown_unitset(unitset) && set_typed_unitset(unitset);
}

}  // namespace qvx::units::v1::face

namespace qvx::units::v1 {

Context get_active_input_context() { return face::current_context(); }

}  // namespace qvx::units::v1

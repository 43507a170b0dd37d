/*
 * Answers questions about a unit id from the static records, looking among concrete units first
 * and unit kinds second. A kind has no data of its own beyond its members, so it borrows a kind
 * code from the first of them and reports factor 1 and an empty symbol. An id found in neither
 * place throws std::invalid_argument, except in is_valid.
 */
#include <qvx/units/unit_name_table.h>
#include <qvx/units/unit_provider.h>

#include <stdexcept>

#include "definitions/unit_records.h"

namespace qvx::units::v1 {
namespace {

// symbol and members return references, so their empty answers need objects that outlive the call.
const std::string kNoSymbol;
const std::vector<UnitId> kNoMembers;

[[noreturn]] void throw_unknown_id() {
    throw std::invalid_argument("unit_id");
}

const detail::UnitKind& kind_or_throw(UnitId id) {
    const detail::UnitKind* kind = detail::find_kind(id);
    if (!kind)
        throw_unknown_id();
    return *kind;
}

std::vector<UnitId> make_unit_ids() {
    std::vector<UnitId> ids;
    for (const auto& unit : detail::unit_definitions())
        ids.push_back(unit.id);
    for (const auto& kind : detail::unit_kinds())
        ids.push_back(kind.id);
    return ids;
}

}  // namespace

IUnitProvider::IUnitProvider() = default;
// The name table is not copied: the new object builds its own from itself on first use. Assignment
// likewise leaves the table of the target alone.
IUnitProvider::IUnitProvider(const IUnitProvider&) {}
IUnitProvider& IUnitProvider::operator=(const IUnitProvider&) {
    return *this;
}
IUnitProvider::~IUnitProvider() = default;

const UnitNameTable& IUnitProvider::unit_names() const {
    // Concurrent first callers wait for one build. If the build throws, the flag stays unset and
    // the next call tries again.
    std::call_once(m_unit_names_built, [this] { m_unit_names = std::make_shared<const UnitNameTable>(*this); });
    return *m_unit_names;
}

bool QuorvexUnitProvider::is_valid(UnitId id) const {
    return detail::find_unit(id) || detail::find_kind(id);
}

std::vector<UnitId> QuorvexUnitProvider::unit_ids() const {
    static const std::vector<UnitId> ids = make_unit_ids();
    return ids;
}

std::int32_t QuorvexUnitProvider::kind(UnitId id) const {
    if (const auto* unit = detail::find_unit(id))
        return unit->kind_code;
    const auto& members = kind_or_throw(id).members;
    // front() on an empty list is undefined, so a kind without members is treated as an unknown
    // id.
    if (members.empty())
        throw_unknown_id();
    return kind(members.front());
}

double QuorvexUnitProvider::factor(UnitId id) const {
    if (const auto* unit = detail::find_unit(id))
        return unit->factor;
    // Called only for its exception when the id is no kind either.
    kind_or_throw(id);
    return 1.0;
}

const std::string& QuorvexUnitProvider::symbol(UnitId id) const {
    if (const auto* unit = detail::find_unit(id))
        return unit->symbol;
    kind_or_throw(id);
    return kNoSymbol;
}

const std::vector<std::string>& QuorvexUnitProvider::names(UnitId id) const {
    if (const auto* unit = detail::find_unit(id))
        return unit->names;
    // Kinds have no names, so unlike symbol this throws for them too.
    throw_unknown_id();
}

const std::vector<UnitId>& QuorvexUnitProvider::members(UnitId id) const {
    // Converter::can_convert reads an empty list as "not a kind" and goes on to compare kind
    // codes.
    if (detail::find_unit(id))
        return kNoMembers;
    return kind_or_throw(id).members;
}

}  // namespace qvx::units::v1

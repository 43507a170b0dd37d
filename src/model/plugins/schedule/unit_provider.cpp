/*
 * Sorts every id into unit, kind or neither, and the lookups branch on that: units are forwarded
 * to m_builtin, kinds get an answer made here or throw. is_unit() and is_kind() both also ask
 * m_builtin, so an id it does not know is neither, whatever its number.
 */
#include "unit_provider.h"

#include <stdexcept>

namespace quorvex::model::cad {
namespace {

constexpr int last_unit_id = 999;

[[noreturn]] void throw_unknown() {
    throw std::invalid_argument("unit_id");
}

}  // namespace

bool VTRUnitProvider::is_unit(UnitId id) const {
    return static_cast<int>(id) <= last_unit_id && m_builtin.is_valid(id);
}

bool VTRUnitProvider::is_kind(UnitId id) const {
    return static_cast<int>(id) > last_unit_id && m_builtin.is_valid(id);
}

bool VTRUnitProvider::is_valid(UnitId id) const {
    return m_builtin.is_valid(id);
}

std::vector<VTRUnitProvider::UnitId> VTRUnitProvider::unit_ids() const {
    return m_builtin.unit_ids();
}

std::int32_t VTRUnitProvider::kind(UnitId id) const {
    if (is_unit(id))
        return m_builtin.kind(id);
    if (!is_kind(id))
        throw_unknown();
    // The kind code comes from the first member by calling kind() again: a unit there ends the
    // search, a kind there is resolved through its own first member.
    const std::vector<UnitId>& members = m_builtin.members(id);
    if (members.empty())
        throw_unknown();
    return kind(members.front());
}

double VTRUnitProvider::factor(UnitId id) const {
    if (is_unit(id))
        return m_builtin.factor(id);
    if (!is_kind(id))
        throw_unknown();
    return 1.0;
}

const std::string& VTRUnitProvider::symbol(UnitId id) const {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::string none;
    if (is_unit(id))
        return m_builtin.symbol(id);
    if (!is_kind(id))
        throw_unknown();
    return none;
}

const std::vector<std::string>& VTRUnitProvider::names(UnitId id) const {
    if (!is_unit(id))
        throw_unknown();
    return m_builtin.names(id);
}

const std::vector<VTRUnitProvider::UnitId>& VTRUnitProvider::members(UnitId) const {
    static const std::vector<UnitId> none;
    return none;
}

}  // namespace quorvex::model::cad

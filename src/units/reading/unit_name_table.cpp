/*
 * Builds a map from wide names to unit ids, entering for each unit its symbol, then its extra
 * names, then fixed spellings for ids 8 and 9; lookups only read it.
 */
#include <qvx/units/unit_name_table.h>
#include <qvx/units/unit_provider.h>

#include "support/utf.h"

namespace qvx::units::v1 {
namespace {

constexpr int kPercent = 8;
constexpr int kPermille = 9;

}  // namespace

UnitNameTable::UnitNameTable(const IUnitProvider& provider) {
    for (const UnitId id : provider.unit_ids()) {
        const std::string& symbol = provider.symbol(id);
        if (symbol.empty())
            continue;  // unit kinds, which are never named
        enter(detail::widen(symbol), id);
        for (const auto& name : provider.names(id))
            enter(detail::widen(name), id);
        if (id == kPercent) {
            for (const wchar_t* name : {L"%", L"o/o", L"O/O", L"0/0"})
                enter(name, id);
        }
        if (id == kPermille) {
            for (const wchar_t* name : {L"o/oo", L"O/OO", L"0/00"})
                enter(name, id);
        }
    }
}

void UnitNameTable::enter(const std::wstring& name, UnitId id) {
    // emplace leaves an existing entry alone, so the order of the calls decides which unit keeps a
    // shared name; assigning would give it to the last.
    m_units.emplace(name, id);
}

std::optional<UnitId> UnitNameTable::find(const std::wstring& name) const {
    const auto it = m_units.find(name);
    if (it == m_units.end())
        return std::nullopt;
    return it->second;
}

}  // namespace qvx::units::v1

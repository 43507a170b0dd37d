/*
 * Turns the raw table rows into records and finds them by id. Each list is built on first use and
 * then never changes, which lets the indexes keep plain pointers into it. A lookup subtracts the
 * first id of its range and reads one slot, so its cost does not grow with the tables.
 */
#include "definitions/unit_records.h"

#include <algorithm>
#include <iterator>

#include "tables/tables.h"

namespace qvx::units::v1::detail {
namespace {

constexpr int kFirstKindId = 1000;

// Spellings a unit bears besides its table symbol; they become the `names` of its record.
std::vector<std::string> extra_names(int id) {
    switch (id) {
        case UnitId::FOOT:
            return {"'"};
        case UnitId::INCH:
        case UnitId::FRACTIONAL_INCHES:
            return {"''"};
        default:
            return {};
    }
}

std::vector<UnitDefinition> make_unit_definitions() {
    std::vector<UnitDefinition> units;
    for (const UnitRow& row : unit_rows()) {
        units.push_back({unit_id(row.id), row.kind_code, row.packed_format, row.factor, std::string(row.symbol),
                         extra_names(row.id)});
    }
    return units;
}

std::vector<UnitKind> make_unit_kinds() {
    std::vector<UnitKind> kinds;
    for (const KindRow& row : kind_rows()) {
        UnitKind kind{unit_id(row.id), {}};
        // The member array is filled up with zeros, so the list ends at the first 0 or at the end
        // of a full array: {3, 7, 0, 0} gives 3 and 7. Id 0 can therefore never be a member.
        const auto end = std::find(std::begin(row.members), std::end(row.members), 0);
        std::transform(std::begin(row.members), end, std::back_inserter(kind.members), unit_id);
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

/// Pointers into `records`, at the index of each record's id less `first_id`.
template <class Record>
std::vector<const Record*> index_by_id(const std::vector<Record>& records, int first_id) {
    std::vector<const Record*> index;
    for (const Record& record : records) {
        // With first_id 1000, id 1004 lands in slot 4. The placeholder kind 0 would land at -1000
        // and is left out.
        const int slot = record.id - first_id;
        if (slot < 0)
            continue;
        // Growing fills the skipped slots with null, so gaps between ids read as not found.
        if (static_cast<std::size_t>(slot) >= index.size())
            index.resize(slot + 1, nullptr);
        // Where two records carry the same id, the first in table order is kept.
        if (!index[slot])
            index[slot] = &record;
    }
    return index;
}

// Null for an id below the range, beyond the last record or in a gap.
template <class Record>
const Record* look_up(const std::vector<const Record*>& index, UnitId id, int first_id) {
    const long slot = static_cast<long>(id) - first_id;
    if (slot < 0 || static_cast<std::size_t>(slot) >= index.size())
        return nullptr;
    return index[slot];
}

}  // namespace

const std::vector<UnitDefinition>& unit_definitions() {
    static const std::vector<UnitDefinition> units = make_unit_definitions();
    return units;
}

const std::vector<UnitKind>& unit_kinds() {
    static const std::vector<UnitKind> kinds = make_unit_kinds();
    return kinds;
}

const UnitDefinition* find_unit(UnitId id) {
    // Calling unit_definitions() here makes sure the records exist before pointers to them are
    // taken.
    static const auto index = index_by_id(unit_definitions(), 0);
    return look_up(index, id, 0);
}

const UnitKind* find_kind(UnitId id) {
    static const auto index = index_by_id(unit_kinds(), kFirstKindId);
    return look_up(index, id, kFirstKindId);
}

}  // namespace qvx::units::v1::detail

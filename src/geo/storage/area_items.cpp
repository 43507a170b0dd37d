// The area getters: areas by slot, kind and number or by key list, read on first request, and the chain of
// areas being read that keeps a reference cycle from reading without end.

#include <algorithm>

#include "area_reading.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {
namespace {

// Answers requests for areas from the item tables of a slot, running the record readers for an
// area that has to be read. A key list is resolved to slot, kind and number, a number leads to
// `fetch_area`, and a request without one scans the table. Both ways hand `read_new_area` to the
// table code as a callback bound to an `AreaReadChain`. An outside request starts an empty chain,
// while a kind-32 read passes its own chain on, which is how a cycle is noticed.
ItemTable<Area>* table_of(Slot& slot, int kind) {
    if (kind == record_kind::structural_area) {
        return &slot.areas;
    }
    if (kind == record_kind::large_area) {
        return &slot.large_areas;
    }
    return nullptr;
}

/// The table reader: makes the area and fills it by the reader of its kind, within `chain`.
std::shared_ptr<Area> read_new_area(int slot, int kind, int number, AreaReadChain& chain) {
    // Entered before anything is allocated or read; a refused area is not on the chain, so this
    // return must not call `leave`.
    if (!chain.enter(kind, number)) {
        return nullptr;
    }
    auto area = reporting_allocation_failure("QDB_GEO_QDB_GEO_GAR_ALLOCATE",
                                             [&] { return std::make_shared<Area>(slot, kind, number); });
    const GeoStatus status = reporting_allocation_failure("QDB_GEO_READ_GAR", [&] {
        return kind == record_kind::structural_area ? read_area_32(*area, chain) : read_area_05(*area);
    });
    // Leaves after a failed read too. Otherwise a later reference to the same area within this
    // request would be taken for a cycle.
    chain.leave();
    return status == GeoStatus::ok ? area : nullptr;
}

/// The table reader within `chain`, as `fetch_item` and `scan_items` call it.
auto reader_within(AreaReadChain& chain) {
    // Captures the chain by reference, so the callback must not outlive it.
    return [&chain](int slot, int kind, int number) { return read_new_area(slot, kind, number, chain); };
}

}  // namespace

bool AreaReadChain::enter(int kind, int number) {
    const std::pair<int, int> area{kind, number};
    // If area 1 refers to 2 and 2 back to 1, the second entry of 1 is found here and refused. Kind
    // is part of the comparison, so equal numbers of different kinds do not clash.
    if (areas_.size() >= max_depth || std::find(areas_.begin(), areas_.end(), area) != areas_.end()) {
        return false;
    }
    areas_.push_back(area);
    return true;
}

std::shared_ptr<Area> fetch_area(int slot, int kind, int number, AreaReadChain& chain) {
    Slot* found = geometry_store().slot(slot);
    ItemTable<Area>* table = found ? table_of(*found, kind) : nullptr;
    if (!table || number < 1) {
        return nullptr;
    }
    return fetch_item(*found, *table, kind, number, reader_within(chain));
}

std::shared_ptr<Area> QDB_GEO_GET_GAR(int slot, int kind, std::optional<int> number) {
    AreaReadChain chain;
    // Only an absent number starts the scan; 0 or a negative number goes to `fetch_area` and gives
    // null.
    if (number) {
        return fetch_area(slot, kind, *number, chain);
    }
    Slot* found = geometry_store().slot(slot);
    ItemTable<Area>* table = found ? table_of(*found, kind) : nullptr;
    if (!table) {
        return nullptr;
    }
    return scan_items(*found, *table, kind, reader_within(chain));
}

std::shared_ptr<Area> QDB_GEO_GET_GAR_ITEM(std::span<const int> key) {
    auto named = identity_named(key, q::CORE_QDB_INDEX());
    if (!named) {
        return nullptr;
    }
    if (named->kind == 0) {
        // A key without a kind is told apart by its number; one equal to `axis_number_base` still
        // counts as structural.
        named->kind = named->nr > axis_number_base ? record_kind::large_area : record_kind::structural_area;
    }
    return QDB_GEO_GET_GAR(named->slot, named->kind, named->nr);
}

std::vector<std::int32_t> lines_built_on(const Area& area) {
    const auto& d = area.definition;
    if (area.type == AreaType::rotation) {
        return {d[0]};
    }
    if (area.type == AreaType::sweep) {
        return {d[0], d[1]};
    }
    if (is_coons(area.type)) {
        // Word 0 of a Coons patch is its mode, so the four boundary lines start at word 1.
        return {d[1], d[2], d[3], d[4]};
    }
    return {};
}

void QDB_GEO_GAR_CLEAR(Area& area) {
    area.parameters = {};
    area.list = {};
    area.u_knots = {};
    area.v_knots = {};
    area.control_points = {};
    area.grid = {};
}

GeoStatus READ_GAR_32(Area& area) {
    AreaReadChain chain;
    // Enters the area itself first, so that a reference leading back to it is refused as well.
    if (!chain.enter(area.kind, area.nr)) {
        return GeoStatus::failed;
    }
    return read_area_32(area, chain);
}

GeoStatus READ_GAR_05(Area& area) {
    return read_area_05(area);
}

}  // namespace qvx::geo

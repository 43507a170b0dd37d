#include "qvx/geo/storage/release.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/databases.h"
#include "qvx/q/printer.h"

namespace qvx::geo {
namespace {

/// What the trace line of a table released whole names.
struct TableTrace {
    std::string_view routine;
    std::string_view table;
};

constexpr TableTrace point_trace{"QDB_GEO_FREE_GPT", "H30"};
constexpr TableTrace line_trace{"QDB_GEO_FREE_GLN", "H31"};
constexpr TableTrace area_trace{"QDB_GEO_FREE_GAR", "H32"};

/// The trace line of a table released whole, with the table's item and bucket counts before the release and
/// the item count to report.
void write_release_trace(const TableTrace& trace, int slot, int items, long long buckets, long long count) {
    if ((geometry_store().debug & debug_bit::release_trace) == 0) {
        return;
    }
    q::LinePrinter line;
    line.text(trace.routine, 16);
    line.text(" (IQDB =");
    line.integer(slot, 3);
    line.text("):  " + std::string(trace.table) + "%NITEM =");
    line.integer(items, 8);
    line.text("  " + std::string(trace.table) + "%MDIV =");
    line.integer(buckets, 8);
    line.text(" MEMCNT=");
    line.integer(count, 3);
    line.end();
}

/// Releases item `number` of `table`, or all of them; answers false when the number is not there. A table
/// that has held nothing since it was last released whole is passed over, and writes no trace line.
/// `count` is the item count the trace line reports.
template <class Item>
bool release_table(Slot& slot, ItemTable<Item>& table, std::optional<std::int32_t> number, const TableTrace& trace,
                   const long long& count) {
    if (table.nominal_buckets() < 1) {
        return true;
    }
    if (number) {
        return slot.leave(table, *number) != nullptr;
    }
    const int items = table.size();
    const long long buckets = table.nominal_buckets();
    // The items go here, unless somebody else still holds them.
    slot.leave_all(table);
    write_release_trace(trace, slot.index, items, buckets, count);
    return true;
}

/// The kinds a family release handles: the given one when it is one of the family's two, both (structural
/// first) when absent, none otherwise.
std::vector<std::int32_t> kinds_to_release(std::optional<std::int32_t> kind, std::int32_t structural,
                                           std::int32_t large) {
    if (!kind) {
        return {structural, large};
    }
    if (*kind == structural || *kind == large) {
        return {*kind};
    }
    return {};
}

/// The line and area release: per kind, one item or all; a miss by number ends the call. Only the pass of
/// the second kind reports the family's item count; the first reports 0.
template <class Item>
void release_family(Slot& slot, std::optional<std::int32_t> kind, std::optional<std::int32_t> number,
                    std::int32_t structural, ItemTable<Item>& structural_table, std::int32_t large,
                    ItemTable<Item>& large_table, const TableTrace& trace, const long long& family_count) {
    static constexpr long long none = 0;
    for (const std::int32_t each : kinds_to_release(kind, structural, large)) {
        const bool is_structural = each == structural;
        if (!release_table(slot, is_structural ? structural_table : large_table, number, trace,
                           is_structural ? none : family_count)) {
            return;
        }
    }
}

/// Whether the chain of items that `item` takes its geometry from, each link's successor in `link`, holds
/// an item of `kind` whose number is among `numbers`. Links are matched by their key, not by their object: the
/// item kept in the table may since have been released, or read again, while a holder keeps the one it read.
template <class Item, class Link>
bool refers_to(const Item& item, std::int32_t kind, const std::unordered_set<std::int32_t>& numbers, Link Item::*link) {
    for (const Item* each = (item.*link).get(); each; each = (each->*link).get()) {
        if (each->kind == kind && numbers.contains(each->nr)) {
            return true;
        }
    }
    return false;
}

using Release = void (*)(int, std::optional<std::int32_t>, std::optional<std::int32_t>);

/// A kind and number of an item released.
struct Released {
    std::int32_t kind;
    std::int32_t number;
};

/// Releases from the slot's two tables of a family every item whose chain holds an item of `kind` numbered
/// among `numbers`, then those items by `release`. One walk of the tables serves every number. Answers the
/// holders released.
template <class Item, class Link>
std::vector<Released> release_with_holders(int slot, std::int32_t kind, std::span<const std::int32_t> numbers,
                                           std::initializer_list<ItemTable<Item> Slot::*> tables, Link Item::*link,
                                           Release release) {
    std::vector<Released> holders;
    if (Slot* found = geometry_store().slot(slot)) {
        const std::unordered_set<std::int32_t> named(numbers.begin(), numbers.end());
        const auto holds_one = [&](const Item& item) { return refers_to(item, kind, named, link); };
        for (ItemTable<Item> Slot::*table : tables) {
            for (const std::int32_t holder : (found->*table).numbers_where(holds_one)) {
                std::shared_ptr<Item> left = found->leave(found->*table, holder);
                if (left) {
                    holders.push_back({left->kind, holder});
                }
                found->superseded.push_back(std::move(left));
            }
            for (const std::int32_t number : numbers) {
                if (std::shared_ptr<Item> item = (found->*table).find(number); item && item->kind == kind) {
                    found->superseded.push_back(std::move(item));
                }
            }
        }
    }
    for (const std::int32_t number : numbers) {
        release(slot, kind, number);
    }
    return holders;
}

/// Drops every slot's kept thickness fit of structural area `number`, or of every area where it is absent,
/// that may have read from the database of `slot`: a fit reads its records from the work database, else from
/// the one then current.
void drop_thickness_fits(int slot, std::optional<std::int32_t> number) {
    const q::Database* written = q::databases().find(slot);
    if (!written) {
        return;
    }
    for (Slot& each : geometry_store().slots) {
        const KeptThicknessFit& kept = each.thickness_fit;
        if (kept.fit && (!number || kept.area == *number) && (kept.work == written || kept.current == written)) {
            each.thickness_fit = {};
        }
    }
}

/// Drops the parameter grids of the slot's areas built on line `number`, or on any line where it is absent:
/// the grid holds points of the lines as they were, which a line made again under the number no longer gives.
void drop_grids_built_on(Slot& slot, std::optional<std::int32_t> number) {
    const auto built_on_it = [&](const Area& area) {
        const std::vector<std::int32_t> lines = lines_built_on(area);
        return number ? std::ranges::find(lines, *number) != lines.end() : !lines.empty();
    };
    for (ItemTable<Area>* table : {&slot.areas, &slot.large_areas}) {
        for (const std::int32_t each : table->numbers_where(built_on_it)) {
            table->find_raw(each)->grid = {};
        }
    }
}

}  // namespace

void QDB_GEO_FREE_GPT(int slot, std::optional<std::int32_t>, std::optional<std::int32_t> number) {
    if (Slot* found = geometry_store().slot(slot)) {
        release_table(*found, found->points, number, point_trace, geometry_store().counts.points);
    }
}

void QDB_GEO_FREE_GLN(int slot, std::optional<std::int32_t> kind, std::optional<std::int32_t> number) {
    Slot* found = geometry_store().slot(slot);
    if (!found) {
        return;
    }
    // The subdivision map points at lines.
    found->subdivision.reset();
    drop_grids_built_on(*found, number);
    release_family(*found, kind, number, line_kind::structural, found->lines, line_kind::axis, found->axes, line_trace,
                   geometry_store().counts.lines);
}

void release_rewritten_line(int slot, std::int32_t kind, std::int32_t number) {
    release_rewritten_lines(slot, kind, std::span(&number, 1));
}

void release_rewritten_lines(int slot, std::int32_t kind, std::span<const std::int32_t> numbers) {
    if (kind == line_kind::structural || kind == line_kind::axis) {
        release_with_holders(slot, kind, numbers, {&Slot::lines, &Slot::axes}, &Line::ref, QDB_GEO_FREE_GLN);
        drop_thickness_fits(slot, std::nullopt);
    }
}

void release_rewritten_point(int slot, std::int32_t number) {
    QDB_GEO_FREE_GPT(slot, std::nullopt, number);
    drop_thickness_fits(slot, std::nullopt);
}

void QDB_GEO_FREE_GAR(int slot, std::optional<std::int32_t> kind, std::optional<std::int32_t> number) {
    if (Slot* found = geometry_store().slot(slot)) {
        release_family(*found, kind, number, record_kind::structural_area, found->areas, record_kind::large_area,
                       found->large_areas, area_trace, geometry_store().counts.areas);
    }
}

void release_rewritten_area(int slot, std::int32_t kind, std::int32_t number) {
    if (kind == record_kind::structural_area || kind == record_kind::large_area) {
        std::vector<Released> released = release_with_holders(
            slot, kind, std::span(&number, 1), {&Slot::areas, &Slot::large_areas}, &Area::base, QDB_GEO_FREE_GAR);
        // An area's thickness fit is made on its own geometry, which a holder takes from the area rewritten.
        released.push_back({kind, number});
        for (const Released& area : released) {
            if (area.kind == record_kind::structural_area) {
                drop_thickness_fits(slot, area.number);
            }
        }
    }
}

void QDB_GEO_FREE_GVO(int slot, std::optional<std::int32_t> kind, std::optional<std::int32_t> number) {
    Slot* found = geometry_store().slot(slot);
    if (!found) {
        return;
    }
    const auto matches = [&](const Volume& volume) {
        return (!kind || volume.kind == *kind) && (!number || volume.number == *number);
    };
    auto& volumes = found->volumes;
    for (auto each = volumes.begin(); each != volumes.end();) {
        if (!matches(*each)) {
            ++each;
            continue;
        }
        const float half = std::max({each->half_extents.x, each->half_extents.y, each->half_extents.z});
        found->unindex_item(OctreeEntry{each->kind, each->number, {half, each->centre}});
        each = volumes.erase(each);
        if (kind && number) {
            return;
        }
    }
}

}  // namespace qvx::geo

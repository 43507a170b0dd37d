#pragma once

// The geometry store: for each of up to 100 open QDB databases a data slot that keeps the points, lines,
// axes and areas read from it, indexed by number and in an octree by position.
//
// Ownership. A slot's tables hold their items as shared pointers; a getter hands out a share. An item that
// refers to another (`REF` of a line or an area) holds a share of it too, so releasing an item takes it out
// of its table and the octree at once, and it lives on until its last holder lets it go. Items are read on
// first request and stay until released (release.h) or until the slot is emptied.
//
// The store is process-wide state without locks: the slots, the item counts and the debug switches. Callers
// use it from one thread at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/spatial/octree.h"
#include "qvx/geo/storage/item_basics.h"
#include "qvx/geo/storage/item_table.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/messages.h"

namespace qvx::q {
class Database;
}  // namespace qvx::q

namespace qvx::geo {

struct Point;
struct Line;
struct Area;
struct LineSubdivision;
struct AreaThicknessFit;

/// Runs `call` and answers what it answers; when memory runs out, reports the failed allocation in
/// `routine` (message 10901), which throws `q::AllocationFailed`.
template <class Call>
decltype(auto) reporting_allocation_failure(std::string_view routine, Call&& call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        q::CORE_ALLOC_FAILED(q::message_number::allocation_failed, routine);
    }
}

/// A volume of a slot: its key and box. Volumes are only released here.
struct Volume {
    std::int32_t kind = record_kind::volume;
    std::int32_t number = 0;
    Vec3f centre;
    Vec3f half_extents;
};

/// A thickness fit kept for a slot, with the area and the databases its records were read from: the work
/// database and the one current when it was made.
struct KeptThicknessFit {
    std::int32_t area = 0;
    const q::Database* work = nullptr;
    const q::Database* current = nullptr;
    std::shared_ptr<const AreaThicknessFit> fit;

    /// Whether the fit is kept for `area` made from these databases.
    bool serves(std::int32_t number, const q::Database* work_database, const q::Database* current_database) const {
        return fit && area == number && work == work_database && current == current_database;
    }
};

/// The geometry kept for one database index. Its first eight words, which exported callers read, are the
/// axis convention, the three axis numbers, the three system words and the state word.
struct Slot {
    /// `IACHS`: the signed number (±1, ±2, ±3) of the global axis that serves as the default direction.
    std::int32_t axis_convention = 3;
    /// `IAXIS`: the axis numbers 1..3 in the order first, second, third. Set by the evaluation layer; until
    /// then 2, 1, 3.
    std::array<std::int32_t, 3> axis_order{2, 1, 3};
    std::int32_t system = 0;            ///< `ISYS`: the first system word, kept for the evaluation layer
    std::int32_t system_mode = 0;       ///< `ISYS_MODE`
    std::int32_t system_divisions = 1;  ///< `ISYS_DIV`
    /// `ISTATE`: 0 after a clean record read, else the failure status (4 or more) of the last read.
    std::int32_t state = 0;
    /// The database index 0..99 this slot serves.
    std::int32_t index = 0;
    /// The identity of the database its items were read from (`q::Database::identity`); 0 before any was
    /// open under the index.
    std::uint64_t source = 0;

    /// The spatial index of the slot's items, keyed (kind, number). Without a root there is no index, and
    /// items read meanwhile are not entered.
    OctTree octree;

    ItemTable<Line> axes{2.0f, "QDB_GEO_RESIZE_H31"};         ///< kind 3 (`H03`)
    ItemTable<Area> large_areas{2.0f, "QDB_GEO_RESIZE_H32"};  ///< kind 5 (`H05`)
    ItemTable<Point> points{1.9f, "QDB_GEO_RESIZE_H30"};      ///< kinds 30 and 3 (`H30`)
    ItemTable<Line> lines{2.0f, "QDB_GEO_RESIZE_H31"};        ///< kind 31 (`H31`)
    ItemTable<Area> areas{2.0f, "QDB_GEO_RESIZE_H32"};        ///< kind 32 (`H32`)
    /// The map from origin numbers to the structural lines that subdivide them (`SDV`), built on demand;
    /// dropped whenever lines are released. Shared only so that the slot need not see its type.
    std::shared_ptr<LineSubdivision> subdivision;
    /// The thickness fit of the area asked for last (qvx/geo/builders/area_thickness.h); dropped with the
    /// slot's items, and where the library rewrites that area in a database it was read from (release.h).
    KeptThicknessFit thickness_fit;
    std::vector<Volume> volumes;  ///< kind 33, in the order they were added
    /// The items the tables let go of because their records were written anew. A getter that keeps items hands
    /// them out for the slot to own until its items are released, so they live on until then, out of the
    /// tables, for a caller who still holds one.
    std::vector<std::shared_ptr<const void>> superseded;

    /// Whether the slot has a spatial index.
    bool indexed() const { return octree.root != nullptr; }

    /// Enters `item` under `number` in `table` and, when the slot has an octree, under (kind, number) with
    /// `cube` in the octree. False, and nothing changes, when the number is taken.
    template <class Item>
    bool enter(ItemTable<Item>& table, std::shared_ptr<Item> item, std::int32_t kind, std::int32_t number,
               const OctCube& cube) {
        if (table.find_raw(number)) {
            return false;
        }
        return reporting_allocation_failure(table.growth_routine(), [&] {
            return table.insert(number, std::move(item), index_item(kind, number, cube));
        });
    }

    /// Takes item `number` out of `table` and the octree; answers it (null when there was none).
    template <class Item>
    std::shared_ptr<Item> leave(ItemTable<Item>& table, std::int32_t number) {
        auto entry = table.remove(number);
        if (!entry) {
            return nullptr;
        }
        unindex_item(entry->indexed);
        return std::move(entry->item);
    }

    /// Takes every item out of `table` and the octree; answers them.
    template <class Item>
    std::vector<std::shared_ptr<Item>> leave_all(ItemTable<Item>& table) {
        std::vector<std::shared_ptr<Item>> items;
        for (auto& entry : table.take_all()) {
            unindex_item(entry.indexed);
            items.push_back(std::move(entry.item));
        }
        return items;
    }

    /// Enters (kind, number) with `cube` in the octree when there is one; answers how.
    std::optional<OctreeEntry> index_item(std::int32_t kind, std::int32_t number, const OctCube& cube);
    /// Removes an octree entry made by `index_item`, when the octree is still there.
    void unindex_item(const std::optional<OctreeEntry>& entry);
};

/// The numbers of items in existence over all slots (`NGPT`, `NGLN`, `NGAR`).
struct ItemCounts {
    long long points = 0;
    long long lines = 0;
    long long areas = 0;
};

/// Bits of `GeometryStore::debug`, the trace switches of the geometry routines. The evaluation reads them
/// from the core library's option group 18 whenever it initialises a slot; values 32 to 256 are read too but
/// switch nothing.
namespace debug_bit {
inline constexpr int release_trace = 1;  ///< a line for every table released whole; the area parameter grid
inline constexpr int searches = 2;       ///< feet, stations at a distance, tangents, intersections, projections
inline constexpr int evaluators = 4;     ///< line evaluation, axis frames, area evaluation
inline constexpr int seed_search = 8;    ///< the seed search of the area-area intersection
inline constexpr int integrator = 16;    ///< the integrator's own trace in that intersection's march
inline constexpr int highest_read = 256;
}  // namespace debug_bit

/// The process's geometry store.
class GeometryStore {
  public:
    static constexpr int slot_count = 100;

    GeometryStore();

    /// The slot of database index `index`, or null outside 0..99. Where another database is open under the
    /// index than the one its items came from (a file closed and another, or the same again, opened there),
    /// those items are released first, as by `QDB_GEO_DATA_FREE`, and a slot that had an octree gets an empty
    /// one: its items never stand for the records of another database.
    Slot* slot(int index);

    std::array<Slot, slot_count> slots;
    ItemCounts counts;
    int debug = 0;       ///< `GEO_DEBUG`: `debug_bit` switches of the geometry routines
    int debug_unit = 6;  ///< `GEO_DEBUG_UNIT`: the output unit named to the trace lines

    /// Empties every slot and brings the store back to its state at start. For tests.
    void reset();

  private:
    /// Releases the slot's items where they came from another database than the one now open under its index.
    void follow_database(Slot& slot);
};

/// The store. It is never destroyed, so items may outlive everything else at exit.
GeometryStore& geometry_store();

/// `QDB_GEO_DATA_GET_QDB`: the slot of `index`, or of the current database when absent; null outside 0..99.
Slot* QDB_GEO_DATA_GET_QDB(std::optional<int> index = std::nullopt);

/// The slot's axis convention (`IACHS`) of `index`, or of the current database; 3 outside 0..99.
int QDB_GEO_DATA_GET_IACHS(std::optional<int> index = std::nullopt);

/// A free number for a new record of `kind` in database `index`: one more than the largest key of that
/// kind below 10,000,000, or 1 when there is none; where 9,999,999 is taken, the highest free number below it.
/// 0 when every number from 1 to 9,999,999 is taken, or when the keys cannot be read (a storage failure, also
/// kept in the slot's state).
std::int32_t QDB_GEO_NEW_KWL(int index, std::int32_t kind);

/// A number of `kind` in database `slot`, from `first` to `last`, that holds no records: one above the highest
/// key of the kind from `first` up and below `last`, or `first` when there is none; where that is `last` and
/// `last` is taken, the highest free number below it. None when every number of the range is taken, or when
/// the keys cannot be read (a storage failure, also kept in the slot's state).
std::optional<std::int32_t> free_key_number(int slot, std::int32_t kind, std::int32_t first, std::int32_t last);

/// Empties slot `index` (0..99; nothing happens otherwise), gives it a new empty octree and, when bit 0 of
/// `flag` is set, reads every axis, area of kind 5, point, structural line and structural area of the
/// database into it. A database failure ends the reading of that kind only.
void QDB_GEO_DATA_INIT(int index, int flag = 0);

/// Empties slot `index`, or every slot when `index` is absent or negative: drops its octree (until the next
/// initialisation) and releases every item. The slot keeps its axis convention and system words. An index
/// above 99 does nothing.
void QDB_GEO_DATA_FREE(std::optional<int> index = std::nullopt);

/// Clears the state word of slot `slot` before a record read; answers the slot index.
int INIT_QDB_STATE(int slot);

/// With `status`: records a failure (4 or more) in the state word of slot `slot` and answers true; false for
/// a lesser status. Without: whether the state word holds a failure.
bool ASSERT_QDB_STATE(int slot, std::optional<q::Status> status = std::nullopt);

/// Steps `key` to the next key of `kind` in database `slot`: true there, false past the kind's last key, and
/// none where the keys cannot be read (a storage failure, kept in the slot's state).
std::optional<bool> step_to_next_key(int slot, std::int32_t kind, q::Key& key);

/// Calls `visit(number)` for every key of `kind` from 0 up in database `slot`, in ascending order, until it
/// answers false. False where the keys cannot be read (a storage failure, kept in the slot's state): the keys
/// visited are then not all there are.
template <class Visit>
bool for_each_key(int slot, std::int32_t kind, Visit&& visit) {
    q::Key key{kind, 0};
    for (;;) {
        const std::optional<bool> found = step_to_next_key(slot, kind, key);
        if (!found) {
            return false;
        }
        if (!*found || !visit(key.low)) {
            return true;
        }
    }
}

/// The item `number` of `table`: found there, or else made and filled by `read(slot, kind, number)` (which
/// answers null when the item cannot be read) and entered in the table and, by `octree_cube(item)`, in the
/// slot's octree. Null when reading failed; a failed item is not remembered.
template <class Item, class Read>
std::shared_ptr<Item> fetch_item(Slot& slot, ItemTable<Item>& table, std::int32_t kind, std::int32_t number,
                                 Read&& read) {
    if (auto found = table.find(number)) {
        return found;
    }
    std::shared_ptr<Item> item = read(slot.index, kind, number);
    if (!item) {
        return nullptr;
    }
    slot.enter(table, item, kind, number, octree_cube(*item));
    return item;
}

/// Fetches every item of `kind` that the database holds (see `fetch_item`) and answers the last one; null
/// when there was none, or at once when one or the keys cannot be read.
template <class Item, class Read>
std::shared_ptr<Item> scan_items(Slot& slot, ItemTable<Item>& table, std::int32_t kind, Read&& read) {
    std::shared_ptr<Item> last;
    const bool walked = for_each_key(slot.index, kind, [&](std::int32_t number) {
        last = fetch_item(slot, table, kind, number, read);
        return last != nullptr;
    });
    return walked ? last : nullptr;
}

}  // namespace qvx::geo

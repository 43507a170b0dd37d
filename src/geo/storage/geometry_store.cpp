#include "qvx/geo/storage/geometry_store.h"

#include <array>

#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"

namespace qvx::geo {
namespace {

/// Keys of this number and above are never handed out as new numbers.
constexpr std::int32_t new_number_limit = 10'000'000;

/// Octree keys are (kind, number).
constexpr int octree_key_words = 2;

/// The state of a slot at start: everything but its index.
void reset_slot(Slot& slot) {
    const std::int32_t index = slot.index;
    slot = Slot{};
    slot.index = index;
}

/// `free_key_number`, but throwing `q::StorageError` where the keys cannot be read.
std::optional<std::int32_t> free_number_of_range(int slot, std::int32_t kind, std::int32_t first, std::int32_t last) {
    // Steps `key` down to the next lower key of the kind; false below `first` or when there is none.
    const auto step_down = [&](q::Key& key) {
        return q::CORE_QDB_NEXT_KEY(slot, key, -1) && key.high == kind && key.low >= first;
    };
    q::Key key{kind, last};
    const std::int32_t above_highest = step_down(key) ? key.low + 1 : first;
    if (above_highest < last) {
        return above_highest;
    }
    // Nothing above `last - 1` is free but perhaps `last` itself.
    q::Key next{kind, last - 1};
    const bool last_taken = q::CORE_QDB_NEXT_KEY(slot, next, 1) && next == q::Key{kind, last};
    if (!last_taken) {
        return above_highest;
    }
    // The top of the range is taken: the highest gap below it.
    std::int32_t wanted = last - 1;
    for (key = q::Key{kind, last}; step_down(key) && key.low == wanted; --wanted) {
    }
    return wanted >= first ? std::optional<std::int32_t>(wanted) : std::nullopt;
}

/// The number the highest key of `kind` below ten million leads to where all of them are 0 or below;
/// throws `q::StorageError` where the keys cannot be read.
std::optional<std::int32_t> number_after_non_positive_keys(int index, std::int32_t kind) {
    q::Key highest{kind, new_number_limit};
    if (q::CORE_QDB_NEXT_KEY(index, highest, -1) && highest.high == kind && highest.low < 1) {
        return highest.low + 1;
    }
    return std::nullopt;
}

}  // namespace

GeometryStore::GeometryStore() {
    for (int index = 0; index < slot_count; ++index) {
        slots[static_cast<std::size_t>(index)].index = index;
    }
}

Slot* GeometryStore::slot(int index) {
    if (index < 0 || index >= slot_count) {
        return nullptr;
    }
    Slot& found = slots[static_cast<std::size_t>(index)];
    follow_database(found);
    return &found;
}

void GeometryStore::follow_database(Slot& slot) {
    const q::Database* database = q::databases().find(slot.index);
    if (!database || database->identity() == slot.source) {
        return;
    }
    const bool replaced = slot.source != 0;
    // Set first: releasing the items asks for this slot again.
    slot.source = database->identity();
    if (!replaced) {
        return;
    }
    const bool indexed = slot.indexed();
    QDB_GEO_DATA_FREE(slot.index);
    if (indexed) {
        OCT_INIT(slot.octree, std::nullopt, std::nullopt, std::nullopt, std::nullopt, octree_key_words);
    }
}

void GeometryStore::reset() {
    QDB_GEO_DATA_FREE();
    for (Slot& each : slots) {
        reset_slot(each);
    }
    debug = 0;
    debug_unit = 6;
}

GeometryStore& geometry_store() {
    static auto* const store = new GeometryStore;
    return *store;
}

void adjust_item_count(ItemFamily family, int delta) noexcept {
    ItemCounts& counts = geometry_store().counts;
    switch (family) {
        case ItemFamily::point:
            counts.points += delta;
            break;
        case ItemFamily::line:
            counts.lines += delta;
            break;
        case ItemFamily::area:
            counts.areas += delta;
            break;
    }
}

std::optional<OctreeEntry> Slot::index_item(std::int32_t kind, std::int32_t number, const OctCube& cube) {
    if (!indexed()) {
        return std::nullopt;
    }
    const std::array<std::int32_t, octree_key_words> key{kind, number};
    OCT_FIND(octree, key, cube);
    return OctreeEntry{kind, number, cube};
}

void Slot::unindex_item(const std::optional<OctreeEntry>& entry) {
    if (!entry || !indexed()) {
        return;
    }
    const std::array<std::int32_t, octree_key_words> locate{0, 0};
    OctNode* node = OCT_FIND(octree, locate, entry->cube);
    const std::array<std::int32_t, octree_key_words> key{entry->kind, entry->number};
    if (node) {
        OCT_DEL(node, key);
    }
}

Slot* QDB_GEO_DATA_GET_QDB(std::optional<int> index) {
    return geometry_store().slot(index.value_or(q::CORE_QDB_INDEX()));
}

int QDB_GEO_DATA_GET_IACHS(std::optional<int> index) {
    const Slot* slot = QDB_GEO_DATA_GET_QDB(index);
    return slot ? slot->axis_convention : 3;
}

std::int32_t QDB_GEO_NEW_KWL(int index, std::int32_t kind) {
    try {
        if (const std::optional<std::int32_t> number = number_after_non_positive_keys(index, kind)) {
            return *number;
        }
    } catch (const q::StorageError&) {
        ASSERT_QDB_STATE(index, q::Status::storage_failed);
        return 0;
    }
    return free_key_number(index, kind, 1, new_number_limit - 1).value_or(0);
}

std::optional<std::int32_t> free_key_number(int slot, std::int32_t kind, std::int32_t first, std::int32_t last) {
    try {
        return free_number_of_range(slot, kind, first, last);
    } catch (const q::StorageError&) {
        // No number is free that the keys could not show free.
        ASSERT_QDB_STATE(slot, q::Status::storage_failed);
        return std::nullopt;
    }
}

std::optional<bool> step_to_next_key(int slot, std::int32_t kind, q::Key& key) {
    try {
        return q::CORE_QDB_NEXT_KEY(slot, key, 1) && key.high == kind;
    } catch (const q::StorageError&) {
        ASSERT_QDB_STATE(slot, q::Status::storage_failed);
        return std::nullopt;
    }
}

void QDB_GEO_DATA_INIT(int index, int flag) {
    Slot* slot = geometry_store().slot(index);
    if (!slot) {
        return;
    }
    QDB_GEO_DATA_FREE(index);
    OCT_INIT(slot->octree, std::nullopt, std::nullopt, std::nullopt, std::nullopt, octree_key_words);
    if ((flag & 1) == 0) {
        return;
    }
    // Kind by kind; a database failure ends that kind only.
    const auto read_kind = [&](int kind, auto fetch) {
        for_each_key(index, kind, [&](int number) {
            fetch(index, kind, number);
            return slot->state < q::to_int(q::Status::storage_failed);
        });
    };
    const auto line = [](int slot_index, int kind, int number) { QDB_GEO_GET_GLN(slot_index, kind, number); };
    const auto area = [](int slot_index, int kind, int number) { QDB_GEO_GET_GAR(slot_index, kind, number); };
    const auto point = [](int slot_index, int kind, int number) { QDB_GEO_GET_GPT(slot_index, kind, number); };
    read_kind(line_kind::axis, line);
    read_kind(record_kind::large_area, area);
    read_kind(record_kind::point, point);
    read_kind(line_kind::structural, line);
    read_kind(record_kind::structural_area, area);
}

void QDB_GEO_DATA_FREE(std::optional<int> index) {
    if (!index || *index < 0) {
        for (int each = 0; each < GeometryStore::slot_count; ++each) {
            QDB_GEO_DATA_FREE(each);
        }
        return;
    }
    Slot* slot = geometry_store().slot(*index);
    if (!slot) {
        return;
    }
    // The octree goes first, so that the items leave no single entries from it.
    OCT_REMOVE(slot->octree.root);
    QDB_GEO_FREE_GPT(*index);
    QDB_GEO_FREE_GLN(*index);
    QDB_GEO_FREE_GAR(*index);
    QDB_GEO_FREE_GVO(*index);
    slot->thickness_fit = {};
    slot->superseded.clear();
}

int INIT_QDB_STATE(int slot) {
    if (Slot* found = geometry_store().slot(slot)) {
        found->state = 0;
    }
    return slot;
}

bool ASSERT_QDB_STATE(int slot, std::optional<q::Status> status) {
    Slot* found = geometry_store().slot(slot);
    if (!status) {
        return found && found->state >= q::to_int(q::Status::storage_failed);
    }
    if (!q::failed(*status)) {
        return false;
    }
    if (found) {
        found->state = q::to_int(*status);
    }
    return true;
}

}  // namespace qvx::geo

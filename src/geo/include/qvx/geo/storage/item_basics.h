#pragma once

// What every item of the geometry store shares: the record kinds it comes from, its identity, its octree
// cube and the count of items in existence.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/spatial/octree.h"
#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/item_box.h"

namespace qvx::geo {

/// The record kinds (key highs) of the items the store keeps besides lines (`line_kind` in
/// line_item.h). Points and structural areas are numbered 1 to `axis_number_base`; areas of kind 5 and points
/// of kind 3 above.
namespace record_kind {
inline constexpr int large_area = 5;
inline constexpr int point = 30;
inline constexpr int structural_area = 32;
inline constexpr int volume = 33;
}  // namespace record_kind

/// Who an item is: the slot (database index 0..99) it belongs to, the record kind it was read from and its
/// number, which is the low word of its database key and its key in the slot's table.
struct ItemIdentity {
    int slot = 0;
    int kind = 0;
    int nr = 0;
};

/// The item an integer descriptor names: (number), (kind, number), or (slot, kind, number) and more, with
/// `current_slot` and kind 0 where the descriptor gives none. Nothing for an empty descriptor.
inline std::optional<ItemIdentity> identity_named(std::span<const int> descriptor, int current_slot) {
    switch (descriptor.size()) {
        case 0:
            return std::nullopt;
        case 1:
            return ItemIdentity{current_slot, 0, descriptor[0]};
        case 2:
            return ItemIdentity{current_slot, descriptor[0], descriptor[1]};
        default:
            return ItemIdentity{descriptor[0], descriptor[1], descriptor[2]};
    }
}

/// The octree cube an item with this box is entered with: the box's centre and its largest half extent, in
/// single precision.
inline OctCube octree_cube(const ItemBox& box) {
    const double half = std::max({box.half_extents.x, box.half_extents.y, box.half_extents.z});
    return {static_cast<float>(half), convert<float>(box.centre)};
}

/// The item families whose items in existence are counted over all slots.
enum class ItemFamily { point, line, area };

/// Adds `delta` to the count of `family` (see `GeometryStore::counts`).
void adjust_item_count(ItemFamily family, int delta) noexcept;

/// A member of each item type that keeps its family's count: every item constructed, also by copy, counts
/// one more, every item destroyed one less. Assigning an item changes no count.
template <ItemFamily family>
class ItemCounter {
  public:
    ItemCounter() noexcept { adjust_item_count(family, 1); }
    ItemCounter(const ItemCounter&) noexcept : ItemCounter() {}
    ItemCounter& operator=(const ItemCounter&) noexcept { return *this; }
    ~ItemCounter() { adjust_item_count(family, -1); }
};

}  // namespace qvx::geo

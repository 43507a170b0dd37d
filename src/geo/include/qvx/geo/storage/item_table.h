#pragma once

// The table of one item family of a data slot: items by number.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvx/geo/spatial/octree.h"

namespace qvx::geo {

/// The octree key and cube an item was entered with, so that it leaves the octree by the same cube even when
/// its geometry has changed since.
struct OctreeEntry {
    std::int32_t kind = 0;
    std::int32_t number = 0;
    OctCube cube;
};

/// The items of one family of a slot, by number, each shared with whoever holds it: an item leaves the
/// table when it is released, and lives on until its last holder (a caller, or an item whose `REF` names it)
/// lets it go.
///
/// The table also keeps the bucket count that the slot's release trace reports, `nominal_buckets`: 0 while
/// the table is empty since its creation or last release, 151 from the first insertion, then the next of
/// 1511, 15101, 151010, 510430 and ten times more each time the items per bucket pass the load limit.
/// The storage itself is a standard hash map.
template <class Item>
class ItemTable {
  public:
    struct Entry {
        std::shared_ptr<Item> item;
        std::optional<OctreeEntry> indexed;  ///< how it was entered in the slot's octree, if it was
    };

    /// A table that grows its nominal bucket count when the items per bucket exceed `load_limit`: 2.0 for
    /// lines and areas, 1.9 for points. `growth_routine` names the table's growth in the report of a
    /// failed allocation.
    ItemTable() = default;
    explicit ItemTable(float load_limit, std::string_view growth_routine = {})
        : load_limit_(load_limit), growth_routine_(growth_routine) {}

    /// The item numbered `number`, or null.
    std::shared_ptr<Item> find(std::int32_t number) const {
        const auto found = entries_.find(number);
        return found == entries_.end() ? nullptr : found->second.item;
    }
    /// The item numbered `number` without taking a share, or null.
    Item* find_raw(std::int32_t number) const {
        const auto found = entries_.find(number);
        return found == entries_.end() ? nullptr : found->second.item.get();
    }

    /// Enters `item` under `number`. False, and nothing changes, when that number is taken.
    bool insert(std::int32_t number, std::shared_ptr<Item> item, std::optional<OctreeEntry> indexed = std::nullopt) {
        if (!entries_.try_emplace(number, Entry{std::move(item), indexed}).second) {
            return false;
        }
        grow_nominal_buckets();
        return true;
    }

    /// Takes the entry numbered `number` out of the table; empty when there is none.
    std::optional<Entry> remove(std::int32_t number) {
        const auto found = entries_.find(number);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        Entry entry = std::move(found->second);
        entries_.erase(found);
        return entry;
    }

    /// Takes every entry out, leaving the table as new (no items, no buckets).
    std::vector<Entry> take_all() {
        std::vector<Entry> taken;
        taken.reserve(entries_.size());
        // Exchanged, not cleared, so that the buckets' memory goes too.
        for (auto& [number, entry] : std::exchange(entries_, {})) {
            taken.push_back(std::move(entry));
        }
        nominal_buckets_ = 0;
        return taken;
    }

    /// The numbers of the items for which `wanted(item)` holds, in no particular order.
    template <class Predicate>
    std::vector<std::int32_t> numbers_where(Predicate wanted) const {
        std::vector<std::int32_t> numbers;
        for (const auto& [number, entry] : entries_) {
            if (wanted(*entry.item)) {
                numbers.push_back(number);
            }
        }
        return numbers;
    }

    /// The number of items (`NITEM`).
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    /// The nominal bucket count (`MDIV`).
    long long nominal_buckets() const { return nominal_buckets_; }
    std::string_view growth_routine() const { return growth_routine_; }

    /// The bucket count that follows `buckets`.
    static constexpr long long next_bucket_count(long long buckets) {
        for (const long long step : {151LL, 1511LL, 15101LL, 151010LL, 510430LL}) {
            if (step > buckets) {
                return step;
            }
        }
        return buckets * 10;
    }

  private:
    void grow_nominal_buckets() {
        if (nominal_buckets_ == 0) {
            nominal_buckets_ = next_bucket_count(0);
        }
        // Compared in single precision, as the limit is given.
        if (static_cast<float>(entries_.size()) / static_cast<float>(nominal_buckets_) > load_limit_) {
            nominal_buckets_ = next_bucket_count(nominal_buckets_);
        }
    }

    std::unordered_map<std::int32_t, Entry> entries_;
    long long nominal_buckets_ = 0;
    float load_limit_ = 2.0f;
    std::string_view growth_routine_;
};

}  // namespace qvx::geo

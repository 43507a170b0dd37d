#pragma once

// The table of one item family of a data slot: items by number.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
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
///
/// The storage is an open-addressed table of (number, share) cells, probed linearly, with the octree
/// entries in a parallel array that only insertion and removal touch. Numbers that follow each other land
/// in neighbouring cells (runs of `run_length` stay together, the runs are spread by a multiplicative
/// hash), so a lookup touches a few bytes of the table and then only the item's own shared state: a walk
/// over a large slot stays within the processor caches as far as the items themselves allow.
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
        const std::size_t at = position(number);
        return at == npos ? nullptr : cells_[at].item;
    }
    /// The item numbered `number` without taking a share, or null.
    Item* find_raw(std::int32_t number) const {
        const std::size_t at = position(number);
        return at == npos ? nullptr : cells_[at].item.get();
    }

    /// Enters `item` under `number`. False, and nothing changes, when that number is taken.
    bool insert(std::int32_t number, std::shared_ptr<Item> item, std::optional<OctreeEntry> indexed = std::nullopt) {
        if (position(number) != npos) {
            return false;
        }
        if (2 * (size_ + 1) > cells_.size()) {
            rehash(std::max<std::size_t>(minimum_cells, 2 * cells_.size()));
        }
        std::size_t at = home(number);
        while (cells_[at].used) {
            at = (at + 1) & mask();
        }
        cells_[at] = Cell{number, true, std::move(item)};
        indexed_[at] = indexed;
        ++size_;
        grow_nominal_buckets();
        return true;
    }

    /// Takes the entry numbered `number` out of the table; empty when there is none.
    std::optional<Entry> remove(std::int32_t number) {
        const std::size_t at = position(number);
        if (at == npos) {
            return std::nullopt;
        }
        Entry entry{std::move(cells_[at].item), indexed_[at]};
        close_gap(at);
        --size_;
        return entry;
    }

    /// Takes every entry out, leaving the table as new (no items, no buckets).
    std::vector<Entry> take_all() {
        // Exchanged, not cleared, so that the cells' memory goes too.
        std::vector<Cell> cells = std::exchange(cells_, {});
        const std::vector<std::optional<OctreeEntry>> indexed = std::exchange(indexed_, {});
        std::vector<Entry> taken;
        taken.reserve(size_);
        for (std::size_t at = 0; at < cells.size(); ++at) {
            if (cells[at].used) {
                taken.push_back(Entry{std::move(cells[at].item), indexed[at]});
            }
        }
        size_ = 0;
        nominal_buckets_ = 0;
        return taken;
    }

    /// The number of items (`NITEM`).
    int size() const { return static_cast<int>(size_); }
    bool empty() const { return size_ == 0; }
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
    struct Cell {
        std::int32_t number = 0;
        bool used = false;
        std::shared_ptr<Item> item;
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t run_length = 16;
    static constexpr std::size_t minimum_cells = 64;

    std::size_t mask() const { return cells_.size() - 1; }

    /// The cell where the probe for `number` starts.
    std::size_t home(std::int32_t number) const {
        const auto key = static_cast<std::uint32_t>(number);
        const std::uint64_t run = (key / run_length) * 0x9E3779B97F4A7C15ULL;
        const int run_bits = std::countr_zero(cells_.size() / run_length);
        const std::size_t spread = run_bits == 0 ? 0 : static_cast<std::size_t>(run >> (64 - run_bits));
        return spread * run_length + key % run_length;
    }

    /// The cell holding `number`, or `npos`.
    std::size_t position(std::int32_t number) const {
        if (size_ == 0) {
            return npos;
        }
        for (std::size_t at = home(number);; at = (at + 1) & mask()) {
            const Cell& cell = cells_[at];
            if (!cell.used) {
                return npos;
            }
            if (cell.number == number) {
                return at;
            }
        }
    }

    /// Empties cell `gap` and moves later cells of its probe run back, so that every item stays reachable
    /// from its home cell without marks of removed ones.
    void close_gap(std::size_t gap) {
        for (std::size_t at = (gap + 1) & mask(); cells_[at].used; at = (at + 1) & mask()) {
            const std::size_t start = home(cells_[at].number);
            // The cell may move to the gap when its home does not lie in the cyclic range (gap, at].
            const bool home_after_gap = gap <= at ? (start > gap && start <= at) : (start > gap || start <= at);
            if (!home_after_gap) {
                cells_[gap] = std::move(cells_[at]);
                indexed_[gap] = indexed_[at];
                gap = at;
            }
        }
        cells_[gap] = Cell{};
        indexed_[gap].reset();
    }

    /// Moves every item into a table of `count` cells (a power of two).
    void rehash(std::size_t count) {
        std::vector<Cell> old_cells(count);
        std::vector<std::optional<OctreeEntry>> old_indexed(count);
        old_cells.swap(cells_);
        old_indexed.swap(indexed_);
        for (std::size_t from = 0; from < old_cells.size(); ++from) {
            if (old_cells[from].used) {
                std::size_t at = home(old_cells[from].number);
                while (cells_[at].used) {
                    at = (at + 1) & mask();
                }
                cells_[at] = std::move(old_cells[from]);
                indexed_[at] = old_indexed[from];
            }
        }
    }

    void grow_nominal_buckets() {
        if (nominal_buckets_ == 0) {
            nominal_buckets_ = next_bucket_count(0);
        }
        // Compared in single precision, as the limit is given.
        if (static_cast<float>(size_) / static_cast<float>(nominal_buckets_) > load_limit_) {
            nominal_buckets_ = next_bucket_count(nominal_buckets_);
        }
    }

    std::vector<Cell> cells_;                          ///< empty, or a power of two of them at most half used
    std::vector<std::optional<OctreeEntry>> indexed_;  ///< the octree entry of each cell
    std::size_t size_ = 0;
    long long nominal_buckets_ = 0;
    float load_limit_ = 2.0f;
    std::string_view growth_routine_;
};

}  // namespace qvx::geo

#pragma once

// Numbers for packed keys in the order they first come: the group of a line found in one probe or a few,
// without a node per key. Keys are spread by a multiplicative hash over a power-of-two table kept at most
// half full.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx::dbo::views {

class PackedIndex {
  public:
    /// The number of `key`; a key not seen before takes the next number.
    std::size_t index_of(std::uint64_t key) {
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
        }
        Slot& slot = find(key);
        if (!slot.used) {
            slot = {key, static_cast<std::uint32_t>(count_++), true};
        }
        return slot.index;
    }

    /// How many keys have numbers.
    std::size_t size() const { return count_; }

  private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t index = 0;
        bool used = false;
    };

    Slot& find(std::uint64_t key) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask;
        while (slots_[at].used && slots_[at].key != key) {
            at = (at + 1) & mask;
        }
        return slots_[at];
    }

    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 64));
        old.swap(slots_);
        shift_ = 64 - std::countr_zero(slots_.size());
        for (const Slot& slot : old) {
            if (slot.used) {
                find(slot.key) = slot;
            }
        }
    }

    std::vector<Slot> slots_;
    int shift_ = 64;
    std::size_t count_ = 0;
};

}  // namespace qvx::dbo::views

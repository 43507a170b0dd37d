#pragma once

// Numbers for packed keys in the order they first come: the group of a line found in one probe or a few,
// without a node per key. Keys are spread by a multiplicative hash over a power-of-two table kept at most
// a quarter full, so that most keys sit in their first slot and a lookup seldom takes a branch the processor
// did not foresee. The table holds only numbers and the keys lie apart in the order of their numbers, so that
// what a probe touches stays small.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvx::dbo::views {

class PackedIndex {
  public:
    /// The number of `key`; a key not seen before takes the next number.
    std::size_t index_of(std::uint64_t key) {
        for (std::size_t at = home(key);; at = (at + 1) & mask_) {
            const std::uint32_t slot = slots_[at];
            if (slot == empty) {
                return add(key, at);
            }
            if (keys_[slot - 1] == key) {
                return slot - 1;
            }
        }
    }

    /// The numbers of many keys, one a key into `numbers`. Out of line, so that its loop keeps what it works
    /// with in registers.
    [[gnu::noinline]] void index_all(std::span<const std::uint64_t> keys, std::span<std::size_t> numbers) {
        for (std::size_t at = 0; at < keys.size(); ++at) {
            numbers[at] = index_of(keys[at]);
        }
    }

    /// How many keys have numbers.
    std::size_t size() const { return keys_.size(); }

  private:
    static constexpr std::uint32_t empty = 0;
    static constexpr std::size_t initial_slots = 64;

    /// Numbers a new key in its empty slot `at`; the table grows once it is a quarter full.
    std::size_t add(std::uint64_t key, std::size_t at) {
        keys_.push_back(key);
        slots_[at] = static_cast<std::uint32_t>(keys_.size());
        if (4 * keys_.size() >= slots_.size()) {
            grow();
        }
        return keys_.size() - 1;
    }

    std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }

    void grow() {
        slots_.assign(slots_.size() * 2, empty);
        mask_ = slots_.size() - 1;
        shift_ = 64 - std::countr_zero(slots_.size());
        for (std::size_t number = 0; number < keys_.size(); ++number) {
            std::size_t at = home(keys_[number]);
            while (slots_[at] != empty) {
                at = (at + 1) & mask_;
            }
            slots_[at] = static_cast<std::uint32_t>(number + 1);
        }
    }

    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(initial_slots, empty);  ///< a number plus one
    std::vector<std::uint64_t> keys_;                                                    ///< the keys by number
    std::size_t mask_ = initial_slots - 1;
    int shift_ = 64 - std::countr_zero(initial_slots);
};

}  // namespace qvx::dbo::views

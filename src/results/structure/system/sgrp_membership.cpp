// Membership of an element in a group: its ordinary group, or the member lists of an SGRP's records.

#include <cstdint>
#include <optional>
#include <vector>

#include "qvx/d/structure/groups.h"
#include "slot_database.h"

namespace qvx::d::structure {
namespace {

constexpr std::int32_t sgrp_key_high = 37;
/// A member record's first word is its element kind; the members follow.
constexpr std::size_t kind_word = 0;

/// The member list of one SGRP's records of one kind: entry 0 the kind code, then the members.
struct SgrpCache {
    int slot = 0;
    int group = 0;
    std::optional<std::vector<int>> entries;
};

SgrpCache& cache() {
    static SgrpCache kept;
    return kept;
}

/// The entries of the records of `kind_code` under (37, group), each record read whole.
std::optional<std::vector<int>> read_members(int slot, int group, Word kind_code) {
    std::optional<std::vector<int>> entries;
    for (const q::Record& record : slot_records(slot, {sgrp_key_high, group})) {
        if (record.empty() || record[kind_word] != kind_code) {
            continue;
        }
        if (!entries) {
            entries.emplace(record.begin(), record.end());
        } else {
            entries->insert(entries->end(), record.begin() + kind_word + 1, record.end());
        }
    }
    return entries;
}

/// The number a range ending at entry `index` starts from, as the list iterator counts it: the member before
/// it, 0 at the list's start (entry 0 is the kind code), or where the range before it ended.
std::int64_t range_start(const std::vector<int>& entries, std::size_t index) {
    if (index == 1) {
        return 0;
    }
    const int before = entries[index - 1];
    // The end of the lowest integer needs 64 bits; no number lies beyond it.
    return before < 0 ? -std::int64_t{before} : before;
}

bool listed(const std::vector<int>& entries, int number, int group) {
    for (std::size_t index = 1; index < entries.size(); ++index) {
        const int entry = entries[index];
        const int before = entries[index - 1];
        if (entry > 0 && before != 0 && entry == number) {
            return true;
        }
        // A range end of the lowest integer reaches past every number; its absolute value needs 64 bits.
        if (entry < 0 && range_start(entries, index) <= number && number <= -std::int64_t{entry}) {
            return true;
        }
        // A 0 as the last entry names no group.
        if (entry == 0 && index + 1 < entries.size() && entries[index + 1] == group) {
            return true;
        }
    }
    return false;
}

}  // namespace

void release_sgrp_cache() {
    cache() = SgrpCache{};
}

bool IS_IN_SGRP(int group, Word kind_code, int number, std::optional<int> slot) {
    const int index = slot.value_or(ICUR_SYST());
    if (index < 0) {
        return false;
    }
    const int ordinary = IS_IN_GRP(number, index);
    if (group >= 0 && group < group_count) {
        return ordinary == group;
    }
    SgrpCache& kept = cache();
    if (kept.slot != index || kept.group != group || !kept.entries || kept.entries->front() != kind_code) {
        kept = SgrpCache{index, group, read_members(index, group, kind_code)};
    }
    return kept.entries && listed(*kept.entries, number, ordinary);
}

}  // namespace qvx::d::structure

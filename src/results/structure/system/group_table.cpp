// The group table of a slot from the group records, the group of an element number and the group queries.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/sorting.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"
#include "sgrp_list.h"
#include "slot_database.h"

namespace qvx::d::structure {
namespace {

constexpr q::Key group_key{11, 0};
constexpr std::int32_t sgrp_key_high = 37;
/// An element number from this one on carries its group: (number - `grouped_numbers`) / `numbers_per_group`.
constexpr int grouped_numbers = 1000000000;
constexpr int numbers_per_group = 1000000;
/// The group name starts at this word of a group record, as four characters a word.
constexpr std::size_t name_word = 22;
constexpr std::size_t name_characters = 128;

namespace group_word {
constexpr std::size_t number = 0, kind = 1, count = 2, first = 3, last = 4;
}

/// A number computed from words of the file (a group's first element by the divisor, a sum of element counts),
/// kept within the 32-bit numbers: past them it is the nearest one.
int saturated(std::int64_t number) {
    return static_cast<int>(std::clamp<std::int64_t>(number, INT_MIN, INT_MAX));
}

/// The group in which the previous lookup ended; -1 before the first.
int& group_cache() {
    static int cached = -1;
    return cached;
}

std::string group_name(const q::RecordView& record) {
    const std::size_t words = record.size() - name_word;
    std::string name = record.text(name_word, std::min(name_characters, words * 4));
    // Writers that fill the name's words with zeros give no name, as blanks do.
    name.erase(name.find_last_not_of(std::string_view(" \0", 2)) + 1);
    return name;
}

void clear_groups(C_SYSTEM& system) {
    if (system.GRP_TAB.size() != group_count) {
        system.GRP_TAB.assign(group_count, GroupEntry{});
    }
    system.IGRP_LAST = system.IGRP_MAX = system.NSGRP = 0;
    for (GroupEntry& entry : system.GRP_TAB) {
        entry.NR_FIRST = -1;
        entry.NR_MIN = INT_MAX;
        entry.NR_MAX = 0;
        entry.name.clear();
    }
    for (ElementBlock& block : system.elements) {
        block.count = 0;
    }
}

void add_group_record(C_SYSTEM& system, const q::RecordView& record) {
    const int group = record.word(group_word::number);
    if (group < 0 || group >= group_count) {
        return;
    }
    GroupEntry& entry = system.GRP_TAB[static_cast<std::size_t>(group)];
    const int first = record.word(group_word::first);
    system.IGRP_MAX = std::max(system.IGRP_MAX, group);
    if (entry.NR_FIRST < 0) {
        entry.NR_FIRST = system.IGDIV >= 1 ? saturated(std::int64_t{group} * system.IGDIV) : first;
    }
    entry.NR_FIRST = std::min(entry.NR_FIRST, first);
    if (record.size() > name_word) {
        entry.name = group_name(record);
    }
    if (const auto kind = element_kind_of_code(record.word(group_word::kind))) {
        int& count = system.block(*kind).count;
        count = saturated(std::int64_t{count} + record.word(group_word::count));
    }
    entry.NR_MIN = std::min(entry.NR_MIN, first);
    entry.NR_MAX = std::max(entry.NR_MAX, record.word(group_word::last));
}

void close_ranges(C_SYSTEM& system) {
    int next = no_last_element;
    for (auto entry = system.GRP_TAB.rbegin(); entry != system.GRP_TAB.rend(); ++entry) {
        entry->NR_LAST = next;
        if (entry->NR_FIRST >= 1) {
            next = entry->NR_FIRST - 1;
        }
    }
}

/// The system of `slot`, or of the current system; null when neither is a slot.
C_SYSTEM* system_of(std::optional<int> slot) {
    const int index = slot.value_or(ICUR_SYST());
    if (index < 0 || index >= system_slot_count) {
        return nullptr;
    }
    return &system_slot(index);
}

/// The first defined group from `start` to `IGRP_MAX` whose range ends at `number` or later.
std::optional<int> scan_groups(const C_SYSTEM& system, int number, int start) {
    for (int group = std::max(start, 0); group <= system.IGRP_MAX && group < group_count; ++group) {
        const GroupEntry& entry = system.GRP_TAB[static_cast<std::size_t>(group)];
        if (entry.NR_FIRST >= 0 && number <= entry.NR_LAST) {
            return group;
        }
    }
    return std::nullopt;
}

int group_by_ranges(const C_SYSTEM& system, int number) {
    int group = group_cache();
    if (system.GRP_TAB.empty()) {
        return group;
    }
    enum class Direction { none, down, up } direction = Direction::none;
    if (group >= 0 && group < group_count && system.GRP_TAB[static_cast<std::size_t>(group)].NR_FIRST >= 0) {
        const GroupEntry& entry = system.GRP_TAB[static_cast<std::size_t>(group)];
        if (number < entry.NR_FIRST) {
            direction = Direction::down;
        } else if (number <= entry.NR_LAST) {
            return group;
        } else {
            direction = Direction::up;
        }
    }
    return scan_groups(system, number, direction == Direction::up ? group : 0).value_or(group);
}

/// The answer of code 1 for a group whose code-1 value is `value`, tested against words 1 to `count` of
/// `nodes`: 0 unless the first of them that the node index knows is one of the system's nodes.
int test_node_list(const C_SYSTEM& system, int value, std::span<const int> nodes, int count) {
    const auto& index = system.nodes.NODE_INDEX;
    const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)) + 1, nodes.size());
    for (std::size_t word = 1; word < last; ++word) {
        const int node = nodes[word];
        if (node <= 0) {
            continue;
        }
        const int entry = static_cast<std::size_t>(node) < index.size() ? index[static_cast<std::size_t>(node)] : 0;
        if (entry == 0) {
            return 0;
        }
        if (entry > 0) {
            return value;
        }
    }
    return 0;
}

int column_value(const C_SYSTEM& system, int group, int column, int missing) {
    return system.GRP_IDATA.holds(group, column) ? system.GRP_IDATA.at(group, column) : missing;
}

}  // namespace

void fill_sgrp_list(C_SYSTEM& system, int slot) {
    system.SGRP_LIST.clear();
    system.NSGRP = 0;
    std::optional<std::vector<std::int32_t>> read = slot_key_lows(slot, sgrp_key_high);
    if (!read) {
        return;
    }
    std::vector<std::int32_t> lows = std::move(*read);
    std::erase_if(lows, [](std::int32_t low) { return low <= 0; });
    try {
        system.SGRP_LIST.assign(lows.begin(), lows.end());
    } catch (const std::bad_alloc&) {
        const int values[] = {static_cast<int>(lows.size())};
        q::CORE_MESSAGE(10901, "QDB_INI_SYST_GRP", values);
        return;
    }
    PHYSICAL_SORTI(system.SGRP_LIST);
    system.NSGRP = static_cast<int>(system.SGRP_LIST.size());
}

void QDB_INI_SYST_GRP(std::optional<int> slot) {
    C_SYSTEM* system = system_of(slot);
    if (!system) {
        return;
    }
    const int index = slot.value_or(ICUR_SYST());
    clear_groups(*system);
    for (const q::Record& record : slot_records(index, group_key)) {
        add_group_record(*system, q::RecordView(record));
    }
    close_ranges(*system);
    if (system->IGDIV < 0) {
        system->IGRP_LAST = system->IGRP_MAX;
    }
    fill_sgrp_list(*system, index);
}

void reset_group_lookup() {
    group_cache() = -1;
}

int IS_IN_GRP(int number, std::optional<int> slot) {
    const C_SYSTEM* system = system_of(slot);
    if (!system) {
        return -1;
    }
    int group = 0;
    if (system->IGDIV > 0) {
        group = number / system->IGDIV;
    } else if (number >= grouped_numbers) {
        group = (number - grouped_numbers) / numbers_per_group;
    } else {
        group = group_by_ranges(*system, number);
    }
    if (group < 0 || group >= group_count) {
        group_cache() = 0;
        return 0;
    }
    group_cache() = group;
    return group;
}

int IS_IN_GRPX(int number) {
    return IS_IN_GRP(number);
}

int INFO_GRP(int group, int code, std::span<const int> nodes, int count, std::optional<int> slot) {
    const C_SYSTEM* system = system_of(slot);
    if (!system) {
        return -4;
    }
    if (group < 0 || group >= group_count) {
        return -3;
    }
    const GroupEntry entry = system->GRP_TAB.empty() ? GroupEntry{} : system->GRP_TAB[static_cast<std::size_t>(group)];
    const int divisor = system->IGDIV;
    switch (code) {
        case 1: {
            const int value = column_value(*system, group, 1, system->GRP_IDATA.allocated() ? -2 : 2);
            if (value < 1 || nodes.empty() || system->nodes.NODE_INDEX.empty()) {
                return value;
            }
            return test_node_list(*system, value, nodes, count);
        }
        case 0:
            return group;
        case -1:
            return column_value(*system, group, 0, -2);
        case -2:
            return divisor >= 1 ? saturated(std::int64_t{group} * divisor) : entry.NR_FIRST;
        case -3:
            return divisor >= 1 ? std::max(entry.NR_MAX, saturated(std::int64_t{group} * divisor))
                                : std::max(entry.NR_FIRST, entry.NR_MAX);
        case -4:
            return divisor >= 1 ? saturated(std::int64_t{group + 1} * divisor - 1) : entry.NR_LAST;
        case -5:
            return INFO_GRP(group, -4, {}, 0, slot) >= entry.NR_MIN ? entry.NR_MIN : 0;
        case -6:
            return std::max(1, divisor >= 1 ? saturated(std::int64_t{group} * divisor) : entry.NR_FIRST);
        default:
            return code >= 2 ? column_value(*system, group, code, -2) : -2;
    }
}

namespace {

int group_or_none(int number) {
    return ICUR_SYST() < 0 ? -1 : IS_IN_GRP(number);
}

}  // namespace

int IW_GRP(int number) {
    return INFO_GRP(group_or_none(number), 1);
}

int IW_GRPD(int number, std::span<const int> nodes, int count) {
    return INFO_GRP(group_or_none(number), 1, nodes, count);
}

int IW_GRPI(int number, int code) {
    return INFO_GRP(group_or_none(number), code);
}

int IW_GRPINF(int group, int code) {
    return INFO_GRP(group, code);
}

void SGRP_LIST_ITERATOR_T::SGRP_LIST_ITERATOR_INIT(std::span<const int> list, int n) {
    const std::size_t words =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(n - 1, 0)), list.size() > 0 ? list.size() - 1 : 0);
    list_ = list.empty() ? std::span<const int>() : list.subspan(1, words);
    NLEN = static_cast<int>(words);
    IPOS = 0;
    ICUR = 0;
}

bool SGRP_LIST_ITERATOR_T::SGRP_LIST_ITERATOR_NEXT() {
    while (IPOS < NLEN) {
        const int word = list_[static_cast<std::size_t>(IPOS)];
        if (word > 0) {
            ICUR = word;
            ++IPOS;
            return true;
        }
        if (word == 0) {
            IPOS = NLEN;
            return false;
        }
        // A range end of the lowest integer ends the range at the highest, where the numbers end.
        const int end = std::min(word == INT_MIN ? INT_MAX : -word, ceiling);
        if (ICUR < end) {
            ++ICUR;
            if (ICUR == end) {
                ++IPOS;
            }
            return true;
        }
        ++IPOS;  // a range end not above the member before it ends that range
    }
    return false;
}

void SGRP_LIST_ITERATOR_T::SGRP_LIST_ITERATOR_DESTROY() {
    list_ = {};
    IPOS = 0;
    ICUR = 0;
}

}  // namespace qvx::d::structure

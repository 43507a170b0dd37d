// Finding a group's index and data rows, storing group data, and the merged group data of an element.

#include <algorithm>
#include <climits>

#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/lookup.h"
#include "qvx/q/core_calls.h"

namespace qvx::d::structure {
namespace {

// Finds group rows, stores values in them and merges a plain group's data with the SGRP rows of an
// element. In an SGRP row, column 0 is a mask of the columns that were set: the two setters add
// bits to it, and IN_GRP_INFO lets those columns replace the group's own. Column 1 is one packed
// word in two parts, the low four bits and the rest, which are set and merged separately. The
// tables must be allocated before the setters can store anything.
constexpr int low_bits = 0xF;

C_SYSTEM* system_at(std::optional<int> slot) {
    // Without a slot the current system is used; an index out of range gives null, which the
    // callers test.
    const int index = slot.value_or(ICUR_SYST());
    return index >= 0 && index < system_slot_count ? &system_slot(index) : nullptr;
}

void report(int number, const char* text, std::initializer_list<int> values = {}) {
    const std::vector<int> words(values);
    q::CORE_MESSAGE(number, text, words);
}

int mask_bit(const C_SYSTEM& system, int column) {
    // A column beyond GRP_BITS gets bit 0, and the mask with 31 keeps the shift within the word.
    // By default integer column 2 gives 4, and the first real column, numbered 11, gives 2048.
    const int bit = static_cast<std::size_t>(column) < system.GRP_BITS.size() ? system.GRP_BITS[static_cast<std::size_t>(column)] : 0;
    return 1 << (bit & 31);
}

/// The SGRP list of an element of a kind, by number or position.
struct ElementEntry {
    int number = 0;
    // Points into the element table of the system, so it is valid only while that table stays
    // unchanged; null means no list.
    const std::vector<int>* sgrps = nullptr;
    bool found = true;
};

template <class Element>
ElementEntry element_entry(const std::vector<Element>& elements, int number, Word kind_code) {
    ElementEntry entry{number};
    // A negative number is a 1-based position: -3 takes elements[2] and replaces the number by
    // that element's NR.
    if (number < 0) {
        if (elements.empty()) {
            report(-101, "IN_GRP_INFO", {kind_code, number});
            return {number, nullptr, false};
        }
        // Widened before negating, because the lowest integer has no positive counterpart in 32
        // bits.
        const long long position = -static_cast<long long>(number);
        if (static_cast<std::size_t>(position) > elements.size()) {
            // The position asked, as far as an int goes: the lowest integer asks for 2^31.
            report(-102, "IN_GRP_INFO", {kind_code, static_cast<int>(std::min<long long>(position, INT_MAX))});
            return {number, nullptr, false};
        }
        const Element& element = elements[static_cast<std::size_t>(position - 1)];
        entry.number = element.NR;
        entry.sgrps = element.SGRP_IDX.empty() ? nullptr : &element.SGRP_IDX;
        return entry;
    }
    if (!elements.empty()) {
        // The result of the lookup is not tested: an unknown number still counts as found, and
        // IS_IN_GRP then decides whether it has a group.
        FIND_ELEMENT(elements, number, 0, 0, &entry.sgrps);
    }
    return entry;
}

ElementEntry entry_of(const C_SYSTEM& system, Word kind_code, int number) {
    switch (kind_code) {
    case 100:
        return element_entry(system.BEAM, number, kind_code);
    case 150:
        return element_entry(system.TRUS, number, kind_code);
    case 160:
        return element_entry(system.CABL, number, kind_code);
    case 170:
        return element_entry(system.SPRI, number, kind_code);
    case 200:
        return element_entry(system.QUAD, number, kind_code);
    case 300:
        return element_entry(system.BRIC, number, kind_code);
    default:
        // An unknown kind acts as an empty table: a position is reported as an error, while a
        // plain number passes through without an SGRP list.
        return element_entry(std::vector<C_ELEMENT>{}, number, kind_code);
    }
}

}  // namespace

int FIND_GRP(int group, GroupRows* rows, std::optional<int> slot) {
    C_SYSTEM* system = system_at(slot);
    if (!system || group < 0) {
        return -1;
    }
    int index = group;
    if (group >= group_count) {
        // The binary search requires SGRP_LIST in ascending order.
        const auto found = std::lower_bound(system->SGRP_LIST.begin(), system->SGRP_LIST.end(), group);
        if (found == system->SGRP_LIST.end() || *found != group) {
            return -1;
        }
        // The last position holding the number.
        const auto last = std::upper_bound(found, system->SGRP_LIST.end(), group) - 1;
        // This comes to group_count plus the zero-based position, the row that the SGRP entry has
        // in both tables.
        index = group_count - 1 + static_cast<int>(last - system->SGRP_LIST.begin()) + 1;
    }
    // Rows are cleared first, so a table without this row leaves an empty span. The spans view the
    // tables directly and must not be kept across a rebuild by QDB_INI_GRP.
    if (rows) {
        *rows = {};
        if (system->GRP_IDATA.holds(index, 0)) {
            rows->integers = {&system->GRP_IDATA.at(index, 0), static_cast<std::size_t>(system->GRP_IDATA.columns())};
        }
        if (system->GRP_FDATA.holds(index, 1)) {
            rows->reals = {&system->GRP_FDATA.at(index, 1), static_cast<std::size_t>(system->GRP_FDATA.columns())};
        }
    }
    return index;
}

void IN_GRP_SET_DATA(int group, int column, int value, std::optional<int> slot) {
    C_SYSTEM* system = system_at(slot);
    if (!system || !system->GRP_IDATA.allocated()) {
        report(-100, "IN_GRP_SET_DATA");
        return;
    }
    GroupColumns<int>& table = system->GRP_IDATA;
    // The group is a row index, so an SGRP is addressed by what FIND_GRP returns and not by its
    // own number.
    if (group < 0 || group >= table.rows) {
        report(-101, "IN_GRP_SET_DATA", {group});
        return;
    }
    if (column < 0 || column > table.last_column) {
        report(-102, "IN_GRP_SET_DATA", {column});
        return;
    }
    const bool sgrp = group >= group_count;
    int& packed = table.at(group, 1);
    // Columns 0 and 1 both write to the packed word in column 1, each keeping the other's part.
    // From 0x37, value 0x5 in column 0 gives 0x35, and value 0x5A in column 1 gives 0x57.
    if (column == 0) {
        packed = (packed & ~low_bits) | (value & low_bits);
    } else if (column == 1) {
        packed = (packed & low_bits) | (value & ~low_bits);
    } else {
        table.at(group, column) = value;
    }
    // Only SGRP rows are marked, since column 0 of a plain group holds its kind bits and element
    // count.
    if (sgrp) {
        table.at(group, 0) |= column <= 1 ? (1 << column) : mask_bit(*system, column);
    }
}

void IN_GRP_SET_FDATA(int group, int column, float value, std::optional<int> slot) {
    C_SYSTEM* system = system_at(slot);
    if (!system || !system->GRP_FDATA.allocated()) {
        report(-100, "IN_GRP_SET_FDATA");
        return;
    }
    GroupColumns<float>& table = system->GRP_FDATA;
    if (group < 0 || group >= table.rows) {
        report(-101, "IN_GRP_SET_FDATA", {group});
        return;
    }
    if (column < 1 || column > table.last_column) {
        report(-102, "IN_GRP_SET_FDATA", {column});
        return;
    }
    // The bit numbers of real columns follow those of the integer columns in GRP_BITS, hence the
    // added last_column. Without an integer table the value is stored but no mark is set.
    if (group >= group_count && system->GRP_IDATA.holds(group, 0)) {
        system->GRP_IDATA.at(group, 0) |= mask_bit(*system, system->GRP_IDATA.last_column + column);
    }
    table.at(group, column) = value;
}

ElementGroupInfo IN_GRP_INFO(Word kind_code, int number, bool with_integers, bool with_reals,
                             std::optional<int> slot) {
    ElementGroupInfo info;
    C_SYSTEM* system = system_at(slot);
    if (!system) {
        return info;
    }
    const ElementEntry entry = entry_of(*system, kind_code, number);
    if (!entry.found) {
        return info;
    }
    // Uses the resolved number, so an element given by position is looked up by its NR. A negative
    // group ends the call with nothing else filled in.
    info.group = IS_IN_GRP(entry.number, slot);
    if (info.group < 0) {
        return info;
    }
    const GroupColumns<int>& integers = system->GRP_IDATA;
    const auto sgrp_rows = [&](auto&& use) {
        if (!entry.sgrps) {
            return;
        }
        for (const int place : *entry.sgrps) {
            // Places are 1-based, so place 1 is row group_count; zero is skipped. Rows are visited
            // in list order, so where several set the same column the last one wins.
            const int row = group_count - 1 + place;
            if (place != 0 && integers.holds(row, 0)) {
                use(row, integers.at(row, 0));
            }
        }
    };
    // The word is 7 when the integer table does not hold the group's row.
    info.word = integers.holds(info.group, 1) ? integers.at(info.group, 1) : 7;
    sgrp_rows([&](int row, int mask) {
        // Bit 1 says that the upper part was set. The whole word is then taken over, low bits
        // included, unlike in the merged row below.
        if (mask & 2) {
            info.word = integers.at(row, 1) | 1;
        }
    });
    // Without bit numbers the masks cannot be matched to columns, so just the group and the word
    // are returned.
    if (system->GRP_BITS.empty()) {
        return info;
    }
    if (with_integers) {
        if (!integers.allocated()) {
            // The error leaves the integers unset but does not stop the real values from being
            // merged.
            report(-101, "IN_GRP_INFO");
        } else {
            std::vector<int> row(static_cast<std::size_t>(integers.columns()));
            for (int column = 0; column <= integers.last_column; ++column) {
                row[static_cast<std::size_t>(column)] = integers.at(info.group, column);
            }
            sgrp_rows([&](int sgrp, int mask) {
                const int packed = integers.at(sgrp, 1);
                // With the group's word 0x21 and an SGRP word 0x4E, mask 1 gives 0x2E and mask 3
                // gives 0x4E. Column 0 of the result stays that of the plain group.
                if (mask & 1) {
                    row[1] = (row[1] & ~low_bits) | (packed & low_bits);
                }
                if (mask & 2) {
                    row[1] = (row[1] & low_bits) | (packed & ~low_bits);
                }
                for (int column = 2; column <= integers.last_column; ++column) {
                    if (mask & mask_bit(*system, column)) {
                        row[static_cast<std::size_t>(column)] = integers.at(sgrp, column);
                    }
                }
            });
            info.integers = std::move(row);
        }
    }
    if (with_reals) {
        const GroupColumns<float>& reals = system->GRP_FDATA;
        if (!reals.allocated()) {
            report(-102, "IN_GRP_INFO");
        } else {
            std::vector<float> row(static_cast<std::size_t>(reals.columns()));
            for (int column = 1; column <= reals.last_column; ++column) {
                // Real columns start at 1 while the returned vector starts at 0, so column 1 is
                // element 0.
                row[static_cast<std::size_t>(column - 1)] = reals.at(info.group, column);
            }
            sgrp_rows([&](int sgrp, int mask) {
                for (int column = 1; column <= reals.last_column; ++column) {
                    // Must use the same offset as IN_GRP_SET_FDATA, or a stored value would not be
                    // recognised as set.
                    if (mask & mask_bit(*system, integers.last_column + column)) {
                        row[static_cast<std::size_t>(column - 1)] = reals.at(sgrp, column);
                    }
                }
            });
            info.reals = std::move(row);
        }
    }
    return info;
}

}  // namespace qvx::d::structure

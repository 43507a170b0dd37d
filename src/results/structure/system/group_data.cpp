// The group data tables of a slot, the group boxes from the node groups, and the SGRP list alone.

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

#include "qvx/d/structure/groups.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"
#include "sgrp_list.h"
#include "slot_database.h"

namespace qvx::d::structure {
namespace {

// Rebuilds the group tables of a slot from its stored records when their stamp or the table widths
// no longer match, and on request derives group boxes from node coordinates. QDB_INI_GRP maps the
// slot, tests whether the tables are current, releases them, allocates new ones and then fills
// them. Filling needs the allocated integer table, and the stamp is stored only after allocation
// succeeded. Rows below group_count belong to the plain groups and the rows after them to the SGRP
// entries, which stay at their defaults here.
constexpr q::Key group_key{11, 0};
constexpr q::Key node_group_key{20, 11};
constexpr int column_mask = 255;
// This bit lies just above the count byte, so one argument carries both: 0x103 asks for three
// columns and the boxes.
constexpr int box_option = 0x100;
/// The first real column's number in `GRP_BITS` when the caller lists none: 11 to 10 + n.
constexpr int first_real_column_number = 11;
/// A node-group record lists at most this many groups after its node number.
constexpr std::size_t groups_per_node_record = 255;
// Boxes start inverted, with minimum above maximum, so the first point sets both bounds. A group
// without nodes keeps the inverted box.
constexpr float no_extent = 1.0e20f;

namespace group_word {
constexpr std::size_t number = 0, kind = 1, count = 2, flags = 4, value = 5;
}

/// The kind bits of column 0, by element kind code.
int kind_bit(Word kind_code) {
    // The bits are 4 to 9, just below the element count, which starts at bit 10 of the same word.
    // An unknown kind adds nothing.
    switch (kind_code) {
        case 100:
            return 0x10;
        case 150:
            return 0x20;
        case 160:
            return 0x40;
        case 170:
            return 0x80;
        case 200:
            return 0x100;
        case 300:
            return 0x200;
        default:
            return 0;
    }
}

int column_count(int value) {
    // The count lies in the low bits of the magnitude, which the lowest integer, having no negation, has empty.
    const unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // A count of zero means one column: 3 and -3 both give 3, while 256 gives 1.
    const int count = static_cast<int>(magnitude & column_mask);
    return count == 0 ? 1 : count;
}

bool tables_current(const C_SYSTEM& system, std::int64_t stamp, int ni, int nf, int integer_columns, int real_columns) {
    // A negative ni skips the test of the integer table, and nf = 0 skips that of the real table.
    // The list of column numbers is not compared.
    if (ni >= 0 && !(stamp == system.ISTAMP_GRP && system.GRP_IDATA.allocated() &&
                     system.GRP_IDATA.last_column == integer_columns)) {
        return false;
    }
    return nf == 0 ||
           (stamp == system.ISTAMP_GRP && system.GRP_FDATA.allocated() && system.GRP_FDATA.last_column == real_columns);
}

void report_allocation(int value) {
    const int values[] = {value};
    q::CORE_MESSAGE(10901, "QDB_INI_GRP", values);
}

/// Allocates the tables; false, with the message given, when memory ran out.
bool allocate_tables(C_SYSTEM& system, int integer_columns, int real_columns, int nf, std::span<const int> columns) {
    // One row for each plain group, followed by one for each SGRP entry.
    const int rows = system.NSGRP + group_count;
    try {
        system.GRP_IDATA.reset(rows, 0, integer_columns, 0);
        system.GRP_BITS.assign(static_cast<std::size_t>(integer_columns + real_columns + 1), 0);
    } catch (const std::bad_alloc&) {
        // Both are emptied so that no half-built integer table passes for a current one later.
        system.GRP_IDATA.release();
        system.GRP_BITS.clear();
        report_allocation((integer_columns + 1) * (system.NSGRP + 1001));
        return false;
    }
    // Entry 0 keeps nf itself; the bit numbers of the columns start at entry 1, integer columns
    // first. With 3 integer and 2 real columns and no list, entries 1 to 5 hold 1, 2, 3, 11, 12.
    system.GRP_BITS[0] = nf;
    for (int column = 1; column <= integer_columns + real_columns; ++column) {
        const int fallback =
            column <= integer_columns ? column : first_real_column_number + column - integer_columns - 1;
        const auto listed = static_cast<std::size_t>(column - 1);
        system.GRP_BITS[static_cast<std::size_t>(column)] = listed < columns.size() ? columns[listed] : fallback;
    }
    if (nf >= 1) {
        try {
            system.GRP_FDATA.reset(rows, 1, real_columns, 0.0f);
        } catch (const std::bad_alloc&) {
            report_allocation(real_columns * (system.NSGRP + 1000));
            return false;
        }
        // Real column 1 defaults to 1, which is what groups without a record and the SGRP rows
        // keep.
        for (int row = 0; row < rows; ++row) {
            system.GRP_FDATA.at(row, 1) = 1.0f;
        }
    }
    return true;
}

void fill_from_group_records(C_SYSTEM& system, int slot) {
    for (const q::Record& words : slot_records(slot, group_key)) {
        const q::RecordView record(words);
        const int group = record.word(group_word::number);
        if (group < 0 || group >= group_count) {
            continue;
        }
        // The lowest bit is set whatever the record says; a row without a record stays 0.
        system.GRP_IDATA.at(group, 1) = record.word(group_word::flags) | 1;
        // Counts of 2^21 and more leave the 32 bits of the packed word: they wrap, as the word always has.
        int& column0 = system.GRP_IDATA.at(group, 0);
        // Multiplying by 1024 moves the count to bit 10 and up. Three elements of kind 200 give
        // 3072 + 256 = 3328. Several records of one group add their counts and join their kind
        // bits, while for flags and value the last record wins.
        const auto count_bits = static_cast<std::uint32_t>(record.word(group_word::count)) * 1024u;
        column0 = static_cast<int>(static_cast<std::uint32_t>(column0) + count_bits) |
                  kind_bit(record.word(group_word::kind));
        if (system.GRP_FDATA.allocated()) {
            system.GRP_FDATA.at(group, 1) = record.real(group_word::value);
        }
    }
}

void widen(std::array<float, 6>& box, const std::array<float, 3>& point) {
    // The box stores minimum and maximum in turn for each axis, so axis 1 uses entries 2 and 3.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        box[2 * axis] = std::min(box[2 * axis], point[axis]);
        box[2 * axis + 1] = std::max(box[2 * axis + 1], point[axis]);
    }
}

/// The coordinates of node `node`, when the node tables hold it.
std::optional<std::array<float, 3>> node_position(const C_SYSTEM& system, int node) {
    const NodeTables& nodes = system.nodes;
    if (node < 1 || node > system.MKNOT || static_cast<std::size_t>(node) >= nodes.NODE_INDEX.size()) {
        return std::nullopt;
    }
    // The sign of the index entry is dropped. The magnitude is a 1-based position in NODE_XYZ, and
    // zero means the node has none.
    const int position = std::abs(nodes.NODE_INDEX[static_cast<std::size_t>(node)]);
    if (position == 0 || static_cast<std::size_t>(position) > nodes.NODE_XYZ.size()) {
        return std::nullopt;
    }
    return nodes.NODE_XYZ[static_cast<std::size_t>(position - 1)];
}

void compute_group_boxes(C_SYSTEM& system, int slot) {
    // The boxes are reset before the early return, so without coordinates they read as empty
    // instead of keeping old bounds.
    for (GroupEntry& entry : system.GRP_TAB) {
        entry.box = {no_extent, -no_extent, no_extent, -no_extent, no_extent, -no_extent};
    }
    if (system.nodes.NODE_XYZ.empty() || system.GRP_TAB.empty()) {
        return;
    }
    for (const q::Record& record : slot_records(slot, node_group_key)) {
        const auto point = record.empty() ? std::nullopt : node_position(system, record[0]);
        if (!point) {
            continue;
        }
        // Word 0 is the node number, so the groups end at word 255 or at the end of the record,
        // whichever comes first.
        const std::size_t last = std::min(record.size(), groups_per_node_record + 1);
        for (std::size_t word = 1; word < last; ++word) {
            if (record[word] >= 0 && record[word] < group_count) {
                widen(system.GRP_TAB[static_cast<std::size_t>(record[word])].box, *point);
            }
        }
    }
}

/// Maps the current system again when the routine ends.
struct RestoreMapping {
    ~RestoreMapping() { map_current_system(); }
};

}  // namespace

void QDB_INI_GRP(int ni, int nf, std::span<const int> columns, std::optional<int> system_index) {
    // Declared before the mapping call so that its destructor runs on each return below, the early
    // ones included.
    const RestoreMapping restore;
    const int slot = system_index ? QDB_MAP(system_index) : ICUR_SYST();
    if (slot < 0) {
        return;
    }
    C_SYSTEM& system = system_slot(slot);
    const int integer_columns = column_count(ni);
    const int real_columns = nf == 0 ? 0 : column_count(nf);
    const std::int64_t stamp = slot_key_stamp(slot, group_key);
    // Returning here also leaves the boxes as they are, even when ni carries box_option.
    if (tables_current(system, stamp, ni, nf, integer_columns, real_columns)) {
        return;
    }
    system.GRP_IDATA.release();
    system.GRP_BITS.clear();
    system.GRP_FDATA.release();
    // With a negative ni the tables stay released.
    if (ni >= 0) {
        if (!allocate_tables(system, integer_columns, real_columns, nf, columns)) {
            return;
        }
        system.ISTAMP_GRP = stamp;
        fill_from_group_records(system, slot);
    }
    if ((ni & box_option) != 0) {
        compute_group_boxes(system, slot);
    }
}

int QDB_INI_SYST_SGRP(std::optional<int> slot) {
    const int index = slot.value_or(ICUR_SYST());
    // An index out of range gives the same 0 as success, so the caller cannot tell them apart by
    // the result.
    if (index < 0 || index >= system_slot_count) {
        return 0;
    }
    fill_sgrp_list(system_slot(index), index);
    return 0;
}

}  // namespace qvx::d::structure

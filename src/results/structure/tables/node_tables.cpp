// The node tables of a slot: sizing, the node records, the group filter, the listing and the node octree.

#include "qvx/d/structure/node_tables.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "../system/slot_database.h"
#include "qvx/d/structure/system_table.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/databases.h"
#include "qvx/q/printer.h"
#include "qvx/q/record_view.h"

namespace qvx::d::structure {
namespace {

constexpr q::Key node_key{20, 0};
constexpr q::Key node_group_key{20, 11};
/// The node index grows at least by this many numbers, the position tables by at most this many positions.
constexpr int index_growth = 50000;
constexpr std::size_t position_growth = 10000;
/// Bit value of a node's group flag word that makes the group active.
constexpr int active_group_bit = 2;
constexpr int filter_flag_bit = 2;
constexpr int fixity_bits = 15;
constexpr std::size_t listed_dof_columns = 15;

namespace node_word {
constexpr std::size_t number = 0, position = 1, fixity = 2, flags = 3, x = 4;
}

void report(int number, const char* text, std::initializer_list<int> values) {
    const std::vector<int> words(values);
    q::CORE_MESSAGE(number, text, words);
}

/// Grows the node index to hold `wanted` node numbers, but by no more than its step or to `named` when given (the
/// highest node number the records to be read name); answers the usable bound, or empty after a failure.
std::optional<int> size_index(C_SYSTEM& system, int wanted, std::optional<int> named = std::nullopt) {
    NodeTables& nodes = system.nodes;
    const int held = nodes.NODE_INDEX.empty() ? 0 : static_cast<int>(nodes.NODE_INDEX.size()) - 1;
    if (wanted == 0) {
        nodes.NODE_INDEX.clear();
        return 0;
    }
    if (held >= wanted) {
        return wanted;
    }
    // Node numbers are ints: the index never needs to reach beyond the highest.
    std::int64_t bound =
        std::min<std::int64_t>(std::max({4LL * wanted - 3LL * held, static_cast<long long>(held) + index_growth,
                                         static_cast<long long>(system.MKNOT)}),
                               INT_MAX);
    if (named) {
        // The index still grows by its step; only a bound beyond that and beyond every named node is cut.
        bound = std::min<std::int64_t>(bound, std::max<std::int64_t>(std::int64_t{held} + index_growth, *named));
    }
    try {
        nodes.NODE_INDEX.resize(static_cast<std::size_t>(bound) + 1, 0);
    } catch (const std::bad_alloc&) {
        report(10901, "QDB_INI_NODE1", {static_cast<int>(bound)});
        return std::nullopt;
    }
    return static_cast<int>(bound);
}

/// Grows the position tables to hold `wanted` positions, but to no more than `named` when given (the highest
/// position the records to be read name), so that a count from a damaged system record fills no memory that no
/// node takes; false after a failure.
bool size_positions(C_SYSTEM& system, int wanted, std::optional<std::size_t> named = std::nullopt) {
    NodeTables& nodes = system.nodes;
    const std::size_t held = nodes.positions();
    if (wanted <= 0) {
        nodes.release_positions();
        return true;
    }
    if (held >= static_cast<std::size_t>(wanted)) {
        return true;
    }
    std::size_t size =
        std::max({std::min(2 * held, held + position_growth), static_cast<std::size_t>(std::max(system.NKNOT, 0)),
                  static_cast<std::size_t>(wanted)});
    if (named) {
        size = std::min(size, std::max(held, *named));
    }
    if (size == held) {
        return true;
    }
    const int first_column = system.NDOF >= 1 ? 1 : 0;
    const int last_column = system.NDOF >= 1 ? system.NDOF : 1;
    const auto columns = static_cast<std::size_t>(last_column - first_column + 1);
    // Each table is named in the message with the words it asked for: numbers and flags 2J, points 3J and the
    // DOF columns 2J.
    const char* failed = "QDB_INI_NODE2";
    std::size_t words_per_position = 2;
    try {
        nodes.NODE_NR.resize(size, 0);
        nodes.NODE_FLAGS.resize(size, 0);
        failed = "QDB_INI_NODE3";
        words_per_position = 3;
        nodes.NODE_XYZ.resize(size, {0, 0, 0});
        failed = "QDB_INI_NODE4";
        words_per_position = 2;
        nodes.NODE_DOF.resize(size * columns, 0);
    } catch (const std::bad_alloc&) {
        nodes.release_positions();
        report(10901, failed, {static_cast<int>(std::min<std::size_t>(words_per_position * size, INT_MAX))});
        return false;
    }
    nodes.dof_first = first_column;
    nodes.dof_last = last_column;
    return true;
}

/// The DOF columns of a node with fixity word `fixity`.
void fill_dof(C_SYSTEM& system, std::size_t position, q::Word fixity, int options) {
    NodeTables& nodes = system.nodes;
    if (system.NDOF == 0) {
        nodes.dof(position, 0) = system.IGRES & ~fixity;
        nodes.dof(position, 1) = 0;
        return;
    }
    const auto fixed = [&](int component) {
        return component >= 1 && component <= fixity_bits && (fixity >> (component - 1) & 1) != 0 ? 1 : 0;
    };
    const bool suppress = (options & node_option::all_dof_columns) == 0;
    if (system.NDOF == 3) {
        for (int column = 1; column <= 3; ++column) {
            nodes.dof(position, column) = fixed(system.ICOMP1[static_cast<std::size_t>(column - 1)]);
        }
        if (suppress && (system.ISYST == 1 || system.ISYST == 4) && fixed(10)) {
            nodes.dof(position, 3) = 0;
        }
        return;
    }
    for (int column = 1; column <= system.NDOF; ++column) {
        nodes.dof(position, column) = fixed(column);
    }
    if (!suppress || system.NDOF < 4) {
        return;
    }
    const auto clear = [&](int first, int last) {
        for (int column = first; column <= last; ++column) {
            nodes.dof(position, column) = 0;
        }
    };
    if (fixed(9)) {
        clear(1, 3);
    }
    if (fixed(10)) {
        clear(4, std::min(6, system.NDOF));
    }
    if (system.NDOF >= 7 && fixed(11)) {
        clear(7, 7);
    }
}

/// The node number of a node record: the magnitude of its word 0.
std::int64_t node_number(const q::RecordView& record) {
    return std::llabs(static_cast<std::int64_t>(record.word(node_word::number)));
}

/// The position a node record names: its word 1, or with `keep_positions` the one the index holds for its node;
/// 0 for none, and for a node beyond the index.
int named_position(const NodeTables& nodes, const q::RecordView& record, int options) {
    const std::int64_t number = node_number(record);
    if (number == 0 || number >= static_cast<std::int64_t>(nodes.NODE_INDEX.size())) {
        return 0;
    }
    if (options & node_option::keep_positions) {
        return std::abs(nodes.NODE_INDEX[static_cast<std::size_t>(number)]);
    }
    return std::max(record.word(node_word::position), 0);
}

/// The highest node number that the node records name, as far as an int goes.
int highest_node_number(const std::vector<q::Record>& records) {
    std::int64_t highest = 0;
    for (const q::Record& words : records) {
        highest = std::max(highest, node_number(q::RecordView(words)));
    }
    return static_cast<int>(std::min<std::int64_t>(highest, INT_MAX));
}

/// The highest position that the node records name.
std::size_t highest_named_position(const NodeTables& nodes, const std::vector<q::Record>& records, int options) {
    int highest = 0;
    for (const q::Record& words : records) {
        highest = std::max(highest, named_position(nodes, q::RecordView(words), options));
    }
    return static_cast<std::size_t>(highest);
}

void read_nodes(C_SYSTEM& system, const std::vector<q::Record>& records, int options, int number_bound,
                int position_bound) {
    NodeTables& nodes = system.nodes;
    for (const q::Record& words : records) {
        const q::RecordView record(words);
        const std::int64_t number = node_number(record);
        if (number == 0) {
            continue;
        }
        if (number > number_bound) {
            report(-41, "QDB_INI_NODE:max_mknot", {static_cast<int>(std::min<std::int64_t>(number, INT_MAX))});
        }
        const int position = named_position(nodes, record, options);
        if (position < 1) {
            continue;
        }
        if ((options & node_option::keep_positions) == 0 && position > position_bound) {
            report(-42, "QDB_INI_NODE:max_nknot", {position});
        }
        if (static_cast<std::size_t>(position) > nodes.positions()) {
            continue;
        }
        if ((options & node_option::keep_positions) == 0) {
            nodes.NODE_INDEX[static_cast<std::size_t>(number)] = position;
        }
        const auto at = static_cast<std::size_t>(position);
        nodes.NODE_NR[at - 1] = static_cast<int>(number);
        nodes.NODE_XYZ[at - 1] = {record.real(node_word::x), record.real(node_word::x + 1),
                                  record.real(node_word::x + 2)};
        nodes.NODE_FLAGS[at - 1] = record.word(node_word::flags);
        if ((options & node_option::no_dof) == 0) {
            fill_dof(system, at, record.word(node_word::fixity), options);
        }
    }
}

/// The group index of group number `group`: itself below 1000, 999 + its place in the SGRP list above.
std::optional<int> group_index(const C_SYSTEM& system, int group) {
    if (group < 0) {
        return std::nullopt;
    }
    if (group < group_count) {
        return group;
    }
    const auto found = std::lower_bound(system.SGRP_LIST.begin(), system.SGRP_LIST.end(), group);
    if (found == system.SGRP_LIST.end() || *found != group) {
        return std::nullopt;
    }
    return group_count + static_cast<int>(found - system.SGRP_LIST.begin());
}

/// The highest node number that both `MKNOT` and the node index reach.
std::size_t last_indexed_node(const C_SYSTEM& system) {
    const std::vector<int>& index = system.nodes.NODE_INDEX;
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(system.MKNOT, 0)),
                                 index.empty() ? 0 : index.size() - 1);
}

/// The position of an indexed node whose number is at most `last_number`; empty for any other number.
std::optional<std::size_t> indexed_position(const NodeTables& nodes, int number, std::size_t last_number) {
    if (number < 1 || static_cast<std::size_t>(number) > last_number) {
        return std::nullopt;
    }
    const auto position = static_cast<std::size_t>(std::abs(nodes.NODE_INDEX[static_cast<std::size_t>(number)]));
    if (position == 0 || position > nodes.positions()) {
        return std::nullopt;
    }
    return position;
}

/// Marks every indexed node inactive (a negative index) and clears `flag_bits` in its flags.
void mark_nodes_inactive(NodeTables& nodes, std::size_t last_number, int flag_bits) {
    for (std::size_t number = 1; number <= last_number; ++number) {
        if (const auto position = indexed_position(nodes, static_cast<int>(number), last_number)) {
            nodes.NODE_INDEX[number] = -static_cast<int>(*position);
            nodes.NODE_FLAGS[*position - 1] &= ~flag_bits;
        }
    }
}

/// Makes the node of each node-group record active again when one of its groups has the active bit in its flag
/// word, and sets `flag_bits` in its flags for each of its other groups. A record naming a node outside the
/// tables, or one without a position, names no node.
void activate_by_node_groups(C_SYSTEM& system, const std::vector<q::Record>& records, std::size_t last_number,
                             int flag_bits) {
    NodeTables& nodes = system.nodes;
    for (const q::Record& record : records) {
        const auto position = record.empty() ? std::nullopt : indexed_position(nodes, record[0], last_number);
        if (!position) {
            continue;
        }
        for (std::size_t word = 1; word < record.size(); ++word) {
            const auto row = group_index(system, record[word]);
            if (!row || *row >= system.GRP_IDATA.rows) {
                continue;
            }
            if ((system.GRP_IDATA.at(*row, 1) & active_group_bit) != 0) {
                nodes.NODE_INDEX[static_cast<std::size_t>(record[0])] = static_cast<int>(*position);
            } else {
                nodes.NODE_FLAGS[*position - 1] |= flag_bits;
            }
        }
    }
}

/// Clears every DOF column of the nodes that stayed inactive.
void clear_inactive_dof(NodeTables& nodes, std::size_t last_number) {
    for (std::size_t number = 1; number <= last_number; ++number) {
        const auto position = indexed_position(nodes, static_cast<int>(number), last_number);
        if (position && nodes.NODE_INDEX[number] < 0) {
            for (int column = nodes.dof_first; column <= nodes.dof_last; ++column) {
                nodes.dof(*position, column) = 0;
            }
        }
    }
}

/// Leaves active only the nodes of an active group, as the node groups (20/11) say; without node groups every
/// node stays active.
void filter_by_groups(C_SYSTEM& system, int slot, int options) {
    NodeTables& nodes = system.nodes;
    if (!system.GRP_IDATA.allocated()) {
        report(-110, "QDB_INI_NODE:IGRUP NOT ASSOCIATED", {options});
        return;
    }
    const int flag_bits = (options & node_option::group_filter_bit) ? filter_flag_bit : 0;
    const std::size_t last_number = last_indexed_node(system);
    mark_nodes_inactive(nodes, last_number, flag_bits);
    const std::vector<q::Record> records = slot_records(slot, node_group_key);
    if (records.empty()) {
        for (std::size_t number = 1; number <= last_number; ++number) {
            nodes.NODE_INDEX[number] = std::abs(nodes.NODE_INDEX[number]);
        }
    }
    activate_by_node_groups(system, records, last_number, flag_bits);
    if (system.NDOF > 0) {
        clear_inactive_dof(nodes, last_number);
    }
}

void write_listing(C_SYSTEM& system) {
    NodeTables& nodes = system.nodes;
    q::LinePrinter& printer = q::line_printer();
    const std::size_t last_number = last_indexed_node(system);
    for (std::size_t number = 1; number <= last_number; ++number) {
        const auto position = indexed_position(nodes, static_cast<int>(number), last_number);
        if (!position) {
            continue;
        }
        printer.text(" QDB_INI_NODE");
        printer.integer(static_cast<long long>(number), 8);
        printer.integer(nodes.NODE_INDEX[number], 8);
        printer.integer(nodes.NODE_FLAGS[*position - 1], 8);
        for (const float coordinate : nodes.NODE_XYZ[*position - 1]) {
            printer.real(coordinate, 10.3);
        }
        const int first = std::min(system.NDOF, 1);
        for (int column = first; column <= system.NDOF && column - first < static_cast<int>(listed_dof_columns);
             ++column) {
            if (column >= nodes.dof_first && column <= nodes.dof_last) {
                printer.integer(nodes.dof(*position, column), 7);
            }
        }
        printer.end();
    }
}

void build_octree(C_SYSTEM& system) {
    release_octree(system);
    system.IOCT = 1;
    const auto box = [&](std::size_t word) { return std::bit_cast<float>(system.SYST_REC[6 + word]); };
    const geo::Vec3f extent{box(3) - box(0), box(4) - box(1), box(5) - box(2)};
    geo::OctCube root{0.51f * std::max({extent.x, extent.y, extent.z}),
                      {(box(0) + box(3)) / 2, (box(1) + box(4)) / 2, (box(2) + box(5)) / 2}};
    // A box of no size, or one that a damaged word leaves without a finite centre, gives the cube about the origin.
    const bool placed = std::isfinite(root.centre.x) && std::isfinite(root.centre.y) && std::isfinite(root.centre.z);
    if (!(root.half > 0) || !std::isfinite(root.half) || !placed) {
        root = {10.0f, {0, 0, 0}};
    }
    const float flat = 0.01f * root.half;
    const float shift = 0.05f * root.half;
    for (int axis = 0; axis < 3; ++axis) {
        if (extent[axis] < flat) {
            root.centre[axis] -= shift;
        }
    }
    geo::OCT_INIT(system.OCT, root, std::nullopt, std::nullopt, std::nullopt, 2);
    const NodeTables& nodes = system.nodes;
    for (std::size_t number = 1; number < nodes.NODE_INDEX.size(); ++number) {
        const auto position = static_cast<std::size_t>(std::abs(nodes.NODE_INDEX[number]));
        if (position == 0 || position > nodes.positions()) {
            continue;
        }
        const auto& point = nodes.NODE_XYZ[position - 1];
        const std::int32_t item[] = {1, static_cast<std::int32_t>(position)};
        geo::OCT_FIND(system.OCT, item, geo::OctCube{2 * system.TOL, {point[0], point[1], point[2]}});
    }
}

struct RestoreMapping {
    ~RestoreMapping() { map_current_system(); }
};

}  // namespace

bool& LU_PRINT() {
    static bool listing = false;
    return listing;
}

void QDB_INI_NODEX(std::optional<int> options, std::optional<int> mknot, std::optional<int> nknot,
                   std::optional<int> system_index) {
    const RestoreMapping restore;
    const int slot = system_index ? QDB_MAP(system_index) : ICUR_SYST();
    if (slot < 0 || slot >= system_slot_count) {
        return;
    }
    C_SYSTEM& system = system_slot(slot);
    NodeTables& nodes = system.nodes;
    if (options) {
        const int columns = *options & node_option::dof_column_mask;
        const int built = nodes.dof_first == 1 ? nodes.dof_last : 0;
        if (columns != built && nodes.positions() > 0) {
            nodes.release_positions();
        }
        system.NDOF = columns;
    }
    const int position_bound = nknot.value_or(system.NKNOT);
    if (!options) {
        if (size_index(system, mknot.value_or(system.MKNOT))) {
            size_positions(system, position_bound);
        }
        return;
    }
    // The records first, so that the tables take no more room than the nodes they name.
    system.ISTAMP_NODE = slot_key_stamp(slot, node_key);
    const std::vector<q::Record> records = slot_records(slot, node_key);
    const auto number_bound = size_index(system, mknot.value_or(system.MKNOT), highest_node_number(records));
    if (!number_bound ||
        !size_positions(system, position_bound, highest_named_position(nodes, records, *options))) {
        return;
    }
    read_nodes(system, records, *options, *number_bound, position_bound);
    if (*options & (node_option::group_filter | node_option::group_filter_bit)) {
        filter_by_groups(system, slot, *options);
    }
    if ((*options & node_option::listing) && LU_PRINT()) {
        write_listing(system);
    }
    if (*options & node_option::octree) {
        build_octree(system);
    }
}

}  // namespace qvx::d::structure

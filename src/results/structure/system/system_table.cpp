// The table of structural systems: loading a slot from its database, selecting the current and the mapped
// system, releasing a slot, and the inquiries about the current system.

#include "qvx/d/structure/system_table.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "qvx/d/design_code.h"
#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/location.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/q/core_calls.h"
#include "slot_database.h"

namespace qvx::d::structure {
namespace {

constexpr q::Key system_key{10, 0};
constexpr q::Key group_key{11, 0};
constexpr q::Key node_key{20, 0};
constexpr std::int32_t material_key_high = 1;
constexpr std::int32_t section_key_high = 9;

constexpr std::size_t group_divisor_word = 4;
constexpr std::size_t result_bits_word = 5;
constexpr std::size_t node_count_word = 2;
constexpr std::size_t highest_node_word = 3;
constexpr std::size_t box_word = 6;
constexpr int result_bit_mask = 127;
constexpr int largest_problem_type = 99;

struct TableState {
    std::array<C_SYSTEM, system_slot_count> slots;
    int current = -1;
    int mapped = 1;
};

TableState& state() {
    static TableState table;
    return table;
}

bool slot_in_range(int slot) {
    return slot >= 0 && slot < system_slot_count;
}

/// Reports a slot argument outside the table; true when it is inside.
bool check_slot_argument(int value) {
    if (value > -system_slot_count && value < system_slot_count) {
        return true;
    }
    const int values[] = {value};
    q::CORE_MESSAGE(-101, "QDB_MAP OUTSIDE BOUNDS", values);
    return false;
}

/// Reports a slot index outside 0 to 15; true when it is inside.
bool check_slot_index(int value) {
    if (slot_in_range(value)) {
        return true;
    }
    const int values[] = {value};
    q::CORE_MESSAGE(-101, "QDB_MAP OUTSIDE BOUNDS", values);
    return false;
}

/// Tells the core library which database is current.
void announce_current() {
    q::databases().use(state().current);
}

void make_current(int slot) {
    state().current = slot;
    state().mapped = slot;
    announce_current();
}

void first_use() {
    for (C_SYSTEM& slot : state().slots) {
        slot.ISYST = -1;
        slot.IOCT = 0;
    }
    release_sgrp_cache();
    make_current(1);
    if (design_code_state().IDC < 0) {
        QDB_INI_CODE();
    }
}

bool up_to_date(int slot) {
    const C_SYSTEM& system = state().slots[static_cast<std::size_t>(slot)];
    return system.ISYST >= 0 && slot_key_stamp(slot, system_key) == system.ISTAMP_SYST &&
           slot_key_stamp(slot, group_key) == system.ISTAMP_GRP && slot_key_stamp(slot, node_key) == system.ISTAMP_NODE;
}

void reset_stamps(C_SYSTEM& system) {
    system.ISTAMP_SYST = system.ISTAMP_NODE = system.ISTAMP_GRP = 0;
    for (ElementBlock& block : system.elements) {
        block.stamp = 0;
    }
}

/// Releases the group, node and element tables and the octree of `system`.
void release_tables(C_SYSTEM& system) {
    system.GRP_TAB.clear();
    system.GRP_IDATA.release();
    system.GRP_BITS.clear();
    system.GRP_FDATA.release();
    system.nodes.release();
    system.BEAM.clear();
    system.TRUS.clear();
    system.CABL.clear();
    system.SPRI.clear();
    system.DAMP.clear();
    system.QUAD.clear();
    system.BRIC.clear();
    release_octree(system);
}

/// Forgets what the lookups keep of `slot` between calls: its database may hold another file from now on.
/// The SGRP members and the group hint are kept for one slot at a time and read again cheaply, so they go
/// whichever slot they belong to; the brick search goes with the octree it walks.
void forget_slot_caches(int slot) {
    forget_section_check(slot);
    release_sgrp_cache();
    reset_group_lookup();
}

/// Empties `slot` for a reload or a close; `mark_empty` also marks it as holding no system.
void reset_slot(int slot, bool mark_empty) {
    C_SYSTEM& system = state().slots[static_cast<std::size_t>(slot)];
    if (mark_empty) {
        system.IPROB = -1;
    }
    reset_stamps(system);
    forget_slot_caches(slot);
    release_tables(system);
}

void fill_component_maps(C_SYSTEM& system) {
    system.ICOMP1.fill(0);
    system.ICOMP2.fill(0);
    const auto start = [](std::array<int, 7>& map, std::initializer_list<int> values) {
        std::copy(values.begin(), values.end(), map.begin());
    };
    if (system.ISYST <= 0) {
        start(system.ICOMP1, {1, 2, 3, 4, 5, 6, 7});
        start(system.ICOMP2, {1, 2, 3, 4, 5, 6, 7});
    } else if (system.ISYST == 1) {
        start(system.ICOMP1, {1, 2, 6});
        start(system.ICOMP2, {1, 3, 5});
    } else if (system.ISYST == 2) {
        start(system.ICOMP1, {3, 4, 5});
        start(system.ICOMP2, {3, 4, 5});
    } else if (system.ISYST == 4) {
        start(system.ICOMP1, {2, 3, 4});
    }
}

void report_if(bool condition, int number, const char* text, int slot) {
    if (condition) {
        const int values[] = {slot};
        q::CORE_MESSAGE(number, text, values);
    }
}

/// The highest key low under `high`: the highest material (1) or section (9) number, 0 without any. The core's
/// key step of mode 2 answers the lowest positive one, by which every material above the first would count as
/// unknown.
int highest_key_low(int slot, std::int32_t high) {
    const auto lows = slot_key_lows(slot, high);
    return !lows || lows->empty() ? 0 : *std::max_element(lows->begin(), lows->end());
}

/// Reads and derives the system record of `slot`; false when there is none to read.
bool read_system_record(int slot, C_SYSTEM& system) {
    system.ISTAMP_SYST = slot_key_stamp(slot, system_key);
    const std::vector<q::Record> records = slot_records(slot, system_key);
    if (records.empty() || records.front().empty() || records.front()[0] < 0) {
        return false;
    }
    system.SYST_REC.fill(0);
    std::copy_n(records.front().begin(), std::min<std::size_t>(records.front().size(), system_record_words),
                system.SYST_REC.begin());
    return true;
}

void derive_system_fields(C_SYSTEM& system) {
    ProblemType type;
    QDB_INI_IPROBTYPE(system.SYST_REC, type);
    system.IPROB = type.iprob;
    system.ISYST = type.isyst;
    system.ISYST_FLAG = type.isyst_flag;
    system.IACHS = type.iachs;
    system.IGDIR = type.igdir;
    system.IAXIS = type.axes;
    fill_component_maps(system);
}

}  // namespace

std::optional<ElementKind> element_kind_of_code(Word code) {
    const auto found = std::find(element_kind_codes.begin(), element_kind_codes.end(), code);
    if (found == element_kind_codes.end()) {
        return std::nullopt;
    }
    return static_cast<ElementKind>(found - element_kind_codes.begin());
}

std::span<C_SYSTEM, system_slot_count> SYST_TABLE() {
    return state().slots;
}

C_SYSTEM& system_slot(int index) {
    return state().slots[static_cast<std::size_t>(index)];
}

int ICUR_SYST() {
    return state().current;
}

C_SYSTEM& mapped_system() {
    return system_slot(state().mapped);
}

int mapped_index() {
    return state().mapped;
}

void map_current_system() {
    if (state().current >= 0) {
        state().mapped = state().current;
    }
}

int QDB_MAP(std::optional<int> n) {
    const int slot = n.value_or(state().current);
    if (!check_slot_argument(slot)) {
        return 0;
    }
    if (slot == state().current) {
        return slot;
    }
    state().mapped = std::abs(slot);
    return std::abs(slot);
}

void QDB_INI_SYST(std::optional<int> code) {
    if (code && !check_slot_argument(*code)) {
        return;
    }
    if (state().current < 0) {
        first_use();
    }
    const int slot = code ? std::abs(*code) : state().current;
    if ((!code || *code > 0) && up_to_date(slot)) {
        return;
    }
    reset_slot(slot, true);
    C_SYSTEM& system = system_slot(slot);
    if (read_system_record(slot, system)) {
        derive_system_fields(system);
        const auto& record = system.SYST_REC;
        system.IGDIV = record[group_divisor_word];
        system.IGRES = record[result_bits_word] & result_bit_mask;
        system.NKNOT = record[node_count_word];
        system.MKNOT = record[highest_node_word];
        system.NDOF = 0;
        report_if(system.IPROB > largest_problem_type, -100, "INI_SYST:iprob", slot);
        report_if(system.IACHS < -3 || system.IACHS > 3, -101, "INI_SYST:iachs", slot);
        report_if(system.MKNOT < 0 || system.NKNOT < 0, -102, "INI_SYST:mknot", slot);
        geo::QDB_GEO_INITIALIZE(slot, geo::AxisRecord{system.IACHS, system.IAXIS[0], system.IAXIS[1], system.IAXIS[2]},
                                system.ISYST, system.ISYST_FLAG);
    }
    system.KEY1_INFO = highest_key_low(slot, material_key_high);
    system.KEY9_INFO = highest_key_low(slot, section_key_high);
    QDB_INI_SYST_GRP(slot);
    // Stored here, since nothing else would store them until the node and group tables are built.
    system.ISTAMP_GRP = slot_key_stamp(slot, group_key);
    system.ISTAMP_NODE = slot_key_stamp(slot, node_key);
    release_sgrp_cache();
    make_current(slot);
}

void QDB_INITIALIZE_SYST(int code) {
    QDB_INI_SYST(code);
}

void QDB_SELECT_SYST(std::optional<int> n) {
    const int slot = n.value_or(state().current);
    if (!check_slot_argument(slot)) {
        return;
    }
    if (state().current >= 0) {
        release_sgrp_cache();
    }
    make_current(std::abs(slot));
}

void QDB_CLOSE_SYST(std::optional<int> slot, std::optional<int> next) {
    if ((slot && !check_slot_index(*slot)) || (next && !check_slot_argument(*next)) || state().current < 0) {
        return;
    }
    const int closed = slot.value_or(state().current);
    reset_slot(closed, slot.has_value());
    if (next) {
        if (closed > 1) {
            q::databases().close(closed);
        }
        release_sgrp_cache();
        make_current(std::abs(*next));
    }
}

int QDB_INI_SYST_IPROB(std::optional<int> slot) {
    const int index = slot.value_or(std::max(state().current, 0));
    if (!check_slot_index(index)) {
        return 6;
    }
    C_SYSTEM& system = system_slot(index);
    derive_system_fields(system);
    switch (system.ISYST) {
        case 1:
            return 1;
        case 2:
            return 3;
        default:
            return system.ISYST <= 0 ? 6 : system.ISYST;
    }
}

int INQUIRE_QDB_SYST(int slot) {
    if (!slot_in_range(slot)) {
        return no_such_slot;
    }
    if (slot != state().current) {
        QDB_INI_SYST(slot);
    }
    return system_slot(slot).ISYST;
}

int INQUIRE_QDB_SYSTX(int slot, std::span<Word, system_record_words> record) {
    const int answer = INQUIRE_QDB_SYST(slot);
    if (answer >= 0) {
        const auto& stored = system_slot(slot).SYST_REC;
        std::copy(stored.begin(), stored.end(), record.begin());
    }
    return answer;
}

namespace {

/// The current system, loaded first when there is none yet.
const C_SYSTEM& current_system() {
    if (state().current < 0) {
        QDB_INI_SYST();
    }
    return system_slot(state().current);
}

}  // namespace

int INQUIRE_QDB_IPROB() {
    return current_system().IPROB;
}

int INQUIRE_QDB_IACHS() {
    const C_SYSTEM& system = current_system();
    return system.IPROB < 0 ? 0 : system.IACHS;
}

int INQUIRE_QDB_IACHSX(int& first_axis, int& second_axis, int& third_axis) {
    const C_SYSTEM& system = current_system();
    if (system.IPROB < 0) {
        first_axis = 1;
        second_axis = 2;
        third_axis = 3;
        return 0;
    }
    first_axis = system.IAXIS[0];
    second_axis = system.IAXIS[1];
    third_axis = system.IAXIS[2];
    return system.IACHS;
}

int INQUIRE_QDB_IGDIR() {
    const C_SYSTEM& system = current_system();
    return system.IPROB < 0 ? 0 : system.IGDIR;
}

int INQUIRE_QDB_IGDIV() {
    const C_SYSTEM& system = current_system();
    return system.IPROB < 0 ? 0 : system.IGDIV;
}

void INQUIRE_QDB_BOX(std::span<float, 6> box) {
    const C_SYSTEM& system = current_system();
    for (std::size_t index = 0; index < box.size(); ++index) {
        box[index] = system.IPROB < 0 ? 0.0f : std::bit_cast<float>(system.SYST_REC[box_word + index]);
    }
}

void release_octree(C_SYSTEM& system) {
    if (system.IOCT > 0) {
        geo::OCT_REMOVE(system.OCT.root);
    }
    system.IOCT = 0;
    forget_brick_query();
}

void reset_system_table() {
    for (C_SYSTEM& system : state().slots) {
        release_octree(system);
    }
    state() = TableState{};
    release_sgrp_cache();
    reset_group_lookup();
    reset_section_check();
}

}  // namespace qvx::d::structure

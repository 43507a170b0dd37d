#pragma once

// The structural systems of the open QDB databases: one slot a database index (0 to 15), each with the
// system record's problem type and axis convention, its group table and the index tables built from it.
//
// One slot is current (`ICUR_SYST`); one is mapped, and the routines without a slot argument work on the
// mapped one. The table is process-wide and without locks: one thread at a time.

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvx/d/structure/elements.h"
#include "qvx/geo/spatial/octree.h"
#include "qvx/q/key.h"

namespace qvx::d::structure {

using q::Word;

inline constexpr int system_slot_count = 16;
inline constexpr int system_record_words = 88;
/// Ordinary groups are numbered 0 to 999; an SGRP at position p of `SGRP_LIST` has the group index 999 + p.
inline constexpr int group_count = 1000;
inline constexpr int no_last_element = INT_MAX;

/// What `INQUIRE_QDB_SYST` answers for a slot outside 0 to 15.
inline constexpr int no_such_slot = -999;

/// The element kinds of a slot, in the order of its element blocks, with the record key high of each.
enum class ElementKind { beam, truss, cable, spring, damper, quad, brick };
inline constexpr int element_kind_count = 7;
inline constexpr std::array<Word, element_kind_count> element_kind_codes = {100, 150, 160, 170, 171, 200, 300};

/// The position of a kind code in `element_kind_codes`; empty for any other code.
std::optional<ElementKind> element_kind_of_code(Word code);

/// What a slot knows of one element kind: its count (summed from the group records at every load, later set by
/// the kind's index builder) and the stamp of its record key when the index was built (0 for none).
struct ElementBlock {
    int count = 0;
    std::int64_t stamp = 0;
};

/// One ordinary group: the range of element numbers it owns and the numbers its records name.
struct GroupEntry {
    int NR_FIRST = -1;              ///< -1: the group is not defined
    int NR_LAST = no_last_element;  ///< NR_FIRST of the next defined group above, less 1
    int NR_MIN = INT_MAX;
    int NR_MAX = 0;
    /// The group's box from its nodes: x minimum, x maximum, y minimum, y maximum, z minimum, z maximum.
    std::array<float, 6> box{};
    std::string name;  ///< empty when the record carries none
};

/// A table of group rows (group index 0 to `rows` - 1) by columns `first_column` to `last_column`.
template <class Value>
struct GroupColumns {
    int rows = 0;
    int first_column = 0;
    int last_column = -1;
    std::vector<Value> values;

    bool allocated() const { return !values.empty(); }
    int columns() const { return last_column - first_column + 1; }
    Value& at(int row, int column) { return values[index(row, column)]; }
    Value at(int row, int column) const { return values[index(row, column)]; }
    bool holds(int row, int column) const {
        return allocated() && row >= 0 && row < rows && column >= first_column && column <= last_column;
    }
    void reset(int row_count, int first, int last, Value value) {
        rows = row_count;
        first_column = first;
        last_column = last;
        values.assign(static_cast<std::size_t>(row_count) * static_cast<std::size_t>(last - first + 1), value);
    }
    void release() { *this = {}; }

  private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns()) +
               static_cast<std::size_t>(column - first_column);
    }
};

/// The node tables of a slot. `NODE_INDEX` is indexed by node number (from 0), the others by position - 1.
struct NodeTables {
    std::vector<int> NODE_INDEX;  ///< the node's position from 1, 0 for none, negative when filtered out
    std::vector<int> NODE_NR;
    std::vector<std::array<float, 3>> NODE_XYZ;
    /// By position, then column: columns `dof_first` to `dof_last`, 1 to `NDOF`, or 0 to 1 when `NDOF` is 0.
    std::vector<int> NODE_DOF;
    int dof_first = 0;
    int dof_last = -1;
    std::vector<int> NODE_FLAGS;

    std::size_t positions() const { return NODE_NR.size(); }
    int dof_columns() const { return dof_last - dof_first + 1; }
    int& dof(std::size_t position, int column) {
        return NODE_DOF[(position - 1) * static_cast<std::size_t>(dof_columns()) +
                        static_cast<std::size_t>(column - dof_first)];
    }
    void release_positions() {
        NODE_NR.clear();
        NODE_XYZ.clear();
        NODE_DOF.clear();
        NODE_FLAGS.clear();
        dof_first = 0;
        dof_last = -1;
    }
    void release() { *this = {}; }
};

/// The structural system of one database.
struct C_SYSTEM {
    int IPROB = -1;  ///< |system code| mod 1000; -1: no valid system
    int ISYST = -1;  ///< the system type; -1 until the first load, kept when a load fails
    int ISYST_FLAG = 0;
    int IACHS = 0;  ///< the signed axis code, -3 to 3
    int IGDIR = 0;  ///< the axis number of the gravity direction
    std::array<int, 3> IAXIS = {1, 2, 3};
    int IGRES = 0;  ///< the result components, bit k - 1 for component k
    std::int64_t ISTAMP_SYST = 0;
    std::int64_t ISTAMP_NODE = 0;
    std::array<Word, system_record_words> SYST_REC{};
    int IOCT = 0;  ///< bit 1 nodes, 4 quads, 8 bricks are in `OCT`
    geo::OctTree OCT;
    int IGDIV = 0;  ///< above 0: element n is in group n / IGDIV
    std::int64_t ISTAMP_GRP = 0;

    int IGRP_LAST = 0;
    int IGRP_MAX = 0;
    int NSGRP = 0;
    std::vector<GroupEntry> GRP_TAB;  ///< 1000 entries once filled
    std::vector<int> SGRP_LIST;       ///< the SGRP numbers, ascending
    GroupColumns<int> GRP_IDATA;      ///< columns 0 to m
    GroupColumns<float> GRP_FDATA;    ///< columns 1 to n
    std::vector<int> GRP_BITS;

    float TOL = 1e-4f;
    int MKNOT = 0;  ///< the highest node number
    int NKNOT = 0;  ///< the number of nodes
    int NDOF = 0;
    int KEY1_INFO = 0;  ///< the highest material number accepted
    int KEY9_INFO = 0;
    NodeTables nodes;
    std::array<int, 7> ICOMP1{};  ///< component map of the results
    std::array<int, 7> ICOMP2{};
    std::array<ElementBlock, element_kind_count> elements{};
    std::vector<C_BEAM> BEAM;
    std::vector<C_TRUS> TRUS;
    std::vector<C_TRUS> CABL;
    std::vector<C_SPRI> SPRI;
    std::vector<CDAMP> DAMP;
    std::vector<C_QUAD> QUAD;
    std::vector<C_BRIC> BRIC;

    ElementBlock& block(ElementKind kind) { return elements[static_cast<std::size_t>(kind)]; }
    const ElementBlock& block(ElementKind kind) const { return elements[static_cast<std::size_t>(kind)]; }
};

/// The 16 slots.
std::span<C_SYSTEM, system_slot_count> SYST_TABLE();
/// The slot of database `index`; `index` must be 0 to 15.
C_SYSTEM& system_slot(int index);
/// The index of the current system; -1 before the first load.
int ICUR_SYST();
/// The slot the routines without a slot argument work on.
C_SYSTEM& mapped_system();
/// The index of the mapped slot.
int mapped_index();

/// Maps slot |n| (the current one when absent) and answers |n|; a slot equal to the current index is left as
/// it is. Outside -15 to 15: message -101 "QDB_MAP OUTSIDE BOUNDS" and 0, nothing changed.
int QDB_MAP(std::optional<int> n = std::nullopt);

/// Maps the current system again, also when it is slot 0; nothing before the first load.
void map_current_system();

/// Loads slot |code| (the current one when absent) from its database unless the stamps of its system, group
/// and node keys are unchanged; a code of 0 or below always loads. The loaded slot becomes current and mapped.
/// A code outside -15 to 15 reports -101 "QDB_MAP OUTSIDE BOUNDS" and changes nothing. The first call of the
/// process empties every slot, makes slot 1 current and reads the design-code defaults when they are unread.
void QDB_INI_SYST(std::optional<int> code = std::nullopt);

/// `QDB_INI_SYST`(code); `qvx_d_initialize`(n) passes -n, so the system of database n is always reloaded.
void QDB_INITIALIZE_SYST(int code);

/// Makes slot n current and mapped without loading it (-101 and nothing changed outside -15 to 15).
void QDB_SELECT_SYST(std::optional<int> n = std::nullopt);

/// Releases the tables of `slot` (the current one when absent; a given slot is also marked empty) and, with
/// `next`, closes the slot's database when it is above 1 and makes `next` current. Nothing before the first
/// load; -101 and nothing changed for a slot outside 0 to 15.
void QDB_CLOSE_SYST(std::optional<int> slot = std::nullopt, std::optional<int> next = std::nullopt);

/// The problem type, system type and axis convention of a system record, without a slot.
struct ProblemType {
    int iprob = -1;
    int isyst = -1;
    int isyst_flag = 0;
    int iachs = 0;
    int igdir = 0;
    std::array<int, 3> axes = {1, 2, 3};
};

/// Derives the problem type and axis convention from `record` (words 0 and 1, the box in words 6 to 11) and
/// fills its result bits (word 5) when none are set. Answers `iachs`. A negative system code gives an empty
/// `ProblemType` and leaves the record alone.
int QDB_INI_IPROBTYPE(std::span<Word, system_record_words> record, ProblemType& type);

/// `ISYST` of the slot, loading it first when it is not current and stale; -999 outside 0 to 15.
int INQUIRE_QDB_SYST(int slot);
/// As `INQUIRE_QDB_SYST`; when the answer is not negative, the slot's 88-word system record goes to `record`.
int INQUIRE_QDB_SYSTX(int slot, std::span<Word, system_record_words> record);

// The current system's values; each loads the system first when none is current yet.

/// `IPROB`: -1 for a database without a system record.
int INQUIRE_QDB_IPROB();
/// `IACHS`, 0 without a system.
int INQUIRE_QDB_IACHS();
/// `IACHS` and the three axis numbers; 0 and 1, 2, 3 without a system.
int INQUIRE_QDB_IACHSX(int& first_axis, int& second_axis, int& third_axis);
/// `IGDIR`, 0 without a system.
int INQUIRE_QDB_IGDIR();
/// `IGDIV`, 0 without a system.
int INQUIRE_QDB_IGDIV();
/// The system box: minimum x, y, z, then maximum x, y, z; zeros without a system.
void INQUIRE_QDB_BOX(std::span<float, 6> box);

/// Releases the slot's octree with every node and element entered into it (`IOCT` 0), and ends the brick
/// search that walked it.
void release_octree(C_SYSTEM& system);

/// Forgets every slot and the current system: the state of a process that has just started.
void reset_system_table();

}  // namespace qvx::d::structure

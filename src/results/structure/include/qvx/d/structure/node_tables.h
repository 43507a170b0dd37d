#pragma once

// The node tables of a structural system: node number to position, and by position the node number, its
// coordinates, degree-of-freedom columns and flags, with the group filter and the node octree.

#include <optional>

namespace qvx::d::structure {

/// Options of `QDB_INI_NODEX`, as bits; the low four bits are the number of DOF columns.
namespace node_option {
inline constexpr int dof_column_mask = 15;
inline constexpr int keep_positions = 0x10;      ///< take each node's position from the index; skip nodes without
inline constexpr int group_filter = 0x20;        ///< mark nodes of no active group with a negative index
inline constexpr int octree = 0x40;              ///< enter every node into the slot's octree
inline constexpr int no_dof = 0x80;              ///< leave the DOF columns
inline constexpr int all_dof_columns = 0x200;    ///< no DOF column is suppressed by the combined fixity bits
inline constexpr int group_filter_bit = 0x4000;  ///< the group filter, also keeping bit value 2 of the flags
inline constexpr int listing = 0x8000;           ///< write the node listing (when `LU_PRINT` is set)
}  // namespace node_option

/// Sizes the node tables of `system` (the current one when absent) for node numbers up to `mknot` and
/// `nknot` positions (the slot's `MKNOT` and `NKNOT` when absent), growing them and never shrinking; with
/// `options` it reads the node records (20/0) and does what the options ask. Without options and with both
/// sizes 0 it releases the tables. Nodes outside the tables are reported (-41, -42) and not stored.
void QDB_INI_NODEX(std::optional<int> options = std::nullopt, std::optional<int> mknot = std::nullopt,
                   std::optional<int> nknot = std::nullopt, std::optional<int> system = std::nullopt);

/// Whether the node listing is written (to the line printer); off unless a test turns it on.
bool& LU_PRINT();

}  // namespace qvx::d::structure

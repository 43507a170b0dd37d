#pragma once

// The groups of a structural system: the group table of a slot filled from the group records (11/0), the group
// of an element number, the queries about a group, SGRP membership and member lists, and the group data tables.

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qvx/d/structure/system_table.h"

namespace qvx::d::structure {

/// Fills the group table, the element counts of every kind and the SGRP list of `slot` (the current system
/// when absent) from its database. A database without group records leaves every group undefined.
void QDB_INI_SYST_GRP(std::optional<int> slot = std::nullopt);

/// The ordinary group (0 to 999) of element number `number` in `slot` (the current system when absent): by the
/// divisor when it is positive, from a number of 1000000000 and up as (number - 1000000000) / 1000000, else by
/// the group ranges, starting where the previous lookup ended. A group above 999 or none gives 0; a negative
/// slot -1.
int IS_IN_GRP(int number, std::optional<int> slot = std::nullopt);

/// `IS_IN_GRP` on the current system; -1 when there is none.
int IS_IN_GRPX(int number);

/// Information on group `group` of `slot` (the current system when absent) by `code`: 0 the group, -1 and 1
/// and up its data columns, -2 its first element, -3 its last element named, -4 the last of its range, -5 its
/// lowest element named, -6 its first element, at least 1. Code 1 with `nodes` answers 0 unless a node of
/// `nodes` (words 1 to `count`) is in the node tables. -4 without a system, -3 for a group outside 0 to 999,
/// -2 for a code or column the tables do not hold.
int INFO_GRP(int group, int code, std::span<const int> nodes = {}, int count = 0,
             std::optional<int> slot = std::nullopt);

/// `INFO_GRP` code 1 for the group of element `number`.
int IW_GRP(int number);
/// `INFO_GRP` code 1 for the group of element `number`, tested against words 1 to `count` of `nodes`.
int IW_GRPD(int number, std::span<const int> nodes, int count);
/// `INFO_GRP` by `code` for the group of element `number`.
int IW_GRPI(int number, int code);
/// `INFO_GRP` by `code` for group `group` of the current system.
int IW_GRPINF(int group, int code);

/// Whether the element numbered `number` of kind `kind_code` belongs to group `group` of `slot` (the current
/// system when absent): for 0 to 999 its ordinary group, above 999 the member lists of the SGRP's records of
/// that kind under (37, group). The member lists of one (slot, SGRP, kind) are kept until another is asked.
bool IS_IN_SGRP(int group, Word kind_code, int number, std::optional<int> slot = std::nullopt);
/// Forgets the kept SGRP member list.
void release_sgrp_cache();
/// Forgets where the previous group lookup ended.
void reset_group_lookup();

/// The group index of group number `group`: itself for 0 to 999, 999 + its place in the SGRP list above;
/// -1 when there is none. `integers` and `reals`, when given, point at the group's rows of the data tables
/// (null without a table).
struct GroupRows {
    std::span<int> integers;  ///< columns 0 to m of `GRP_IDATA`
    std::span<float> reals;   ///< columns 1 to n of `GRP_FDATA`
};
int FIND_GRP(int group, GroupRows* rows = nullptr, std::optional<int> slot = std::nullopt);

/// Stores `value` in integer column `column` of group index `group`: column 0 the low four bits of column 1,
/// column 1 its bits 4 to 31; an SGRP row also marks the column as set. -100 without a table, -101 for a
/// group, -102 for a column outside it, nothing stored.
void IN_GRP_SET_DATA(int group, int column, int value, std::optional<int> slot = std::nullopt);
/// Stores `value` in real column `column` (from 1) of group index `group`, with the same checks.
void IN_GRP_SET_FDATA(int group, int column, float value, std::optional<int> slot = std::nullopt);

/// The group data of an element of kind `kind_code` (`number`, or -k for the element at position k): its
/// group's information word (7 without group data), overridden by the SGRPs of the element that set it, and
/// the group's integer and real columns merged in the same way.
struct ElementGroupInfo {
    int word = 0;
    int group = -1;
    std::optional<std::vector<int>> integers;  ///< columns 0 to m
    std::optional<std::vector<float>> reals;   ///< columns 1 to n
};
ElementGroupInfo IN_GRP_INFO(Word kind_code, int number, bool with_integers = false, bool with_reals = false,
                             std::optional<int> slot = std::nullopt);

/// Walks an SGRP member list: a positive word is a member, a negative word -m after member p the members p + 1
/// to m, and a 0 ends the list. A range end not above its predecessor ends the range.
class SGRP_LIST_ITERATOR_T {
  public:
    /// Iterates over words 2 to n of `list` (one-based), that is `list[1]` to `list[n - 1]`.
    void SGRP_LIST_ITERATOR_INIT(std::span<const int> list, int n);
    /// Moves to the next member (`ICUR`); false once the list is done.
    bool SGRP_LIST_ITERATOR_NEXT();
    void SGRP_LIST_ITERATOR_DESTROY();

    int ICUR = 0;  ///< the member delivered last
    /// A range yields no member above this: a caller that looks members up in a table sets the table's
    /// highest number, so that a range far beyond the table does not take a step for every number in it.
    int ceiling = INT_MAX;

  private:
    std::span<const int> list_;
    int IPOS = 0;
    int NLEN = 0;
};

/// Builds the group data tables of `system` (the current one when absent): |ni| AND 255 integer columns
/// (`GRP_IDATA`, from column 0), |nf| AND 255 real columns (`GRP_FDATA`, from column 1; none for nf 0) and
/// their column numbers (`GRP_BITS`, from `columns` when given, else 1 to m and 11 to 10 + n), filled from
/// the group records; tables built from the unchanged group key are kept. With bit 0x100 of ni the box of
/// every group is computed from the nodes of the node groups (20/11). A negative ni builds no table.
void QDB_INI_GRP(int ni, int nf, std::span<const int> columns = {}, std::optional<int> system = std::nullopt);

/// Rebuilds the SGRP list of `slot` (the current system when absent) from the keys under 37; answers 0.
int QDB_INI_SYST_SGRP(std::optional<int> slot = std::nullopt);

/// Derives the problem type, axis convention and component maps of `slot` from its stored system record.
/// Answers 6 for a system type of 0 or below, 1 for type 1, 3 for type 2, else the type.
int QDB_INI_SYST_IPROB(std::optional<int> slot = std::nullopt);

}  // namespace qvx::d::structure

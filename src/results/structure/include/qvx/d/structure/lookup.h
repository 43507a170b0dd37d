#pragma once

// Finding elements by number in the element tables of a structural system, nodes in its node tables, and the
// codes, names and node counts of the element kinds.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvx/d/structure/system_table.h"

namespace qvx::d::structure {

/// How `FIND_ELEMENT` matches: the last element of the number, the last at or below it, the first at or
/// above it.
namespace find_mode {
inline constexpr int exact = 0;
}

/// The position (from 1) of element `number` in `elements`, sorted by number: mode 0 (or absent) the last with
/// the number, above 0 the last at or below it, below 0 the first at or above it; 0 when there is none. A
/// negative number -k asks for position k. With mode 0 a `hint` first tries the positions hint - 1 to hint + 1.
/// `list`, when given and the element has an SGRP list, is pointed at that list.
template <class Element>
int FIND_ELEMENT(const std::vector<Element>& elements, int number, std::optional<int> mode = std::nullopt,
                 std::optional<int> hint = std::nullopt, const std::vector<int>** list = nullptr);

/// `FIND_ELEMENT` on the table of one kind of the mapped slot; a given `system` is mapped first and stays so.
/// 0 when `system` (the current one when absent) counts no elements of the kind; -10 is reported when it
/// counts elements but the mapped slot has no table, an assertion when the count and the table differ.
int FIND_BEAM(int number, std::optional<int> mode = std::nullopt, std::optional<int> hint = std::nullopt,
              std::optional<int> system = std::nullopt, const std::vector<int>** list = nullptr);
int FIND_TRUS(int number, std::optional<int> mode = std::nullopt, std::optional<int> hint = std::nullopt,
              std::optional<int> system = std::nullopt, const std::vector<int>** list = nullptr);
int FIND_CABL(int number, std::optional<int> mode = std::nullopt, std::optional<int> hint = std::nullopt,
              std::optional<int> system = std::nullopt, const std::vector<int>** list = nullptr);
int FIND_SPRI(int number, std::optional<int> mode = std::nullopt, std::optional<int> hint = std::nullopt,
              std::optional<int> system = std::nullopt, const std::vector<int>** list = nullptr);
int FIND_QUAD(int number, std::optional<int> mode = std::nullopt, std::optional<int> hint = std::nullopt,
              std::optional<int> system = std::nullopt, const std::vector<int>** list = nullptr);
int FIND_BRIC(int number, std::optional<int> mode = std::nullopt, std::optional<int> hint = std::nullopt,
              std::optional<int> system = std::nullopt, const std::vector<int>** list = nullptr);

/// Gives every element that the SGRP records (37/s) of `system` (the current one when absent) list the
/// position of the SGRP in the slot's SGRP list, in its `SGRP_IDX`, once; only records of kind `kind_filter`
/// when it is given and not 0, never those of kind 1000 and up. The element tables of the kinds named are
/// built or kept first. Positions are only added: lists go with the tables they belong to. The current system
/// is mapped again afterwards.
void QDB_INI_SGRP(std::optional<int> system = std::nullopt, std::optional<int> kind_filter = std::nullopt);
/// Appends `value` to `list` unless it holds it.
void ADD_SGRP(std::vector<int>& list, int value);
/// Prints, when `LU_PRINT` is set, each element of the mapped system that has SGRPs: its kind and number, then
/// one line a position.
void SGRP_PRINT_ELEMENTDATA();

/// The position of node `node` in the node tables of `system` (the current one when absent), 0 when it has
/// none, -1 without node tables; `point` receives its coordinates.
int INFO_NODE(int node, std::array<float, 3>* point = nullptr, std::optional<int> system = std::nullopt);
/// `INFO_NODE` on the mapped system.
int IS_NODE(int node, std::array<float, 3>* point = nullptr);

/// Completes the local axes of a line element from its first axis (words 0 to 2 of `axes`; the rest are
/// overwritten) by the convention of `system` (the current one when absent): in a plane system the second axis
/// is global Z, up or down, and the third lies in the XY plane; otherwise the third turns as far as it can
/// towards the signed gravity axis and the second is third × first. A first axis of length 0 becomes x; one
/// with infinite components points along them.
void QDB_INI_TRAN(std::span<float, 9> axes, std::optional<int> system = std::nullopt);

/// Mode 0: the record code at position 1 to 13 of the element kinds (0 otherwise). Otherwise (mode absent is
/// 1) the kind of record code `code`: its node count (mode 1) or second value (mode 2), -999 for an unknown
/// code or mode; `name` receives its four-character name in the language of the names, "----" when unknown.
int QDB_INFO_KWEL(int code, std::optional<int> mode = std::nullopt, std::string* name = nullptr);

}  // namespace qvx::d::structure

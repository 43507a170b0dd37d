#pragma once

// Load types: the loads of a load case are stored under one main key per element family (12, 23, 101, 151,
// 161, 202, 302; also 176, 183, 201, 203), and each main key numbers the load types in its own way. The
// load-type table relates these numberings, with the unit of each load type by element kind (0 to 3), the
// filter words that offer it and its texts.

#include <array>
#include <cstdint>
#include <optional>

namespace qvx::d {

/// What `KW_LOAD_INFO` answers besides its values.
namespace load_info {
inline constexpr int unknown = -1;        ///< the main key or the combination is not known
inline constexpr int not_available = -2;  ///< the load type has no unit for that element kind
inline constexpr int bad_kind = -4;       ///< the element kind is outside 0 to 3
}  // namespace load_info

/// Main key 0: the main key at position `code` (0 to 6). Another main key of the list: its position for
/// `code` 0 or less (-1: the second list's value), else, for `code` = 1000 element kind + load type, the
/// load type's unit (key 12) or its number under the main key. See `load_info` for the failures; 183 and 201
/// are not in the list and answer -1.
int KW_LOAD_INFO(int main_key, int code);

/// The row (1 to 180) of a load-type number; 0 for none. Without a column: 1 to 99 is the row itself, 100
/// and up the row of that number, 0 or less the first row after |n| that has a unit. Column 0 to 8 (key 23,
/// 101, 101 for lines, 151/161, 201, 202, 302, the fixed list of main key 176, 183): the first row whose column
/// holds `number` (for number 0 or less, the first row after |n| whose column is 0 or more); column 7 is
/// position |n| of the fixed list.
int LT_DEF_INDEX(int number, std::optional<int> column = std::nullopt);

/// The control of `QVX_LTYPE_INFO`: where to start, the element kind, and filter bits to leave out.
struct LoadTypeControl {
    int start = 0;  ///< 0: go on after the previous call's result
    int element_kind = 0;
    int exclusion_mask = 0;
};

/// One load type for a main key per call. `result` words (0-based here): 0 the number under the main key,
/// 1 the unit, 2 the load-type number, 3 a group, 4 the filter word, 5 0 for load types without a direction,
/// 6 unused; all -1 when there is none. Word 7 carries the position between calls. `texts` receives the name
/// (words 0 and 1, 5 characters) and the catalogue's description (words 2 to 15, 56 characters), packed.
void QVX_LTYPE_INFO(int main_key, const LoadTypeControl& control, std::array<std::int32_t, 8>& result,
                    std::array<std::int32_t, 16>& texts);

}  // namespace qvx::d

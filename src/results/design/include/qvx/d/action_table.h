#pragma once

// The built-in action table: the basic actions of the design codes and their refinements, with the default
// partial safety and combination factors of each.

#include <array>
#include <cstdint>
#include <string_view>

namespace qvx::d {

/// One entry of the action table.
struct ActionTableEntry {
    int base = 0;       ///< the entry whose action this one refines; its own index for a basic action
    int action_class = 0;  ///< -1: the entry is not defined
    std::string_view code;  ///< up to four characters, such as "Q_A"
    float gamma_u = 0;
    float gamma_f = 0;
    float psi0 = 0;
    float psi1 = 0;
    float psi2 = 0;
    float psi1s = 0;  ///< psi1'
};

/// The number of entries; entry 0 is no action.
inline constexpr int action_table_size = 128;
/// The largest action identifier that is a table index; larger identifiers are code words.
inline constexpr int last_table_index = 127;

/// Entries of the action table the routines name.
namespace action_entry {
inline constexpr int permanent = 2;  ///< G
inline constexpr int imposed = 7;    ///< Q
inline constexpr int traffic = 8;    ///< L
inline constexpr int snow = 10;      ///< S
inline constexpr int snow_low = 58;  ///< S_L: sites at most 1000 m above sea level
inline constexpr int snow_high = 59; ///< S_H: higher sites and the Nordic countries
}  // namespace action_entry

/// Entry `index` (0 to 127). An index outside the table gives entry 0.
const ActionTableEntry& action_table(int index);

/// The number of the standard title of entry `index` (1 to 127).
int action_title_number(int index);

}  // namespace qvx::d

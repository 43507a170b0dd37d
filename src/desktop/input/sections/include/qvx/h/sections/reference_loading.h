#pragma once

// Filling the reference table from a cross-section of a QDB, adding and reading entries, and the variables
// a section's formulas use.

#include <span>
#include <string_view>

#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

/// Empties the table and the variable name list; no offset, factors 1, lookups by number.
void OND_REF_INI(ReferenceState& state);

/// The statuses of `OND_REF_LOAD` besides the read statuses (3 and more) it passes on.
namespace load_status {
inline constexpr int loaded = 0;
inline constexpr int parametric = 1;     ///< one describing record was kept instead of entries
inline constexpr int not_a_section = 3;  ///< the section kind is below 2
/// Read to its end, but the section holds more entries than the table: the rest, and the origin entry, are
/// not in it. Above every read status, so that it is neither the end of the section nor a failed read.
inline constexpr int table_full = 20;
}  // namespace load_status

/// Loads section `section` of database `database` into the table: every point and value of its items
/// becomes an entry with the rule stored ahead of it, and a closing origin entry (type 100, "0000", (0, 0))
/// follows. `status` receives `load_status`, or the read status (above 2) of a section that could not be read
/// to its end; the origin entry is appended then too. A section of more entries than the table holds keeps
/// the first 4,096, answers `load_status::table_full` and is reported (message 10514 with the entries taken
/// and the section).
void OND_REF_LOAD(ReferenceState& state, int database, int section, int& status);

/// Appends an entry: its current and base state from `y`, `z` and `values`, its rule from `value_list` (the
/// three reference numbers, a 0 word, then three expressions each ended by a 0 word) and `rule_code`. Names
/// after "#" in the expressions join the variable name list. Answers the entry's index, or -1 when the table
/// is full (nothing changes then).
int OND_REF_PUT(ReferenceState& state, int type, Word number, int sub_number, const float* y = nullptr,
                const float* z = nullptr, std::span<const Word> value_list = {}, const int* rule_code = nullptr,
                std::span<const float> values = {}, const int* item_flags = nullptr);

/// Finds an entry as `OND_REF_PUTS` does and gives its current point, values and item flags. With an
/// offset set, the base point shifted by the offset instead, never negated. y is multiplied by the scale
/// factor. Answers the entry's index, negated with the point for a negative number; 0 when none is found
/// (point (0, 0)); the sequence counter when a lookup in order ran past the last entry (point (0, 0)).
int OND_REF_GET(ReferenceState& state, int type, int number, int sub_number, float* y = nullptr, float* z = nullptr,
                std::span<float> values = {}, int* item_flags = nullptr);

/// Sets the offset that lookups add to base points; an offset of length 1e-4 or less, or with a coordinate that is
/// no finite number, is none.
void SET_REFOFFSET(ReferenceState& state, std::span<const float, 2> offset);

/// Adds the first `length` characters of `name` (16 characters, blank-filled) to the variable name list,
/// unless it holds them already or holds 1023 names.
void OND_REF_MARKVAR(ReferenceState& state, std::string_view name, int length);

/// Adds `name` (its first 16 characters, blank-filled) to the variable name list unless the list holds it
/// already. A list of `limit` names takes no further one: the first name left out since the last reset is
/// reported at `location` (message 10515 with the names kept and the target section).
void list_variable_name(ReferenceState& state, std::string_view name, std::size_t limit,
                        std::string_view location);

/// Writes the values of every listed variable to key (9, `section`) of database `database` as records of
/// type 97, one for each run of consecutive indices of at most 1020 values.
void OND_REF_SAVE_VAR(ReferenceState& state, int database, int section);

}  // namespace qvx::h::sections

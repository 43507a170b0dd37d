#pragma once

// What the cross-section reference routines ask of the core library besides records and text: numbered
// messages with their catalogue text inside a bracket that names where they come from, the values of the
// input-language variables by element, the point variables they publish, the variables a section stores in
// its own records, and two program information values.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "qvx/q/database.h"
#include "qvx/q/variables.h"

namespace qvx::q {

/// The scope of the variables that belong to the section being worked on, and of the published points.
inline constexpr int section_variable_scope = 9000000;

/// Opens a message bracket: until it is closed, messages issued without a location of their own carry
/// `location` (or the location of the bracket around it). Brackets nest.
void open_message_bracket(std::string_view location = {});
/// Closes the innermost bracket; nothing happens when none is open.
void close_message_bracket();
/// The number of brackets open.
int message_bracket_depth();
/// Closes every bracket: the state of a new process.
void reset_message_brackets();

/// Reports message `number` with its text from the catalogue (code: the number; in the output language), then
/// `detail` after a blank when it is not empty, and the integer values. An empty `location` takes that of the
/// innermost bracket. A number without a catalogue text reports `detail` alone.
void report_numbered_message(int number, std::string_view location, std::span<const int> integers = {},
                             std::string_view detail = {});

/// The kinds of variable `variable_value_at` reports.
namespace variable_kind {
inline constexpr int scalar = 0;
inline constexpr int list = 1;
}  // namespace variable_kind

/// One defined element of a variable, or why there is none.
struct VariableElement {
    /// `variable_kind` when an element was found; -2 when the variable is not set in the scope or has no
    /// defined element at or after the index asked for.
    int answer = -2;
    std::size_t index = 0;  ///< the element found: the first defined one at or after the index asked for
    double value = undefined_value;
};

/// The first defined element at or after `index` of the input-language variable `name` (owner 0) in `scope`.
VariableElement variable_value_at(const VariableStore& store, int scope, std::string_view name, std::size_t index);

/// Publishes the point (y, z) as the variable `name` of the section scope in the work database's store.
void publish_point_variable(std::string_view name, double y, double z);

/// Deletes the temporary variable set of an axis that a temporary evaluation left in the work database: its
/// copied records under key (3, `set`). The variables it published stay. Nothing is deleted while the work
/// database is current: the evaluation read the set there and copied nothing.
void delete_temporary_variable_set(int set);

/// The record kind of the value records of a section's variables.
inline constexpr Word section_value_kind = 97;

/// The section variable function. Code "a" makes the variables of the value records (kind 97) of key
/// `section_key` of database `index` the variables of `scope` (the scope is emptied first); code "b" changes
/// nothing further (the callers make their own look-ups afterwards). A record whose first index lies beyond
/// 1048576 is passed over. Answers the number of variables read, or
/// -1 for another code, a database that is not open or a key that cannot be read.
int section_variables(int scope, int index, Key section_key, std::string_view code);

/// A program information value: code "h" answers the one-letter setting 'h', code "999" the program's version.
/// Other codes answer 0.
int program_information(std::string_view code);

}  // namespace qvx::q

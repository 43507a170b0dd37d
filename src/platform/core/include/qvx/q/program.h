#pragma once

// What the design routines ask of the running program: its numbers and texts, an option level, and the
// notice that the design settings change with the database.

#include <string>
#include <string_view>

namespace qvx::q {

/// Program numbers the suite gives a meaning to.
namespace program_value {
inline constexpr int version = 999;  ///< the program's version number, as a four-digit number
inline constexpr int build = 990;    ///< the number of its build within the version
inline constexpr int name = 1000;    ///< (a text) the program's name, 16 characters at most
}  // namespace program_value

/// A numbered value of the running program: the numbered setting of that number (qvx/q/settings.h); the
/// version, while the program has not set it, is the release series times 100 (2600).
int program_number(int number);

/// A numbered text of the running program, as set by `set_program_text`; the name, while the program has
/// not set it, is its four-character tag without trailing blanks. Other numbers give "".
std::string program_text(int number);
void set_program_text(int number, std::string text);

/// The option level the program set with `set_option_level` (0 until then), whatever option is named.
int option_query(std::string_view option);
void set_option_level(int level);

/// Told by the design library around a change of database: -1 before it, the new database's index after it.
/// Before a change the design-code INI files read so far are forgotten, so the next look-ups read them again.
void ini_switch_notify(int database);

/// Forgets the texts and the option level the program set: the state of a process that has just started.
void reset_program_state();

}  // namespace qvx::q

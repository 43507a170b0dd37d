#pragma once
// The environment the process started with, as the system loader read it, and the values the loader took from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::os::detail {

/// The entries of the environment as the loader read them at the start, a name given twice standing twice. They are
/// taken as this library is loaded, which in a program linked with it is before any of the program's own code runs,
/// so that a later change of the environment changes nothing, as it changes nothing of the loader's search.
const std::vector<std::string>& startup_environment();

/// The variable `name` of startup_environment(): its last entry, as the loader takes LD_LIBRARY_PATH.
std::optional<std::string> startup_variable(std::string_view name);

/// The text the loader took for its tunable `tunable` ("glibc.cpu.hwcap_mask"): the last value given for it in any
/// GLIBC_TUNABLES ("name=value:name=value"), else the first entry of the variable `alias` ("LD_HWCAP_MASK").
std::optional<std::string> startup_tunable(std::string_view tunable, std::string_view alias);

/// A number as the loader reads one from the environment: blanks and tabs before it, a sign, "0x" for hexadecimal,
/// a leading "0" for octal, up to the first character that is no digit of its base; 0 where no digit starts it. One
/// that comes within a digit of the top of 64 bits is all bits set, whatever its sign.
std::uint64_t loader_number(std::string_view text);

}  // namespace qvx::os::detail

#pragma once
// Where the program and its modules are, and the user's private folder.

#include <filesystem>
#include <string_view>

namespace qvx::os {

/// The running program's file (from /proc/self/exe, read whole); empty if it cannot be read.
std::filesystem::path executable_path();

/// The full path of a loaded module (shared library or the program itself) whose file name is
/// `module_file_name`, such as "libqvx_os_26_x64.so". A name holding "/" must match the module's whole
/// path as it was loaded. Empty when no such module is loaded.
std::filesystem::path module_path(std::string_view module_file_name);

/// The user's private folder (mode 0700), which holds the registry and the named mutexes; the same as
/// registry::root().
std::filesystem::path private_folder();

}  // namespace qvx::os

#pragma once
// How the platform layer reports a failed system call.

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace qvx::os::detail {

/// Throws std::system_error for `error` (an errno value) with "<what> <path>" as its text.
[[noreturn]] inline void throw_system_error(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

}  // namespace qvx::os::detail

// The program's own folder, its modules and its environment variables.

#include <cstdlib>
#include <stdexcept>

#include "qvx/environment/environment.h"
#include "qvx/os/paths.h"
#include "utf8.h"

namespace qvx::app {

std::wstring env(const std::wstring& name) {
    const char* value = std::getenv(detail::to_utf8(name).c_str());
    // An unset variable and an empty one look the same to the caller. The value is copied into the
    // result, so a later change to the environment does not reach it.
    return value == nullptr ? std::wstring() : detail::from_utf8(value);
}

std::filesystem::path module_path(const std::wstring& module_name) {
    return qvx::os::module_path(detail::to_utf8(module_name));
}

std::filesystem::path executable_directory() {
    const auto executable = qvx::os::executable_path();
    // An empty path has an empty parent, which callers could take for a relative folder.
    if (executable.empty())
        throw std::runtime_error("Could not determine path to executable.");
    return executable.parent_path();
}

}  // namespace qvx::app

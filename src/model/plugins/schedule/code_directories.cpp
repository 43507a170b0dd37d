/*
 * Locates the folders and shape scripts of a code set, starting from the running program's own
 * folder. Every name is tested by is_plain_name before it is joined to a path, so a refused name
 * gives an empty result or false without a look at the disk.
 */
#include "code_directories.h"

#include <stdexcept>
#include <system_error>

namespace quorvex::model::cad {

std::filesystem::path executable_directory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        throw std::runtime_error("Could not determine path to executable.");
    return program.parent_path();
}

bool is_plain_name(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_path())
        return false;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& component : path) {
        if (component == "..")
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> code_directory(const std::string& code) {
    if (!is_plain_name(code))
        return std::nullopt;
    return executable_directory() / "data/cad/schedule/codes" / code;
}

bool has_shape_script(const std::optional<std::filesystem::path>& code_folder, const std::string& shape_code) {
    if (!code_folder || !is_plain_name(shape_code))
        return false;
    // With the error code, a failed lookup counts as no script instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(*code_folder / "shapes" / (shape_code + ".lua"), error);
}

}  // namespace quorvex::model::cad

/*
 * Locates the folder of run-time data files and resolves file names inside it. A folder set by the
 * caller wins; otherwise it is "data" beside the loaded library, worked out once and kept.
 */
#include "qvx/q/run_data.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "qvx/q/catalogue.h"
#include "qvx/q/design_ini.h"

namespace qvx::q {
namespace {

std::filesystem::path& chosen_folder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path folder_of_this_library() {
    // The function's own address leads dladdr to the binary that contains it. Symbolic links are
    // resolved where possible; otherwise the path is used as reported.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&folder_of_this_library), &info) == 0 || !info.dli_fname) {
        return {};
    }
    std::error_code error;
    const auto library = std::filesystem::weakly_canonical(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname).parent_path() : library.parent_path();
}

}  // namespace

std::filesystem::path run_data_folder() {
    if (!chosen_folder().empty()) {
        return chosen_folder();
    }
    static const std::filesystem::path beside_library = folder_of_this_library() / "data";
    return beside_library;
}

std::optional<std::filesystem::path> find_data_file(std::string_view name) {
    std::string relative(name);
    // Done before the path is split, so that "..\x" is also recognised as leaving the folder and
    // refused.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path path(relative);
    if (relative.empty() || path.is_absolute() ||
        std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; })) {
        return std::nullopt;
    }
    const std::filesystem::path found = run_data_folder() / path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(found, error)) {
        return std::nullopt;
    }
    return found;
}

void set_run_data_folder(std::filesystem::path folder) {
    chosen_folder() = std::move(folder);
    // Both are forgotten after the new folder is in place, so that neither keeps content from the
    // old one.
    forget_catalogue();
    forget_design_ini_files();
}

}  // namespace qvx::q

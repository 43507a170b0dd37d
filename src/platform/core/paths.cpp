/*
 * Brings a path to one spelling, absolute if `base` is, without its extension: "data\x.dat" under
 * "/w" becomes "/w/data/x" on a POSIX system.
 */
#include "qvx/q/paths.h"

#include <algorithm>
#include <filesystem>

namespace qvx::q {

std::string normalize_path(std::string_view path, std::string_view base) {
    std::string unified(path);
    std::replace(unified.begin(), unified.end(), '\\', '/');
    if (unified.empty()) return {};
    std::filesystem::path name(unified);
    if (name.is_relative()) {
        std::error_code failure;
        const std::filesystem::path from = base.empty() ? std::filesystem::current_path(failure)
                                                        : std::filesystem::path(std::string(base));
        name = from / name;
    }
    name = name.lexically_normal();
    // A trailing slash leaves an empty file name; dropping it makes "/w/x/" and "/w/x" the same.
    if (!name.has_filename()) name = name.parent_path();
    name.replace_extension();
    return name.string();
}

}  // namespace qvx::q

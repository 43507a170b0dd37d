/*
 * Looks a name up in an ordered list of folders and gives the first entry found, or an empty path.
 */
#include <system_error>

#include "qvx/environment/environment.h"
#include "utf8.h"

namespace qvx::app {
namespace {

bool entry_exists(const std::filesystem::path& path) {
    std::error_code error;
    // Links are followed, so a dangling one counts as missing; a folder counts as an entry, and a
    // failed look is no match rather than an exception.
    const auto type = std::filesystem::status(path, error).type();
    return type != std::filesystem::file_type::none && type != std::filesystem::file_type::not_found &&
           type != std::filesystem::file_type::unknown;
}

}  // namespace

std::filesystem::path PathGroup::find(const std::wstring& file_name) const {
    const std::filesystem::path name(detail::to_utf8(file_name));
    if (name.is_absolute())
        return entry_exists(name) ? name : std::filesystem::path();
    for (const auto& directory : directories) {
        auto candidate = directory / name;
        if (entry_exists(candidate))
            return candidate;
    }
    return {};
}

std::filesystem::path PathGroup::find(const std::string& file_name) const {
    return find(detail::from_utf8(file_name));
}

}  // namespace qvx::app

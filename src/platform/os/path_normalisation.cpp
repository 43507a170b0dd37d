#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "qvx/os/paths.h"

namespace qvx::os {
namespace {

std::vector<std::string_view> elements(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return parts;
}

// `kept` joined into a name, from the root where `rooted`.
std::string joined(const std::vector<std::string_view>& kept, bool rooted) {
    std::string name = rooted ? "/" : "";
    for (std::size_t index = 0; index < kept.size(); ++index) {
        name.append(index > 0 ? "/" : "").append(kept[index]);
    }
    return name;
}

// Whether `name` is a symbolic link: the system goes back by a ".." after it from the folder it names, not from
// the folder it lies in.
bool is_link(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

std::string normalise_path(const std::string& file_name) {
    const bool rooted = file_name.starts_with('/');
    std::vector<std::string_view> kept;
    for (const std::string_view element : elements(file_name)) {
        if (element.empty() || element == ".") {
            continue;
        }
        if (element == ".." && !kept.empty() && kept.back() != ".." && !is_link(joined(kept, rooted))) {
            kept.pop_back();
        } else {
            kept.push_back(element);
        }
    }
    const std::string normalised = joined(kept, rooted);
    return normalised.empty() ? "." : normalised;
}

}  // namespace qvx::os

#include "qvx/store/open_projects.h"

#include <string_view>

namespace qvx::store {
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

}  // namespace

std::string normalise_path(const std::string& file_name) {
    const bool rooted = file_name.starts_with('/');
    std::vector<std::string_view> kept;
    for (const std::string_view element : elements(file_name)) {
        if (element.empty() || element == ".") {
            continue;
        }
        if (element == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else {
            kept.push_back(element);
        }
    }
    std::string normalised = rooted ? "/" : "";
    for (std::size_t index = 0; index < kept.size(); ++index) {
        normalised.append(index > 0 ? "/" : "").append(kept[index]);
    }
    return normalised.empty() ? "." : normalised;
}

}  // namespace qvx::store

#include "paths.h"

namespace qdb_to_model {

std::filesystem::path absolute_from_current(const std::filesystem::path& path) {
    return path.is_absolute() ? path : std::filesystem::current_path() / path;
}

std::filesystem::path project_path(const std::filesystem::path& qdb, const std::string& output) {
    std::filesystem::path project = output.empty() ? qdb : absolute_from_current(output);
    return project.replace_extension(".quorvex_db");
}

}  // namespace qdb_to_model

#include "paths.h"

#include <stdexcept>
#include <system_error>

namespace qdb_to_model {

std::filesystem::path absolute_from_current(const std::filesystem::path& path) {
    return path.is_absolute() ? path : std::filesystem::current_path() / path;
}

std::filesystem::path project_path(const std::filesystem::path& qdb, const std::string& output) {
    std::filesystem::path project = output.empty() ? qdb : absolute_from_current(output);
    // A folder's name would become the hidden file ".quorvex_db" inside it.
    const std::filesystem::path name = project.filename();
    if (!(name.empty() || name == "." || name == ".."))
        return project.replace_extension(".quorvex_db");
    if (output.empty())
        throw std::runtime_error("The QDB " + qdb.string() + " names a folder, not a QDB file");
    throw std::runtime_error("The output " + output + " names a folder, not a project file");
}

void refuse_project_in_qdb(const std::filesystem::path& qdb, const std::filesystem::path& project) {
    // A project that does not exist yet cannot be the QDB.
    std::error_code not_both;
    if (std::filesystem::equivalent(qdb, project, not_both)) {
        throw std::runtime_error("The output " + project.string() + " is the QDB " + qdb.string() +
                                 " itself; name another output with --output");
    }
}

}  // namespace qdb_to_model

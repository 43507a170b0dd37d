#include "paths.h"

#include <qvx/os/paths.h>

#include <stdexcept>
#include <string_view>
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

namespace {

// The file beside which SQLite keeps the project's journal: the one its links lead to.
std::filesystem::path journalled_file(const std::filesystem::path& project) {
    try {
        return qvx::os::linked_file(project);
    } catch (const std::system_error&) {
        return project;  // links naming each other: the open fails anyway
    }
}

}  // namespace

void refuse_project_in_qdb(const std::filesystem::path& qdb, const std::filesystem::path& project) {
    // A project that does not exist yet cannot be the QDB.
    std::error_code not_both;
    if (std::filesystem::equivalent(qdb, project, not_both)) {
        throw std::runtime_error("The output " + project.string() + " is the QDB " + qdb.string() +
                                 " itself; name another output with --output");
    }
    // SQLite takes a file under the project's name with one of these endings for a journal left behind, and
    // deletes it or writes over it.
    constexpr std::string_view journal_endings[] = {"-journal", "-wal", "-shm"};
    for (const std::string_view ending : journal_endings) {
        std::filesystem::path journal = journalled_file(project);
        journal += std::string(ending);
        if (std::filesystem::equivalent(qdb, journal, not_both)) {
            throw std::runtime_error("The output " + project.string() + " would take the QDB " + qdb.string() +
                                     " for its journal; name another output with --output");
        }
    }
}

}  // namespace qdb_to_model

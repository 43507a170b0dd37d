#include "quorvex/cad_project/open_project_files.h"

#include <qvx/os/shared_folder_file.h>
#include <qvx/store/project_file.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cad_services_services.h"

namespace quorvex::model::cad {

void refuse_open_project_file(const std::filesystem::path& output) {
    // Another user's link in a shared folder could name any file of this user's, such as one the server keeps.
    if (qvx::os::leads_through_another_users_link(output)) {
        throw std::runtime_error("The output " + output.string() +
                                 " leads through another user's link in a shared folder; nothing was written");
    }
    const ProjectList open = ProjectManagerComm::SyncClient().list_(ListProjectRequest{});
    for (const ProjectInfo& project : open.projects) {
        // An output that does not exist yet is no project's file.
        std::error_code not_both;
        if (std::filesystem::equivalent(output, project.filename, not_both)) {
            throw std::runtime_error("The output " + output.string() + " is the file of the open project " +
                                     project.filename);
        }
    }
    // The stores of this process hold their files open under whatever names they bear since, as the manager's
    // list does not tell: an FEA project, a table store database, a project whose folder was renamed.
    if (const std::optional<std::string> held = qvx::store::held_project_file(output.string())) {
        throw std::runtime_error("The output " + output.string() + " is the file of the open project " + *held);
    }
    if (const std::optional<std::string> held = qvx::store::project_journalled_at(output.string())) {
        throw std::runtime_error("The output " + output.string() + " is the name of a journal of the open project " +
                                 *held + "; nothing was written");
    }
}

void refuse_relative_name(const std::filesystem::path& path, const std::string& what) {
    if (path.is_relative()) {
        throw std::runtime_error("The " + what + " " + path.string() +
                                 " is relative; a file is named to the server by its full path");
    }
}

}  // namespace quorvex::model::cad

#include "quorvex/cad_project/open_project_files.h"

#include <stdexcept>
#include <system_error>

#include "cad_services_services.h"

namespace quorvex::model::cad {

void refuse_open_project_file(const std::filesystem::path& output) {
    const ProjectList open = ProjectManagerComm::SyncClient().list_(ListProjectRequest{});
    for (const ProjectInfo& project : open.projects) {
        // An output that does not exist yet is no project's file.
        std::error_code not_both;
        if (std::filesystem::equivalent(output, project.filename, not_both)) {
            throw std::runtime_error("The output " + output.string() + " is the file of the open project " +
                                     project.filename);
        }
    }
}

}  // namespace quorvex::model::cad

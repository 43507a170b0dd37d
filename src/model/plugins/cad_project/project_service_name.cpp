/*
 * Turns down an identifier that has an entry in the registry but is not among the projects the
 * project manager lists as open.
 */
#include "quorvex/cad_project/project_service_name.h"

#include <qvx/rpc3/registry.h>

#include <algorithm>
#include <stdexcept>

#include "cad_services_services.h"

namespace quorvex::model::cad {

void refuse_service_that_is_no_project(const std::string& project_id) {
    // An identifier whose registry entry reads as empty passes here, before the project manager is
    // asked.
    if (qvx::rpc3::registry_read_string(project_id).empty())
        return;
    const ProjectList open = ProjectManagerComm::SyncClient().list_(ListProjectRequest{});
    const bool listed = std::any_of(open.projects.begin(), open.projects.end(),
                                    [&](const ProjectInfo& project) { return project.id == project_id; });
    if (!listed)
        throw std::runtime_error("The project " + project_id + " named is no open project but another service");
}

}  // namespace quorvex::model::cad

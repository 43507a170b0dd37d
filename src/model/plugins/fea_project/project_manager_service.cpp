/*
 * Keeps the set of open project files and answers requests about it. Opening a file yields the id
 * kept for that project, and listing copies the id and file name of each open project into the
 * reply.
 */
#include "project_manager_service.h"

#include <qvx/log/log.h>

namespace quorvex::model::fea {

ProjectManager_Service_Impl::ProjectManager_Service_Impl() : projects_(ProjectComm::Metadata::GlobalInstanceID) {
    QVX_LOG(0) << "Starting ProjectManager_Service_Impl";
    start_serving();
}

ProjectManager_Service_Impl::~ProjectManager_Service_Impl() {
    QVX_LOG(0) << "Stopping ProjectManager_Service_Impl";
    // The open projects are closed while the manager is still serving, and serving ends only after
    // that.
    projects_.close_all();
    QVX_LOG(0) << "Stopped ProjectManager_Service_Impl";
    stop_serving();
}

void ProjectManager_Service_Impl::open(quorvex::model::OpenProjectRequest request,
                                       quorvex::model::OpenProjectResponse& result) {
    result.id = projects_.open(request.filename);
}

void ProjectManager_Service_Impl::list_(quorvex::model::ListProjectRequest, quorvex::model::ProjectList& result) {
    for (const qvx::store::OpenProject& project : projects_.list()) {
        quorvex::model::ProjectInfo& info = result.projects.emplace_back();
        info.id = project.identifier;
        info.filename = project.file_name;
    }
}

}  // namespace quorvex::model::fea

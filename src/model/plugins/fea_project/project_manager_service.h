#pragma once
// The FEA project manager: opens project files and serves each through a project service of its own.

#include <qvx/store/project_manager_service.h>

#include "fea_services_services.h"
#include "project_service.h"

namespace quorvex::model::fea {

/// Serves "quorvex.model.fea.ProjectManager"; the projects are "quorvex.model.fea.Project:0", ":1"...
class ProjectManager_Service_Impl
    : public qvx::store::ProjectManagerService<ProjectManagerComm::SyncService, Project_Service_Impl> {
  public:
    ProjectManager_Service_Impl() : ProjectManagerService(ProjectComm::Metadata::GlobalInstanceID) {}
};

}  // namespace quorvex::model::fea

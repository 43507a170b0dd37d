#pragma once
// The CAD project manager: opens project files and serves each through a project service of its own.

#include <qvx/store/project_manager_service.h>

#include "cad_services_services.h"
#include "project_service.h"

namespace quorvex::model::cad {

/// Serves "quorvex.model.cad.ProjectManager"; the projects are "quorvex.model.cad.Project:0", ":1"...
class ProjectManager_Service_Impl
    : public qvx::store::ProjectManagerService<ProjectManagerComm::SyncService, Project_Service_Impl> {
  public:
    ProjectManager_Service_Impl() : ProjectManagerService(ProjectComm::Metadata::GlobalInstanceID) {}
};

}  // namespace quorvex::model::cad

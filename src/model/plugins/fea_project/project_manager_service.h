#pragma once
// The FEA project manager: opens project files and serves each through a project service of its own.

#include <qvx/store/open_projects.h>

#include "fea_services_services.h"
#include "project_service.h"

namespace quorvex::model::fea {

/// Serves "quorvex.model.fea.ProjectManager". Projects stay open until the manager is destroyed.
class ProjectManager_Service_Impl : public ProjectManagerComm::SyncService {
  public:
    ProjectManager_Service_Impl();
    /// Closes every project (their services go first), then withdraws the manager.
    ~ProjectManager_Service_Impl() override;

    /// Answers the identifier of the project serving the file, opening it when its normalised name is new.
    void open(quorvex::model::OpenProjectRequest request, quorvex::model::OpenProjectResponse& result) override;

    /// Every open project with its normalised file name, in the order they were opened.
    void list_(quorvex::model::ListProjectRequest request, quorvex::model::ProjectList& result) override;

  private:
    qvx::store::OpenProjects<Project_Service_Impl> projects_;
};

}  // namespace quorvex::model::fea

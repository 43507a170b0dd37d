#pragma once
// The project manager of a project store: opens project files and serves each through a project service
// of its own. A store names its manager after the generated manager base and its project service:
//
//     class ProjectManager_Service_Impl
//         : public qvx::store::ProjectManagerService<ProjectManagerComm::SyncService, Project_Service_Impl> {
//       public:
//         ProjectManager_Service_Impl() : ProjectManagerService(ProjectComm::Metadata::GlobalInstanceID) {}
//     };

#include <qvx/log/log.h>

#include <string>

#include "project_manager_types.h"
#include "qvx/store/open_projects.h"

namespace qvx::store {

/// Serves the manager's default identifier. Projects are named after `project_service` (":0", ":1"...) and
/// stay open until the manager is destroyed.
template <typename ManagerBase, typename Project>
class ProjectManagerService : public ManagerBase {
  public:
    explicit ProjectManagerService(const std::string& project_service) : projects_(project_service) {
        QVX_LOG(0) << "Starting ProjectManager_Service_Impl";
        this->start_serving();
    }

    /// Closes every project (their services go first), then withdraws the manager.
    ~ProjectManagerService() override {
        QVX_LOG(0) << "Stopping ProjectManager_Service_Impl";
        projects_.close_all();
        QVX_LOG(0) << "Stopped ProjectManager_Service_Impl";
        this->stop_serving();
    }

    /// Answers the identifier of the project serving the file, opening it when no project serves that file yet.
    void open(quorvex::model::OpenProjectRequest request, quorvex::model::OpenProjectResponse& result) override {
        result.id = projects_.open(request.filename);
    }

    /// Every open project with its normalised file name, in the order they were opened.
    void list_(quorvex::model::ListProjectRequest, quorvex::model::ProjectList& result) override {
        for (const OpenProject& project : projects_.list()) {
            quorvex::model::ProjectInfo& info = result.projects.emplace_back();
            info.id = project.identifier;
            info.filename = project.file_name;
        }
    }

  private:
    OpenProjects<Project> projects_;
};

}  // namespace qvx::store

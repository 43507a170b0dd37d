// The CAD project store as a model-server plug-in, listed as "cad_project_manager".

#include <qvx/app/service.h>

#include <memory>

#include "project_manager_service.h"

namespace quorvex::model::cad {
namespace {

class ProjectManagerPlugin : public qvx::app::IService {
  public:
    void start() override {
        auto manager = std::make_unique<ProjectManager_Service_Impl>();
        manager_ = std::move(manager);
    }

    void stop() override { manager_.reset(); }

  private:
    std::unique_ptr<ProjectManager_Service_Impl> manager_;
};

std::shared_ptr<qvx::app::IService> make_plugin() {
    return std::make_shared<ProjectManagerPlugin>();
}

}  // namespace
}  // namespace quorvex::model::cad

QVX_MODEL_SERVER_PLUGIN(quorvex::model::cad::make_plugin, cad_project_manager)

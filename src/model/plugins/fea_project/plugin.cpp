// The FEA project store as a model-server plug-in, listed as "fea_project_manager".

#include <qvx/app/service.h>

#include <memory>

#include "project_manager_service.h"

namespace quorvex::model::fea {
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
}  // namespace quorvex::model::fea

QVX_MODEL_SERVER_PLUGIN(quorvex::model::fea::make_plugin, fea_project_manager)

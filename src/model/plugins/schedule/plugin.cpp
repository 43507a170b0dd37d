// The schedule service as a model-server plug-in, listed as "cad_schedule".

#include <qvx/app/service.h>

#include <memory>

#include "schedule_service.h"

namespace quorvex::model::cad {
namespace {

class SchedulePlugin : public qvx::app::IService {
  public:
    // A service started before goes first: both would be announced under the same identifier.
    void start() override {
        service_.reset();
        service_ = std::make_unique<Schedule_Service_Impl>();
    }

    void stop() override { service_.reset(); }

  private:
    std::unique_ptr<Schedule_Service_Impl> service_;
};

std::shared_ptr<qvx::app::IService> make_plugin() {
    return std::make_shared<SchedulePlugin>();
}

}  // namespace
}  // namespace quorvex::model::cad

QVX_MODEL_SERVER_PLUGIN(quorvex::model::cad::make_plugin, cad_schedule)

// The generic table store as a model-server plug-in, listed as "db_v1".

#include <qvx/app/service.h>

#include <memory>

#include "database_service.h"

namespace quorvex::model::db {
namespace {

class DatabasePlugin : public qvx::app::IService {
  public:
    ~DatabasePlugin() override { stop(); }

    // The service's identifier can be announced by one object at a time, so an earlier one goes first.
    void start() override {
        service_.reset();
        service_ = std::make_unique<Database_Service_Impl>();
    }

    void stop() override { service_.reset(); }

  private:
    std::unique_ptr<Database_Service_Impl> service_;
};

std::shared_ptr<qvx::app::IService> make_plugin() {
    return std::make_shared<DatabasePlugin>();
}

}  // namespace
}  // namespace quorvex::model::db

QVX_MODEL_SERVER_PLUGIN(quorvex::model::db::make_plugin, db_v1)

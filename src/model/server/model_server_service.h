#pragma once
// The model server's control service: a client that started the server ends it with `stop`.

#include <boost/signals2/signal.hpp>
#include <functional>
#include <string>

#include "model_server_services.h"

namespace quorvex::model {

class ModelServer_Service_Impl : public ModelServerComm::SyncService {
  public:
    /// Connects `on_stop` to stop_requested and then starts serving, so that no `stop` can come before
    /// someone hears it.
    ModelServer_Service_Impl(const std::string& identifier, const std::function<void()>& on_stop);
    ~ModelServer_Service_Impl() override;

    /// Emits stop_requested, on the service's own thread; the request carries nothing.
    void stop(StopModelServer request) override;

    /// Emitted for every `stop` a client sends.
    boost::signals2::signal<void()> stop_requested;
};

}  // namespace quorvex::model

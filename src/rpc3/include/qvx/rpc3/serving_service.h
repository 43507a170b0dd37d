#pragma once
// The serving side that every generated SyncService shares.

#include <bond/comm/server.h>

#include <cstdint>
#include <memory>
#include <string>

#include "qvx/rpc3/service.h"

namespace qvx::rpc3 {

class RegistryEntry;

/// A service object that serves its methods on 127.0.0.1 and announces its port in the service registry
/// under its identifier.
///
/// Requests reach the object only while it is whole: the most-derived class calls start_serving() (of the
/// generated SyncService) as the last step of its constructor, and stop_serving() as the first step of its
/// destructor:
///
///     class ModelServer_Service_Impl : public ModelServerComm::SyncService {
///     public:
///         explicit ModelServer_Service_Impl(const std::string& id) : SyncService(id) { start_serving(); }
///         ~ModelServer_Service_Impl() override { stop_serving(); }
///         void stop(StopModelServer request) override;
///     };
///
/// All requests to one object are served on one thread of its own, one after another.
class ServingService : public Service {
  public:
    /// Stops serving, if the most-derived destructor has not done so already.
    ~ServingService() override;

    ServingService(const ServingService&) = delete;
    ServingService& operator=(const ServingService&) = delete;

    /// The port the service listens on; 0 while it does not serve.
    std::uint16_t port() const;

    /// Stops dispatching, waits until the call in progress has been answered, then deletes the registry
    /// value (only while it is still this object's). Does nothing when the object does not serve. Must
    /// not be called from one of the object's own methods.
    void stop_serving() noexcept;

  protected:
    explicit ServingService(const std::string& identifier);

    /// Listens on 127.0.0.1 at a port from next_port(), taking the next one while a port is in use or
    /// below 1024, serves `methods` under `service_name`, and writes the registry value. Throws when no
    /// port can be had (std::system_error: address_in_use once the counter has gone round every port) or
    /// the value cannot be written; nothing serves then. Calling it while serving does nothing.
    void serve(const std::string& service_name, bond::comm::MethodTable methods);

  private:
    std::unique_ptr<bond::comm::Server> server_;
    std::unique_ptr<RegistryEntry> entry_;
};

}  // namespace qvx::rpc3

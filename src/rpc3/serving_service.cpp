#include "qvx/rpc3/serving_service.h"

#include <bond/bond.h>
#include <qvx/log/log.h>

#include <system_error>

#include "qvx/rpc3/registry.h"
#include "rpc3_types.h"

namespace qvx::rpc3 {
namespace {

// Ports tried before registration gives up; other users' servers and parallel tests may hold some.
constexpr int max_port_attempts = 64;

const std::string loopback = "127.0.0.1";

// A port from the counter, never 0, which would let the system choose.
std::uint16_t take_port() {
    std::uint16_t port = next_port();
    while (port == 0)
        port = next_port();
    return port;
}

std::unique_ptr<bond::comm::Server> listen(const std::string& identifier, const bond::comm::MethodTable& methods,
                                           const std::string& service_name) {
    const auto log_failure = [identifier](std::string_view, std::string_view method, std::string_view reason) {
        QVX_LOG(3) << "Service " << identifier << ": " << std::string(method) << " failed: " << std::string(reason);
    };
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<bond::comm::Server>(loopback, take_port(),
                                                        bond::comm::ServiceTable{{service_name, methods}}, log_failure);
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::address_in_use || attempt == max_port_attempts)
                throw;
        }
    }
}

}  // namespace

ServingService::ServingService(const std::string& identifier) : Service(identifier) {}

ServingService::~ServingService() {
    stop_serving();
}

std::uint16_t ServingService::port() const {
    return server_ ? server_->port() : 0;
}

void ServingService::serve(const std::string& service_name, bond::comm::MethodTable methods) {
    if (server_)
        return;
    auto server = listen(id(), methods, service_name);
    ServiceReg announcement;
    announcement.port = server->port();
    // Written only once the server listens, so a client never finds a port that nobody serves yet.
    entry_ = std::make_unique<RegistryEntry>(id(), bond::to_json(announcement));
    server_ = std::move(server);
}

void ServingService::stop_serving() noexcept {
    if (!server_)
        return;
    server_->stop();
    entry_.reset();
    server_.reset();
}

}  // namespace qvx::rpc3

#include "qvx/rpc3/serving_service.h"

#include <bond/bond.h>
#include <qvx/log/log.h>

#include <system_error>

#include "qvx/rpc3/failed_requests.h"
#include "qvx/rpc3/registry.h"
#include "rpc3_types.h"

namespace qvx::rpc3 {
namespace {

// The counter goes once round all 65536 values before registration gives up: other users' servers and
// other programs may hold any number of ports of the range it starts in. Ports below this one are the
// system's well-known services', which no service of ours takes.
constexpr int counter_values = 65536;
constexpr std::uint16_t lowest_port = 1024;

const std::string loopback = "127.0.0.1";

std::system_error every_port_in_use() {
    return std::system_error(std::make_error_code(std::errc::address_in_use),
                             "Could not listen on " + loopback + " at any port from " + std::to_string(lowest_port) +
                                 " to 65535");
}

std::unique_ptr<bond::comm::Server> listen(const std::string& identifier, const bond::comm::MethodTable& methods,
                                           const std::string& service_name) {
    const auto log_failure = [identifier](std::string_view, std::string_view method, std::string_view reason) {
        QVX_LOG(3) << "Service " << identifier << ": " << std::string(method) << " failed: " << std::string(reason);
        note_failed_request(identifier, method, reason);
    };
    for (int taken = 0; taken < counter_values; ++taken) {
        const std::uint16_t port = next_port();
        if (port < lowest_port)
            continue;
        try {
            return std::make_unique<bond::comm::Server>(loopback, port,
                                                        bond::comm::ServiceTable{{service_name, methods}}, log_failure);
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::address_in_use)
                throw;
        }
    }
    throw every_port_in_use();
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
    forget_failed_requests(id());
}

}  // namespace qvx::rpc3

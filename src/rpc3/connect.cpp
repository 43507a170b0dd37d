#include <chrono>
#include <thread>

#include "qvx/rpc3/calls.h"
#include "qvx/rpc3/registry.h"
#include "rpc3_types.h"

namespace qvx::rpc3 {
namespace {

constexpr auto registry_poll = std::chrono::milliseconds(5);

}  // namespace

const bond::comm::Blob& empty_payload() {
    static const bond::comm::Blob empty = to_payload(Ping{});
    return empty;
}

std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier) {
    std::string text = registry_read_string(identifier);
    while (text.empty()) {
        std::this_thread::sleep_for(registry_poll);
        text = registry_read_string(identifier);
    }
    const auto announcement = bond::from_json<ServiceReg>(text);
    return bond::comm::Connection::connect("127.0.0.1", announcement.port);
}

}  // namespace qvx::rpc3

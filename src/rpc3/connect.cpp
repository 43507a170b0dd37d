#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "qvx/rpc3/calls.h"
#include "qvx/rpc3/registry.h"
#include "rpc3_types.h"

namespace qvx::rpc3 {
namespace {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

constexpr auto registry_poll = std::chrono::milliseconds(5);

// How long an announcement that refuses connections is tried again before the failure is reported.
// A service that is stopping has closed its port a moment before it withdraws its announcement.
constexpr int refused_announcement_retries = 200;

// The announcement of `identifier`, waiting while there is none, until the deadline where there is one.
std::string wait_for_announcement(const std::string& identifier, const Deadline& deadline) {
    std::string text = registry_read_string(identifier);
    if (text.empty()) {
        // No service can announce itself without the registry's folders: say which folder cannot be made rather
        // than wait for good.
        make_registry_folders(identifier);
    }
    while (text.empty()) {
        if (deadline && std::chrono::steady_clock::now() >= *deadline)
            throw std::runtime_error("No service is announced as \"" + identifier + "\".");
        std::this_thread::sleep_for(registry_poll);
        text = registry_read_string(identifier);
    }
    return text;
}

std::shared_ptr<bond::comm::Connection> connect_when_announced(const std::string& identifier,
                                                               const Deadline& deadline) {
    std::string text = wait_for_announcement(identifier, deadline);
    for (int retry = 0;; ++retry) {
        try {
            return bond::comm::Connection::connect("127.0.0.1", bond::from_json<ServiceReg>(text).port);
        } catch (const bond::comm::CommException&) {
            std::this_thread::sleep_for(registry_poll);
            std::string now = registry_read_string(identifier);
            if (now == text && retry == refused_announcement_retries)
                throw;
            if (now != text)
                retry = 0;
            text = now.empty() ? wait_for_announcement(identifier, deadline) : std::move(now);
        }
    }
}

}  // namespace

std::shared_ptr<std::vector<std::uint8_t>>& answer_room() {
    thread_local std::shared_ptr<std::vector<std::uint8_t>> room;
    return room;
}

std::shared_ptr<std::vector<std::uint8_t>>& request_room() {
    thread_local std::shared_ptr<std::vector<std::uint8_t>> room;
    return room;
}

const bond::comm::Blob& empty_payload() {
    static const bond::comm::Blob empty = to_payload(Ping{});
    return empty;
}

std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier) {
    return connect_when_announced(identifier, std::nullopt);
}

std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier,
                                                           std::chrono::milliseconds limit) {
    return connect_when_announced(identifier, std::chrono::steady_clock::now() + limit);
}

}  // namespace qvx::rpc3

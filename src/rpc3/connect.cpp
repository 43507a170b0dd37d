#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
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

// True for the identifier of one instance of a service, a name, a colon and a number, as "quorvex.model.cad.Project:3".
// Its server announces an instance before it gives out the identifier, so once a client has it, the instance is
// absent only where that server has ended; a later server may give the same number to another project.
bool names_an_instance(std::string_view identifier) {
    const auto colon = identifier.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == identifier.size())
        return false;
    const auto number = identifier.substr(colon + 1);
    return std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The token of the server each instance identifier named as this process was given it, or first connected to it.
struct KeptInstances {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> tokens;
};

KeptInstances& kept_instances() {
    static KeptInstances kept;
    return kept;
}

// How a token of an instance became known: as its identifier was given out, which replaces what was kept, or at a
// connect or in a list of instances, which keep only the first.
enum class Met { given_out, connected, listed };

void keep_instance(const std::string& identifier, const std::string& token, Met met) {
    if (!names_an_instance(identifier))
        return;
    KeptInstances& kept = kept_instances();
    const std::lock_guard lock(kept.mutex);
    if (met != Met::given_out)
        kept.tokens.try_emplace(identifier, token);
    else if (token.empty())
        kept.tokens.erase(identifier);  // nothing to tell another server's instance by
    else
        kept.tokens.insert_or_assign(identifier, token);
}

// Throws where `identifier` names an instance that this process knows from another server than the one announcing
// it now under `token`: a later server has given the number to another project since that server ended.
void refuse_instance_of_another_server(const std::string& identifier, const std::string& token) {
    if (token.empty() || !names_an_instance(identifier))
        return;
    KeptInstances& kept = kept_instances();
    const std::lock_guard lock(kept.mutex);
    const auto found = kept.tokens.find(identifier);
    if (found != kept.tokens.end() && found->second != token)
        throw std::runtime_error("No service is announced as \"" + identifier + "\".");
}

// The announcement of `identifier`, waiting while there is none, until the deadline where there is one. An
// instance that is not announced has ended with its server, so it is reported at once rather than awaited.
std::string wait_for_announcement(const std::string& identifier, const Deadline& deadline) {
    std::string text = registry_read_string(identifier);
    if (text.empty()) {
        // No service can announce itself without the registry's folders: say which folder cannot be made rather
        // than wait for good.
        make_registry_folders(identifier);
    }
    while (text.empty()) {
        if (names_an_instance(identifier) || (deadline && std::chrono::steady_clock::now() >= *deadline))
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
            // Read after the text: a token of the server whose port is being tried, or of a later one, whose
            // text the next round then takes.
            const std::string token = registry_read_instance_token(identifier);
            refuse_instance_of_another_server(identifier, token);
            auto connection = bond::comm::Connection::connect("127.0.0.1", bond::from_json<ServiceReg>(text).port);
            if (!token.empty())
                keep_instance(identifier, token, Met::connected);
            return connection;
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

void keep_instance_given_out(const std::string& identifier) {
    if (!names_an_instance(identifier))
        return;
    keep_instance(identifier, registry_read_instance_token(identifier), Met::given_out);
}

void keep_instance_listed(const std::string& identifier) {
    if (!names_an_instance(identifier))
        return;
    if (const std::string token = registry_read_instance_token(identifier); !token.empty())
        keep_instance(identifier, token, Met::listed);
}

std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier) {
    return connect_when_announced(identifier, std::nullopt);
}

std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier,
                                                           std::chrono::milliseconds limit) {
    return connect_when_announced(identifier, std::chrono::steady_clock::now() + limit);
}

}  // namespace qvx::rpc3

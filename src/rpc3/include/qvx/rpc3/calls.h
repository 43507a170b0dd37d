#pragma once
// What the generated service classes call: payloads in marshalled Compact Binary, the method table of a
// server, blocking calls of a client, and finding a service by its identifier.

#include <bond/bond.h>
#include <bond/comm/connection.h>
#include <bond/comm/server.h>

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/rpc3/request_encoding.h"

namespace qvx::rpc3 {

/// A record as a payload: marshalled Compact Binary.
template <typename Record>
bond::comm::Blob to_payload(const Record& record) {
    return bond::marshal(record);
}

/// The record of a payload, read in whichever binary protocol it is marshalled.
template <typename Record>
Record from_payload(std::span<const std::uint8_t> payload) {
    return bond::unmarshal<Record>(bond::InputBuffer(payload));
}

/// The memory in which this thread writes the answers of the methods it runs: a long answer leaves it to
/// the next once the server has sent it, so that answers of tens of megabytes do not take fresh memory
/// from the system each time.
std::shared_ptr<std::vector<std::uint8_t>>& answer_room();

/// The memory in which this thread writes the requests it sends, kept from one call to the next as the answers'
/// is: a request of tens of megabytes then finds its room already there, instead of growing a fresh one from
/// the system a few times over.
std::shared_ptr<std::vector<std::uint8_t>>& request_room();

/// The payload of an empty struct: what a method without result answers, and the request of a method
/// without request.
const bond::comm::Blob& empty_payload();

/// A method with request and result: decodes the request, lets `operation` fill a default-constructed
/// result, and encodes it.
template <typename Service, typename Request, typename Result>
bond::comm::Method method(Service& service, void (Service::*operation)(Request, Result&)) {
    return [&service, operation](std::span<const std::uint8_t> payload) {
        Result result{};
        (service.*operation)(from_payload<Request>(payload), result);
        return bond::marshal_into(answer_room(), result);
    };
}

/// A method that reads its request's payload itself, to begin its work before the whole request is
/// decoded; its result is encoded as method() encodes it.
template <typename Service, typename Result>
bond::comm::Method method_of_payload(Service& service,
                                     void (Service::*operation)(std::span<const std::uint8_t>, Result&)) {
    return [&service, operation](std::span<const std::uint8_t> payload) {
        Result result{};
        (service.*operation)(payload, result);
        return bond::marshal_into(answer_room(), result);
    };
}

/// A method with a request and no result: answers the empty struct.
template <typename Service, typename Request>
bond::comm::Method method(Service& service, void (Service::*operation)(Request)) {
    return [&service, operation](std::span<const std::uint8_t> payload) {
        (service.*operation)(from_payload<Request>(payload));
        return empty_payload();
    };
}

/// A method without request, with a result.
template <typename Service, typename Result>
bond::comm::Method method_without_request(Service& service, void (Service::*operation)(Result&)) {
    return [&service, operation](std::span<const std::uint8_t>) {
        Result result{};
        (service.*operation)(result);
        return bond::marshal_into(answer_room(), result);
    };
}

/// A method without request or result.
template <typename Service>
bond::comm::Method method_without_request(Service& service, void (Service::*operation)()) {
    return [&service, operation](std::span<const std::uint8_t>) {
        (service.*operation)();
        return empty_payload();
    };
}

/// Calls a method and returns its result; throws bond::comm::CommException (a std::runtime_error whose
/// text is the server's message) for an error answer. Every call here waits for its answer without a time-out,
/// so a server that keeps the connection and never answers holds its caller for good.
template <typename Result, typename Request>
Result call(bond::comm::Connection& connection, std::string_view service, std::string_view method,
            const Request& request) {
    return from_payload<Result>(
        connection.call(service, method, marshal_request(request_room(), request).span()).span());
}

/// Calls a method whose answer carries no result.
template <typename Request>
void call_void(bond::comm::Connection& connection, std::string_view service, std::string_view method,
               const Request& request) {
    connection.call(service, method, marshal_request(request_room(), request).span());
}

/// Calls a method without request, which is sent the empty struct.
template <typename Result>
Result call(bond::comm::Connection& connection, std::string_view service, std::string_view method) {
    return from_payload<Result>(connection.call(service, method, empty_payload().span()).span());
}

inline void call_void(bond::comm::Connection& connection, std::string_view service, std::string_view method) {
    connection.call(service, method, empty_payload().span());
}

/// Connects to the service announced under `identifier` in the service registry. While it is not
/// announced (or its announcement is stale), reads again every 5 ms, without a time-out; but the identifier of
/// one instance ("<name>:<number>", as a project's), which its server announces before giving it out, is refused
/// at once with "No service is announced as \"<identifier>\"." where it is not announced, its server having ended, and
/// so is one announced by another server than the one this process was given it by (keep_instance_given_out), first
/// saw it listed by (keep_instance_listed) or first connected to under it. Connects to
/// 127.0.0.1 at the announced port; the announced protocol and address are not used. Throws what the
/// Simple JSON reader throws for a value that is no ServiceReg, bond::comm::CommException when the
/// connection fails, and what make_registry_folders() throws where the registry's folders cannot be made.
std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier);

/// As connect_to_service, but gives up when nothing is announced under `identifier` within `limit`:
/// then throws std::runtime_error "No service is announced as \"<identifier>\".". For a service that is
/// already running, such as a project that a client has opened, where waiting longer cannot help.
std::shared_ptr<bond::comm::Connection> connect_to_service(const std::string& identifier,
                                                           std::chrono::milliseconds limit);

/// Takes the instance announced under `identifier` now ("<name>:<number>", as a project's) for the one this process
/// was just given the identifier for, as by a project manager's open: later connects under it are refused with "No
/// service is announced as \"<identifier>\"." where another server announces it, one that has given the number
/// out again after the server of this instance ended. A process that never calls it takes the instance it first
/// connects to. Does nothing for other identifiers.
void keep_instance_given_out(const std::string& identifier);

/// Takes the instance announced under `identifier` now for the one this process knows the identifier by, as a project
/// manager's list of open projects names it, unless the process knows the identifier from another server already:
/// it may still hold it for that server's instance, which a list cannot tell from the one listed, and stays refused
/// under it until given the identifier anew (keep_instance_given_out). Does nothing for other identifiers.
void keep_instance_listed(const std::string& identifier);

/// The limit for a service that runs already, such as a project opened before: its server announces it
/// before it answers the open, so it is absent only where the server has ended since or the name is
/// unknown, and the client is told so instead of waiting for a server that is gone.
constexpr std::chrono::milliseconds named_service_wait{5000};

}  // namespace qvx::rpc3

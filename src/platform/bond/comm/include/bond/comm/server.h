#pragma once
// The serving side of the Epoxy transport: a TCP listener whose connections carry requests to a table of
// services and methods.
//
// Payloads are bytes as they travel: a request's payload is handed to its method unchanged (marshalled
// Compact Binary), and the bytes a method returns are sent as the reply's payload. Which service and
// method a request goes to is decided by the qualified service name and the method name that it carries.
//
// Every server has exactly one I/O thread of its own: accepting, reading, calling the methods and
// writing all happen there, so the methods of one server never run at the same time, while different
// servers serve in parallel. A connection whose peer is a loopback socket of another user is closed as
// soon as it is accepted. A frame that breaks the protocol or its limits is answered with a protocol
// error and closes only its own connection; a request whose method fails gets an error reply and the
// connection goes on.

#include <bond/core/blob.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bond::comm {

/// The bytes of one payload, shared rather than copied.
using Blob = bond::blob;

/// One method of a service: takes the request's payload and returns the result's payload. A
/// CommException it throws is answered with its code and message, any other exception with
/// INTERNAL_SERVER_ERROR and an empty message.
using Method = std::function<Blob(std::span<const std::uint8_t> request)>;

/// The methods of one service, by method name.
using MethodTable = std::map<std::string, Method, std::less<>>;

/// The services of one server, by qualified service name ("quorvex.model.ModelServer").
using ServiceTable = std::map<std::string, MethodTable, std::less<>>;

/// Told why a method failed when the reply cannot say so: the service, the method, and the text of the
/// exception (which the client does not get). Called on the server's I/O thread.
using FailureLog = std::function<void(std::string_view service, std::string_view method, std::string_view reason)>;

/// The most bytes a frame may hold, its heads included; a peer refuses a larger one and closes the connection.
/// A method's result that would make a larger reply is answered as a failure of the method instead.
inline constexpr std::uint64_t largest_frame_bytes = std::uint64_t{2} << 30;

/// How long a connection may take to send the rest of a frame it has begun; one that stalls inside a frame
/// for longer is closed. Generous, since a request of hundreds of megabytes must fit; idle time between
/// frames is not limited.
inline constexpr std::chrono::milliseconds frame_time_limit = std::chrono::seconds(30);

class Server {
  public:
    /// Listens on `address` (a numeric IPv4 or IPv6 address) at `port` (0 lets the system choose) with
    /// SO_REUSEADDR, and starts serving `services`. A connection that has begun a frame and not completed it
    /// within `frame_limit` is closed. Throws std::system_error when it cannot listen; the code is
    /// std::errc::address_in_use when another socket has the port.
    Server(const std::string& address, std::uint16_t port, ServiceTable services, FailureLog failure_log = {},
           std::chrono::milliseconds frame_limit = frame_time_limit);

    /// Stops as stop() does.
    ~Server();

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// The port the server listens on.
    std::uint16_t port() const;

    /// Stops accepting and dispatching, waits until the call in progress has returned (from then on its
    /// method sees call_abandoned(), and one that runs long may end early) and the replies already made have
    /// been written (at most a short grace period for a peer that does not read), then
    /// closes every connection and ends the I/O thread. No method is called once this returns. Calling it
    /// again does nothing. Must not be called from a method of the same server.
    void stop() noexcept;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace bond::comm

#pragma once
// The calling side of the Epoxy transport: one TCP connection to a server, shared by any number of
// threads.
//
// A call sends one request frame and blocks, without a time-out, until its reply has come. Several calls
// may be under way at once; the replies are matched by conversation number. There is no I/O thread: a
// waiting caller reads the connection itself and hands the replies of the others to them, so a caller
// alone on the connection reads its own reply with no hand-over between threads.

#include <bond/core/blob.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bond/comm/error.h"

namespace bond::comm {

class Connection {
  public:
    /// Connects to `address` (numeric) at `port` and exchanges the configuration frames. Throws
    /// CommException with TRANSPORT_ERROR when the server cannot be reached or does not answer as one.
    static std::shared_ptr<Connection> connect(const std::string& address, std::uint16_t port);

    /// Closes the connection.
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Calls `method` of the service named `service` (its qualified name) with a request payload
    /// (marshalled Compact Binary) and returns the result's payload. Throws CommException: with the code
    /// and message of an error reply; with TRANSPORT_ERROR and "Request failed: connection closed" when the
    /// server closed the connection before answering, "Request failed: connection dropped" when the
    /// connection broke or the server broke the protocol, "Request failed to send" when the request could
    /// not be written or the connection had already ended.
    bond::blob call(std::string_view service, std::string_view method, std::span<const std::uint8_t> request);

  private:
    struct Impl;
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bond::comm

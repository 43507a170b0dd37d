#pragma once
// Error replies of the Epoxy transport.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace bond::comm {

/// The codes of an error reply, counting up from the bits 0xA0BD0000 of an int32.
enum class ErrorCode : std::int32_t {
    INTERNAL_SERVER_ERROR = static_cast<std::int32_t>(0xA0BD0000u),
    METHOD_NOT_FOUND,  // also for an unknown service
    INVALID_INVOCATION,
    TRANSPORT_ERROR,
    CONNECTION_SHUT_DOWN,
    MULTIPLE_ERRORS_OCCURRED,
};

/// An error reply, or a failure of the transport itself, with its code and message.
///
/// Thrown by a service method, it is answered with exactly this code and message; any other exception is
/// answered with INTERNAL_SERVER_ERROR and an empty message. On the client, `what()` is the message
/// exactly as the server sent it (empty for INTERNAL_SERVER_ERROR), so callers that catch
/// std::runtime_error see the server's text and nothing added.
class CommException : public std::runtime_error {
  public:
    CommException(std::int32_t code, const std::string& message) : std::runtime_error(message), code_(code) {}
    CommException(ErrorCode code, const std::string& message)
        : CommException(static_cast<std::int32_t>(code), message) {}

    /// The code as it travels: one of ErrorCode, or whatever a peer sent.
    std::int32_t code() const { return code_; }

  private:
    std::int32_t code_;
};

}  // namespace bond::comm

#pragma once
// The contents of Epoxy frames: configuration, messages (headers with payload or error) and protocol
// errors, encoded and classified.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bond/comm/error.h"
#include "frame.h"

namespace bond::comm::epoxy {

enum class MessageType : std::int32_t { request = 1, response = 2, event = 3 };

struct Headers {
    std::uint64_t conversation_id = 0;
    MessageType message_type = MessageType::request;
    std::string service_name;
    std::string method_name;
};

/// A frame that carries a message: its headers and either the payload or, in a response, the error.
struct Message {
    Headers headers;
    bool is_error = false;
    std::span<const std::uint8_t> body;  // the payload, or the error framelet's content
};

struct Configuration {};

struct ProtocolError {
    std::int32_t code = 0;
};

using Classified = std::variant<Configuration, Message, ProtocolError>;

/// What a frame is. Throws ProtocolViolation: protocol violated for an unknown framelet or one out of
/// place, malformed data for contents that do not decode.
Classified classify(const Frame& frame);

/// The configuration frame that both sides send first.
std::vector<std::uint8_t> configuration_frame();

/// A request, response or event frame with a payload (marshalled Compact Binary).
std::vector<std::uint8_t> message_frame(const Headers& headers, std::span<const std::uint8_t> payload);

/// The bytes of that frame before its payload of `payload_size` bytes, which are written right after them: a
/// payload of many megabytes goes out from where it was made, without a copy.
std::vector<std::uint8_t> message_head(const Headers& headers, std::size_t payload_size);

/// A response frame that carries an error in place of the payload.
std::vector<std::uint8_t> error_frame(std::uint64_t conversation_id, std::int32_t code, std::string_view message);

/// A frame that tells the peer why its connection is being closed.
std::vector<std::uint8_t> protocol_error_frame(ProtocolErrorCode code);

/// The code and message of an error framelet's content. Throws ProtocolViolation (malformed data).
CommException decode_error(std::span<const std::uint8_t> content);

}  // namespace bond::comm::epoxy

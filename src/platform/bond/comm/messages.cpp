/*
 * Translates between frames and the messages they carry. On the way in, classify() looks at the
 * first framelet's type, checks that the others are in their places and decodes the records; a
 * message's body stays a view into the frame, and an error body is decoded separately by
 * decode_error(). On the way out, each builder serializes its records into local blobs and has the
 * frame encoder copy them into one vector. Anything a peer sends that does not fit ends as a
 * ProtocolViolation, whose code separates undecodable contents from misplaced framelets.
 */
#include "messages.h"

#include <bond/bond.h>

#include "epoxy_types.h"

namespace bond::comm::epoxy {
namespace {

[[noreturn]] void malformed(const char* what) {
    throw ProtocolViolation(ProtocolErrorCode::malformed_data, what);
}

// A framelet's record in bare Fast Binary; a damaged one is malformed data.
template <typename Record>
Record read_fast(std::span<const std::uint8_t> content) {
    try {
        return bond::deserialize<Record, bond::FastBinary>(bond::InputBuffer(content));
    } catch (const bond::Exception&) {
        malformed("a record that does not decode");
    }
}

// The returned span points into `storage`, which the caller must keep alive until the frame has
// been encoded. Each record of a frame therefore needs a blob of its own.
template <typename Record>
std::span<const std::uint8_t> write_fast(const Record& record, bond::blob& storage) {
    storage = bond::serialize<bond::FastBinary>(record);
    return storage.span();
}

Headers decode_headers(std::span<const std::uint8_t> content) {
    const auto wire = read_fast<EpoxyHeaders>(content);
    // Checked while still a plain integer, so that no value outside the three enumerators gets
    // into MessageType.
    if (wire.message_type < 1 || wire.message_type > 3)
        malformed("unknown message type");
    return {wire.conversation_id, static_cast<MessageType>(wire.message_type), wire.service_name, wire.method_name};
}

[[noreturn]] void violated(const char* what) {
    throw ProtocolViolation(ProtocolErrorCode::protocol_violated, what);
}

Message classify_message(const Frame& frame) {
    Message message;
    message.headers = decode_headers(frame[0].content);
    // `next` walks past the headers and at most one layer_data framelet, whose content is ignored.
    // For headers, layer data and payload it stops at 2, and the closing check 2 + 1 == 3 holds; a
    // fourth framelet would fail it.
    std::size_t next = 1;
    if (next < frame.size() && frame[next].type == FrameletType::layer_data)
        ++next;
    if (next == frame.size())
        violated("message without payload");
    const Framelet& body = frame[next];
    // An error may stand in for the payload only in a response; in a request or an event it falls
    // through to the violation below.
    if (body.type == FrameletType::error && message.headers.message_type == MessageType::response) {
        message.is_error = true;
    } else if (body.type != FrameletType::payload) {
        violated("unexpected framelet");
    }
    message.body = body.content;
    if (next + 1 != frame.size())
        violated("framelet after the payload");
    return message;
}

}  // namespace

// The frame must hold at least one framelet, which FrameReader::next() ensures by refusing a count
// of zero. The result's body is valid only as long as the frame's own views.
Classified classify(const Frame& frame) {
    switch (frame.front().type) {
        case FrameletType::configuration:
            if (frame.size() != 1)
                violated("framelet after the configuration");
            // The decoded record is dropped; it is read only so that a damaged configuration is
            // refused.
            read_fast<EpoxyConfig>(frame.front().content);
            return Configuration{};
        case FrameletType::protocol_error:
            if (frame.size() != 1)
                violated("framelet after the protocol error");
            // The qualified name picks the record that travels, since the plain name means this
            // namespace's own struct.
            return ProtocolError{read_fast<comm::ProtocolError>(frame.front().content).error_code};
        case FrameletType::headers:
            return classify_message(frame);
        default:
            violated("unexpected framelet");
    }
}

std::vector<std::uint8_t> configuration_frame() {
    bond::blob storage;
    return encode_frame({{FrameletType::configuration, write_fast(EpoxyConfig{}, storage)}});
}

std::vector<std::uint8_t> message_frame(const Headers& headers, std::span<const std::uint8_t> payload) {
    // The head already declares payload.size(), so the bytes appended next complete the frame.
    std::vector<std::uint8_t> frame = message_head(headers, payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::vector<std::uint8_t> message_head(const Headers& headers, std::size_t payload_size) {
    EpoxyHeaders wire;
    wire.conversation_id = headers.conversation_id;
    wire.message_type = static_cast<std::int32_t>(headers.message_type);
    wire.service_name = headers.service_name;
    wire.method_name = headers.method_name;
    bond::blob storage;
    return encode_frame_head({{FrameletType::headers, write_fast(wire, storage)}}, FrameletType::payload, payload_size);
}

std::vector<std::uint8_t> error_frame(std::uint64_t conversation_id, std::int32_t code, std::string_view message) {
    EpoxyHeaders headers;
    headers.conversation_id = conversation_id;
    headers.message_type = static_cast<std::int32_t>(MessageType::response);
    Error error;
    error.error_code = code;
    error.message = message;
    bond::blob header_storage;
    // Unlike the headers, which are bare Fast Binary, the error is marshalled: a header naming the
    // protocol precedes the record, and decode_error() checks it.
    const bond::blob error_bytes = bond::marshal(error);
    return encode_frame(
        {{FrameletType::headers, write_fast(headers, header_storage)}, {FrameletType::error, error_bytes.span()}});
}

std::vector<std::uint8_t> protocol_error_frame(ProtocolErrorCode code) {
    comm::ProtocolError error;
    error.error_code = static_cast<std::int32_t>(code);
    bond::blob storage;
    return encode_frame({{FrameletType::protocol_error, write_fast(error, storage)}});
}

CommException decode_error(std::span<const std::uint8_t> content) {
    Error error;
    try {
        bond::InputBuffer input(content);
        // The marshal header has to be consumed first, so that the record is read from the right
        // position. The ProtocolViolation thrown for another protocol is no bond::Exception and
        // passes the handler below unchanged.
        if (bond::read_marshal_header(input) != bond::COMPACT_PROTOCOL)
            malformed("an error not in Compact Binary");
        bond::deserialize<bond::CompactBinary>(input, error);
    } catch (const bond::Exception&) {
        malformed("an error that does not decode");
    }
    // Returned rather than thrown, so the caller decides where the peer's error surfaces.
    return CommException(error.error_code, error.message);
}

}  // namespace bond::comm::epoxy

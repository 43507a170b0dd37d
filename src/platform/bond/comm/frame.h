#pragma once
// Epoxy frames: a uint16 count of framelets, each a uint16 type, a uint32 size and that many bytes.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "bond/comm/server.h"
#include "bond/core/blob.h"

namespace bond::comm::epoxy {

enum class FrameletType : std::uint16_t {
    configuration = 0x4743,
    headers = 0x5248,
    layer_data = 0x594C,
    payload = 0x4450,
    error = 0x4445,
    protocol_error = 0x5245,
};

/// The codes of a protocol error frame.
enum class ProtocolErrorCode : std::int32_t {
    protocol_violated = 3,
    malformed_data = 4,
    limit_exceeded = 5,
    bad_handshake = 6,
    bad_conversation_id = 8,
};

/// A frame that breaks the protocol; the connection answers with `code` and closes.
class ProtocolViolation : public std::runtime_error {
  public:
    ProtocolViolation(ProtocolErrorCode code, const char* what) : std::runtime_error(what), code_(code) {}
    ProtocolErrorCode code() const { return code_; }

  private:
    ProtocolErrorCode code_;
};

// A peer could otherwise make us keep any number of framelets apart.
inline constexpr std::size_t max_framelets = 16;
// Real requests reach hundreds of megabytes; no frame is larger than this.
inline constexpr std::uint64_t max_frame_bytes = largest_frame_bytes;
// Bytes asked of a socket at once between frames and at the start of one. While a longer frame arrives, a read
// asks for as many again as have arrived of it, so that its buffer still grows only as bytes arrive.
inline constexpr std::size_t receive_chunk = 64 * 1024;

struct Framelet {
    FrameletType type;
    std::span<const std::uint8_t> content;
};

using Frame = std::vector<Framelet>;

/// The bytes of one frame, to be written in one call.
std::vector<std::uint8_t> encode_frame(std::initializer_list<Framelet> framelets);

/// The bytes of a frame of `framelets` and then one of type `last` and `last_size` bytes, up to that last
/// framelet's content, which the caller writes after them.
std::vector<std::uint8_t> encode_frame_head(std::initializer_list<Framelet> framelets, FrameletType last,
                                            std::size_t last_size);

/// Cuts a stream of bytes into frames. The buffer grows only as bytes arrive, whatever sizes a frame
/// declares.
class FrameReader {
  public:
    /// Room for up to `size` bytes at the end of the buffer, to be filled and then committed.
    std::span<std::uint8_t> prepare(std::size_t size);
    /// Room for the next read from a socket: receive_chunk bytes, or, while a frame arrives whose framelet heads
    /// next() has seen, the bytes it still lacks, but at most as many as have arrived of it. A frame of tens of
    /// megabytes then takes a few dozen reads rather than a thousand.
    std::span<std::uint8_t> prepare_read();
    void commit(std::size_t received);

    /// The next whole frame, or nothing while more bytes are needed. Its framelets view the buffer and
    /// stay valid until the next call of prepare() or next(). Throws ProtocolViolation for a frame
    /// without framelets (malformed data) or beyond the limits above (limit exceeded).
    std::optional<Frame> next();

    /// Bytes received and not yet handed out as a frame.
    std::size_t buffered() const { return end_ - begin_; }

    /// `content`, which lies in the frame handed out last, as a blob that shares the buffer instead of
    /// copying the bytes. While such a blob lives, the reader goes on in a buffer of its own.
    bond::blob share(std::span<const std::uint8_t> content) const;

  private:
    void compact();
    void leave_shared_buffer();

    std::shared_ptr<std::vector<std::uint8_t>> buffer_ = std::make_shared<std::vector<std::uint8_t>>();
    std::size_t begin_ = 0;     // start of the first frame not yet handed out
    std::size_t end_ = 0;       // end of the bytes received
    std::size_t consumed_ = 0;  // bytes of the frame handed out last, released at the next call
    std::size_t lacking_ = 0;   // bytes that the first frame not handed out is known to lack
};

}  // namespace bond::comm::epoxy

#pragma once
// A plain TCP client for tests that speak to a server byte by byte.

#include <bond/core/blob.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace bond::comm::testing {

/// The bytes written in hexadecimal, separated by spaces: "02 00 48 52".
std::vector<std::uint8_t> hex(std::string_view text);

/// The bytes of a text.
std::vector<std::uint8_t> text_bytes(std::string_view text);

/// The bytes of a payload, to compare; and a payload holding a copy of bytes.
std::vector<std::uint8_t> bytes(const bond::blob& payload);
bond::blob payload_of(std::span<const std::uint8_t> bytes);

class RawSocket {
  public:
    explicit RawSocket(std::uint16_t port);
    ~RawSocket();

    void send(const std::vector<std::uint8_t>& bytes);

    /// One whole frame as it arrived, or empty when the server closed the connection first.
    std::vector<std::uint8_t> read_frame();

    /// Tells the server that nothing more will be sent.
    void shut_down_sending();

    /// True when the server closes the connection within a few seconds, after any bytes it still sends.
    bool closed_by_server();

  private:
    bool read_exactly(std::uint8_t* data, std::size_t size);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bond::comm::testing

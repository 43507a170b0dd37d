/*
 * Moves raw bytes over a TCP connection to a server on this machine and turns hexadecimal, text
 * and payloads into byte vectors. Constructing a RawSocket connects it. A frame's lengths come
 * from the bytes already received, so frames are read in the order the server sends them.
 */
#include "raw_socket.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <stdexcept>

namespace bond::comm::testing {

namespace asio = boost::asio;

std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // Steps over two digits or one space at a time: in "02 00" the index goes 0, 2, 3, 5.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

std::vector<std::uint8_t> text_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> bytes(const bond::blob& payload) {
    return {payload.begin(), payload.end()};
}

bond::blob payload_of(std::span<const std::uint8_t> bytes) {
    return bond::blob(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

struct RawSocket::Impl {
    // The socket is built on io, so io is declared first and destroyed last.
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
};

RawSocket::RawSocket(std::uint16_t port) : impl_(std::make_unique<Impl>()) {
    impl_->socket.connect({asio::ip::make_address("127.0.0.1"), port});
    // A test that waits for bytes that never come fails instead of hanging.
    const timeval timeout{5, 0};
    setsockopt(impl_->socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

RawSocket::~RawSocket() = default;

void RawSocket::send(const std::vector<std::uint8_t>& bytes) {
    boost::system::error_code ignored;  // the server may already have closed
    asio::write(impl_->socket, asio::buffer(bytes), ignored);
}

bool RawSocket::read_exactly(std::uint8_t* data, std::size_t size) {
    boost::system::error_code error;
    asio::read(impl_->socket, asio::buffer(data, size), error);
    return !error;
}

std::vector<std::uint8_t> RawSocket::read_frame() {
    std::vector<std::uint8_t> frame(2);
    if (!read_exactly(frame.data(), 2))
        return {};
    // Low byte first: 02 00 announces two parts, each a head of six bytes followed by its data.
    const std::size_t count = frame[0] | frame[1] << 8;
    for (std::size_t i = 0; i < count; ++i) {
        // An offset stays valid when resize moves the bytes; a pointer would not.
        const std::size_t head = frame.size();
        frame.resize(head + 6);
        if (!read_exactly(frame.data() + head, 6))
            return {};
        // The size fills the last four bytes of the head: 38 00 00 00 is 56.
        const std::size_t size =
            frame[head + 2] | frame[head + 3] << 8 | frame[head + 4] << 16 | std::size_t{frame[head + 5]} << 24;
        frame.resize(head + 6 + size);
        if (!read_exactly(frame.data() + head + 6, size))
            return {};
    }
    return frame;
}

void RawSocket::shut_down_sending() {
    shutdown(impl_->socket.native_handle(), SHUT_WR);
}

bool RawSocket::closed_by_server() {
    std::uint8_t byte = 0;
    for (;;) {
        // Bytes that still arrive are dropped one by one until the stream ends.
        const ssize_t received = recv(impl_->socket.native_handle(), &byte, 1, 0);
        if (received == 0)
            return true;
        // A reset counts as closed; running into the receive timeout ends here too and gives
        // false.
        if (received < 0)
            return errno == ECONNRESET;
    }
}

}  // namespace bond::comm::testing

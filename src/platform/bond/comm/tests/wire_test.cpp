// The bytes a server sends, compared with frames derived by hand from the published format.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "bond/comm/server.h"
#include "raw_socket.h"

namespace bond::comm {
namespace {

using testing::hex;
using testing::RawSocket;
using testing::text_bytes;

// One part with one byte of data: the count 1, two bytes, the size 1 in four bytes, then 00.
const auto configuration = hex("01 00 43 47 01 00 00 00 00");
const auto empty_struct = hex("43 42 01 00 00");

// The first part's size, 38, is 56 bytes: 22 from the first literal, 25 of the service name, 4 and
// 4 for the method, and the 00 that opens the last literal. A longer name changes both this size
// and the length byte before the name, 19 for 25 characters.
std::vector<std::uint8_t> stop_request() {
    auto frame = hex("02 00 48 52 38 00 00 00 06 00 00 01 00 00 00 00 00 00 00 10 01 00 01 00 00 00 09 02 00 19");
    const auto service = text_bytes("quorvex.model.ModelServer");
    frame.insert(frame.end(), service.begin(), service.end());
    const auto method = hex("09 03 00 04");
    frame.insert(frame.end(), method.begin(), method.end());
    const auto stop = text_bytes("stop");
    frame.insert(frame.end(), stop.begin(), stop.end());
    const auto rest = hex("00 50 44 05 00 00 00 43 42 01 00 00");
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

TEST(EpoxyWire, AnswersTheConfigurationAndAStopRequestByteForByte) {
    // Declared ahead of the server, whose handler fills it by reference, so that it outlives the
    // server.
    std::vector<std::uint8_t> received;
    Server server("127.0.0.1", 0, {{"quorvex.model.ModelServer", {{"stop", [&](std::span<const std::uint8_t> request) {
                                                                       received.assign(request.begin(), request.end());
                                                                       return testing::payload_of(empty_struct);
                                                                   }}}}});
    RawSocket client(server.port());
    client.send(configuration);
    EXPECT_EQ(client.read_frame(), configuration);
    client.send(stop_request());
    // The second part, of five bytes, is the payload the handler returned.
    EXPECT_EQ(client.read_frame(), hex("02 00 48 52 13 00 00 00 06 00 00 01 00 00 00 00 00 00 00 10 01 00 02 00 00 00 "
                                       "00 50 44 05 00 00 00 43 42 01 00 00"));
    EXPECT_EQ(received, empty_struct);
}

// The exception's text reaches the logging callback, while the client gets a second part of 0B, or
// 11, bytes that does not contain it.
TEST(EpoxyWire, AnswersAFailedMethodWithAnInternalErrorWithoutMessage) {
    std::string logged;
    Server server("127.0.0.1", 0,
                  {{"quorvex.model.ModelServer",
                    {{"stop", [](std::span<const std::uint8_t>) -> Blob { throw std::runtime_error("disk full"); }}}}},
                  [&](std::string_view, std::string_view, std::string_view reason) { logged = reason; });
    RawSocket client(server.port());
    client.send(configuration);
    // Takes the reply to the configuration off the stream; left there, it would be what the next
    // read_frame returns.
    client.read_frame();
    client.send(stop_request());
    EXPECT_EQ(client.read_frame(), hex("02 00 48 52 13 00 00 00 06 00 00 01 00 00 00 00 00 00 00 10 01 00 02 00 00 00 "
                                       "00 45 44 0B 00 00 00 43 42 01 00 10 FF FF 97 F4 0B 00"));
    EXPECT_EQ(logged, "disk full");
}

}  // namespace
}  // namespace bond::comm

// Frames that break the protocol or its limits close their own connection with the right protocol
// error, and the server goes on serving others.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bond/comm/connection.h"
#include "bond/comm/server.h"
#include "frame.h"
#include "messages.h"
#include "qvx/os/process.h"
#include "raw_socket.h"

namespace bond::comm {
namespace {

using epoxy::ProtocolErrorCode;
using testing::bytes;
using testing::hex;
using testing::RawSocket;

const std::string service_name = "qvx.test.Echo";
// One framelet with a single byte of content. Sent first it opens a connection; sent again it is a
// violation, which one of the cases below uses.
const auto configuration = hex("01 00 43 47 01 00 00 00 00");

ServiceTable echo_service() {
    return {
        {service_name, {{"echo", [](std::span<const std::uint8_t> request) { return testing::payload_of(request); }}}}};
}

std::vector<std::uint8_t> request(std::string_view method = "echo") {
    return epoxy::message_frame({1, epoxy::MessageType::request, service_name, std::string(method)},
                                hex("43 42 01 00 00"));
}

// Builds the exact frame the server must send for `code`. The content is three bytes, the code and
// four more, which makes the eight that the framelet's head declares.
std::vector<std::uint8_t> protocol_error(ProtocolErrorCode code) {
    auto frame = hex("01 00 45 52 08 00 00 00 10 00 00");
    frame.push_back(static_cast<std::uint8_t>(code));
    const auto rest = hex("00 00 00 00");
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

// A headers framelet whose field 9 holds structs nested `depth` levels deep.
std::vector<std::uint8_t> deeply_nested_headers(int depth) {
    std::vector<std::uint8_t> headers = hex("10 01 00 01 00 00 00");
    for (int level = 0; level < depth; ++level) {
        // The outermost struct is field 9 of the headers, and each further one is field 1 of the
        // struct around it.
        const auto field = hex(level == 0 ? "0A 09 00" : "0A 01 00");
        headers.insert(headers.end(), field.begin(), field.end());
    }
    // One zero ends each nested struct and one more the headers themselves, so the bytes are well
    // formed at any depth and only the nesting can be refused. A depth of 70 gives 7 + 210 + 71 =
    // 288 bytes.
    headers.insert(headers.end(), depth + 1, 0x00);
    const auto payload = hex("43 42 01 00 00");
    return epoxy::encode_frame({{epoxy::FrameletType::headers, headers}, {epoxy::FrameletType::payload, payload}});
}

TEST(EpoxyHostileFrames, CloseTheirConnectionWithTheRightProtocolError) {
    struct Case {
        const char* name;
        bool configured;
        std::vector<std::uint8_t> bytes;
        ProtocolErrorCode code;
    };
    // Some cases are broken in their bytes, others in their order. The request before the
    // configuration, the second configuration and the response are well-formed frames, which the
    // server refuses because of the connection's state or the direction they came from.
    const Case cases[] = {
        {"request before the configuration", false, request(), ProtocolErrorCode::bad_handshake},
        {"no framelets", true, hex("00 00"), ProtocolErrorCode::malformed_data},
        {"seventeen framelets", true, hex("11 00"), ProtocolErrorCode::limit_exceeded},
        {"a framelet beyond 2 GiB", true, hex("01 00 50 44 01 00 00 80"), ProtocolErrorCode::limit_exceeded},
        {"unknown framelet", true, hex("01 00 99 99 00 00 00 00"), ProtocolErrorCode::protocol_violated},
        {"payload without headers", true, hex("01 00 50 44 01 00 00 00 00"), ProtocolErrorCode::protocol_violated},
        {"headers without payload", true, hex("01 00 48 52 08 00 00 00 10 01 00 01 00 00 00 00"),
         ProtocolErrorCode::protocol_violated},
        {"truncated headers", true, hex("02 00 48 52 03 00 00 00 10 01 00 50 44 01 00 00 00 00"),
         ProtocolErrorCode::malformed_data},
        {"unknown message type", true, hex("02 00 48 52 08 00 00 00 10 01 00 07 00 00 00 00 50 44 01 00 00 00 00"),
         ProtocolErrorCode::malformed_data},
        {"error in a request", true, hex("02 00 48 52 08 00 00 00 10 01 00 01 00 00 00 00 45 44 01 00 00 00 00"),
         ProtocolErrorCode::protocol_violated},
        {"framelet after the payload", true,
         hex("03 00 48 52 08 00 00 00 10 01 00 01 00 00 00 00 50 44 01 00 00 00 00 50 44 01 00 00 00 00"),
         ProtocolErrorCode::protocol_violated},
        {"count beyond the data", true,
         hex("02 00 48 52 11 00 00 00 10 01 00 01 00 00 00 0B 09 00 03 FF FF FF FF 0F 00 50 44 01 00 00 00 00"),
         ProtocolErrorCode::malformed_data},
        {"nesting beyond 64 levels", true, deeply_nested_headers(70), ProtocolErrorCode::malformed_data},
        {"second configuration", true, configuration, ProtocolErrorCode::protocol_violated},
        {"response from the client", true, hex("02 00 48 52 08 00 00 00 10 01 00 02 00 00 00 00 50 44 01 00 00 00 00"),
         ProtocolErrorCode::bad_conversation_id},
    };
    // One server takes all the cases in turn, so damage done by one of them would show in those
    // after it.
    Server server("127.0.0.1", 0, echo_service());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawSocket client(server.port());
        if (c.configured) {
            client.send(configuration);
            // Takes the server's own configuration off the stream, so that the next frame read is
            // the answer to the bytes under test.
            client.read_frame();
        }
        client.send(c.bytes);
        EXPECT_EQ(client.read_frame(), protocol_error(c.code));
        // The server closes only after the error frame has been written, which is why the client
        // can read the error first and then the end.
        EXPECT_TRUE(client.closed_by_server());
    }
    // A new connection is needed here, as those of the cases are closed.
    EXPECT_EQ(bytes(Connection::connect("127.0.0.1", server.port())->call(service_name, "echo", hex("01"))), hex("01"));
}

TEST(EpoxyHostileFrames, AcceptsNestingUpTo64Levels) {
    Server server("127.0.0.1", 0, echo_service());
    RawSocket client(server.port());
    client.send(configuration);
    client.read_frame();
    // The headers are a level themselves, so 63 structs inside them reach the limit of 64 exactly.
    client.send(deeply_nested_headers(63));
    const auto answer = client.read_frame();
    ASSERT_GE(answer.size(), 16u);
    // Sixteen bytes cover the framelet count, the first head and the eight bytes of headers. What
    // follows depends on the outcome of the call, which does not matter here.
    EXPECT_EQ(std::vector(answer.begin(), answer.begin() + 16), hex("02 00 48 52 08 00 00 00 10 01 00 02 00 00 00 00"))
        << "a response, not a protocol error";
}

TEST(EpoxyHostileFrames, ThousandsOfDamagedAndTruncatedFramesLeaveTheServerServing) {
    Server server("127.0.0.1", 0, echo_service());
    const auto valid = request();
    // The fixed seed repeats the same damage in every run, so an attempt number from a failure can
    // be tried again.
    std::mt19937 random(20261228);
    for (int attempt = 0; attempt < 3000; ++attempt) {
        auto damaged = valid;
        // Even attempts cut the frame to between nothing and all but its last byte, so it is never
        // whole.
        if (attempt % 2 == 0) {
            damaged.resize(std::uniform_int_distribution<std::size_t>(0, valid.size() - 1)(random));
        } else {
            // Odd attempts overwrite two or four bytes: attempt 1 gives 1 + 1, attempt 3 gives 1 +
            // 3. A byte may get its old value back and leave the request valid, so the test asks
            // for a closed connection and not for a certain error.
            for (int flips = 1 + attempt % 4; flips > 0; --flips) {
                damaged[std::uniform_int_distribution<std::size_t>(0, valid.size() - 1)(random)] =
                    static_cast<std::uint8_t>(random());
            }
        }
        RawSocket client(server.port());
        client.send(configuration);
        client.send(damaged);
        // Ends the stream, so that the server closes a connection whose frame is cut short without
        // waiting for its time limit. With nothing sent after the configuration no limit would run
        // at all.
        client.shut_down_sending();
        ASSERT_TRUE(client.closed_by_server()) << "attempt " << attempt;
    }
    EXPECT_EQ(bytes(Connection::connect("127.0.0.1", server.port())->call(service_name, "echo", hex("01"))), hex("01"));
}

TEST(EpoxyHostileFrames, ConnectionsStalledInsideAFrameAreClosedAndIdleOnesKept) {
    // More stalled peers than the common default of 1,024 descriptors a process.
    constexpr int stalled_count = 1100;
    // Both ends of every connection are in this process, so 1,100 peers need 2,200 descriptors,
    // and 100 are left for everything else.
    ASSERT_GT(qvx::os::raise_descriptor_limit(), 2 * stalled_count + 100u);
    constexpr auto limit = std::chrono::milliseconds(500);
    Server server("127.0.0.1", 0, echo_service(), {}, limit);
    // Opened before the stalled ones and therefore the oldest connection; a limit on age instead
    // of on unfinished frames would close it.
    RawSocket idle(server.port());
    idle.send(configuration);
    idle.read_frame();
    const auto valid = request();
    // Seven bytes stop one short of the count and the first framelet's head, so the server has a
    // frame begun but cannot know its length.
    const std::vector<std::uint8_t> begun(valid.begin(), valid.begin() + 7);
    std::vector<std::unique_ptr<RawSocket>> stalled;
    for (int k = 0; k < stalled_count; ++k) {
        stalled.push_back(std::make_unique<RawSocket>(server.port()));
        stalled.back()->send(configuration);
        stalled.back()->send(begun);
    }
    for (int k = 0; k < stalled_count; ++k) {
        ASSERT_TRUE(stalled[static_cast<std::size_t>(k)]->closed_by_server()) << "connection " << k;
    }
    // The server still accepts and answers after 1,100 connections ran into the limit.
    EXPECT_EQ(bytes(Connection::connect("127.0.0.1", server.port())->call(service_name, "echo", hex("01"))), hex("01"));
    // Idle between frames for longer than the limit, and still served.
    std::this_thread::sleep_for(2 * limit);
    // The server cancels the timer whenever no bytes of a frame are buffered, so the wait above
    // did not count against this connection.
    idle.send(valid);
    const auto answer = idle.read_frame();
    ASSERT_GE(answer.size(), 4u) << "the idle connection was closed";
    EXPECT_EQ(std::vector(answer.begin(), answer.begin() + 4), hex("02 00 48 52")) << "headers, not a protocol error";
}

}  // namespace
}  // namespace bond::comm

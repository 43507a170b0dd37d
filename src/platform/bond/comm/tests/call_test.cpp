// Calls through a client connection to a server: results, error replies, concurrency, stopping and the
// end of a connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <future>
#include <thread>

#include "bond/comm/connection.h"
#include "bond/comm/server.h"
#include "listening_ports.h"
#include "peer_owner.h"
#include "raw_socket.h"

namespace bond::comm {
namespace {

using namespace std::chrono_literals;
using testing::bytes;
using testing::hex;
using testing::payload_of;

// The expected texts in the first test spell this name out, so a change here must be made there
// too.
const std::string service_name = "qvx.test.Echo";

Blob echo(std::span<const std::uint8_t> request) {
    return payload_of(request);
}

// Adds `echo` to the methods a test brings along, so that the test can check with it that a
// connection still works after another method failed.
ServiceTable echo_service(MethodTable extra = {}) {
    extra.emplace("echo", echo);
    return {{service_name, std::move(extra)}};
}

// CommException carries its code as a plain 32-bit integer, and the server casts the enumerators
// the same way when it builds an error reply.
std::int32_t code(ErrorCode error) {
    return static_cast<std::int32_t>(error);
}

// Runs four failing calls over one connection. A CommException reaches the caller with its own
// code and text; another exception reaches it as an internal error with no text, and its reason
// goes to the log alone. The two unknown names are answered before a method is run.
TEST(EpoxyCall, ReturnsTheMethodsResultOrItsError) {
    std::vector<std::string> logged;
    Server server(
        "127.0.0.1", 0,
        echo_service({{"fail", [](auto) -> Blob { throw std::runtime_error("the reason"); }},
                      {"refuse", [](auto) -> Blob { throw CommException(ErrorCode::INVALID_INVOCATION, "no"); }}}),
        [&](std::string_view, std::string_view method, std::string_view reason) {
            // Runs on the server's I/O thread. The server logs before it queues the error reply,
            // so the entry exists by the time the caller sees its exception.
            logged.push_back(std::string(method) + ": " + std::string(reason));
        });
    const auto connection = Connection::connect("127.0.0.1", server.port());

    struct Case {
        std::string service, method;
        std::int32_t code;
        std::string message;
    };
    const Case cases[] = {
        {service_name, "fail", code(ErrorCode::INTERNAL_SERVER_ERROR), ""},
        {service_name, "refuse", code(ErrorCode::INVALID_INVOCATION), "no"},
        {service_name, "absent", code(ErrorCode::METHOD_NOT_FOUND),
         "Unknown method \"absent\" of service \"qvx.test.Echo\""},
        {"qvx.test.Other", "echo", code(ErrorCode::METHOD_NOT_FOUND), "Unknown service \"qvx.test.Other\""},
    };
    const auto payload = hex("43 42 01 00 29 01 61 00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        try {
            connection->call(c.service, c.method, payload);
            ADD_FAILURE() << "no error";
        } catch (const CommException& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_STREQ(error.what(), c.message.c_str());
        }
        // An error reply ends the call and not the connection, unlike a protocol violation, after
        // which the server closes.
        EXPECT_EQ(bytes(connection->call(service_name, "echo", payload)), payload) << "the connection goes on";
    }
    // Just one of the four failures is logged: neither the CommException nor the failed lookups
    // pass through the server's internal_error.
    EXPECT_THAT(logged, ::testing::ElementsAre("fail: the reason"));
}

TEST(EpoxyCall, CarriesPayloadsOfManyMegabytesBothWays) {
    Server server("127.0.0.1", 0, echo_service());
    const auto connection = Connection::connect("127.0.0.1", server.port());
    // 50,331,648 bytes, far more than one read or write of a socket moves, yet below the frame
    // limit.
    std::vector<std::uint8_t> large(48 << 20);
    // The product is taken before the shift, so the bytes run 0, 30, 61, 92 and so on. Neighbours
    // differ, and lost or displaced bytes show up, which a constant filling would hide.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7919 >> 8);
    EXPECT_TRUE(bytes(connection->call(service_name, "echo", large)) == large);
}

// A peer refuses a frame beyond the limit and closes its connection, so an answer too long for one is a failure of
// its call alone, and the connection goes on.
TEST(EpoxyCall, AnswersAResultTooLongForAFrameAsAFailureAndGoesOn) {
    // The body alone is as long as the largest frame, 2,147,483,648 bytes, so the head in front of
    // it takes the sum over the limit. That length still fits the unsigned 32-bit cast below, but
    // would not fit a signed one.
    const auto longest = std::make_shared<std::vector<std::uint8_t>>(largest_frame_bytes);
    std::vector<std::string> logged;
    Server server("127.0.0.1", 0,
                  echo_service({{"longest",
                                 [&](auto) { return Blob(longest, 0, static_cast<std::uint32_t>(longest->size())); }}}),
                  [&](std::string_view, std::string_view method, std::string_view reason) {
                      logged.push_back(std::string(method) + ": " + std::string(reason));
                  });
    const auto connection = Connection::connect("127.0.0.1", server.port());
    try {
        connection->call(service_name, "longest", hex("00"));
        ADD_FAILURE() << "no error";
    } catch (const CommException& error) {
        EXPECT_EQ(error.code(), code(ErrorCode::INTERNAL_SERVER_ERROR));
    }
    EXPECT_THAT(logged,
                ::testing::ElementsAre(::testing::StartsWith("longest: an answer of 2147483648 bytes does not fit")));
    // The server compares the size before it queues anything, so no part of the long answer was
    // sent and the next reply starts at a frame boundary.
    EXPECT_EQ(bytes(connection->call(service_name, "echo", hex("01 02"))), hex("01 02"));
}

// Eight threads make 200 rounds of two calls, 3,200 in all, half of them through one shared
// connection. Each request holds the thread and round numbers, so a reply handed to the wrong
// caller differs from what that caller sent.
TEST(EpoxyCall, GivesEachOfManyConcurrentCallsItsOwnReply) {
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    Server server("127.0.0.1", 0, echo_service({{"serial", [&](std::span<const std::uint8_t> request) {
                                                     // fetch_add returns the count before the addition,
                                                     // so anything but 0 means that another call is
                                                     // inside the method now.
                                                     if (running.fetch_add(1) != 0)
                                                         overlapped = true;
                                                     // Gives up the processor while the count is raised,
                                                     // so that a second call, if the server ran one in
                                                     // parallel, would have a chance to be seen.
                                                     std::this_thread::yield();
                                                     running.fetch_sub(1);
                                                     return echo(request);
                                                 }}}));
    const auto shared = Connection::connect("127.0.0.1", server.port());
    std::vector<std::future<void>> callers;
    for (int thread = 0; thread < 8; ++thread) {
        // The async policy gives every caller a thread of its own; the default policy may defer
        // the work until get(), and the callers would then run one after another. The loop
        // variable is captured by value because it changes while they run.
        callers.push_back(std::async(std::launch::async, [&, thread] {
            const auto own = Connection::connect("127.0.0.1", server.port());
            for (int i = 0; i < 200; ++i) {
                const std::vector<std::uint8_t> request{static_cast<std::uint8_t>(thread),
                                                        static_cast<std::uint8_t>(i)};
                EXPECT_EQ(bytes(shared->call(service_name, "serial", request)), request);
                EXPECT_EQ(bytes(own->call(service_name, "serial", request)), request);
            }
        }));
    }
    // get() waits for the caller and rethrows what it threw, such as a failed call. The callers
    // must end before the connection and the atomics they refer to go out of scope.
    for (auto& caller : callers)
        caller.get();
    EXPECT_FALSE(overlapped) << "one server runs one method at a time";
}

// stop() posts its work to the I/O thread, which is busy inside the method, so connections are
// finished only after the method has returned and its reply is queued. A connection with a write
// under way closes once its queue is empty, and stop() joins the thread after that.
TEST(EpoxyCall, StopWaitsForTheCallInProgressAndThenServesNoMore) {
    std::promise<void> entered;
    std::atomic<bool> finished{false};
    Server server("127.0.0.1", 0, echo_service({{"slow", [&](std::span<const std::uint8_t> request) {
                                                     // A promise can be set once, so this method serves a
                                                     // single call; a second one would throw here.
                                                     entered.set_value();
                                                     std::this_thread::sleep_for(200ms);
                                                     finished = true;
                                                     return echo(request);
                                                 }}}));
    const auto connection = Connection::connect("127.0.0.1", server.port());
    auto call = std::async(std::launch::async, [&] { return connection->call(service_name, "slow", hex("01")); });
    // Without this wait stop() could come before the request was read, and the call would then go
    // unanswered.
    entered.get_future().wait();
    // Shows that the probe does see a listening server, which gives the opposite result after
    // stop() its meaning.
    EXPECT_TRUE(qvx::testing::listens_here(server.port()));
    server.stop();
    EXPECT_TRUE(finished);
    EXPECT_EQ(bytes(call.get()), hex("01")) << "the call in progress is answered";
    EXPECT_FALSE(qvx::testing::listens_here(server.port()));
}

// A server that answers the configuration, takes one request and then closes, politely or not.
std::uint16_t serve_one_request_then_close(bool reset, std::thread& thread) {
    namespace asio = boost::asio;
    // The context and the acceptor are shared with the thread, which goes on using them after this
    // function has returned.
    auto io = std::make_shared<asio::io_context>();
    auto acceptor =
        std::make_shared<asio::ip::tcp::acceptor>(*io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    // The acceptor's constructor has already bound the port and begun to listen, so a client may
    // connect before this thread reaches accept().
    thread = std::thread([io, acceptor, reset] {
        asio::ip::tcp::socket socket = acceptor->accept();
        // A configuration frame takes nine bytes: two for the framelet count, six for the
        // framelet's head and one of content. Sending the client's own bytes back serves as the
        // answer.
        std::vector<std::uint8_t> configuration(9);
        asio::read(socket, asio::buffer(configuration));
        asio::write(socket, asio::buffer(configuration));
        // The whole request is read, so that closing sends no reset.
        std::uint8_t count[2];
        asio::read(socket, asio::buffer(count));
        // The count comes low byte first and a frame has at most sixteen framelets, so the first
        // byte holds all of it.
        for (int framelet = 0; framelet < count[0]; ++framelet) {
            std::uint8_t head[6];
            asio::read(socket, asio::buffer(head));
            // A head is two bytes of type and four of length, low byte first. The lower two bytes
            // suffice for the short requests of these tests: 05 00 gives 5, and 00 01 would give
            // 256.
            std::vector<std::uint8_t> content(head[2] | head[3] << 8);
            asio::read(socket, asio::buffer(content));
        }
        // Lingering for zero seconds makes close() drop the connection with a reset instead of the
        // usual orderly end.
        if (reset)
            socket.set_option(asio::socket_base::linger(true, 0));
        socket.close();
    });
    return acceptor->local_endpoint().port();
}

TEST(EpoxyCall, FailsACallWhoseConnectionEnds) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        std::thread server;
        const auto connection = Connection::connect("127.0.0.1", serve_one_request_then_close(reset, server));
        try {
            connection->call(service_name, "echo", hex("43 42 01 00 00"));
            ADD_FAILURE() << "answered";
        } catch (const CommException& error) {
            EXPECT_EQ(error.code(), code(ErrorCode::TRANSPORT_ERROR));
            EXPECT_STREQ(error.what(),
                         reset ? "Request failed: connection dropped" : "Request failed: connection closed");
        }
        // Joined in each round, because destroying a std::thread that is still joinable ends the
        // process.
        server.join();
        try {
            // The client has noticed the end by now, so this call has to fail at sending and not
            // wait for a reply.
            connection->call(service_name, "echo", hex("43 42 01 00 00"));
            ADD_FAILURE() << "answered";
        } catch (const CommException& error) {
            EXPECT_STREQ(error.what(), "Request failed to send");
        }
    }
}

TEST(EpoxyCall, ConnectingWhereNothingListensFails) {
    const qvx::testing::PortWithoutListener nothing;
    EXPECT_THROW(Connection::connect("127.0.0.1", nothing.port()), CommException);
}

// A server that cannot listen names the address and gives the system's reason once: the port held by another
// server, or an address that is none.
TEST(EpoxyCall, AServerThatCannotListenSaysWhyOnce) {
    // The server sets reuse_address, but that does not let a second socket take a port on which
    // another is listening.
    const Server holder("127.0.0.1", 0, echo_service());
    const std::string held = "127.0.0.1:" + std::to_string(holder.port());
    // The two cases fail at different steps: the first when binding, the second when the address
    // is parsed, since 300 is beyond the 255 a part may reach. Both come out of the same helper,
    // with the port as it was asked for.
    const struct {
        std::string address;
        std::uint16_t port;
        std::string message;
    } cases[] = {{"127.0.0.1", holder.port(), "Could not listen on " + held + ": Address already in use"},
                 {"127.0.0.300", 0, "Could not listen on 127.0.0.300:0: Invalid argument"}};
    for (const auto& c : cases) {
        try {
            Server refused(c.address, c.port, echo_service());
            ADD_FAILURE() << "listened on " << c.address;
        } catch (const std::system_error& error) {
            // The whole text is compared because std::system_error appends the reason itself; a
            // message that already held it would show it twice.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(EpoxyPeer, FindsTheOwnerOfALoopbackPeer) {
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket client(io);
    // One thread can do both ends: the system completes the connection from the acceptor's
    // backlog, before accept() is called.
    client.connect(acceptor.local_endpoint());
    asio::ip::tcp::socket accepted = acceptor.accept();
    // The arguments are seen from the accepting side, as in the server: its own end first, then
    // the peer's. Both sockets belong to this process, so the owner must be its effective user.
    EXPECT_EQ(loopback_peer_owner(accepted.local_endpoint(), accepted.remote_endpoint()), geteuid());
    EXPECT_TRUE(peer_is_trusted(accepted.local_endpoint(), accepted.remote_endpoint()));
}

}  // namespace
}  // namespace bond::comm

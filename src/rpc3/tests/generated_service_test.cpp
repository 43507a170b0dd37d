// The generated server base and client: finding each other through the registry, answers and errors,
// and serving only a whole object.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <qvx/os/registry.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "listening_ports.h"
#include "qvx/rpc3/registry.h"
#include "rpc3_services.h"
#include "test_files.h"

namespace qvx::rpc3 {
namespace {

using namespace std::chrono_literals;

// Counts its pings; fails the ones it is told to; takes its time where asked.
class PingService : public PingPongComm::SyncService {
  public:
    explicit PingService(const std::string& identifier = PingPongComm::Metadata::GlobalInstanceID,
                         std::chrono::milliseconds delay = 0ms)
        : SyncService(identifier), delay_(delay) {
        start_serving();
    }
    ~PingService() override { stop_serving(); }

    void ping(Ping) override {
        started = true;
        std::this_thread::sleep_for(delay_);
        if (fail_next.exchange(false))
            throw std::runtime_error("a reason the client never sees");
        ++pings;
    }

    std::atomic<bool> fail_next{false};
    std::atomic<bool> started{false};
    std::atomic<int> pings{0};

  private:
    std::chrono::milliseconds delay_;
};

TEST(GeneratedService, AnnouncesItsPortWhileItServes) {
    std::uint16_t port = 0;
    {
        const PingService service;
        port = service.port();
        EXPECT_EQ(registry_read_string("qvx.rpc3.PingPong"),
                  R"({"protocol":"epoxy","addr":"127.0.0.1","port":)" + std::to_string(port) + "}");
        EXPECT_TRUE(qvx::testing::listens_here(port));
    }
    EXPECT_EQ(registry_read_string("qvx.rpc3.PingPong"), "");
    EXPECT_FALSE(qvx::testing::listens_here(port));
}

TEST(GeneratedService, ClientStartedFirstWaitsForTheServer) {
    auto client = std::async(std::launch::async, [] { return PingPongComm::SyncClient("qvx.test.Late"); });
    EXPECT_EQ(client.wait_for(100ms), std::future_status::timeout);
    PingService service("qvx.test.Late");
    ASSERT_EQ(client.wait_for(5s), std::future_status::ready);
    client.get().ping(Ping{});
    EXPECT_EQ(service.pings, 1);
}

TEST(GeneratedService, ABoundedConnectGivesUpOnlyWhenNothingIsAnnounced) {
    const auto start = std::chrono::steady_clock::now();
    try {
        connect_to_service("qvx.test.Nobody", 200ms);
        ADD_FAILURE() << "connected to nothing";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No service is announced as \"qvx.test.Nobody\".");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);

    PingService service("qvx.test.Bounded");
    PingPong::Proxy(connect_to_service("qvx.test.Bounded", 0ms)).ping(Ping{});
    EXPECT_EQ(service.pings, 1);
}

TEST(GeneratedService, AFailedCallTellsNothingAndTheNextOneWorks) {
    PingService service;
    PingPongComm::SyncClient client;
    service.fail_next = true;
    try {
        client.ping(Ping{});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "");
    }
    EXPECT_TRUE(qvx::testing::logged_error("qvx_rpc3_test", "ping failed: a reason the client never sees"))
        << "the server keeps the reason";
    client.ping(Ping{});
    EXPECT_EQ(service.pings, 1);
}

TEST(GeneratedService, ARequestThatDoesNotDecodeIsAnInternalErrorAndTheConnectionGoesOn) {
    PingService service;
    const auto connection = bond::comm::Connection::connect("127.0.0.1", service.port());
    const std::vector<std::uint8_t> truncated{0x43, 0x42, 0x01, 0x00, 0x29};
    try {
        connection->call(PingPong::service_name, "ping", truncated);
        ADD_FAILURE() << "answered";
    } catch (const bond::comm::CommException& error) {
        EXPECT_EQ(error.code(), static_cast<std::int32_t>(bond::comm::ErrorCode::INTERNAL_SERVER_ERROR));
        EXPECT_STREQ(error.what(), "");
    }
    PingPong::Proxy(connection).ping(Ping{});
    EXPECT_EQ(service.pings, 1);
}

TEST(GeneratedService, ClientsUseOnlyThePortOfTheAnnouncement) {
    const PingService service("qvx.test.Real");
    const RegistryEntry elsewhere("qvx.test.Elsewhere", R"({"protocol":"other","addr":"10.1.2.3","port":)" +
                                                            std::to_string(service.port()) + "}");
    PingPongComm::SyncClient client("qvx.test.Elsewhere");
    client.ping(Ping{});
    PingPongComm::SyncClient copy = client;
    { const PingPongComm::SyncClient gone = client; }
    copy.ping(Ping{});
    EXPECT_EQ(service.pings, 2);
}

TEST(GeneratedService, ServicesOfOneProcessTakePortsFromOneCounter) {
    const unsigned short counted = next_port();
    EXPECT_EQ(next_port(), counted + 1);
    const PingService first("qvx.test.First");
    const PingService second("qvx.test.Second");
    // Ports that other programs of the machine hold are passed over, so the next free one is taken.
    EXPECT_GT(first.port(), counted + 1);
    EXPECT_GT(second.port(), first.port());
}

TEST(GeneratedService, TakesTheNextPortWhileOneIsInUse) {
    // The port that the counter gives next, held here. Ports that other programs hold are counted past, as
    // they may let go of one before the service tries it.
    std::uint16_t occupied = 0;
    std::optional<bond::comm::Server> occupant;
    for (int attempt = 0; attempt < 100 && !occupant; ++attempt) {
        occupied = static_cast<std::uint16_t>(next_port() + 1);
        try {
            occupant.emplace("127.0.0.1", occupied, bond::comm::ServiceTable{});
        } catch (const std::system_error& error) {
            ASSERT_EQ(error.code(), std::errc::address_in_use);
        }
    }
    ASSERT_TRUE(occupant) << "every port tried is held by another program";
    const PingService service("qvx.test.Displaced");
    EXPECT_GT(service.port(), occupied);
}

// Loopback ports held by listening sockets, as other users' servers hold them, for as long as the object
// lives. A port that cannot be bound is held by another program already, and is left to it.
class HeldPorts {
  public:
    HeldPorts(int first, int last) {
        for (int port = first; port <= last; ++port)
            hold(static_cast<std::uint16_t>(port));
    }
    ~HeldPorts() {
        for (const int socket : sockets_)
            ::close(socket);
    }
    HeldPorts(const HeldPorts&) = delete;
    HeldPorts& operator=(const HeldPorts&) = delete;

    [[nodiscard]] std::size_t count() const { return sockets_.size(); }

  private:
    void hold(std::uint16_t port) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(socket, 0) << "no socket for port " << port;
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket, 1) != 0) {
            ::close(socket);
            return;
        }
        sockets_.push_back(socket);
    }

    std::vector<int> sockets_;
};

TEST(GeneratedService, PassesOverHoweverManyPortsOtherProgramsHold) {
    // Far more of the ports that the counter gives next than a service once passed over before giving up.
    const int counted = next_port();
    const HeldPorts held(counted + 1, counted + 300);
    const PingService service("qvx.test.Crowded");
    EXPECT_GT(service.port(), counted + 300);
    PingPongComm::SyncClient("qvx.test.Crowded").ping(Ping{});
    EXPECT_EQ(service.pings, 1);
}

TEST(GeneratedService, DestructionWaitsForTheCallInProgress) {
    auto service = std::make_unique<PingService>("qvx.test.Slow", 200ms);
    PingPongComm::SyncClient client("qvx.test.Slow");
    auto call = std::async(std::launch::async, [&] { client.ping(Ping{}); });
    while (!service->started)
        std::this_thread::yield();
    service.reset();
    EXPECT_NO_THROW(call.get()) << "the call in progress is answered";
    EXPECT_EQ(registry_read_string("qvx.test.Slow"), "");
}

}  // namespace
}  // namespace qvx::rpc3

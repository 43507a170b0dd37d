// The generated server base and client: finding each other through the registry, answers and errors,
// and serving only a whole object.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <qvx/os/registry.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "listening_ports.h"
#include "qvx/rpc3/failed_requests.h"
#include "qvx/rpc3/registry.h"
#include "rpc3_services.h"
#include "test_child.h"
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

// A caller in the process of the service can tell why, until the service stops; another service of the same
// identifier later, in another process or this one, is not taken for it.
TEST(GeneratedService, KeepsTheReasonOfAFailedCallForTheProcessWhileItServes) {
    const std::string identifier = PingPongComm::Metadata::GlobalInstanceID;
    {
        PingService service;
        PingPongComm::SyncClient client;
        EXPECT_EQ(failed_request_reason(identifier, "ping"), std::nullopt);
        service.fail_next = true;
        EXPECT_THROW(client.ping(Ping{}), std::runtime_error);
        EXPECT_EQ(failed_request_reason(identifier, "ping"), "a reason the client never sees");
        EXPECT_EQ(failed_request_reason(identifier, "pong"), std::nullopt);
        EXPECT_EQ(failed_request_reason("another", "ping"), std::nullopt);
    }
    EXPECT_EQ(failed_request_reason(identifier, "ping"), std::nullopt);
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

// Brings up the loopback interface of a network of this process's own, where no other program holds a port.
bool own_loopback() {
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::snprintf(request.ifr_name, sizeof request.ifr_name, "lo");
    bool up = socket >= 0 && ::ioctl(socket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(socket, SIOCSIFFLAGS, &request) == 0;
    ::close(socket);
    return up;
}

// A byte through the pipe end `descriptor`, or '?' where none came.
char byte_from(int descriptor) {
    char byte = '?';
    return ::read(descriptor, &byte, 1) == 1 ? byte : '?';
}

// Sends `byte` through the pipe end `descriptor`; a child that cannot ends at once.
void send_byte(int descriptor, char byte) {
    if (::write(descriptor, &byte, 1) != 1)
        _exit(2);
}

// The service, in a network of its own, and holders of every port there from 1024, each in a process of its own as
// the descriptors of one would not reach: once the counter has gone round them all, the service fails naming the
// range rather than take ports for good. Making a network needs root.
TEST(GeneratedService, FailsNamingTheRangeOnceEveryPortIsTaken) {
    constexpr int holders = 4;
    constexpr int first = 1024, per_holder = (65536 - first) / holders;
    if (const auto arguments = qvx::testing::child_arguments()) {
        const int tell = std::stoi(arguments->at(1));
        if (arguments->at(0) == "service") {
            const bool made = own_loopback();
            send_byte(tell, made ? '1' : '0');
            if (!made || byte_from(std::stoi(arguments->at(2))) != '1')
                _exit(2);
            try {
                const PingService service("qvx.test.NoPortLeft");
            } catch (const std::system_error& error) {
                _exit(error.code() == std::errc::address_in_use &&
                              std::string(error.what()).starts_with(
                                  "Could not listen on 127.0.0.1 at any port from 1024 to 65535") &&
                              registry_read_string("qvx.test.NoPortLeft").empty()
                          ? 0
                          : 3);
            }
            _exit(4);
        }
        const std::string network = "/proc/" + arguments->at(2) + "/ns/net";
        const int joined = ::open(network.c_str(), O_RDONLY | O_CLOEXEC);
        const int from = std::stoi(arguments->at(3));
        if (joined < 0 || ::setns(joined, CLONE_NEWNET) != 0) {
            send_byte(tell, '0');
            _exit(2);
        }
        const HeldPorts held(from, from + per_holder - 1);
        send_byte(tell, held.count() == per_holder ? '1' : '0');
        for (;;)
            ::pause();  // until the test ends this holder
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network of its own needs root";
    int made[2], go[2], held[2];
    ASSERT_EQ(::pipe(made), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(held), 0);
    const pid_t service = qvx::testing::start_child({"service", std::to_string(made[1]), std::to_string(go[0])});
    ASSERT_GT(service, 0);
    if (byte_from(made[0]) != '1') {
        ::close(go[1]);
        qvx::testing::exit_code_of(service, "the service");
        GTEST_SKIP() << "no network of its own can be made here";
    }
    std::vector<pid_t> holding;
    for (int holder = 0; holder < holders; ++holder) {
        holding.push_back(qvx::testing::start_child({"hold", std::to_string(held[1]), std::to_string(service),
                                                     std::to_string(first + holder * per_holder)}));
    }
    bool all_held = true;
    for (int holder = 0; holder < holders; ++holder)
        all_held = byte_from(held[0]) == '1' && all_held;
    EXPECT_TRUE(all_held) << "a holder could not hold its ports";
    EXPECT_EQ(::write(go[1], all_held ? "1" : "0", 1), 1);
    EXPECT_EQ(qvx::testing::exit_code_of(service, "the service with no port left"), all_held ? 0 : 2)
        << "3: another failure; 4: a service listened";
    for (const pid_t holder : holding) {
        ::kill(holder, SIGKILL);
        qvx::testing::exit_code_of(holder, "a holder of ports");
    }
    for (const int end : {made[0], made[1], go[0], go[1], held[0], held[1]})
        ::close(end);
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

// The round trip of an empty call through a generated SyncClient, measured beside a bare TCP echo of a
// message of the same size on the same machine.
//
// Each side hands a round trip over twice between two threads: the caller's and the service's, or the caller's
// and the echo's. A side whose answering thread the system puts on another processor than the caller's takes up
// to three times the processor time a round trip, and the system places the two answering threads each on its
// own, so both sides are kept to the caller's processor (keep_to_one_processor gives the rest of the reason) and
// each round's own ratio is judged.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <qvx/bench/one_processor.h>
#include <qvx/bench/side_by_side.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "rpc3_services.h"

namespace {

// About the size of the request frame of `ping`.
constexpr std::size_t message_size = 64;

class PingService : public qvx::rpc3::PingPongComm::SyncService {
  public:
    explicit PingService(const std::string& identifier) : SyncService(identifier) { start_serving(); }
    ~PingService() override { stop_serving(); }
    void ping(qvx::rpc3::Ping) override { ++served; }

    std::atomic<long long> served{0};
};

int connected_socket(int listener) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to the echo server");
    }
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return client;
}

bool transfer(int descriptor, char* data, bool sending) {
    for (std::size_t done = 0; done < message_size;) {
        const ssize_t moved = sending ? send(descriptor, data + done, message_size - done, MSG_NOSIGNAL)
                                      : recv(descriptor, data + done, message_size - done, 0);
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

// A thread that sends back every message it receives on one connection.
class EchoServer {
  public:
    EchoServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        thread_ = std::thread([this] {
            const int connection = accept(listener_, nullptr, nullptr);
            const int on = 1;
            setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::array<char, message_size> message{};
            while (transfer(connection, message.data(), false) && transfer(connection, message.data(), true)) {
            }
            close(connection);
        });
        client_ = connected_socket(listener_);
    }

    ~EchoServer() {
        shutdown(client_, SHUT_RDWR);
        close(client_);
        thread_.join();
        close(listener_);
    }

    /// Whether the message went there and back.
    bool round_trip() {
        std::array<char, message_size> message{};
        return transfer(client_, message.data(), true) && transfer(client_, message.data(), false);
    }

  private:
    int listener_ = -1;
    int client_ = -1;
    std::thread thread_;
};

}  // namespace

int main() {
    qvx::bench::keep_to_one_processor();  // before the service's and the echo's threads start
    bool within_limit = false;
    {
        PingService service("qvx.bench.PingPong");
        qvx::rpc3::PingPongComm::SyncClient client("qvx.bench.PingPong");
        EchoServer echo;
        long long calls = 0, echoes = 0, echoed = 0;
        const auto comparison = qvx::bench::compare_per_round(
            "empty call through SyncClient vs bare TCP echo",
            [&] {
                client.ping(qvx::rpc3::Ping{});
                ++calls;
            },
            [&] {
                echoed += echo.round_trip();
                ++echoes;
            });
        within_limit = qvx::bench::report(comparison, {.at_most = 2});
        within_limit =
            qvx::bench::report_produced("calls served by the service", service.served, calls) && within_limit;
        within_limit = qvx::bench::report_produced("messages echoed", echoed, echoes) && within_limit;
    }
    return within_limit ? 0 : 1;
}

// Exercises the RPC layer end to end in one process: the service registry with the ping service, then the
// publish/subscribe service with one subscriber and with ten at once. Reports through the log, shown on
// the console; ends with 1 when a step fails. Every service listens on 127.0.0.1 at port 25188, or at the
// port that the environment variable QVX_RPC3_TEST_PORT names, so that test runs side by side do not meet.

#include <qvx/log/log.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <future>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "qvx/rpc3/pubsub_impl.h"
#include "qvx/rpc3/registry.h"
#include "rpc3_services.h"

namespace qvx::rpc3 {
namespace {

using namespace std::chrono_literals;
using Progress = PubSub<SamProgress>;

const std::string address = "127.0.0.1";
constexpr std::uint16_t default_port = 25188;

// The port every service listens on. Throws when QVX_RPC3_TEST_PORT holds anything but a number from 1 to
// 65535: a larger one must not wrap round into a port another program may serve.
std::uint16_t fixed_port() {
    const char* chosen = std::getenv("QVX_RPC3_TEST_PORT");
    if (chosen == nullptr)
        return default_port;
    const std::string_view text = chosen;
    unsigned port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port == 0 ||
        port > std::numeric_limits<std::uint16_t>::max())
        throw std::runtime_error("QVX_RPC3_TEST_PORT names no port: '" + std::string(text) + "'");
    return static_cast<std::uint16_t>(port);
}
const std::string registered_identifier = "quorvex.model.fea.Project";
const std::string product_id = "rpc3_pubsub_test";

struct PingPongImpl : PingPong {
    void ping(Ping) override {}
};

// A ping service on the fixed port, announced under a fixed identifier for as long as it lives.
class ProjectService {
  public:
    explicit ProjectService(const std::string& identifier)
        : server_(address, fixed_port(), {{PingPong::service_name, PingPong::methods(ping_pong_)}}),
          entry_(identifier, announcement(server_.port())) {}

    ~ProjectService() { server_.stop(); }

  private:
    static std::string announcement(std::uint16_t port) {
        ServiceReg registration;
        registration.port = port;
        return bond::to_json(registration);
    }

    PingPongImpl ping_pong_;
    bond::comm::Server server_;
    RegistryEntry entry_;
};

// Finds the service by a single look into the registry; the value was written before.
class PingPongClient {
  public:
    explicit PingPongClient(const std::string& identifier) : proxy_(connect(identifier)) {}

    void ping() { proxy_.ping(Ping{}); }

  private:
    static std::shared_ptr<bond::comm::Connection> connect(const std::string& identifier) {
        const std::string text = registry_read_string(identifier);
        if (text.empty())
            throw std::runtime_error("No service is registered as " + identifier);
        return bond::comm::Connection::connect(address, bond::from_json<ServiceReg>(text).port);
    }

    PingPong::Proxy proxy_;
};

void test_registry() {
    ProjectService service(registered_identifier);
    PingPongClient client(registered_identifier);
    client.ping();
}

Progress::Proxy connect_progress() {
    return Progress::Proxy(bond::comm::Connection::connect(address, fixed_port()));
}

Publish<SamProgress> progress_message(const std::string& topic, std::int32_t percentage) {
    Publish<SamProgress> message;
    message.topic = topic;
    message.message.product_id = product_id;
    message.message.percentage = percentage;
    return message;
}

void expect_poll(Progress::Proxy& proxy, SubscriptionRef subscription, std::size_t messages, std::uint64_t seq_no) {
    const auto result = proxy.poll(subscription);
    if (result.messages.size() != messages || result.seq_no != seq_no) {
        throw std::runtime_error("poll gave " + std::to_string(result.messages.size()) + " messages with seq_no " +
                                 std::to_string(result.seq_no) + ", expected " + std::to_string(messages) + " with " +
                                 std::to_string(seq_no));
    }
}

void test_pubsub() {
    PubSubImpl<SamProgress> implementation;
    bond::comm::Server server(address, fixed_port(), {{Progress::service_name, Progress::methods(implementation)}});
    auto proxy = connect_progress();
    const SubscriptionRef subscription = proxy.subscribe(Subscribe{"sam/progress"});
    proxy.publish(progress_message("sam/progress", 10));
    proxy.publish(progress_message("sam/progress", 20));
    expect_poll(proxy, subscription, 2, 1);
    expect_poll(proxy, subscription, 0, 0);
    proxy.publish(progress_message("sam/progress", 30));
    expect_poll(proxy, subscription, 1, 2);
}

// Polls for five seconds, subscriber `index` pausing index × 100 ms between polls.
void subscribe_and_poll(int index) {
    auto proxy = connect_progress();
    const SubscriptionRef subscription = proxy.subscribe(Subscribe{""});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::size_t total = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (index > 0)
            std::this_thread::sleep_for(index * 100ms);
        const auto result = proxy.poll(subscription);
        if (result.messages.empty())
            continue;
        QVX_LOG(0) << index << ": received seq_no=" << result.seq_no << " " << result.messages.size() << " messages";
        for (const auto& message : result.messages) {
            QVX_LOG(0) << index << ": product_id=" << message.product_id << " percentage=" << message.percentage;
        }
        total += result.messages.size();
    }
    QVX_LOG(0) << index << ": total messages = " << total;
}

void test_publish() {
    PubSubImpl<SamProgress> implementation;
    bond::comm::Server server(address, fixed_port(), {{Progress::service_name, Progress::methods(implementation)}});
    std::vector<std::future<void>> subscribers;
    for (int index = 0; index < 10; ++index) {
        subscribers.push_back(std::async(std::launch::async, subscribe_and_poll, index));
    }
    auto publisher = connect_progress();
    int published = 0;
    for (int percentage = 0; percentage <= 100; percentage += 10) {
        publisher.publish(progress_message("", percentage));
        ++published;
        std::this_thread::sleep_until(std::chrono::system_clock::now() + 238ms);
    }
    QVX_LOG(0) << "total messages published = " << published;
    for (auto& subscriber : subscribers)
        subscriber.get();
}

}  // namespace
}  // namespace qvx::rpc3

int main() {
    qvx::log::enable_console_output(qvx::log::severity_level{0});
    int exit_code = 0;
    try {
        qvx::rpc3::test_registry();
        qvx::rpc3::test_pubsub();
        qvx::rpc3::test_publish();
    } catch (const std::exception& error) {
        QVX_LOG(3) << error.what();
        exit_code = 1;
    }
    qvx::log::stop();
    return exit_code;
}

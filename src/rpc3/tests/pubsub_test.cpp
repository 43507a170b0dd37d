// The publish/subscribe service, called over a transport.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/rpc3/pubsub_impl.h"

namespace qvx::rpc3 {
namespace {

using Progress = PubSub<SamProgress>;

// The members depend on their order: the server's method table is built over `implementation`, and
// the proxy connects to the port the server has bound. Destruction runs the other way, so the
// proxy goes first and `implementation` outlives the server.
class PubSubService : public ::testing::Test {
  protected:
    PubSubImpl<SamProgress> implementation;
    // Port 0 lets the system choose a free port, which `server.port()` then reports.
    bond::comm::Server server{"127.0.0.1", 0, {{Progress::service_name, Progress::methods(implementation)}}};
    Progress::Proxy proxy{bond::comm::Connection::connect("127.0.0.1", server.port())};

    std::int32_t subscribe(const std::string& topic) { return proxy.subscribe(Subscribe{topic}).id; }

    void publish(const std::string& topic, std::int32_t percentage) {
        Publish<SamProgress> message;
        message.topic = topic;
        message.message.product_id = "qvx.test";
        message.message.percentage = percentage;
        proxy.publish(message);
    }

    // A wrong sequence number is recorded as a failure without ending the test, so the messages
    // are still returned and compared.
    std::vector<std::int32_t> poll(std::int32_t id, std::uint64_t expected_seq_no) {
        const auto result = proxy.poll(SubscriptionRef{id});
        EXPECT_EQ(result.seq_no, expected_seq_no);
        std::vector<std::int32_t> percentages;
        for (const auto& message : result.messages)
            percentages.push_back(message.percentage);
        return percentages;
    }
};

TEST_F(PubSubService, NumbersNonEmptyPollsAndAnswersEmptyOnesWithZero) {
    const auto id = subscribe("sam/progress");
    EXPECT_EQ(id, 1);
    publish("sam/progress", 10);
    publish("sam/progress", 20);
    EXPECT_THAT(poll(id, 1), ::testing::ElementsAre(10, 20));
    EXPECT_THAT(poll(id, 0), ::testing::IsEmpty());
    // The empty poll used up no number: the polls answer 1, 0 and then 2.
    publish("sam/progress", 30);
    EXPECT_THAT(poll(id, 2), ::testing::ElementsAre(30));
}

TEST_F(PubSubService, DeliversToSubscriptionsWhoseTopicBeginsThePublishedOne) {
    const auto leading = subscribe("sam/");
    // An empty topic begins every topic, so this subscription gets whatever is published.
    const auto everything = subscribe("");
    const auto longer = subscribe("sam/progress/more");
    EXPECT_EQ(everything, 2);
    publish("sam/progress", 50);
    // Sequence numbers count per subscription, so the first non-empty poll of `leading` and that
    // of `everything` both answer 1.
    EXPECT_THAT(poll(leading, 1), ::testing::ElementsAre(50));
    EXPECT_THAT(poll(everything, 1), ::testing::ElementsAre(50));
    EXPECT_THAT(poll(longer, 0), ::testing::IsEmpty());
}

TEST_F(PubSubService, RefusesToPollARemovedSubscription) {
    const auto id = subscribe("sam");
    proxy.unsubscribe(SubscriptionRef{id});
    proxy.unsubscribe(SubscriptionRef{id});  // removing twice is no error
    try {
        proxy.poll(SubscriptionRef{id});
        ADD_FAILURE() << "polled";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "") << "a failed method tells the client nothing";
    }
}

}  // namespace
}  // namespace qvx::rpc3

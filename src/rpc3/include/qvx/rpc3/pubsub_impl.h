#pragma once
// A ready implementation of the publish/subscribe service.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "rpc3_services.h"

namespace qvx::rpc3 {

/// Keeps subscriptions by number. A published message goes to every subscription whose topic begins the
/// published topic (the empty topic receives everything) and waits there until the subscriber polls.
/// Each non-empty poll of a subscription carries the next sequence number (1, 2, ...); an empty one
/// carries 0. Nothing expires: a subscription collects messages until it is removed. Safe to call from
/// several threads at once.
template <typename T>
class PubSubImpl : public PubSub<T> {
  public:
    /// Numbers the subscriptions of this object 1, 2, 3...; the id is the low 32 bits of the number.
    void subscribe(Subscribe request, SubscriptionRef& result) override {
        result.id = static_cast<std::int32_t>(next_number_.fetch_add(1));
        std::lock_guard lock(mutex_);
        subscriptions_[result.id] = Subscription{std::move(request.topic), {}, 0};
    }

    /// Removes the subscription; an id without one is no error.
    void unsubscribe(SubscriptionRef request) override {
        std::lock_guard lock(mutex_);
        subscriptions_.erase(request.id);
    }

    void publish(Publish<T> request) override {
        std::lock_guard lock(mutex_);
        for (auto& [id, subscription] : subscriptions_) {
            if (request.topic.starts_with(subscription.topic))
                subscription.pending.push_back(request.message);
        }
    }

    /// The messages waiting for the subscription, which are then gone. Throws std::out_of_range for an id
    /// that was never given out or has been removed.
    void poll(SubscriptionRef request, PollResult<T>& result) override {
        std::lock_guard lock(mutex_);
        const auto found = subscriptions_.find(request.id);
        if (found == subscriptions_.end())
            throw std::out_of_range("invalid unordered_map<K, T> key");
        Subscription& subscription = found->second;
        if (subscription.pending.empty())
            return;
        result.messages = std::move(subscription.pending);
        subscription.pending.clear();
        result.seq_no = ++subscription.sequence_number;
    }

  private:
    struct Subscription {
        std::string topic;
        std::vector<T> pending;  // in the order of publishing
        std::uint64_t sequence_number;
    };

    std::mutex mutex_;
    std::atomic<std::uint64_t> next_number_{1};
    std::unordered_map<std::int32_t, Subscription> subscriptions_;
};

}  // namespace qvx::rpc3

#pragma once
// The items of a request's lists decoded on a thread of their own while the caller stores those decoded before
// them: a request of a million results is then stored in about the time of its inserts, instead of the time of its
// decoding and then that of its inserts.
//
//     qvx::store::Transaction transaction(database);
//     qvx::store::stream_lists_ahead<AddResultRequest>(payload, [&](const auto& result) { insert(result); });
//     transaction.commit();

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "qvx/store/streamed_lists.h"

namespace qvx::store {
namespace detail {

// Consecutive items of one list of a request.
template <typename Fields>
struct PartOf;
template <typename... Fields>
struct PartOf<bond::field_list<Fields...>> {
    using type = std::variant<typename Fields::value_type...>;
};

// The parts of a request's lists, decoded by a thread of its own in the order of the request.
template <typename Request>
class DecodedAhead {
  public:
    using Part = typename PartOf<typename Request::Schema::fields>::type;

    // Items in a part, and parts decoded before the caller takes them: some tens of milliseconds of inserts, so
    // that the caller still has parts to take while a busy machine keeps the decoding thread waiting for its turn.
    // Once the parts ahead are full, the thread waits until half of them are taken, and then decodes half anew.
    static constexpr std::size_t part_items = 256;
    static constexpr std::size_t parts_ahead = 32;

    // Starts decoding `payload`, which must stay unchanged while this lives.
    explicit DecodedAhead(std::span<const std::uint8_t> payload) : thread_([this, payload] { decode(payload); }) {}

    // Stops the decoding where it is and waits for its thread.
    ~DecodedAhead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        room_.notify_one();
        thread_.join();
    }

    DecodedAhead(const DecodedAhead&) = delete;
    DecodedAhead& operator=(const DecodedAhead&) = delete;

    // The next part; nothing after the last. Throws what the decoding threw, once the parts before are taken.
    std::optional<Part> next() {
        std::unique_lock lock(mutex_);
        decoded_.wait(lock, [this] { return !ready_.empty() || finished_; });
        if (ready_.empty()) {
            if (failure_) {
                std::rethrow_exception(failure_);
            }
            return std::nullopt;
        }
        Part part = std::move(ready_.front());
        ready_.pop_front();
        const bool half_taken = ready_.size() == parts_ahead / 2;
        lock.unlock();
        if (half_taken) {
            room_.notify_one();
        }
        return part;
    }

  private:
    struct Stopped {};  // the caller has gone on without the rest of the items

    void decode(std::span<const std::uint8_t> payload) {
        std::optional<Part> part;
        std::exception_ptr failure;
        try {
            stream_lists<Request>(payload, [&]<typename Record>(Record&& item) {
                using Items = std::vector<Record>;
                if (part && (!std::holds_alternative<Items>(*part) || std::get<Items>(*part).size() == part_items)) {
                    hand_out(std::exchange(part, std::nullopt));
                }
                if (!part) {
                    std::get<Items>(part.emplace(std::in_place_type<Items>)).reserve(part_items);
                }
                std::get<Items>(*part).push_back(std::move(item));
            });
        } catch (const Stopped&) {
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            // The items decoded before a failure are taken before it is thrown.
            hand_out(std::exchange(part, std::nullopt));
        } catch (const Stopped&) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
            failure_ = failure;
        }
        decoded_.notify_one();
    }

    // Queues a part, if there is one, once there is room for it.
    void hand_out(std::optional<Part> part) {
        if (!part) {
            return;
        }
        {
            std::unique_lock lock(mutex_);
            if (ready_.size() == parts_ahead) {
                room_.wait(lock, [this] { return stopping_ || ready_.size() <= parts_ahead / 2; });
            }
            if (stopping_) {
                throw Stopped();
            }
            ready_.push_back(std::move(*part));
        }
        decoded_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable decoded_;  // a part is ready, or the decoding has finished
    std::condition_variable room_;     // half the parts are taken, or the caller has gone on
    std::deque<Part> ready_;           // decoded, in the order of the request
    bool finished_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts once everything else is made
};

}  // namespace detail

/// Requests shorter than this are decoded on the caller's thread: a thread of their own would cost more than it
/// saves.
inline constexpr std::size_t least_bytes_decoded_ahead = 256 * 1024;

/// As stream_lists (see there), with the decoding on a thread of its own where the payload holds at least
/// least_bytes_decoded_ahead: `take` runs on the caller's thread on items decoded ahead, while the thread decodes
/// the next ones. Throws what stream_lists throws once the items before are taken, and what `take` throws once the
/// decoding has stopped.
template <typename Request, typename Take>
void stream_lists_ahead(std::span<const std::uint8_t> payload, Take&& take) {
    if (payload.size() < least_bytes_decoded_ahead) {
        stream_lists<Request>(payload, take);
        return;
    }
    detail::DecodedAhead<Request> ahead(payload);
    while (auto part = ahead.next()) {
        std::visit(
            [&](auto& items) {
                for (auto& item : items) {
                    take(std::move(item));
                }
            },
            *part);
    }
}

}  // namespace qvx::store

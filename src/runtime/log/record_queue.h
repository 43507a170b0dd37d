#pragma once
// The records waiting for the file thread, bounded in count and in the size of their text.

#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core/record_view.hpp>
#include <boost/log/detail/default_attribute_names.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <cstddef>
#include <queue>
#include <string>
#include <utility>

namespace qvx::log::detail {

/// At most this many records wait for the file thread.
inline constexpr std::size_t kMostQueuedRecords = 10'000;

/// At most this many bytes of message text wait for the file thread. A count alone bounds nothing where
/// records are large: ten thousand records of 256 KiB each held 2.6 GB and left a stop seconds of writing.
inline constexpr std::size_t kMostQueuedTextBytes = 16 * 1024 * 1024;

/// The bytes of message text that `record` carries.
inline std::size_t text_bytes(const boost::log::record_view& record) {
    const auto message = boost::log::extract<std::wstring>(boost::log::aux::default_attribute_names::message(),
                                                           record.attribute_values());
    return message ? message.get().size() * sizeof(wchar_t) : 0;
}

/// A queueing strategy for the asynchronous sink: a thread that logs while the queue holds its most records
/// or text waits until the file thread has taken enough, so threads that log faster than the file is written
/// slow to its pace. A single record larger than the whole text bound goes in once the queue is empty.
class RecordQueue {
  protected:
    RecordQueue() = default;
    template <typename Arguments>
    explicit RecordQueue(const Arguments&) {}

    void enqueue(const boost::log::record_view& record) {
        const std::size_t size = text_bytes(record);
        boost::unique_lock<boost::mutex> lock(mutex_);
        while (!has_room(size))
            room_.wait(lock);
        push(record, size);
    }

    bool try_enqueue(const boost::log::record_view& record) {
        const std::size_t size = text_bytes(record);
        boost::unique_lock<boost::mutex> lock(mutex_, boost::try_to_lock);
        if (!lock.owns_lock() || !has_room(size))
            return false;
        push(record, size);
        return true;
    }

    bool try_dequeue_ready(boost::log::record_view& record) { return try_dequeue(record); }

    bool try_dequeue(boost::log::record_view& record) {
        const boost::lock_guard<boost::mutex> lock(mutex_);
        if (queue_.empty())
            return false;
        pop(record);
        return true;
    }

    /// Waits for a record; false once interrupt_dequeue was called.
    bool dequeue_ready(boost::log::record_view& record) {
        boost::unique_lock<boost::mutex> lock(mutex_);
        while (!interrupted_) {
            if (!queue_.empty()) {
                pop(record);
                return true;
            }
            records_.wait(lock);
        }
        interrupted_ = false;
        return false;
    }

    void interrupt_dequeue() {
        const boost::lock_guard<boost::mutex> lock(mutex_);
        interrupted_ = true;
        records_.notify_one();
    }

  private:
    bool has_room(std::size_t size) const {
        return queue_.empty() || (queue_.size() < kMostQueuedRecords && text_bytes_ + size <= kMostQueuedTextBytes);
    }

    void push(const boost::log::record_view& record, std::size_t size) {
        queue_.emplace(record, size);
        text_bytes_ += size;
        if (queue_.size() == 1)
            records_.notify_one();
    }

    void pop(boost::log::record_view& record) {
        record.swap(queue_.front().first);
        text_bytes_ -= queue_.front().second;
        queue_.pop();
        room_.notify_one();
    }

    boost::mutex mutex_;
    boost::condition_variable records_;  // the file thread waits here for a record
    boost::condition_variable room_;     // logging threads wait here for room
    std::queue<std::pair<boost::log::record_view, std::size_t>> queue_;
    std::size_t text_bytes_ = 0;
    bool interrupted_ = false;
};

}  // namespace qvx::log::detail

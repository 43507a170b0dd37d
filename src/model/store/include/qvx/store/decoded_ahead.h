#pragma once
// Parts of a request decoded on a thread of their own while the caller stores the parts decoded before them: a
// request of a million records is then stored in about the time of its inserts, instead of the time of its
// decoding and then that of its inserts.
//
//     qvx::store::DecodedAhead<Part> ahead([payload](auto& filler) {
//         decode(payload, [&](Record&& record) {
//             filler.part().add(std::move(record));
//             if (filler.part().size() == part_records) filler.hand_out();
//         });
//     });
//     while (Part* part = ahead.next()) store(*part);
//
// The parts are made once and filled again and again, so that their memory is neither taken from nor given back
// to the allocator for every few hundred records, and stays in the processor's caches. The two threads hand over
// to each other only every few milliseconds: a side that has to wait waits until half the parts are there for it,
// so that a busy machine, where every wake-up costs a processor hand-over, sees few of them. The first part alone
// goes to the caller as soon as it is decoded: storing then begins at once, not after half the parts, and the
// decoding, which is faster than the inserts, stays ahead of them from there on. Once the caller has taken the
// last part, the thread destroys the parts while the caller goes on (to commit what it stored), so that giving
// back the memory of thousands of decoded records does not lengthen the call.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qvx::store {

/// Requests shorter than this are not worth a thread of their own: it would cost more than it saves.
inline constexpr std::size_t least_bytes_decoded_ahead = 256 * 1024;

/// Parts (default-constructible, with `clear()`, which empties one for its next use) filled in order by a decoding
/// function on a thread of its own and handed to the caller in that order.
template <typename Part>
class DecodedAhead {
  public:
    /// Parts in all, decoded ahead or being stored: at a few hundred records each, some tens of milliseconds of
    /// inserts, so that the caller still has parts to take while a busy machine keeps the decoding thread waiting
    /// for its turn.
    static constexpr std::size_t part_count = 32;

    /// What the decoding function fills: one part at a time, handed out once it is full.
    class Filler {
      public:
        /// The part being filled: an empty one once the last was handed out, when one is free again. Throws (a
        /// type of its own, which the decoding function lets through) once the caller has gone on without the
        /// rest.
        Part& part() {
            if (filling_ == nullptr) {
                filling_ = ahead_.free_part();
            }
            return *filling_;
        }
        /// Hands the part being filled to the caller, if one was begun.
        void hand_out() {
            if (filling_ != nullptr) {
                ahead_.queue(std::exchange(filling_, nullptr));
            }
        }

      private:
        friend class DecodedAhead;
        explicit Filler(DecodedAhead& ahead) : ahead_(ahead) {}
        DecodedAhead& ahead_;
        Part* filling_ = nullptr;
    };

    /// Starts `decode(filler)` on a thread of its own. The part it leaves begun, when it returns or throws, is
    /// handed out too. `decode` must not use what the caller changes while this lives.
    template <typename Decode>
    explicit DecodedAhead(Decode decode)
        : parts_(part_count), thread_([this, decode = std::move(decode)]() mutable { run(decode); }) {}

    /// Stops the decoding at its next part and waits for its thread, which by then may have destroyed the parts.
    ~DecodedAhead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        freed_.notify_one();
        thread_.join();
    }

    DecodedAhead(const DecodedAhead&) = delete;
    DecodedAhead& operator=(const DecodedAhead&) = delete;

    /// The next part in the order decoded, the caller's until the next call; nullptr after the last. Throws what
    /// the decoding function threw, once the parts before have been taken. Once it has answered nullptr or thrown,
    /// the parts handed out before are gone.
    Part* next() {
        std::unique_lock lock(mutex_);
        if (taken_ != nullptr) {
            free_.push_back(std::exchange(taken_, nullptr));
            if (free_.size() == part_count / 2) {
                freed_.notify_one();
            }
        }
        if (ready_.empty()) {
            queued_.wait(lock, [this] { return ready_.size() >= parts_worth_a_wake() || finished_; });
        }
        if (ready_.empty()) {
            drained_ = true;
            freed_.notify_one();
            if (failure_) {
                std::rethrow_exception(failure_);
            }
            return nullptr;
        }
        taken_ = ready_.front();
        ready_.pop_front();
        ++handed_out_;
        return taken_;
    }

  private:
    struct Stopped {};  // the caller has gone on without the rest

    template <typename Decode>
    void run(Decode& decode) {
        Filler filler(*this);
        std::exception_ptr failure;
        try {
            decode(filler);
        } catch (const Stopped&) {
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        filler.hand_out();
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
            failure_ = failure;
        }
        queued_.notify_one();
        destroy_parts_once_taken();
    }

    // Waits until the caller has taken the last part, or goes on without the rest, and then destroys the parts:
    // neither side touches them any more.
    void destroy_parts_once_taken() {
        {
            std::unique_lock lock(mutex_);
            freed_.wait(lock, [this] { return drained_ || stopping_; });
        }
        std::vector<Part>().swap(parts_);
    }

    // An empty part: one not used yet, one handed back, or, where none is free, one once half of them are.
    Part* free_part() {
        Part* part = nullptr;
        {
            std::unique_lock lock(mutex_);
            if (free_.empty() && made_ < parts_.size() && !stopping_) {
                return &parts_[made_++];
            }
            if (free_.empty()) {
                freed_.wait(lock, [this] { return stopping_ || free_.size() >= part_count / 2; });
            }
            if (stopping_) {
                throw Stopped();
            }
            part = free_.back();
            free_.pop_back();
        }
        part->clear();  // what the part held before is destroyed here, not on the caller's thread
        return part;
    }

    // The ready parts for which a caller that waits is woken: the first part alone, then half of them.
    std::size_t parts_worth_a_wake() const { return handed_out_ == 0 ? 1 : part_count / 2; }

    void queue(Part* part) {
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            ready_.push_back(part);
            wake = ready_.size() == parts_worth_a_wake();
        }
        if (wake) {
            queued_.notify_one();
        }
    }

    std::vector<Part> parts_;
    std::size_t made_ = 0;  // parts used so far; touched by the decoding thread only
    std::mutex mutex_;
    std::condition_variable queued_;  // half the parts are ready, or the decoding has finished
    std::condition_variable freed_;   // half the parts are free, the caller has taken the last, or it has gone on
    std::deque<Part*> ready_;         // decoded, in order
    std::vector<Part*> free_;         // handed back by the caller
    Part* taken_ = nullptr;           // the part the caller holds
    std::size_t handed_out_ = 0;      // parts the caller has taken so far
    bool finished_ = false;
    bool drained_ = false;  // the caller has been told that no part is left
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it starts once everything else is made
};

}  // namespace qvx::store

#pragma once
// The records of a long batch, decoded from the request on a thread of their own while the caller stores
// those decoded before them: a batch of tens of thousands of records is then stored in about the time of
// its inserts, instead of the time of its decoding followed by that of its inserts.
//
//     qvx::store::Transaction transaction(database);
//     qvx::store::BatchStream<quorvex::Batch<Rebar>> stream(payload);
//     while (const auto* part = stream.next())
//         for (std::size_t index = 0; index < part->size(); ++index)
//             insert(part->record(index), part->raw(index));
//     transaction.commit();

#include <bond/bond.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <type_traits>
#include <vector>

#include "qvx/store/streamed_lists.h"

namespace qvx::store {

/// Consecutive records of a batch, each with its bytes in the form `raw` holds.
template <typename Record>
class BatchPart {
  public:
    std::size_t size() const { return records_.size(); }
    const Record& record(std::size_t index) const { return records_[index]; }
    /// The record as a bare Compact Binary struct, the bytes to_blob() gives for it.
    std::span<const std::uint8_t> raw(std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return raw_.bytes().subspan(begin, ends_[index] - begin);
    }

    /// Empties the part, keeping its memory for the records to come.
    void clear() {
        records_.clear();
        ends_.clear();
        raw_.clear();
    }
    /// Adds a record at the end, and writes its bytes.
    void add(Record&& record) {
        records_.push_back(std::move(record));
        bond::CompactBinary::Writer writer(raw_);
        bond::write_record(writer, records_.back());
        ends_.push_back(raw_.bytes().size());
    }

  private:
    std::vector<Record> records_;
    bond::OutputBuffer raw_;
    std::vector<std::size_t> ends_;
};

/// Decodes a marshalled `Batch` (a record whose field `data` is a list of records) as the rpc methods do,
/// handing its records out in parts while the rest are decoded.
template <typename Batch>
class BatchStream {
  public:
    using Record = typename decltype(Batch::data)::value_type;
    using Part = BatchPart<Record>;

    /// Records in a part, and parts that are decoded or being stored at once.
    static constexpr std::size_t part_records = 256;
    static constexpr std::size_t parts_in_flight = 4;

    /// Starts decoding `payload`, which must stay unchanged while the stream lives.
    explicit BatchStream(std::span<const std::uint8_t> payload) : payload_(payload), thread_([this] { decode(); }) {}

    /// Stops the decoding where it is and waits for its thread.
    ~BatchStream() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    BatchStream(const BatchStream&) = delete;
    BatchStream& operator=(const BatchStream&) = delete;

    /// The next records in the order of the request, valid until the next call; nullptr after the last.
    /// Throws NotStreamed for a request that is not a batch with one list of records that decodes (it does not
    /// decode, or a second list replaces the first): see there.
    const Part* next() {
        std::unique_lock lock(mutex_);
        if (taken_ != nullptr) {
            free_.push_back(std::exchange(taken_, nullptr));
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return !ready_.empty() || state_ != State::decoding; });
        if (state_ == State::failed) {
            throw NotStreamed();
        }
        if (ready_.empty()) {
            return nullptr;
        }
        taken_ = ready_.front();
        ready_.pop_front();
        return taken_;
    }

  private:
    enum class State { decoding, finished, failed };
    struct Stopped {};  // the owner has gone on without the rest of the records

    static_assert(std::is_same_v<typename Batch::Schema::fields,
                                 bond::field_list<bond::field<0, &Batch::data, &Batch::Schema::field_metadata_data,
                                                              bond::Modifier::Optional>>>,
                  "a batch is a record of the one field `data`");

    void decode() {
        State outcome = State::finished;
        try {
            Part* part = nullptr;
            stream_lists<Batch>(payload_, [&](Record&& record) {
                if (part == nullptr) {
                    part = free_part();
                }
                part->add(std::move(record));
                if (part->size() == part_records) {
                    hand_out(std::exchange(part, nullptr));
                }
            });
            if (part != nullptr) {
                hand_out(part);
            }
        } catch (const Stopped&) {
            return;
        } catch (...) {
            outcome = State::failed;
        }
        {
            const std::lock_guard lock(mutex_);
            state_ = outcome;
        }
        changed_.notify_all();
    }

    // An empty part: one handed back, or a new one while fewer than parts_in_flight exist.
    Part* free_part() {
        Part* part = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !free_.empty() || parts_.size() < parts_in_flight; });
            if (stopping_) {
                throw Stopped();
            }
            if (free_.empty()) {
                part = parts_.emplace_back(std::make_unique<Part>()).get();
            } else {
                part = free_.back();
                free_.pop_back();
            }
        }
        part->clear();  // the records stored before are destroyed here, not on the storing thread
        return part;
    }

    void hand_out(Part* part) {
        {
            const std::lock_guard lock(mutex_);
            ready_.push_back(part);
        }
        changed_.notify_all();
    }

    const std::span<const std::uint8_t> payload_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::deque<Part*> ready_;  // decoded, in the order of the request
    std::vector<Part*> free_;  // handed back by the owner
    Part* taken_ = nullptr;    // the part the owner holds
    State state_ = State::decoding;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything else is made
};

}  // namespace qvx::store

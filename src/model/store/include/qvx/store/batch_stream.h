#pragma once
// The records of a long batch, decoded from the request on a thread of their own while the caller stores
// those decoded before them (qvx/store/decoded_ahead.h).
//
//     qvx::store::Transaction transaction(database);
//     qvx::store::BatchStream<quorvex::Batch<Rebar>> stream(payload);
//     while (const auto* part = stream.next())
//         for (std::size_t index = 0; index < part->size(); ++index)
//             insert(part->record(index), part->raw(index));
//     transaction.commit();

#include <bond/bond.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "qvx/store/decoded_ahead.h"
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
/// handing its records out in parts while the rest are decoded (qvx/store/decoded_ahead.h).
template <typename Batch>
class BatchStream {
  public:
    using Record = typename decltype(Batch::data)::value_type;
    using Part = BatchPart<Record>;

    /// Records in a part.
    static constexpr std::size_t part_records = 256;

    /// Starts decoding `payload`, which must stay unchanged while the stream lives.
    explicit BatchStream(std::span<const std::uint8_t> payload)
        : ahead_([payload](typename DecodedAhead<Part>::Filler& filler) {
              stream_lists<Batch>(payload, [&](Record&& record) {
                  Part& part = filler.part();
                  part.add(std::move(record));
                  if (part.size() == part_records) {
                      filler.hand_out();
                  }
              });
          }) {}

    /// The next records in the order of the request, valid until the next call; nullptr after the last.
    /// Throws NotStreamed for a request that is not a batch with one list of records that decodes (it does not
    /// decode, or a second list replaces the first), once the records before are handed out: see there.
    const Part* next() {
        try {
            return ahead_.next();
        } catch (const std::exception&) {
            throw NotStreamed();
        }
    }

  private:
    static_assert(std::is_same_v<typename Batch::Schema::fields,
                                 bond::field_list<bond::field<0, &Batch::data, &Batch::Schema::field_metadata_data,
                                                              bond::Modifier::Optional>>>,
                  "a batch is a record of the one field `data`");

    DecodedAhead<Part> ahead_;  // stops the decoding and waits for it when the stream goes
};

}  // namespace qvx::store

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "qvx/q/key.h"
#include "record_words.h"
#include "sqlite.h"

namespace qvx::q {

/// A record handed out: its number under its key and its full length in words.
struct BatchRecord {
    std::int64_t number = 0;
    std::size_t length = 0;
};

/// What the batches answer for the record after a number: the record, or the end of the key.
struct BatchAnswer {
    std::optional<BatchRecord> record;
    /// At the end of the key: whether the batch's statement met a record of the key (whatever its number), which
    /// so holds records. When not, the key held none as the statement read it, from the number asked on.
    bool key_holds_records = false;
};

/// How the key cursors read a file open for reading, which another program may be writing.
///
/// A walk over a key's records reads its next records ahead in one statement of a bounded size, and that
/// statement ends before the first of them is handed out. So no lock on the file is held between two batches:
/// a program writing the file waits for one batch at most, and what it commits is seen from the next batch on.
/// A walk's first batch is as large as the walk begun before it came to, and at least small: readers going through
/// many keys in turn, a few records of each, read little they do not use, and readers of whole keys read most keys
/// in one statement. Each batch that goes on with the walk is larger, up to a bound.
///
/// The record a batch is read for goes straight from the statement into its reader's buffer; only the records read
/// ahead are copied into the batch, up to a bound of bytes. So a record longer than that bound is never kept, and
/// a walk over such records copies each once, as a plain statement does.
class RecordBatches {
  public:
    /// Batches over the records of `connection`, which must outlive them.
    explicit RecordBatches(sqlite::Connection& connection) : connection_(connection) {}
    RecordBatches(const RecordBatches&) = delete;
    RecordBatches& operator=(const RecordBatches&) = delete;

    /// The first record of `key` numbered above `after`, its words copied into `buffer` as far as they fit, or the
    /// end of the key. It comes from the key's batch while `after` is a record of it that is not its last, else
    /// from a new batch read from the file. The end of a key is looked up in the file, unless the batch that read
    /// the key's last record ran to its end and the file's change counter shows that nobody committed since. A
    /// record number that is no integer (a damaged file) is passed over. Throws `StorageError` when the file cannot
    /// be read, `DamagedRecord` for a record that is no whole number of words.
    BatchAnswer record_after(Key key, std::int64_t after, std::span<Word> buffer) {
        // Most reads go on with the walk read last, inside its batch.
        if (last_used_ != nullptr && last_used_->goes_on_from(key, after)) {
            return {hand_out(*last_used_, last_used_->given + 1, buffer)};
        }
        return record_after_batch(key, after, buffer);
    }

  private:
    struct Entry {
        std::int64_t number = 0;
        std::size_t offset = 0;  // where the record's bytes start in `bytes`; the first was handed out as read
        std::size_t size = 0;
    };

    struct Batch {
        Key key;
        std::vector<Entry> entries;
        std::vector<std::byte> bytes;
        std::size_t given = 0;                      // the entry handed out last
        std::size_t records_asked = 0;              // the number of records this batch was read for
        std::size_t walk_length = 0;                // the records handed out since the walk began
        bool key_seen = false;                      // whether the statement met any record of the key
        bool ran_to_end = false;                    // whether the statement ran past the key's last record
        bool long_records = false;                  // whether the walk met a record too long for a page
        std::optional<std::uint32_t> file_version;  // the file's change counter while the statement held it
        std::uint64_t last_use = 0;

        bool stands_at(Key walked, std::int64_t number) const {
            return !entries.empty() && key == walked && entries[given].number == number;
        }
        bool goes_on_from(Key walked, std::int64_t number) const {
            return given + 1 < entries.size() && key == walked && entries[given].number == number;
        }
    };

    // Batches kept at once: enough for readers nested a few keys deep or going through a few keys in turn; the
    // least recently used one is read anew.
    static constexpr std::size_t batch_count = 16;

    BatchAnswer record_after_batch(Key key, std::int64_t after, std::span<Word> buffer);
    Batch& batch_for(Key key);
    std::size_t first_batch_records() const;
    /// Whether the batch ran past the key's last record and the file is still as it read it.
    bool end_still_holds(const Batch& batch) const;
    /// Keeps a record read ahead in the batch.
    static void keep(Batch& batch, std::int64_t number, std::span<const std::byte> record);
    /// Reads the batch of up to `records` records after `after` and hands out the first into `buffer`.
    BatchAnswer fill(Batch& batch, Key key, std::int64_t after, std::size_t records, std::span<Word> buffer);
    /// The statement for the batch's records, prepared when first needed.
    sqlite3_stmt* statement_for(const Batch& batch);
    static BatchRecord hand_out(Batch& batch, std::size_t entry, std::span<Word> buffer) {
        batch.given = entry;
        ++batch.walk_length;
        const Entry& record = batch.entries[entry];
        return {record.number,
                deliver(std::span<const std::byte>(batch.bytes).subspan(record.offset, record.size), buffer)};
    }

    sqlite::Connection& connection_;
    std::unique_ptr<sqlite::Statement> statement_;       // prepared at the first batch
    std::unique_ptr<sqlite::Statement> long_statement_;  // at the first over long records
    std::array<Batch, batch_count> batches_;
    Batch* last_used_ = nullptr;
    Batch* begun_last_ = nullptr;  // the batch of the walk begun last
    std::uint64_t uses_ = 0;
};

}  // namespace qvx::q

#include "record_batches.h"

#include <algorithm>
#include <string>

#include "qdb_layout.h"
#include "qvx/q/database.h"

namespace qvx::q {
namespace {

// The least first batch of a walk: what a reader of a few records of each of many keys reads in vain. Reading
// 16 records costs little more than reading one, as most of a short statement's time goes to taking the file's
// lock.
constexpr std::size_t least_first_batch_records = 16;
// Each batch that goes on with a walk is this many times larger than the one before.
constexpr std::size_t batch_growth = 8;
// The largest batch, and so the longest a reader holds the file: well below a millisecond. A writer that finds
// it held waits in SQLite's busy steps of one to a few milliseconds, so its wait is a few milliseconds at most.
constexpr std::size_t largest_batch_records = 1024;
// A batch keeps no more than this of the records it read ahead, so that the batches kept stay small whatever records
// they met. It is this large because each statement of a walk seeks its first record anew, and SQLite's seek reads
// in full every long record that it compares on its way there, about ten of them: the fewer statements a walk over
// long records takes, the less it reads in vain.
constexpr std::size_t batch_bytes = 2 * 1024 * 1024;

// A record longer than this fills more than a page of a file of the usual page size, and SQLite keeps its rest on
// pages of their own.
constexpr std::size_t long_record_bytes = 4096;

/// Whether a key column holds `wanted`, as SQL's = tells it: an integer, or a real of the same value.
bool holds(sqlite3_value* column, std::int64_t wanted) {
    switch (sqlite3_value_type(column)) {
        case SQLITE_INTEGER:
            return sqlite3_value_int64(column) == wanted;
        case SQLITE_FLOAT:
            return sqlite3_value_double(column) == static_cast<double>(wanted);
        default:
            return false;
    }
}

}  // namespace

void RecordBatches::keep(Batch& batch, std::int64_t number, std::span<const std::byte> record) {
    // The room grows as a vector's does, but never beyond what a batch may keep.
    const std::size_t needed = batch.bytes.size() + record.size();
    if (needed > batch.bytes.capacity()) {
        batch.bytes.reserve(std::min(batch_bytes, std::max(needed, 2 * batch.bytes.capacity())));
    }
    batch.entries.push_back({number, batch.bytes.size(), record.size()});
    batch.bytes.insert(batch.bytes.end(), record.begin(), record.end());
}

BatchAnswer RecordBatches::record_after_batch(Key key, std::int64_t after, std::span<Word> buffer) {
    Batch* const previous = last_used_;
    Batch& batch = batch_for(key);
    if (previous != nullptr && previous != &batch && !batch.stands_at(key, after) &&
        previous->given + 1 >= previous->entries.size()) {
        // The walk read last has handed out all it kept, and its room is still in the processor's cache: a walk
        // over long records that read ahead into cold room would pay more for it than for reading the file.
        std::swap(batch.bytes, previous->bytes);
    }
    batch.last_use = ++uses_;
    last_used_ = &batch;
    if (!batch.stands_at(key, after)) {
        // A walk over the records of one key after another most often meets records of the same kind.
        batch.long_records = begun_last_ != nullptr && begun_last_->long_records;
        BatchAnswer answer = fill(batch, key, after, first_batch_records(), buffer);
        // Looking past a key's end, or for a key that holds no records, begins no walk.
        if (answer.record) {
            batch.walk_length = 1;
            begun_last_ = &batch;
        }
        return answer;
    }
    if (batch.given + 1 < batch.entries.size()) {
        return {hand_out(batch, batch.given + 1, buffer)};
    }
    if (end_still_holds(batch)) {
        return {std::nullopt, true};
    }
    BatchAnswer answer =
        fill(batch, key, after, std::min(batch_growth * batch.records_asked, largest_batch_records), buffer);
    if (answer.record) {
        ++batch.walk_length;
    }
    return answer;
}

bool RecordBatches::end_still_holds(const Batch& batch) const {
    return batch.ran_to_end && batch.file_version &&
           sqlite::file_change_counter(connection_.handle()) == batch.file_version;
}

std::size_t RecordBatches::first_batch_records() const {
    const std::size_t walked_before = begun_last_ != nullptr ? begun_last_->walk_length : 0;
    return std::clamp(walked_before, least_first_batch_records, largest_batch_records);
}

RecordBatches::Batch& RecordBatches::batch_for(Key key) {
    if (last_used_ != nullptr && last_used_->key == key) {
        return *last_used_;
    }
    Batch* oldest = &batches_.front();
    for (auto& batch : batches_) {
        if (batch.key == key && batch.last_use > 0) {
            return batch;
        }
        if (batch.last_use < oldest->last_use) {
            oldest = &batch;
        }
    }
    return *oldest;
}

sqlite3_stmt* RecordBatches::statement_for(const Batch& batch) {
    auto& statement = batch.long_records ? long_statement_ : statement_;
    if (!statement) {
        statement = std::make_unique<sqlite::Statement>(
            connection_.handle(), batch.long_records ? layout::sql_long_batch_after : layout::sql_batch_after);
    }
    return statement->handle();
}

BatchAnswer RecordBatches::fill(Batch& batch, Key key, std::int64_t after, std::size_t records,
                                std::span<Word> buffer) {
    sqlite3_stmt* statement = statement_for(batch);
    const bool unbounded = batch.long_records;  // whether the statement leaves the key's end to the loop
    batch.key = key;
    batch.entries.clear();
    batch.bytes.clear();
    batch.given = 0;
    batch.records_asked = records;
    batch.key_seen = false;
    batch.ran_to_end = false;
    batch.file_version.reset();
    sqlite3_bind_int64(statement, 1, key.high);
    sqlite3_bind_int64(statement, 2, key.low);
    sqlite3_bind_int64(statement, 3, after);
    BatchAnswer answer;
    bool damaged = false;
    int result = SQLITE_ROW;
    // The columns are read as values, one call each: each column call of SQLite's would enter the connection
    // again and check it for a failed allocation.
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!batch.file_version) {
            // The statement holds the file from its first row to its end: what it reads is what the counter says.
            batch.file_version = sqlite::file_change_counter(connection_.handle());
        }
        if (unbounded && (!holds(sqlite3_column_value(statement, 2), key.high) ||
                          !holds(sqlite3_column_value(statement, 3), key.low))) {
            result = SQLITE_DONE;  // the first record beyond the key
            break;
        }
        batch.key_seen = true;
        sqlite3_value* number = sqlite3_column_value(statement, 0);
        if (sqlite3_value_type(number) != SQLITE_INTEGER) {
            continue;  // a number that has no place among the others
        }
        const std::int64_t value = sqlite3_value_int64(number);
        if (value == after) {
            continue;  // the record the walk stands at, read to see that the key still holds records
        }
        if (batch.entries.size() == records) {
            break;  // the key goes on beyond the batch
        }
        sqlite3_value* words = sqlite3_column_value(statement, 1);
        const auto* data = static_cast<const std::byte*>(sqlite3_value_blob(words));
        const std::span<const std::byte> record(data, data ? static_cast<std::size_t>(sqlite3_value_bytes(words)) : 0);
        batch.long_records = batch.long_records || record.size() > long_record_bytes;
        if (batch.entries.empty()) {
            damaged = record.size() % sizeof(Word) != 0;
            if (damaged) {
                break;
            }
            answer.record = BatchRecord{value, deliver(record, buffer)};
            batch.entries.push_back({value, 0, 0});
        } else if (batch.bytes.size() + record.size() > batch_bytes) {
            break;  // no room to keep it: the next batch hands it out as it reads it
        } else {
            keep(batch, value, record);
        }
        // A batch that has no room left still steps once more, to meet the key's end where it lies there: reading
        // one record in vain costs less than the seek of a statement that only finds the end. Not so after a first
        // record that alone fills a batch, as the next may be as long.
        if (batch.entries.size() == 1 && record.size() >= batch_bytes) {
            break;
        }
    }
    batch.ran_to_end = result == SQLITE_DONE;
    const bool failed = result != SQLITE_ROW && result != SQLITE_DONE;
    const std::string failure = failed ? sqlite3_errmsg(connection_.handle()) : std::string();
    // Ending the statement lets go of the file.
    sqlite3_reset(statement);
    if (damaged) {
        batch.entries.clear();
        throw DamagedRecord();
    }
    // Records read before a failure are handed out; the batch after them meets the failure again, if it lasts.
    if (failed && batch.entries.empty()) {
        throw StorageError("cannot read a record: " + failure);
    }
    answer.key_holds_records = batch.key_seen;
    return answer;
}

}  // namespace qvx::q

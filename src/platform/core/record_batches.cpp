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
// A batch of long records stops at about this many bytes, so that the batches kept stay small.
constexpr std::size_t batch_bytes = 128 * 1024;

}  // namespace

BatchAnswer RecordBatches::record_after_batch(Key key, std::int64_t after) {
    Batch& batch = batch_for(key);
    batch.last_use = ++uses_;
    last_used_ = &batch;
    if (!batch.stands_at(key, after)) {
        fill(batch, key, after, first_batch_records());
        // Looking past a key's end, or for a key that holds no records, begins no walk.
        if (!batch.entries.empty()) {
            batch.walk_length = 0;
            begun_last_ = &batch;
        }
    } else if (batch.given + 1 < batch.entries.size()) {
        return {hand_out(batch, batch.given + 1)};
    } else {
        fill(batch, key, after, std::min(batch_growth * batch.records_asked, largest_batch_records));
    }
    if (batch.entries.empty()) {
        return {std::nullopt, batch.key_seen};
    }
    return {hand_out(batch, 0)};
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

void RecordBatches::fill(Batch& batch, Key key, std::int64_t after, std::size_t records) {
    if (!statement_) {
        statement_ = std::make_unique<sqlite::Statement>(connection_.handle(), layout::sql_batch_after);
    }
    batch.key = key;
    batch.entries.clear();
    batch.bytes.clear();
    batch.given = 0;
    batch.records_asked = records;
    batch.key_seen = false;
    sqlite3_stmt* statement = statement_->handle();
    sqlite3_bind_int64(statement, 1, key.high);
    sqlite3_bind_int64(statement, 2, key.low);
    sqlite3_bind_int64(statement, 3, after);
    int result = SQLITE_ROW;
    // The columns are read as values, one call each: each column call of SQLite's would enter the connection
    // again and check it for a failed allocation.
    while (batch.entries.size() < records && batch.bytes.size() < batch_bytes &&
           (result = sqlite3_step(statement)) == SQLITE_ROW) {
        batch.key_seen = true;
        sqlite3_value* number = sqlite3_column_value(statement, 0);
        if (sqlite3_value_type(number) != SQLITE_INTEGER) {
            continue;  // a number that has no place among the others
        }
        const std::int64_t value = sqlite3_value_int64(number);
        if (value == after) {
            continue;  // the record the walk stands at, read to see that the key still holds records
        }
        sqlite3_value* words = sqlite3_column_value(statement, 1);
        const auto* data = static_cast<const std::byte*>(sqlite3_value_blob(words));
        const auto size = data ? static_cast<std::size_t>(sqlite3_value_bytes(words)) : 0;
        batch.entries.push_back({value, batch.bytes.size(), size});
        batch.bytes.insert(batch.bytes.end(), data, data + size);
    }
    const bool failed = result != SQLITE_ROW && result != SQLITE_DONE;
    const std::string failure = failed ? sqlite3_errmsg(connection_.handle()) : std::string();
    // Ending the statement lets go of the file.
    sqlite3_reset(statement);
    // Records read before a failure are handed out; the batch after them meets the failure again, if it lasts.
    if (failed && batch.entries.empty()) {
        throw StorageError("cannot read a record: " + failure);
    }
}

}  // namespace qvx::q

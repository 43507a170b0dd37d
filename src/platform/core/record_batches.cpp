#include "record_batches.h"

#include <algorithm>
#include <string>

#include "qdb_layout.h"
#include "qvx/q/database.h"

namespace qvx::q {
namespace {

// A walk's first batch: what a reader of a few records of each of many keys reads in vain. Reading 16
// records costs little more than reading one, as most of a short statement's time goes to taking the file's lock.
constexpr std::size_t first_batch_records = 16;
// Each batch that goes on with a walk is this many times larger than the one before.
constexpr std::size_t batch_growth = 8;
// The largest batch, and so the longest a writer waits for a reader: well below a millisecond.
constexpr std::size_t largest_batch_records = 1024;
// A batch of long records stops at about this many bytes, so that the batches kept stay small.
constexpr std::size_t batch_bytes = 128 * 1024;

}  // namespace

std::optional<BatchRecord> RecordBatches::record_after_batch(Key key, std::int64_t after) {
    Batch& batch = batch_for(key);
    batch.last_use = ++uses_;
    last_used_ = &batch;
    if (!batch.stands_at(key, after)) {
        fill(batch, key, after, first_batch_records);
    } else if (batch.given + 1 < batch.entries.size()) {
        return hand_out(batch, batch.given + 1);
    } else {
        fill(batch, key, after, std::min(batch_growth * batch.records_asked, largest_batch_records));
    }
    if (batch.entries.empty()) {
        return std::nullopt;
    }
    return hand_out(batch, 0);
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
    sqlite3_stmt* statement = statement_->handle();
    sqlite3_bind_int64(statement, 1, key.high);
    sqlite3_bind_int64(statement, 2, key.low);
    sqlite3_bind_int64(statement, 3, after);
    int result = SQLITE_ROW;
    while (batch.entries.size() < records && batch.bytes.size() < batch_bytes &&
           (result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) {
            continue;  // a number that has no place among the others
        }
        const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement, 1));
        const auto size = data ? static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)) : 0;
        batch.entries.push_back({sqlite3_column_int64(statement, 0), batch.bytes.size(), size});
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

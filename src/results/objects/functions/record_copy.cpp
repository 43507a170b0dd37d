// Copying and deleting the records of keys.

#include <algorithm>
#include <climits>
#include <optional>

#include "database/qdb_calls.h"
#include "qvx/dbo/record_functions.h"

namespace {

using namespace qvx::dbo;
using qdb::Key;
using qdb::Record;

/// Key lows from `min` to `max`; an end without a value is open.
struct LowRange {
    // Wider than a key low, because a range moved by an offset may leave the range of int.
    std::optional<long long> min;
    std::optional<long long> max;
};

std::optional<long long> value_of(const int* bound) {
    return bound ? std::optional<long long>(*bound) : std::nullopt;
}

// An open end stays open however far the range moves.
std::optional<long long> moved(std::optional<long long> bound, long long offset) {
    return bound ? std::optional(*bound + offset) : std::nullopt;
}

/// The key lows of `high` in the range that hold records; none when the keys cannot be read.
std::optional<std::vector<int>> keys_in(int db, int high, const LowRange& range) {
    std::vector<int> lows;
    // A range wholly outside int can hold no key; leaving here also keeps the cast below within
    // int.
    if ((range.min && *range.min > INT_MAX) || (range.max && *range.max < INT_MIN)) {
        return lows;
    }
    const int from = range.min ? static_cast<int>(std::max<long long>(*range.min, INT_MIN)) : INT_MIN;
    qdb::KeyWalk walk = qdb::KeyWalk::from(db, high, from);
    while (const auto low = walk.next()) {
        if (range.max && *low > *range.max) {
            return lows;
        }
        lows.push_back(*low);
    }
    // Tells a failed step from the end of the keys, so callers never take a partial list for a
    // whole one.
    if (walk.failure() != 0) {
        return std::nullopt;
    }
    return lows;
}

// Keeps the records whose first word is in the filter: with {3, 5} a record starting with 4 goes.
// A null filter keeps everything, while an empty one drops everything.
std::vector<Record> filtered(std::vector<Record> records, const std::vector<int>* filter) {
    if (!filter) {
        return records;
    }
    std::erase_if(records, [&](const Record& record) {
        return record.empty() || std::find(filter->begin(), filter->end(), record.front()) == filter->end();
    });
    return records;
}

/// Makes `records` the records of the key, one after another; answers how many were written. A failed write
/// ends it.
int write_key(int db, Key key, const std::vector<Record>& records) {
    int written = 0;
    // The empty replace clears the key first, since the records are then appended. With no records
    // to write, the key is left emptied and the result is 0.
    if (qdb::put(db, key, {}, qdb::Put::replace) == 0) {
        for (const Record& record : records) {
            if (qdb::put(db, key, record, qdb::Put::append) != 0) {
                break;
            }
            ++written;
        }
    }
    qdb::release(db, key);
    return written;
}

int delete_range(int db, int high, const LowRange& range) {
    int deleted = 0;
    // The lows are collected before the first deletion, so the walk does not run over keys that
    // are being changed. If they cannot be read, nothing is deleted.
    for (const int low : keys_in(db, high, range).value_or(std::vector<int>())) {
        if (qdb::put(db, {high, low}, {}, qdb::Put::replace) == 0) {
            ++deleted;
        }
        qdb::release(db, {high, low});
    }
    return deleted;
}

// `low` is the number in the source; the offset to the target is added only on writing.
struct SourceKey {
    int low;
    std::vector<Record> records;
};

/// Every key of the range with its records; none when one cannot be read.
std::optional<std::vector<SourceKey>> read_sources(int db, int high, const LowRange& range,
                                                   const std::vector<int>* filter) {
    const auto lows = keys_in(db, high, range);
    if (!lows) {
        return std::nullopt;
    }
    std::vector<SourceKey> sources;
    for (const int low : *lows) {
        auto records = qdb::records(db, {high, low});
        if (!records) {
            return std::nullopt;
        }
        sources.push_back({low, filtered(std::move(*records), filter)});
    }
    return sources;
}

// Reads all sources, clears the target range and then writes. The result counts the keys that
// received at least one record, not the records.
int copy_range(int fromDb, int keyHigh, const int* min, const int* max, int toDb, int toKeyHigh, const int* toMin,
               const std::vector<int>* filter) {
    // Keys move only when both starts are given: min 10 and toMin 110 turn low 12 into 112.
    // Otherwise they keep their lows.
    const long long offset = min && toMin ? static_cast<long long>(*toMin) - *min : 0;
    // Source and target are the same keys, and clearing the target would delete the data to be
    // copied. The filter is not applied in this case either.
    if (fromDb == toDb && keyHigh == toKeyHigh && offset == 0) {
        return 0;
    }
    const LowRange source{value_of(min), value_of(max)};
    // Reading must be finished before the deletion below, as the ranges may overlap: moving 1 to
    // 10 of one key high to start at 5 clears 5 to 14, which includes sources. A failed read also
    // leaves the target untouched.
    const auto sources = read_sources(fromDb, keyHigh, source, filter);
    if (!sources) {
        return 0;
    }
    // Clears the whole moved range, so target keys without a counterpart in the source disappear
    // too. With open ends that is every key of the target high.
    delete_range(toDb, toKeyHigh, {moved(source.min, offset), moved(source.max, offset)});
    int copied = 0;
    for (const SourceKey& key : *sources) {
        const long long low = key.low + offset;
        // A key moved beyond int has no valid low and is left out, without ending the copy.
        if (low < INT_MIN || low > INT_MAX) {
            continue;
        }
        if (write_key(toDb, {toKeyHigh, static_cast<int>(low)}, key.records) > 0) {
            ++copied;
        }
    }
    return copied;
}

}  // namespace

// Unlike the range copies, this answers the number of records written. An unreadable source leaves
// the target as it was.
int qvx_dbo_copyQDBrecord(int fromDb, int keyHigh, int keyLow, int toDb, int toKeyHigh, int toKeyLow,
                          std::vector<int>* filter) {
    if (fromDb == toDb && keyHigh == toKeyHigh && keyLow == toKeyLow) {
        return 0;
    }
    auto records = qdb::records(fromDb, {keyHigh, keyLow});
    if (!records) {
        return 0;
    }
    return write_key(toDb, {toKeyHigh, toKeyLow}, filtered(std::move(*records), filter));
}

int qvx_dbo_copyQDBrecord(int fromDb, int keyHigh, int keyLow, int toDb, std::vector<int>* filter) {
    return qvx_dbo_copyQDBrecord(fromDb, keyHigh, keyLow, toDb, keyHigh, keyLow, filter);
}

int qvx_dbo_copyQDBrecords(int fromDb, int keyHigh, int toDb, std::vector<int>* filter) {
    return copy_range(fromDb, keyHigh, nullptr, nullptr, toDb, keyHigh, nullptr, filter);
}

int qvx_dbo_copyQDBrecords(int fromDb, int keyHigh, int* min, int* max, int toDb, int toKeyHigh, int* toMin,
                           std::vector<int>* filter) {
    return copy_range(fromDb, keyHigh, min, max, toDb, toKeyHigh, toMin, filter);
}

int qvx_dbo_copyQDBrecords(int fromDb, int keyHigh, int* min, int* max, int toDb, std::vector<int>* filter) {
    // Passing `min` as the target start makes the offset 0, so keys keep their lows.
    return copy_range(fromDb, keyHigh, min, max, toDb, keyHigh, min, filter);
}

int qvx_dbo_deleteQDBrecords(int db, int keyHigh, int* min, int* max) {
    // A null bound leaves that end open; with both null, all keys of the high are deleted.
    return delete_range(db, keyHigh, {value_of(min), value_of(max)});
}

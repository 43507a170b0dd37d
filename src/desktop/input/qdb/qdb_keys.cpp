/*
 * Looks up open databases and reads, walks and rewrites the records under their keys. A range is
 * walked first to collect its low keys, and records are then fetched key by key. Reads and writes
 * catch the core library's StorageError and turn it into an empty result or false, so callers have
 * to check the answer.
 */
#include "qdb/qdb_keys.h"

#include <algorithm>
#include <limits>

#include "qvx/q/databases.h"

namespace qvx::h::qdb {

Database* openDatabase(int index) {
    return qvx::q::databases().find(index);
}

namespace {

// The low keys of `range` that a walk from `first` (the first key of a high key) by `next` (the key after a
// key) finds. A range of low keys is walked from its first low key to its last, not over every low key of
// its high key.
template <class First, class Next>
std::vector<std::int32_t> walkRange(const KeyRange& range, First first, Next next) {
    // A range starting at the smallest 32-bit value also begins at the first key, because
    // `range.first - 1` below would overflow.
    const bool from_lowest = range.everyLow() || range.first == std::numeric_limits<std::int32_t>::min();
    std::vector<std::int32_t> lows;
    // For high key 5 and lows 10 to 12 the walk starts at the key after 5/9 and stops at the first
    // key past 5/12 or under another high key.
    for (auto key = from_lowest ? first(range.high) : next(Key{range.high, range.first - 1});
         key && key->high == range.high && (range.everyLow() || key->low <= range.last); key = next(*key))
        lows.push_back(key->low);
    return lows;
}

std::vector<std::int32_t> lowKeysWithRecords(const Database& database, const KeyRange& range) {
    return walkRange(
        range, [&](std::int32_t high) { return database.first_key(high); },
        [&](Key key) { return database.next_key(key); });
}

std::vector<std::int32_t> lowKeysKnown(const Database& database, const KeyRange& range) {
    return walkRange(
        range, [&](std::int32_t high) { return database.first_known_key(high); },
        [&](Key key) { return database.next_known_key(key); });
}

}  // namespace

std::optional<std::vector<std::int32_t>> lowKeys(const Database& database, const KeyRange& range,
                                                 bool with_removed) {
    // A failure partway through the walk discards the keys found so far, so a partial list is
    // never taken for the whole range.
    try {
        return with_removed ? lowKeysKnown(database, range) : lowKeysWithRecords(database, range);
    } catch (const qvx::q::StorageError&) {
        return std::nullopt;
    }
}

std::vector<Record> readKey(const Database& database, Key key) {
    // A failed read looks like a key without records here; keyRecords() keeps the two apart.
    return keyRecords(database, key).value_or(std::vector<Record>{});
}

std::optional<std::vector<Record>> keyRecords(const Database& database, Key key) {
    try {
        return database.records(key);
    } catch (const qvx::q::StorageError&) {
        return std::nullopt;
    }
}

std::optional<RangeRecords> rangeRecords(const Database& database, const KeyRange& range) {
    try {
        RangeRecords keys;
        for (const std::int32_t low : lowKeysWithRecords(database, range))
            keys.emplace_back(low, database.records({range.high, low}));
        return keys;
    } catch (const qvx::q::StorageError&) {
        return std::nullopt;
    }
}

bool replaceKey(Database& database, Key key, std::span<const Record> records) {
    try {
        database.replace(key, records);
        return true;
    } catch (const qvx::q::StorageError&) {
        return false;
    }
}

bool copyKey(const Database& from, Database& to, Key key, bool single) {
    // Leaving early matters with `single`, which would otherwise cut the key's own records down to
    // the first.
    if (&from == &to)
        return true;
    std::vector<Record> records;
    try {
        // Reading finishes before anything is written, so a read failure leaves the target
        // untouched. An empty source key empties the target key.
        records = from.records(key);
    } catch (const qvx::q::StorageError&) {
        return false;
    }
    if (single && records.size() > 1)
        records.resize(1);
    return replaceKey(to, key, records);
}

}  // namespace qvx::h::qdb

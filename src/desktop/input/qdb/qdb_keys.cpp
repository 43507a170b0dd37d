#include "qdb/qdb_keys.h"

#include <algorithm>

#include "qvx/q/databases.h"

namespace qvx::h::qdb {

Database* openDatabase(int index) {
    return qvx::q::databases().find(index);
}

namespace {

std::vector<std::int32_t> lowKeysWithRecords(const Database& database, const KeyRange& range) {
    std::vector<std::int32_t> lows = database.keys(range.high);
    std::erase_if(lows, [&](std::int32_t low) { return !range.holds(low); });
    return lows;
}

std::vector<std::int32_t> lowKeysKnown(const Database& database, const KeyRange& range) {
    std::vector<std::int32_t> lows;
    for (auto key = database.first_known_key(range.high); key && key->high == range.high;
         key = database.next_known_key(*key)) {
        if (range.holds(key->low))
            lows.push_back(key->low);
    }
    return lows;
}

}  // namespace

std::optional<std::vector<std::int32_t>> lowKeys(const Database& database, const KeyRange& range,
                                                 bool with_removed) {
    try {
        return with_removed ? lowKeysKnown(database, range) : lowKeysWithRecords(database, range);
    } catch (const qvx::q::StorageError&) {
        return std::nullopt;
    }
}

std::vector<Record> readKey(const Database& database, Key key) {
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
    if (&from == &to)
        return true;
    std::vector<Record> records;
    try {
        records = from.records(key);
    } catch (const qvx::q::StorageError&) {
        return false;
    }
    if (single && records.size() > 1)
        records.resize(1);
    return replaceKey(to, key, records);
}

}  // namespace qvx::h::qdb

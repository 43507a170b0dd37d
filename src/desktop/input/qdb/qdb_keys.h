#pragma once
// Walking and copying the keys of a QDB: what the QDB pages of a project file, the shadow database and the undo
// commands share. Every write replaces a key's records all or nothing, so a failed write keeps the old ones.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "qvx/q/database.h"

namespace qvx::h::qdb {

using qvx::q::Database;
using qvx::q::Key;
using qvx::q::Record;

/// The open database of a core-library index; null when none is open there.
Database* openDatabase(int index);

/// The low keys `first` to `last` of one high key; `last` below `first` stands for every low key.
struct KeyRange {
    std::int32_t high = 0;
    std::int32_t first = 0;
    std::int32_t last = -1;

    bool everyLow() const { return last < first; }
    bool holds(std::int32_t low) const { return everyLow() || (first <= low && low <= last); }
    bool holds(Key key) const { return key.high == high && holds(key.low); }
};

/// The low keys of `range` that hold records in `database`, ascending. With `with_removed` also those that were
/// emptied or erased since they held records (their stamps are negative). Nothing when the file cannot be read.
std::optional<std::vector<std::int32_t>> lowKeys(const Database& database, const KeyRange& range,
                                                 bool with_removed = false);

/// The key's records; empty when it holds none or the file cannot be read.
std::vector<Record> readKey(const Database& database, Key key);

/// The key's records, empty when it holds none; nothing when the file cannot be read.
std::optional<std::vector<Record>> keyRecords(const Database& database, Key key);

/// The low keys of a range that hold records, each with its records, ascending.
using RangeRecords = std::vector<std::pair<std::int32_t, std::vector<Record>>>;
/// The records of the keys of `range`; nothing when the file cannot be read, at whichever key it fails.
std::optional<RangeRecords> rangeRecords(const Database& database, const KeyRange& range);

/// Makes `records` the key's records (none empty it), all or nothing; false, with the key as it was, when the
/// file cannot be written.
bool replaceKey(Database& database, Key key, std::span<const Record> records);

/// Makes the records of `key` in `from` (only the first with `single`) the records of the same key in `to`, all
/// or nothing; false when reading or writing fails, with the target key as it was. Copying a key onto itself
/// changes nothing.
bool copyKey(const Database& from, Database& to, Key key, bool single = false);

}  // namespace qvx::h::qdb

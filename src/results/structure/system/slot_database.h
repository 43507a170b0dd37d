#pragma once

// Reading a slot's database: its key stamps and records, as the structural routines need them.

#include <cstdint>
#include <vector>

#include "qvx/q/databases.h"
#include "qvx/q/key.h"

namespace qvx::d::structure {

/// The database of slot `slot`, or null when none is open there.
inline q::Database* slot_database(int slot) {
    return q::databases().find(slot);
}

/// The stamp of `key` in the database of `slot`; 0 when no database is open there or its stamps cannot be read.
inline std::int64_t slot_key_stamp(int slot, q::Key key) {
    const q::Database* database = slot_database(slot);
    if (!database) {
        return 0;
    }
    try {
        return database->stamp(key);
    } catch (const q::StorageError&) {
        return 0;
    }
}

/// Whether `key` holds records in the database of `slot`; false when no database is open there or it cannot be
/// read, as the key inquiry answers.
inline bool slot_has_records(int slot, q::Key key) {
    const q::Database* database = slot_database(slot);
    if (!database) {
        return false;
    }
    try {
        return database->contains(key);
    } catch (const q::StorageError&) {
        return false;
    }
}

/// Every record of `key`, whole; none when the key or the database is missing or cannot be read.
inline std::vector<q::Record> slot_records(int slot, q::Key key) {
    const q::Database* database = slot_database(slot);
    if (!database) {
        return {};
    }
    try {
        return database->records(key);
    } catch (const q::StorageError&) {
        return {};
    }
}

}  // namespace qvx::d::structure

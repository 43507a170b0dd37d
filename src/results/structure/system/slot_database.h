#pragma once

// Reading a slot's database: its key stamps and records, as the structural routines need them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qvx/q/databases.h"
#include "qvx/q/key.h"
#include "qvx/q/messages.h"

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

/// The number of records of `key` in the database of `slot`; 0 when no database is open there or it cannot be
/// read.
inline std::size_t slot_record_count(int slot, q::Key key) {
    const q::Database* database = slot_database(slot);
    if (!database) {
        return 0;
    }
    try {
        return database->record_count(key);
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

/// Message 10910 with the slot and the key: the database of `slot` could not be `done` ("read", "written").
inline void report_storage_failure(int slot, q::Key key, const q::StorageError& error, const std::string& done) {
    q::Message message = q::make_message(q::message_number::storage_failed, "QDB structural system",
                                         "the database of slot " + std::to_string(slot) + " could not be " + done +
                                             ": " + error.what(),
                                         q::MessageKind::error);
    message.integers = {slot, key.high, key.low};
    q::report_message(message);
}

/// Says that the database of `slot` could not be read (message 10910 with the slot and the key), so that a
/// failure is not taken for missing records.
inline void report_unreadable(int slot, q::Key key, const q::StorageError& error) {
    report_storage_failure(slot, key, error, "read");
}

/// Says that a change of `key` in the database of `slot` could not be written (message 10910), so that the
/// caller does not take the key as changed.
inline void report_unwritten(int slot, q::Key key, const q::StorageError& error) {
    report_storage_failure(slot, key, error, "written");
}

/// Every record of `key`, whole; none when the key or the database is missing, and none after message 10910
/// when it cannot be read.
inline std::vector<q::Record> slot_records(int slot, q::Key key) {
    const q::Database* database = slot_database(slot);
    if (!database) {
        return {};
    }
    try {
        return database->records(key);
    } catch (const q::StorageError& error) {
        report_unreadable(slot, key, error);
        return {};
    }
}

/// The key lows of `high`, ascending; empty when no database is open at `slot`, none after message 10910 when
/// the keys cannot be read: a failed step is no end of the keys.
inline std::optional<std::vector<std::int32_t>> slot_key_lows(int slot, std::int32_t high) {
    const q::Database* database = slot_database(slot);
    if (!database) {
        return std::vector<std::int32_t>();
    }
    try {
        return database->keys(high);
    } catch (const q::StorageError& error) {
        report_unreadable(slot, {high, 0}, error);
        return std::nullopt;
    }
}

}  // namespace qvx::d::structure

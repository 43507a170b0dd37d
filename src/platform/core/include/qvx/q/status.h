#pragma once

namespace qvx::q {

/// The answer of a record read or write. The numbers are part of the interface: 0 and 1 mean a record was
/// delivered, 2 and 3 that there was none, 4 and above a failure.
enum class Status : int {
    ok = 0,                 ///< read or written
    truncated = 1,          ///< read, but the record is longer than the buffer; the rest is skipped
    end_of_key = 2,         ///< no further record under the key
    no_key = 3,             ///< the key holds no records
    storage_failed = 4,     ///< the file could not be read or written; the key is as it was
    no_database = 5,        ///< no database is open under that index
    bad_argument = 6,       ///< an unknown position or mode, a negative length, a length in bytes not of whole words
    read_only = 7,          ///< the database was opened for reading only
    no_current_record = 8,  ///< a write over the record last read, but none has been read
    damaged_record = 9,     ///< the stored record is not a whole number of words
};

constexpr int to_int(Status status) {
    return static_cast<int>(status);
}

/// Whether a read delivered a record (status 0 or 1).
constexpr bool delivered(Status status) {
    return status == Status::ok || status == Status::truncated;
}

/// Whether the status is a failure (4 and above).
constexpr bool failed(Status status) {
    return to_int(status) >= to_int(Status::storage_failed);
}

/// What an exported call answers when memory ran out; see `AllocationFailed`.
inline constexpr int allocation_failed_status = 128;

/// What a key step answers when the file could not be read. A step that finds no key answers 4, the number that
/// `storage_failed` has among the record statuses, so a step that failed has a number of its own.
inline constexpr int key_step_failed_status = 10;

}  // namespace qvx::q

#pragma once

#include <cstdint>
#include <set>

#include "qvx/qdb/blob.h"
#include "qvx/qdb/types.h"

namespace qvx::qdb {

/// What `getUpdateNo` answers when the engine keeps no update numbers.
inline constexpr int no_update_no = -1;

/// A QDB database: lists of records of 32-bit words under keys (key high, key low).
///
/// Every key has its own read cursor, so a reader may read another key in the middle of its own. Lengths are
/// in bytes. An engine implements this interface; `QdbManager` opens databases through the engines'
/// creators. A database is used by one thread at a time. The operations without a status (`getKwls`,
/// `hasKey`) throw `Exception` when the database cannot be read.
struct IQdb : noncopyable {
    IQdb() = default;
    virtual ~IQdb() = default;

    /// Whether the database can be used.
    virtual bool isOpen() const = 0;

    /// Fills `kwls` with every key low under which `kwh` holds records.
    virtual void getKwls(int kwh, std::set<int>& kwls) const = 0;
    /// The same, limited to key lows from `kwlFrom` to `kwlTo`, both included.
    virtual void getKwls(int kwh, std::set<int>& kwls, int kwlFrom, int kwlTo) const = 0;

    /// Whether the key holds records.
    virtual bool hasKey(int kwh, int kwl) const = 0;

    /// Reads one record of the key through its cursor into `buffer`, never past `*length` bytes, and sets
    /// `*length` to the record's full length in bytes. Answers a `QdbStatus`: 0 read, 1 truncated (the rest
    /// of the record was skipped), 2 no further record, 3 no such key, 4 and above a failure. The cursor moves
    /// although the database does not change.
    virtual int read(int kwh, int kwl, void* buffer, std::uint64_t* length, QdbReadWriteMode mode) const = 0;

    /// Writes one record of `length` bytes: `First` makes it the key's only record, `Next` appends it,
    /// `Repeat` replaces the record read last. Answers 0 when written; anything else is a failure that left
    /// the key as it was.
    virtual int write(int kwh, int kwl, const void* data, std::uint64_t length, QdbReadWriteMode mode) = 0;

    /// Deletes the key; `kwl` -1 deletes every key of `kwh`. Answers 0 when done.
    virtual int delKey(int kwh, int kwl) = 0;

    /// The number under which the core library addresses this database, so that the procedural routines
    /// (such as the loading of curves) can read it; -1 when it has none.
    virtual int getIndex() const { return -1; }

    /// The key's update number: it changes with every change of the key; -1 when the engine keeps none.
    virtual int getUpdateNo(int kwh, int kwl) const {
        static_cast<void>(kwh);
        static_cast<void>(kwl);
        return no_update_no;
    }
    /// The database's update number: it changes with every change of any key; -1 when the engine keeps none.
    virtual int getUpdateNo() const { return no_update_no; }
};

}  // namespace qvx::qdb

#pragma once

// Reading single records into byte buffers, and copying, deleting and synchronising the records of keys
// between two databases of any engines. Keys keep their key high from source to target.
//
// A record walk reads a key's records with `First` and then `Next` until no record comes. A read that fails
// (status 4 and above) throws `Exception`, so a failure is never taken for the end of the records; a
// failed write throws `Exception` "qdb::copy(): failed to write.\n". What was copied or deleted before a
// failure stays so. A key copied onto itself (the same database object, or two of one file) is left as it
// is, so copying or synchronising a database onto itself changes nothing.

#include <cstdint>
#include <map>
#include <utility>

#include "qvx/qdb/blob.h"
#include "qvx/qdb/exception.h"
#include "qvx/qdb/iqdb.h"
#include "qvx/qdb/types.h"

namespace qvx::qdb {

/// A key (key high, key low).
using KeyPair = std::pair<int, int>;

/// The update number of each key when it was last copied, kept by the caller between copies so that a copy
/// skips the keys that did not change. A key whose engine keeps no update number (`no_update_no`) is copied
/// every time.
using UpdateNoMap = std::map<KeyPair, int>;

/// The record of the key at `mode`; empty when there is none (no further record, or no such key).
/// Throws `Exception` when the read fails.
Blob readBlob(const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode);

/// The same, padded with zero bytes to at least `minLength` when a record came, so that a reader of a fixed
/// layout may read a short record whole; `*length` (when `length` is not null) receives the record's real
/// length in bytes, 0 when none came. An absent record stays empty.
Blob readBlob(const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode, std::uint64_t minLength,
              std::uint64_t* length);

/// Reads into `buffer`, reusing its storage. True when a record came; `buffer` then holds exactly it.
/// False when there was none; the buffer's content is then undefined. Throws `Exception` when the read fails.
bool readBlob(Blob& buffer, const IQdb& source, int kwh, int kwl, QdbReadWriteMode mode);

/// Every key of `kwh`.
void copy(const IQdb& source, IQdb& target, int kwh);
/// Every key of `kwh` whose update number differs from the one in `updateNos`, which is brought up to date.
void copy(const IQdb& source, IQdb& target, int kwh, UpdateNoMap& updateNos);
/// One key. A source key without records leaves the target key as it was.
void copy(const IQdb& source, IQdb& target, int kwh, int kwl);
/// One key, when its update number differs from the one in `updateNos`, which is then brought up to date.
void copy(const IQdb& source, IQdb& target, int kwh, int kwl, UpdateNoMap& updateNos);
/// The records of (kwh, sourceKwl) into (kwh, targetKwl).
void copy(const IQdb& source, IQdb& target, int kwh, int sourceKwl, int targetKwl);

/// The first record of the source key into the target key, which keeps only it. Nothing happens when the
/// source key has no records.
void copyHeader(const IQdb& source, IQdb& target, const KeyPair& sourceKey, const KeyPair& targetKey);
void copyHeader(const IQdb& source, IQdb& target, int kwh, int kwl);

/// Every key of `kwh` with a key low from `kwlFrom` to `kwlTo`, both included.
void copyRange(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo);
/// Deletes the target's keys of `kwh` with a key low from `kwlFrom` to `kwlTo`, both included.
void delRange(IQdb& target, int kwh, int kwlFrom, int kwlTo);

/// Makes the target's keys of `kwh` those of the source: deletes the keys the source lacks, copies the rest.
void sync(const IQdb& source, IQdb& target, int kwh);
/// The same, copying only the keys whose update number differs from the one in `updateNos`.
void sync(const IQdb& source, IQdb& target, int kwh, UpdateNoMap& updateNos);
/// Like `sync`, but the target keys get only the source keys' first records.
void syncHeader(const IQdb& source, IQdb& target, int kwh);
/// `sync` and `syncHeader` limited to the key lows from `kwlFrom` to `kwlTo`; nothing outside is deleted.
void syncRange(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo);
void syncHeaderRange(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo);

}  // namespace qvx::qdb

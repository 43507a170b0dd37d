#pragma once

// What the copy and synchronisation functions share: writing one record, copying one key, deleting one key,
// and the checks of key-low ranges.

#include <set>

#include "qvx/qdb/copy.h"

namespace qvx::qdb::detail {

/// Writes the record; throws `Exception` "qdb::copy(): failed to write.\n" when the target refuses it.
void write_record(IQdb& target, int kwh, int kwl, const Blob& record, QdbReadWriteMode mode);

/// Every record of (kwh, sourceKwl) into (kwh, targetKwl), in order. A source key without records writes
/// nothing, and neither does a key copied onto itself.
void copy_key(const IQdb& source, IQdb& target, int kwh, int sourceKwl, int targetKwl);

/// The first record of the source key as the target key's only record; nothing for a key onto itself.
void copy_first_record(const IQdb& source, IQdb& target, const KeyPair& sourceKey, const KeyPair& targetKey);

/// Deletes the key (kwl -1: every key of kwh); throws `Exception` when the target refuses.
void delete_key(IQdb& target, int kwh, int kwl);

/// Reports, at `line`, a range whose start lies above its end.
void check_range(int kwlFrom, int kwlTo, int line);
/// Reports, at `line`, a key low outside the range; `message` may be empty.
void check_in_range(int kwl, int kwlFrom, int kwlTo, int line, const char* message);

}  // namespace qvx::qdb::detail

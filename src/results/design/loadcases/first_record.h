#pragma once

// Writing the first record of a key without touching the records behind it.

#include <qvx/q/key.h>
#include <qvx/q/status.h>

#include <span>

namespace qvx::d {

/// Makes `record` the first record of `key` in database `index`: it replaces the first record, or becomes the
/// key's only one when the key holds none. The records behind it stay. When the key's first record cannot be
/// read, nothing is written and the read's status is answered.
q::Status write_first_record(int index, q::Key key, std::span<const q::Word> record);

/// Reports a read or write that failed (message 10910 at `location`, the status as its value).
void report_storage_failure(const char* location, q::Status status);

}  // namespace qvx::d

#pragma once

// Whole-key reads and writes of the records of an axis for the builders: each write changes the key
// completely or not at all, so that a failed write leaves the stored records as they were.

#include <optional>
#include <span>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::geo {

/// The records of `key` in the database of data slot `slot`; none when no database is open there or
/// its records cannot be read.
std::optional<std::vector<q::Record>> read_axis_records(int slot, q::Key key);

/// Adds `records` behind the key's records. False, and nothing written, when that fails.
bool append_axis_records(int slot, q::Key key, std::span<const q::Record> records);

/// Makes `records` the key's records. False, and nothing changed, when that fails.
bool replace_axis_records(int slot, q::Key key, std::span<const q::Record> records);

}  // namespace qvx::geo

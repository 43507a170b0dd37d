#pragma once

// Whole-key reads and writes of the records of an axis for the builders (each write changes the key
// completely or not at all, so that a failed write leaves the stored records as they were), and the
// current layout of a record read.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::geo {

/// The records of `key` in the database of data slot `slot`; none when no database is open there or
/// its records cannot be read.
std::optional<std::vector<q::Record>> read_axis_records(int slot, q::Key key);

/// The key lows of `high` that hold records in the database of slot `slot`, ascending; none when no
/// database is open there or it cannot be read.
std::optional<std::vector<q::Word>> axis_keys(int slot, std::int32_t high);

/// The first key low from `base` + `offset` up, of kind `kind`, that holds no records in slot `slot`; none
/// beyond the largest number, or where a key on the way cannot be read.
std::optional<std::int32_t> first_free_key(int slot, std::int32_t kind, std::int32_t base, std::int32_t offset);

/// The same for a key that must hold no records in any of the databases of `slots`.
std::optional<std::int32_t> first_free_key(std::initializer_list<int> slots, std::int32_t kind, std::int32_t base,
                                           std::int32_t offset);

/// Adds `records` behind the key's records. False, and nothing written, when that fails.
bool append_axis_records(int slot, q::Key key, std::span<const q::Record> records);

/// Makes `records` the key's records. False, and nothing changed, when that fails.
bool replace_axis_records(int slot, q::Key key, std::span<const q::Record> records);

/// Makes `raw` the records of `key` in the work database, where a set-up reads its input, and runs
/// `set_up`, which answers whether it built the key into slot `slot`. The raw records are taken back
/// afterwards unless the set-up built into the work database itself, whose records under the key are then
/// its result: a set-up into another slot, or one that fails, leaves the work database as it was, also where
/// its writes fail on the way. False where the set-up failed or the raw records could not be written. Items
/// kept from the key in the work database are the caller's to release.
bool set_up_from_work_records(int slot, q::Key key, std::span<const q::Record> raw,
                              const std::function<bool()>& set_up);

}  // namespace qvx::geo

#pragma once

// Keeping or removing the records of a QDB key by one word of each record.

#include <cstdint>
#include <span>

namespace qvx::d::structure {

/// Modes of `QDB_CONDENSE_KEYX`, as bits.
namespace condense_mode {
inline constexpr int remove_selected = 1;  ///< remove the selected records instead of keeping them
inline constexpr int ranges = 2;           ///< the list holds (low, high) pairs; an unpaired last bound is ignored
inline constexpr int into_work = 4;        ///< leave the result under the same key of the work database (0)
}  // namespace condense_mode

/// Keeps the records of key (`key_high`, `key_low`) of database `database` whose word `word` (from 1; 0 past
/// a record's end) is one of the first `count` words of `list` (or lies in one of its ranges), or removes them,
/// by `mode`; the others keep their order. The key is replaced at once; with `into_work` the result goes to the
/// work database's key instead and the database's key stays. The work key is emptied otherwise (unless it is
/// the key itself). A key that cannot be read or replaced is left as it was, with message 10910; after a failed
/// read the work key is empty.
void QDB_CONDENSE_KEYX(int database, std::int32_t key_high, std::int32_t key_low, int word,
                       std::span<const std::int32_t> list, int count, int mode);

/// `QDB_CONDENSE_KEYX` on the current database.
void QDB_CONDENSE_KEY(std::int32_t key_high, std::int32_t key_low, int word, std::span<const std::int32_t> list,
                      int count, int mode);

}  // namespace qvx::d::structure

#pragma once

// What a structural line or area comes from: the numbers of its list record (its origins), the items on
// its reference chain, and the six words of a section record.
//
// Each routine fetches the item as the readers do: from the slot's table, or read from the database and
// kept there.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qvx::geo {

/// Copies the origins of structural line `number` of slot `slot` (the current database's when absent) to
/// `origins`, as many as it holds, in their stored order; answers how many were copied. Without a number
/// every structural line of the database is fetched and the origins are those of the last. 0 for a slot
/// outside 0..99, a number below 1, a line that cannot be read or one without a list record.
int QDB_GEO_SLN_ORIGINS(std::optional<int> slot, std::optional<int> number, std::span<std::int32_t> origins);

/// The same for structural area `number` (kind 32).
int QDB_GEO_SAR_ORIGINS(int slot, int number, std::span<std::int32_t> origins);

/// Candidates above this (four blanks as a word) are compared with the reference chain, the others with
/// the origins.
inline constexpr std::int32_t chain_candidate_threshold = 538976288;

/// Whether `candidate` is structural line `number` itself, one of its origins (a candidate up to
/// `chain_candidate_threshold`), or an item on its reference chain (a larger candidate). A number always
/// matches itself, also when the line cannot be fetched.
bool QDB_GEO_SLN_MATCH(std::optional<int> slot, int number, int candidate);

/// The same for structural area `number` and its chain of base areas.
bool QDB_GEO_SAR_MATCH(int slot, int number, int candidate);

/// Six words of section `number` of database `index` (key high 9): words 10 and 11 of its first record
/// when that is of kind 0, then words 4 to 7 of its second when that is of kind 4. Zeros where a record is
/// missing or of another kind, and where the records cannot be read: the state word of slot `index` then
/// holds the failure (4), and 0 after a clean read.
std::array<std::int32_t, 6> QDB_GEO_GET_SECT(int index, int number);

}  // namespace qvx::geo

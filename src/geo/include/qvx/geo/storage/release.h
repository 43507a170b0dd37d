#pragma once

// Releasing items of a data slot: one by number, all of a kind, or all of a family.
//
// A released item leaves its table and the slot's octree at once; an item that others still hold (a line
// or area whose `REF` names it, or a caller's share) lives until they let it go. Releasing every item of a
// table writes a trace line when `debug_bit::release_trace` is set.

#include <cstdint>
#include <optional>
#include <span>

namespace qvx::geo {

/// Releases point `number` of slot `slot`, or every point when the number is absent. The kind is not used.
void QDB_GEO_FREE_GPT(int slot, std::optional<std::int32_t> kind = std::nullopt,
                      std::optional<std::int32_t> number = std::nullopt);

/// Releases line `number`, or every line, of kind 31 or 3, or of 31 and then 3 when the kind is absent; any
/// other kind does nothing. With a number and no kind, a miss among the structural lines ends the call. The
/// slot's subdivision map goes with every release.
void QDB_GEO_FREE_GLN(int slot, std::optional<std::int32_t> kind = std::nullopt,
                      std::optional<std::int32_t> number = std::nullopt);

/// Releases line `number` of kind `kind` (31 or 3) whose records were rewritten, and with it every line of
/// the slot's tables whose `REF` chain names that key, so that each is read again along the new geometry.
/// A holder is found by the key of the line it holds, even where that line has left the table or was read
/// again since. Every writer of a line's records calls it once the records are written: a line kept from
/// them before, or one kept that refers to it, would go on answering the records as they were.
void release_rewritten_line(int slot, std::int32_t kind, std::int32_t number);

/// The same for every one of `numbers` of kind `kind` at once, with one walk of the slot's tables, for a
/// writer of many lines. Both drop every kept thickness fit that may have read lines from that database: a fit
/// does not record which boundary lines it read.
void release_rewritten_lines(int slot, std::int32_t kind, std::span<const std::int32_t> numbers);

/// Releases point `number` of slot `slot` whose records were rewritten, and every kept thickness fit that may
/// have read points from that database: a fit does not record which boundary points it read. Every writer of
/// a point's records in the library calls it once they are written.
void release_rewritten_point(int slot, std::int32_t number);

/// Releases area `number`, or every area, of kind 32 or 5, or of 32 and then 5 when the kind is absent, as
/// `QDB_GEO_FREE_GLN`.
void QDB_GEO_FREE_GAR(int slot, std::optional<std::int32_t> kind = std::nullopt,
                      std::optional<std::int32_t> number = std::nullopt);

/// Releases area `number` of kind `kind` (32 or 5) whose records were rewritten, and with it every area of
/// the slot's tables whose base chain names that key, found as for lines, so that each is read again on the
/// new geometry. Every writer of an area's records calls it once they are written, as for lines. The kept
/// thickness fit of a structural area among them goes too, in every slot whose fit may have read it from that
/// database.
void release_rewritten_area(int slot, std::int32_t kind, std::int32_t number);

/// Releases the volumes that match the kind and number given (all when both are absent); with both given,
/// only the first that matches.
void QDB_GEO_FREE_GVO(int slot, std::optional<std::int32_t> kind = std::nullopt,
                      std::optional<std::int32_t> number = std::nullopt);

}  // namespace qvx::geo

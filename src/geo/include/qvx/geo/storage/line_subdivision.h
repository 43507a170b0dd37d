#pragma once

// Which structural lines a subdivided structural line was divided into.
//
// A line that names another in its list record (its origins) is a piece of that origin. The subdivision
// map of a slot gathers, for every origin, its pieces in chain order: each piece placed forward or
// reversed so that its start meets the previous piece's end. The map is built from every structural line
// of the slot's database on the first query and kept in the slot until lines of the slot are released.
// An origin without pieces answers with the structural line of its own number.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Bit of `SubdivisionEntry::sense`: the piece runs against the chain.
inline constexpr int reversed_piece = 1;

/// One piece of an origin's chain.
struct SubdivisionEntry {
    int sense = 0;               ///< `reversed_piece` when the line's own start is its chain-wise end
    std::array<int, 2> pt{};     ///< the point numbers at the chain-wise start and end (the line's `attr`)
    std::array<float, 2> sta{};  ///< the stations there (the line's domain)
    int nr = 0;                  ///< the line's number, kept here so that a query need not visit the line
    LineHandle line;
};

/// The subdivision map of a slot: the origins that have pieces, ascending, and their pieces.
struct LineSubdivision {
  public:
    /// A map without origins.
    LineSubdivision() = default;
    /// The map of these groups of pieces, each already in chain order.
    explicit LineSubdivision(const std::map<int, std::vector<SubdivisionEntry>>& groups);

    int omin() const { return omin_; }  ///< the smallest origin
    int omax() const { return omax_; }  ///< the largest origin, but not below 0
    /// The pieces of `origin` in chain order; none for an origin without pieces.
    std::span<const SubdivisionEntry> pieces(int origin) const;
    /// The origins with pieces, ascending.
    const std::vector<int>& origins() const { return origins_; }

  private:
    /// The index of `origin` in `origins_`; the size of `origins_` when it has no pieces.
    std::size_t position_of(int origin) const;

    int omin_ = 0;
    int omax_ = 0;
    std::vector<int> origins_;
    std::vector<std::size_t> first_piece_;  ///< by origin, and one more: the end of the last
    std::vector<SubdivisionEntry> pieces_;
};

/// Puts the pieces into chain order. A piece whose first point no other piece has starts the chain
/// forward; else one whose second point no other has, reversed; else the first piece. Each next piece is
/// the first not yet placed that has the previous piece's exit point at its start (forward) or end
/// (reversed); where none has, the first piece not yet placed follows, forward. Point 0 is no point.
void SORT_ADJ(std::vector<SubdivisionEntry>& pieces);

/// Builds the slot's map from every structural line of its database, replacing the map it had. When no
/// line names an origin, or a read fails, nothing is built and the slot keeps what it had. When memory runs
/// out, the failed allocation is reported as "QDB_GEO_SDV_INIT" (`q::AllocationFailed`) and nothing is built.
void QDB_GEO_SLN_SUBDIV_INIT(int slot);

/// Where a chain query writes; each list may be absent.
struct ChainLists {
    std::optional<std::span<int>> lines;   ///< the pieces' line numbers
    std::optional<std::span<int>> points;  ///< the chain's point numbers, one more than the pieces
    std::optional<std::span<int>> senses;  ///< the pieces' `sense`
};

/// The chain of `origin` in slot `slot`, building the map when needed. The capacity is the room in
/// `lines` (0 when absent), lowered to the room in `points` less one and in `senses`. With a capacity of
/// 0: the number of pieces (0 also for an origin within the map's range that has none). Otherwise the
/// pieces are written and their number answered, or, when more pieces than the capacity exist, the first
/// capacity pieces and capacity + 1. An origin outside the map, or within it without pieces, answers 1
/// with the structural line of its own number (its number and two points; senses untouched) when that
/// line exists, else 0.
int QDB_GEO_SLN_SUBDIV(int slot, int origin, const ChainLists& lists);

/// One piece of a chain.
struct SubdivisionItem {
    int line = 0;
    std::array<int, 2> points{};
    int sense = 0;
};

/// Piece `index` (from 1; below 1 the first) of the chain of `origin`: line 0 and points (0, 0) past the
/// chain's end. An origin without pieces gives for index 1 (or less) its own structural line when it exists.
SubdivisionItem QDB_GEO_SLN_SUBDIV_ITEM(int slot, int origin, int index);

/// The smallest origin above `origin` that has pieces; 0 when there is none.
int QDB_GEO_SLN_OMAP_NEXT(int slot, int origin);

}  // namespace qvx::geo

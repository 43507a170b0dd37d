/*
 * Works out which structural lines are the pieces of an original line, puts them end to end, and
 * answers queries about the resulting chains. The queries reach the slot's map through one helper,
 * which builds it when the slot has none. The build walks the structural lines, files each under
 * the origins its list names, orders every group by shared end points and packs the groups into
 * one flat array. The slot then holds the map for later queries. Where an origin has no pieces,
 * the chain queries can fall back on the line of that number itself.
 */
#include "qvx/geo/storage/line_subdivision.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/printer.h"

namespace qvx::geo {

namespace {

// The index refers to the pieces as they were given, not to a place in the chain. A reversed piece
// is entered at its second point and left at its first.
struct Placement {
    std::size_t index = 0;
    bool reversed = false;
};

/// The pieces at each point number, in range order, once for each end there.
using PiecesAtPoint = std::unordered_map<int, std::vector<std::size_t>>;

PiecesAtPoint pieces_at_points(const std::vector<SubdivisionEntry>& pieces) {
    PiecesAtPoint at_point;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        for (const int point : pieces[index].pt) {
            at_point[point].push_back(index);
        }
    }
    return at_point;
}

/// Whether end `which` of piece `index` is a point that no other piece has.
bool free_end(const std::vector<SubdivisionEntry>& pieces, const PiecesAtPoint& at_point, std::size_t index,
              int which) {
    const int point = pieces[index].pt[static_cast<std::size_t>(which)];
    // Point number 0 never counts as a free end, so no chain is started from it on that ground.
    if (point == 0) {
        return false;
    }
    const auto& holders = at_point.at(point);
    // Holders are compared by index rather than counted: a piece with both ends on one point is
    // listed there twice, and still has that point to itself.
    return std::all_of(holders.begin(), holders.end(), [&](std::size_t holder) { return holder == index; });
}

// First ends of all pieces are tried before any second end, so a chain that can start with a piece
// in its own direction does so, and a reversed start is taken only when no first end is free.
Placement chain_start(const std::vector<SubdivisionEntry>& pieces, const PiecesAtPoint& at_point) {
    for (const int which : {0, 1}) {
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            if (free_end(pieces, at_point, index, which)) {
                return {index, which == 1};
            }
        }
    }
    // Without a free end, as in a closed ring, the first piece given starts the chain in its own
    // direction.
    return {0, false};
}

// Follows shared points from the starting piece. Pieces (1,2), (3,2), (3,4) start with the first,
// leave it at 2, take the second reversed and leave it at 3, then take the third as it is. The
// list must not be empty, since the start is placed unconditionally.
std::vector<Placement> chain_order(const std::vector<SubdivisionEntry>& pieces) {
    const PiecesAtPoint at_point = pieces_at_points(pieces);
    std::vector<bool> placed(pieces.size(), false);
    std::vector<Placement> order{chain_start(pieces, at_point)};
    placed[order.front().index] = true;
    std::size_t first_unplaced = 0;
    while (order.size() < pieces.size()) {
        const Placement& previous = order.back();
        const int exit = pieces[previous.index].pt[previous.reversed ? 0 : 1];
        std::optional<Placement> next;
        if (const auto holders = at_point.find(exit); holders != at_point.end()) {
            for (const std::size_t index : holders->second) {
                if (!placed[index]) {
                    next = Placement{index, pieces[index].pt[0] != exit};
                    break;
                }
            }
        }
        // No unplaced piece touches the exit, so the chain has a gap and goes on with the earliest
        // piece left. The cursor never moves back, because a placed piece stays placed, and the
        // loop condition guarantees that one is left to find.
        if (!next) {
            while (placed[first_unplaced]) {
                ++first_unplaced;
            }
            next = Placement{first_unplaced, false};
        }
        placed[next->index] = true;
        order.push_back(*next);
    }
    return order;
}

// The sense starts at 0, meaning not reversed, and the stations are narrowed to single precision.
SubdivisionEntry piece_of(const LineHandle& line) {
    return {0, line->attr, {static_cast<float>(line->smin), static_cast<float>(line->smax)}, line->nr, line};
}

void write_listing(const LineSubdivision& map) {
    q::LinePrinter line;
    line.end();
    line.text("LIST OF SUBDIVIDED LINES:");
    line.end();
    for (const int origin : map.origins()) {
        const auto pieces = map.pieces(origin);
        line.text("OLINE ");
        line.integer(origin, 5);
        line.text(":");
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            line.text(index == 0 ? "" : "    ->");
            line.integer(pieces[index].nr, 7);
        }
        line.end();
        line.text("       PT:");
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            line.text(index == 0 ? "" : " - ");
            line.integer(pieces[index].pt[0], 5);
            line.integer(pieces[index].pt[1], 5);
        }
        line.text(" ");
        line.end();
    }
    line.text(" ");
    line.end();
}

/// The map of every structural line that names origins; null when none does or the database fails. A line
/// that is missing or cannot be read for its records is passed over.
std::shared_ptr<LineSubdivision> built_from_lines(int slot) {
    std::map<int, std::vector<SubdivisionEntry>> groups;
    // Set inside the walk, so that a database failure discards the whole map rather than leaving
    // one with some pieces absent.
    bool failed = false;
    INIT_QDB_STATE(slot);
    const bool walked = for_each_key(slot, line_kind::structural, [&](int number) {
        const LineHandle line = QDB_GEO_GET_GLN(slot, line_kind::structural, number);
        if (ASSERT_QDB_STATE(slot)) {
            failed = true;
            return false;
        }
        if (!line) {
            return true;
        }
        // A line naming several origins becomes a piece of each: a list of 3 and 4 puts it in both
        // groups.
        for (const int origin : line->list.value_or(std::vector<std::int32_t>{})) {
            groups[origin].push_back(piece_of(line));
        }
        return true;
    });
    if (!walked || failed || groups.empty()) {
        return nullptr;
    }
    for (auto& [origin, pieces] : groups) {
        // Ordering has to come before the map is made, since the constructor copies the groups as
        // they stand.
        SORT_ADJ(pieces);
    }
    return std::make_shared<LineSubdivision>(groups);
}

/// The slot's map, built when it has none; null when nothing could be built.
const LineSubdivision* map_of(Slot& slot) {
    // A build that yields nothing leaves the slot without a map, so the next query tries again.
    if (!slot.subdivision) {
        QDB_GEO_SLN_SUBDIV_INIT(slot.index);
    }
    return slot.subdivision.get();
}

/// The pieces of `origin`; none when the origin lies outside the map (or there is no map) or has none.
std::span<const SubdivisionEntry> pieces_of(const LineSubdivision* map, int origin, bool& in_range) {
    in_range = map && origin >= map->omin() && origin <= map->omax();
    return in_range ? map->pieces(origin) : std::span<const SubdivisionEntry>();
}

// The number of pieces that fit all the lists given. Points need one entry more than lines, so 5
// lines with 4 points leave room for 3 pieces. Without a list of lines the result is 0, which the
// caller takes as a request for the count.
int capacity_of(const ChainLists& lists) {
    std::ptrdiff_t capacity = lists.lines ? static_cast<std::ptrdiff_t>(lists.lines->size()) : 0;
    if (lists.points) {
        capacity = std::min(capacity, static_cast<std::ptrdiff_t>(lists.points->size()) - 1);
    }
    if (lists.senses) {
        capacity = std::min(capacity, static_cast<std::ptrdiff_t>(lists.senses->size()));
    }
    return static_cast<int>(std::clamp<std::ptrdiff_t>(capacity, 0, std::numeric_limits<int>::max()));
}

// Needs at least one piece and a capacity of at least 1. The first point is written once, then
// each piece adds its exit, so n pieces give n + 1 points; at a gap the entry point of the next
// piece is not recorded.
int write_chain(std::span<const SubdivisionEntry> pieces, const ChainLists& lists, int capacity) {
    if (lists.points) {
        (*lists.points)[0] = pieces.front().pt[0];
    }
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (static_cast<int>(index) >= capacity) {
            // One more than the capacity tells the caller that the chain was cut: 5 pieces with
            // room for 3 write three and return 4.
            return capacity + 1;
        }
        (*lists.lines)[index] = pieces[index].nr;
        if (lists.points) {
            (*lists.points)[index + 1] = pieces[index].pt[1];
        }
        if (lists.senses) {
            (*lists.senses)[index] = pieces[index].sense;
        }
    }
    return static_cast<int>(pieces.size());
}

}  // namespace

// The map's ascending keys leave the origins sorted, which the binary searches rely on. Groups 3
// with two pieces and 7 with one give origins 3, 7 and first pieces 0, 2, 3.
LineSubdivision::LineSubdivision(const std::map<int, std::vector<SubdivisionEntry>>& groups) {
    omin_ = groups.empty() ? 0 : groups.begin()->first;
    omax_ = groups.empty() ? 0 : std::max(groups.rbegin()->first, 0);
    for (const auto& [origin, group] : groups) {
        origins_.push_back(origin);
        first_piece_.push_back(pieces_.size());
        pieces_.insert(pieces_.end(), group.begin(), group.end());
    }
    // The closing entry lets the last origin's piece count be taken as a difference like the
    // others.
    first_piece_.push_back(pieces_.size());
}

std::size_t LineSubdivision::position_of(int origin) const {
    // Origins are mostly numbered without gaps, and there the origin's distance from the first is its
    // position; the search is left for maps with gaps.
    if (!origins_.empty() && origin >= origins_.front()) {
        // The subtraction is done in the wider type so that origins far apart, one of them
        // negative, cannot overflow.
        const auto guess = static_cast<std::size_t>(static_cast<long long>(origin) - origins_.front());
        if (guess < origins_.size() && origins_[guess] == origin) {
            return guess;
        }
    }
    // With origins 3 and 7, asking for 7 guesses position 4, which is past the end, and the search
    // finds 1. An absent origin gives the number of origins.
    const auto found = std::lower_bound(origins_.begin(), origins_.end(), origin);
    return found == origins_.end() || *found != origin ? origins_.size()
                                                       : static_cast<std::size_t>(found - origins_.begin());
}

std::span<const SubdivisionEntry> LineSubdivision::pieces(int origin) const {
    const std::size_t position = position_of(origin);
    if (position == origins_.size()) {
        return {};
    }
    return std::span(pieces_).subspan(first_piece_[position], first_piece_[position + 1] - first_piece_[position]);
}

void SORT_ADJ(std::vector<SubdivisionEntry>& pieces) {
    if (pieces.empty()) {
        return;
    }
    std::vector<SubdivisionEntry> chain;
    chain.reserve(pieces.size());
    for (const Placement& placement : chain_order(pieces)) {
        // Moving out is possible because the order is complete before the loop starts and holds
        // each index once.
        SubdivisionEntry piece = std::move(pieces[placement.index]);
        if (placement.reversed) {
            // Points and stations are swapped together with the flag, so each piece reads in chain
            // direction and a reversed one may run from its higher station to its lower.
            piece.sense |= reversed_piece;
            std::swap(piece.pt[0], piece.pt[1]);
            std::swap(piece.sta[0], piece.sta[1]);
        }
        chain.push_back(std::move(piece));
    }
    pieces = std::move(chain);
}

void QDB_GEO_SLN_SUBDIV_INIT(int slot_index) {
    Slot* slot = geometry_store().slot(slot_index);
    if (!slot) {
        return;
    }
    std::shared_ptr<LineSubdivision> map =
        reporting_allocation_failure("QDB_GEO_SDV_INIT", [&] { return built_from_lines(slot_index); });
    // When nothing was built, a map the slot already has stays in place.
    if (!map) {
        return;
    }
    // The release trace's switch lists the map too.
    if ((geometry_store().debug & debug_bit::release_trace) != 0) {
        write_listing(*map);
    }
    slot->subdivision = std::move(map);
}

int QDB_GEO_SLN_SUBDIV(int slot_index, int origin, const ChainLists& lists) {
    Slot* slot = geometry_store().slot(slot_index);
    if (!slot) {
        return 0;
    }
    const int capacity = capacity_of(lists);
    bool in_range = false;
    const auto pieces = pieces_of(map_of(*slot), origin, in_range);
    // With no room this is a count query, answered without writing. An origin within the range
    // that has no pieces gives 0 here.
    if (in_range && capacity == 0) {
        return static_cast<int>(pieces.size());
    }
    if (!pieces.empty()) {
        return write_chain(pieces, lists, capacity);
    }
    // An origin without pieces stands for itself, as a chain of one line between its own two
    // points.
    const LineHandle own = QDB_GEO_GET_GLN(slot_index, line_kind::structural, origin);
    if (!own) {
        return 0;
    }
    if (capacity >= 1) {
        (*lists.lines)[0] = own->nr;
        if (lists.points) {
            (*lists.points)[0] = own->attr[0];
            (*lists.points)[1] = own->attr[1];
        }
    }
    return 1;
}

SubdivisionItem QDB_GEO_SLN_SUBDIV_ITEM(int slot_index, int origin, int index) {
    Slot* slot = geometry_store().slot(slot_index);
    if (!slot) {
        return {};
    }
    bool in_range = false;
    if (const auto pieces = pieces_of(map_of(*slot), origin, in_range); !pieces.empty()) {
        // Positions count from 1, and anything lower is taken as 1; one past the end of the chain
        // gives an empty item.
        const auto position = static_cast<std::size_t>(std::max(index, 1) - 1);
        if (position >= pieces.size()) {
            return {};
        }
        const SubdivisionEntry& piece = pieces[position];
        return {piece.nr, piece.pt, piece.sense};
    }
    if (index > 1) {
        return {};
    }
    const LineHandle own = QDB_GEO_GET_GLN(slot_index, line_kind::structural, origin);
    return own ? SubdivisionItem{own->nr, own->attr, 0} : SubdivisionItem{};
}

// Steps through the origins in ascending order: with 3 and 7, asking from 0 gives 3, from 3 gives
// 7, and from 7 gives 0, which marks the end.
int QDB_GEO_SLN_OMAP_NEXT(int slot_index, int origin) {
    Slot* slot = geometry_store().slot(slot_index);
    const LineSubdivision* map = slot ? map_of(*slot) : nullptr;
    if (!map) {
        return 0;
    }
    const auto next = std::upper_bound(map->origins().begin(), map->origins().end(), origin);
    return next == map->origins().end() ? 0 : *next;
}

}  // namespace qvx::geo

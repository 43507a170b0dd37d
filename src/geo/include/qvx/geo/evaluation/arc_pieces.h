#pragma once

// Arcs and transitions of more than half a turn taken in pieces: a cubic through the ends of such a curve
// with its end tangents no longer follows it, and its chord no longer tells on which side a point lies, so
// boxes, polygons and searches that rely on that walk it in pieces.

#include <algorithm>
#include <cmath>
#include <vector>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// An arc part longer than this angle (radians) is cut into pieces.
inline constexpr double longest_whole_arc = 3.14159265358979323846;
/// The largest angle of a piece.
inline constexpr double largest_arc_piece = longest_whole_arc / 2;

/// Whether the line evaluation takes `segment` as a circular arc: a plane segment (no cubic) with a radius,
/// of type 1 or with equal curvatures at its ends (so also the circular elements of an alignment).
inline bool is_arc_segment(const LineSegment& segment) {
    const bool cubic = segment.type >= 3 && segment.type <= 7;  // Hermite segments
    return !cubic && segment.radius != 0 && (segment.type == 1 || segment.k0 == segment.k1);
}

/// Whether the line evaluation takes `segment` as a transition element, whose curvature runs from `k0` to
/// `k1` along its length.
inline bool is_transition_segment(const LineSegment& segment) {
    return segment.type == 2 && segment.radius != 0 && segment.k0 != segment.k1;
}

/// Whether the turns of an arc segment repeat: those of an alignment's circular element that rises or falls
/// along its length (its start grade or its end heights) lie above one another. Heights run along `up`, the
/// line's reference normal; along z where it has none.
inline bool has_repeating_turns(const LineSegment& segment, const Vec3& up) {
    if (segment.type != 2) {
        return true;
    }
    const Vec3 height = squared_length(up) > 0 ? up : Vec3{0, 0, 1};
    return dot(segment.t0, height) == 0 && dot(segment.p1 - segment.p0, height) == 0;
}

/// Where the first whole turn of the part [from, to] of `segment` ends: an arc part turning beyond a whole turn
/// passes round its whole circle in plan there. `to` for a part that turns no more or is no arc. Without a
/// division for the common case, as `arc_piece_count`.
inline double whole_turn_end(const LineSegment& segment, double from, double to) {
    constexpr double whole_turn = 2 * longest_whole_arc;
    if (!is_arc_segment(segment)) {
        return to;
    }
    const double swept = std::fabs(segment.du * (to - from));  // the angle times scale
    const double scale = std::fabs((segment.s1 - segment.s0) * segment.radius);
    if (!(scale > 0 && swept > whole_turn * scale)) {
        return to;
    }
    return from + (to - from) * (whole_turn * scale / swept);
}

/// `whole_turn_end` for an arc whose turns repeat, which passes every point of its circle in its first turn;
/// `to` for one whose turns do not (`up` as for `has_repeating_turns`).
inline double first_turn_end(const LineSegment& segment, const Vec3& up, double from, double to) {
    return has_repeating_turns(segment, up) ? whole_turn_end(segment, from, to) : to;
}

/// The most pieces the searches walk an arc part in, whatever it turns.
inline constexpr int most_arc_pieces = 64;
/// The most pieces the searches walk an alignment's circular element in whose turns rise or fall, each a place
/// of its own for a foot or a crossing: quarter turns up to 102,000 rad, some 16,000 turns, at a few milliseconds
/// a search for 10,000 turns. Beyond, the pieces turn further, and a search may miss the turn it looks for.
inline constexpr int most_rising_arc_pieces = 65536;

/// The number of equal pieces that the part [from, to] of `segment` is walked in: 1 for a part that is no
/// arc or transition or turns by at most half a turn; otherwise pieces of at most a quarter turn, but no more
/// than `most_pieces` (for a radius or curvatures that disagree with the stations, or a part stored turning
/// many times). An arc's turning is the part's share of the length over the radius; a transition's is taken
/// as at most its share of the length times the larger of its end curvatures, as every transition's curvature
/// runs between them. Inline and without a division for the common case: the searches ask for every segment
/// they visit.
inline int arc_piece_count(const LineSegment& segment, double from, double to, int most_pieces = most_arc_pieces) {
    double swept = 0;  // the angle times scale
    double scale = 0;
    if (is_arc_segment(segment)) {
        swept = std::fabs(segment.du * (to - from));
        scale = std::fabs((segment.s1 - segment.s0) * segment.radius);
    } else if (is_transition_segment(segment)) {
        swept = std::fabs(segment.du * (to - from)) * std::max(std::fabs(segment.k0), std::fabs(segment.k1));
        scale = std::fabs(segment.s1 - segment.s0);
    }
    if (!(scale > 0 && swept > longest_whole_arc * scale)) {
        return 1;
    }
    return static_cast<int>(std::min(std::ceil(swept / scale / largest_arc_piece), static_cast<double>(most_pieces)));
}

/// The stations that cut the part [from, to] of `segment` into its `arc_piece_count` pieces, from and to
/// included.
std::vector<double> arc_piece_stations(const LineSegment& segment, double from, double to,
                                       int most_pieces = most_arc_pieces);

}  // namespace qvx::geo

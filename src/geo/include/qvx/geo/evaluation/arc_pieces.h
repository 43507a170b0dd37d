#pragma once

// Arcs of more than half a turn taken in pieces: a cubic through the ends of such an arc with its end
// tangents no longer follows it, and its chord no longer tells on which side a point lies, so boxes,
// polygons and searches that rely on that walk it in pieces.

#include <vector>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// An arc part longer than this angle (radians) is cut into pieces.
inline constexpr double longest_whole_arc = 3.14159265358979323846;
/// The largest angle of a piece.
inline constexpr double largest_arc_piece = longest_whole_arc / 2;

/// Whether the line evaluation takes `segment` as a circular arc: a plane segment (no cubic) with a radius,
/// of type 1 or with equal curvatures at its ends (so also the circular elements of an alignment).
bool is_arc_segment(const LineSegment& segment);

/// The number of equal pieces that the part [from, to] of `segment` is walked in: 1 for a part that is no
/// arc or turns by at most half a turn; otherwise pieces of at most a quarter turn (at most 64 for a radius
/// that disagrees with the stations).
int arc_piece_count(const LineSegment& segment, double from, double to);

/// The stations that cut the part [from, to] of `segment` into its `arc_piece_count` pieces, from and to
/// included.
std::vector<double> arc_piece_stations(const LineSegment& segment, double from, double to);

}  // namespace qvx::geo

#pragma once

// Arcs of more than half a turn taken in pieces: a cubic through the ends of such an arc with its end
// tangents no longer follows it, so boxes, polygons and searches that rely on that walk it in pieces.

#include <vector>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// An arc part longer than this angle (radians) is cut into pieces.
inline constexpr double longest_whole_arc = 3.14159265358979323846;
/// The largest angle of a piece.
inline constexpr double largest_arc_piece = longest_whole_arc / 2;

/// Whether `segment` is a circular arc: of segment type 1 (or 0) with a radius.
bool is_arc_segment(const LineSegment& segment);

/// The stations that cut the part [from, to] of `segment` into pieces: {from, to} for a part that is no arc
/// or turns by at most half a turn; otherwise equal pieces of at most a quarter turn, assuming the stations
/// run along the arc's length.
std::vector<double> arc_piece_stations(const LineSegment& segment, double from, double to);

}  // namespace qvx::geo

// Arcs of more than half a turn in pieces.

#include "qvx/geo/evaluation/arc_pieces.h"

#include <algorithm>
#include <cmath>

namespace qvx::geo {

namespace {

/// A full circle takes 4 pieces; a radius that disagrees with the stations could ask for any number.
constexpr double most_pieces = 64;

constexpr int first_cubic_kind = 3;
constexpr int last_cubic_kind = 7;
constexpr int arc_kind = 1;

/// The angle the arc turns by between stations `from` and `to`: their share of the segment's length over
/// the radius.
double arc_turning(const LineSegment& segment, double from, double to) {
    const double span = segment.s1 - segment.s0;
    return span != 0 ? std::fabs(segment.du * (to - from) / (span * segment.radius)) : 0;
}

}  // namespace

bool is_arc_segment(const LineSegment& segment) {
    const bool cubic = segment.type >= first_cubic_kind && segment.type <= last_cubic_kind;
    return !cubic && segment.radius != 0 && (segment.type == arc_kind || segment.k0 == segment.k1);
}

int arc_piece_count(const LineSegment& segment, double from, double to) {
    const double angle = is_arc_segment(segment) ? arc_turning(segment, from, to) : 0;
    if (!(angle > longest_whole_arc)) {
        return 1;
    }
    return static_cast<int>(std::min(std::ceil(angle / largest_arc_piece), most_pieces));
}

std::vector<double> arc_piece_stations(const LineSegment& segment, double from, double to) {
    const int pieces = arc_piece_count(segment, from, to);
    std::vector<double> stations;
    stations.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int piece = 0; piece < pieces; ++piece) {
        stations.push_back(from + (to - from) * piece / pieces);
    }
    stations.push_back(to);
    return stations;
}

}  // namespace qvx::geo

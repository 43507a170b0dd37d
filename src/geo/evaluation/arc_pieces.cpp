// Arcs of more than half a turn in pieces.

#include "qvx/geo/evaluation/arc_pieces.h"

#include <algorithm>
#include <cmath>

namespace qvx::geo {

namespace {

/// A full circle takes 4 pieces; a radius that disagrees with the stations could ask for any number.
constexpr double most_pieces = 64;

}  // namespace

bool is_arc_segment(const LineSegment& segment) {
    return (segment.type == 0 || segment.type == 1) && segment.radius != 0;
}

std::vector<double> arc_piece_stations(const LineSegment& segment, double from, double to) {
    const double angle = is_arc_segment(segment) ? std::fabs((to - from) / segment.radius) : 0;
    if (!(angle > longest_whole_arc)) {
        return {from, to};
    }
    const auto pieces = static_cast<int>(std::min(std::ceil(angle / largest_arc_piece), most_pieces));
    std::vector<double> stations;
    stations.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int piece = 0; piece < pieces; ++piece) {
        stations.push_back(from + (to - from) * piece / pieces);
    }
    stations.push_back(to);
    return stations;
}

}  // namespace qvx::geo

// Arcs of more than half a turn in pieces.

#include "qvx/geo/evaluation/arc_pieces.h"

namespace qvx::geo {

std::vector<double> arc_piece_stations(const LineSegment& segment, double from, double to, int most_pieces) {
    const int pieces = arc_piece_count(segment, from, to, most_pieces);
    std::vector<double> stations;
    stations.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int piece = 0; piece < pieces; ++piece) {
        stations.push_back(from + (to - from) * piece / pieces);
    }
    stations.push_back(to);
    return stations;
}

}  // namespace qvx::geo

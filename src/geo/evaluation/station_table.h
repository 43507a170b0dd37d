#pragma once

// The map between the stations of an alignment and its length along the curve, piecewise linear between
// the stations entered, while the alignment is set up.

#include <optional>
#include <vector>

namespace qvx::geo {

/// Pairs (station, length) sorted by station; lookups search it by halves.
struct StationTable {
    struct Entry {
        double station = 0;
        double length = 0;
    };
    std::vector<Entry> entries;
    /// Two stations nearer than this count as the same.
    double tolerance = 0;
    /// The stations entered without a length must lie in [smin, smax].
    double smin = 0;
    double smax = 0;
};

/// Enters `station` with its `length`, or without one interpolated from the table (slope 1 before the first
/// and after the last entry). Nothing happens for a station within the tolerance of one entered already,
/// or, without a length, outside [smin, smax].
void ADD_S(StationTable& table, double station, std::optional<double> length = std::nullopt);

/// The length at `station`, interpolated linearly; beyond the ends the first or last interval is extended.
/// A table of one entry maps with slope 1; an empty table maps a station onto itself.
double X_S(const StationTable& table, double station);

/// The station at `length`, the same way on the lengths, which rise with the stations.
double S_X(const StationTable& table, double length);

}  // namespace qvx::geo

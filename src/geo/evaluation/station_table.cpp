/*
 * Builds and reads a piecewise linear map kept as one vector of entries sorted by station. ADD_S
 * inserts each entry where its binary search places it, and X_S and S_X run the same interpolation
 * over that vector with key and value swapped.
 */
#include "evaluation/station_table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qvx::geo {
namespace {

using Entry = StationTable::Entry;

/// The value at `key` on the line through two entries, taking `key_of` and `value_of` from them; slope 1
/// where the entries coincide in their keys.
template <class Key, class Value>
double through(const Entry& a, const Entry& b, double key, Key key_of, Value value_of) {
    const double span = key_of(b) - key_of(a);
    // Equal keys would divide by zero; S_X meets this past the end when the last two entries share
    // a length.
    if (span == 0) {
        return value_of(a) + key - key_of(a);
    }
    return value_of(a) + (value_of(b) - value_of(a)) * (key - key_of(a)) / span;
}

/// Interpolates on the entries ordered by `key_of`, extending the first or last interval.
template <class Key, class Value>
double interpolate(const std::vector<Entry>& entries, double key, Key key_of, Value value_of) {
    if (entries.empty()) {
        return key;
    }
    if (entries.size() == 1) {
        return value_of(entries.front()) + key - key_of(entries.front());
    }
    const auto after = std::upper_bound(entries.begin(), entries.end(), key,
                                        [&](double value, const Entry& entry) { return value < key_of(entry); });
    // Keeps a pair of neighbours for keys outside the table: with keys 0, 100 and 200, a key of
    // 250 gives position 3, lowered to 2, so the interval from 100 to 200 is extended.
    const std::size_t index =
        std::clamp<std::size_t>(static_cast<std::size_t>(after - entries.begin()), 1, entries.size() - 1);
    return through(entries[index - 1], entries[index], key, key_of, value_of);
}

double station_of(const Entry& entry) {
    return entry.station;
}

double length_of(const Entry& entry) {
    return entry.length;
}

}  // namespace

void ADD_S(StationTable& table, double station, std::optional<double> length) {
    if (!length && (station < table.smin || station > table.smax)) {
        return;
    }
    auto& entries = table.entries;
    const auto place = std::lower_bound(entries.begin(), entries.end(), station,
                                        [](const Entry& entry, double value) { return entry.station < value; });
    // Sorted order makes the two neighbours enough to check. The comparison is strict, so a
    // tolerance of 0 admits even an equal station.
    const bool near_next = place != entries.end() && std::abs(place->station - station) < table.tolerance;
    const bool near_previous =
        place != entries.begin() && std::abs(std::prev(place)->station - station) < table.tolerance;
    if (near_next || near_previous) {
        return;
    }
    if (!length) {
        if (entries.empty()) {
            length = station;
        } else if (place == entries.begin()) {
            // With a first entry of station 100 and length 80, station 90 gets length 70.
            length = place->length - place->station + station;
        } else if (place == entries.end()) {
            length = std::prev(place)->length + station - std::prev(place)->station;
        } else {
            length = through(*std::prev(place), *place, station, station_of, length_of);
        }
    }
    // A given length is not compared with its neighbours; the caller must keep lengths rising,
    // since S_X searches by them.
    entries.insert(place, {station, *length});
}

double X_S(const StationTable& table, double station) {
    return interpolate(table.entries, station, station_of, length_of);
}

double S_X(const StationTable& table, double length) {
    return interpolate(table.entries, length, length_of, station_of);
}

}  // namespace qvx::geo

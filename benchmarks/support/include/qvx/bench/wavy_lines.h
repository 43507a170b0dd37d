#pragma once

// Long lines of straights and arcs in turn in the xy-plane, the arcs turning one way and the other, for the
// benchmarks of the geometry searches.

#include <cmath>

#include "qvx/geo/storage/line_item.h"

namespace qvx::bench {

/// The shape of a wavy line.
struct Wave {
    geo::Vec3 start;
    double heading = 0;          ///< of the first straight, radians from the x axis
    double straight_length = 0;  ///< of every straight
    double arc_length = 0;       ///< of every arc
    double first_radius = 0;     ///< signed, positive to the left: the first arc's; the next turns back
};

/// An axis of slot 0 numbered `number` with `segments` segments, straights and arcs in turn, stations by length.
inline geo::LineHandle wavy_line(int number, int segments, const Wave& wave) {
    using geo::Vec3;
    const auto ahead = [](double heading) { return Vec3{std::cos(heading), std::sin(heading), 0}; };
    const auto left_of = [](double heading) { return Vec3{-std::sin(heading), std::cos(heading), 0}; };
    geo::LineHandle line = geo::QDB_GEO_GLN_ALLOCATE(0, geo::line_kind::axis, number);
    line->type = geo::line_type::arcs;
    line->tnorm = {0, 0, 1};
    Vec3 at = wave.start;
    double heading = wave.heading;
    double station = 0;
    for (int k = 0; k < segments; ++k) {
        geo::LineSegment segment;
        segment.type = 1;
        segment.s0 = station;
        segment.p0 = at;
        segment.t0 = ahead(heading);
        if (k % 2 == 0) {
            at += ahead(heading) * wave.straight_length;
            station += wave.straight_length;
        } else {
            segment.radius = k % 4 == 1 ? wave.first_radius : -wave.first_radius;
            const Vec3 centre = at + left_of(heading) * segment.radius;
            heading += wave.arc_length / segment.radius;
            at = centre - left_of(heading) * segment.radius;
            station += wave.arc_length;
        }
        segment.s1 = station;
        segment.du = segment.s1 - segment.s0;
        segment.p1 = at;
        segment.t1 = ahead(heading);
        line->geo.push_back(segment);
    }
    line->nseg = segments;
    line->smin = 0;
    line->smax = station;
    return line;
}

}  // namespace qvx::bench

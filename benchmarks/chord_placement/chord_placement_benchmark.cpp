// Chords of given length on a half circle whose point at a fraction lies in a plane meeting the chord at 0.1° to
// 5°, each a chord that exists within two units of an end. Sought from that end, the first run is often held
// at the bound or stalls where the offset's slopes are small, and the search runs again from further starts
// over the domain; the reference seeks the same chords from their own first stations, where one run places
// them. The ratio is what the further runs cost; each answer is checked against the circle in closed form.

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/evaluation/point_segment_intersection.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"

namespace {

using namespace qvx::geo;
using std::numbers::pi;

constexpr double radius = 10;
constexpr int axis_number = axis_number_base + 1;
constexpr std::array<int, 3> descriptor{0, line_kind::axis, axis_number};
/// How far the chord point may lie off its plane, and the chord's length be off, for a chord counted placed.
constexpr double placed_within = 1e-4;

Vec3 on_circle(double station) {
    return {radius * std::cos(station / radius), radius * std::sin(station / radius), 0};
}

/// The half circle of radius 10 about the origin from (10, 0, 0), stations by arc length, as one arc.
LineHandle half_circle() {
    LineHandle handle = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    Line& line = *handle;
    line.type = line_type::arcs;
    line.tnorm = {0, 0, 1};
    LineSegment arc;
    arc.type = 1;
    arc.radius = radius;
    arc.s0 = 0;
    arc.s1 = pi * radius;
    arc.du = arc.s1;
    arc.p0 = on_circle(0);
    arc.p1 = on_circle(arc.s1);
    arc.t0 = {0, 1, 0};
    arc.t1 = {0, -1, 0};
    line.geo.push_back(arc);
    line.nseg = 1;
    line.smin = 0;
    line.smax = arc.s1;
    return handle;
}

struct Chord {
    double length;
    double fraction;
    Vec3 plane_point;
    Vec3 normal;
    double first;  ///< the station of its first end
    double end;    ///< the station of the line's end nearest it
};

/// Chords of four lengths at four fractions, near either end, in planes at five grazing angles turned about
/// the chord by angles spread over the turn.
std::vector<Chord> make_chords() {
    std::vector<Chord> chords;
    int turn = 0;
    for (const double length : {0.5, 2.0, 6.0, 15.0}) {
        for (const double fraction : {0.0, 0.3, 0.5, 1.0}) {
            for (const double degrees : {0.1, 0.3, 1.0, 2.0, 5.0}) {
                for (const bool at_start : {true, false}) {
                    const double span = 2 * radius * std::asin(length / (2 * radius));
                    const double offset = 0.1 + 1.9 * ((turn * 7) % 10) / 10.0;
                    const double first = at_start ? offset : pi * radius - offset - span;
                    const Vec3 a = on_circle(first);
                    const Vec3 b = on_circle(first + span);
                    const Vec3 along = (b - a) / qvx::geo::length(b - a);
                    const double phi = 2 * pi * ((turn * 5) % 17) / 17.0;
                    const Vec3 across = std::cos(phi) * Vec3{0, 0, 1} + std::sin(phi) * cross(along, Vec3{0, 0, 1});
                    const double angle = degrees * pi / 180;
                    chords.push_back({length, fraction, (1 - fraction) * a + fraction * b,
                                      std::cos(angle) * across + std::sin(angle) * along, first,
                                      at_start ? 0.0 : pi * radius});
                    ++turn;
                }
            }
        }
    }
    return chords;
}

/// How many of `chords`, sought from their ends (else from their first stations), are placed.
int placed(const std::vector<Chord>& chords, bool from_ends) {
    int count = 0;
    for (const Chord& chord : chords) {
        double s1 = from_ends ? chord.end : chord.first;
        double s2 = 0;
        const int code = QDB_GEO_GAXPSEGMENT8(descriptor, Options(), chord.plane_point, chord.normal, chord.length,
                                              chord.fraction, s1, s2);
        const Vec3 x1 = on_circle(s1);
        const Vec3 x2 = on_circle(s2);
        const double off = dot((1 - chord.fraction) * x1 + chord.fraction * x2 - chord.plane_point, chord.normal);
        if (code < 128 && std::fabs(off) <= placed_within &&
            std::fabs(length(x2 - x1) - chord.length) <= placed_within) {
            ++count;
        }
    }
    return count;
}

}  // namespace

int main() {
    if (QDB_GEO_WRITE_GLN(*half_circle()) != GeoStatus::ok || !QDB_GEO_GET_GLN_ITEM(descriptor)) {
        qvx::bench::fail("chord placement: the half circle could not be written and read");
    }
    const std::vector<Chord> chords = make_chords();
    const int count = static_cast<int>(chords.size());
    if (!qvx::bench::report_produced("chords placed from the ends of the half circle", placed(chords, true), count) ||
        !qvx::bench::report_produced("chords placed from their own first stations", placed(chords, false), count)) {
        return 1;
    }
    volatile int sink = 0;
    const auto comparison = qvx::bench::compare(
        "160 chords in grazing planes near the ends of a half circle sought from the ends, against from their "
        "first stations",
        [&] { sink = sink + placed(chords, true); }, [&] { sink = sink + placed(chords, false); });
    return qvx::bench::report(comparison, {.at_most = 6}) ? 0 : 1;
}

// The meetings of two long wavy lines of 400 segments each (straights and arcs turning either way) in one
// plane, crossing each other many times, against a plain loop over the same pairs of
// segments that makes the test every pair needs: the distance of the two chords' lines against the bands
// their arcs may bulge into, with both lines' bands worked out once. In a plane nearly every pair passes that
// test, since two chords' lines meet unless parallel: the search tests the boxes of the pieces' control
// points first, and makes the band test and a solver run for the pairs whose boxes meet; work that grows per
// pair (the second line's bands made again for each pair) shows as a growing ratio.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/bench/wavy_lines.h"
#include "qvx/geo/evaluation/line_intersection.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using namespace qvx::geo;

constexpr int segments = 400;
/// The search's rows must reach this many, or it missed crossings of the two waves.
constexpr int fewest_meetings = 10;

struct Band {
    Vec3 start;
    Vec3 end;
    double width = 0;
};

// The chord of each segment and how far its arc may bulge from it, plus the tolerance.
std::vector<Band> bands_of(const Line& line, double tolerance) {
    std::vector<Band> bands;
    for (const LineSegment& segment : line.geo) {
        const Vec3 unit = (segment.p1 - segment.p0) / length(segment.p1 - segment.p0);
        const auto across = [&](const Vec3& t) {
            const Vec3 handle = t * (segment.du / 3);
            return length(handle - dot(handle, unit) * unit);
        };
        bands.push_back({segment.p0, segment.p1, std::max(across(segment.t0), across(segment.t1)) + tolerance});
    }
    return bands;
}

int loop_over_pairs(const Line& one, const Line& two, double tolerance) {
    const std::vector<Band> bands1 = bands_of(one, tolerance);
    const std::vector<Band> bands2 = bands_of(two, tolerance);
    const double angle = QDB_GEOX_GET_DATOL();
    int passing = 0;
    for (const Band& a : bands1) {
        for (const Band& b : bands2) {
            const LineClosestPoints closest = QDB_GEOX_LDIST1(a.start, a.end, b.start, b.end, angle);
            passing += std::sqrt(closest.squared_distance) - a.width - b.width <= tolerance ? 1 : 0;
        }
    }
    return passing;
}

int search(const LineView& one, const LineView& two) {
    std::vector<IntersectionRow> rows(1000);
    int count = 0;
    const int code = QDB_GEO_GAXSCT8(one, two, Options(), rows, count);
    return code >= 128 ? -1 : count;
}

}  // namespace

int main() {
    // The second wave swings wider over a shorter period and starts before the first, so that the lines cross
    // on its flanks, at angles of 25 to 45 degrees, never at an end.
    const LineHandle one = qvx::bench::wavy_line(axis_number_base + 1, segments, {{0, -0.8, 0}, 0.15, 5, 6, -20});
    const LineHandle two = qvx::bench::wavy_line(axis_number_base + 2, segments, {{-3, -2, 0}, 0.6, 3, 7.2, -6});
    const LineView view1 = view_line(one.get());
    const LineView view2 = view_line(two.get());
    const double tolerance = 100 * QDB_GEOX_GET_DLTOL();
    const int found = search(view1, view2);
    const int passing = loop_over_pairs(*one, *two, tolerance);
    if (found < fewest_meetings) {
        qvx::bench::fail("meetings of two lines of 400 segments: " +
                         (found < 0 ? std::string("the search failed") : std::to_string(found) + " found") +
                         ", where the lines cross at least " + std::to_string(fewest_meetings) + " times");
    }
    std::printf("%d meetings; %d of %d pairs of segments pass the band test\n", found, passing, segments * segments);
    volatile int sink = 0;
    const auto comparison = qvx::bench::compare(
        "meetings of two lines of 400 segments, against a plain loop testing each pair of their segments",
        [&] { sink = sink + search(view1, view2); }, [&] { sink = sink + loop_over_pairs(*one, *two, tolerance); });
    return qvx::bench::report(comparison, {.at_most = 3}) ? 0 : 1;
}

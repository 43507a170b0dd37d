// Perpendicular feet of points near a line of 1,000 segments (straights and arcs turning either way),
// against a plain loop over the same segments that takes each segment's foot in closed form. Both walk
// every segment for every point; the search evaluates the line where a segment is cut or a solver run
// refines its estimate. Work that grows per solver run (an allocation, a scan of all segments for each
// evaluation) shows as a growing ratio.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/bench/wavy_lines.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using namespace qvx::geo;

constexpr int segments = 1000;
constexpr double straight_length = 5;
constexpr double arc_length = 6;
constexpr double radius = 20;
constexpr int points = 100;

Vec3 left_of(double heading) {
    return {-std::sin(heading), std::cos(heading), 0};
}

// Points scattered beside the line, a few units off it.
std::vector<Vec3> make_points(const Line& line) {
    std::vector<Vec3> made;
    for (int k = 0; k < points; ++k) {
        const LineSegment& segment = line.geo[static_cast<std::size_t>((k * 37) % segments)];
        made.push_back(segment.p0 + Vec3{0.3 * (k % 7), 3.0 - (k % 5), 0});
    }
    return made;
}

// The nearest distance of `point` to the segment, straight or arc, in closed form.
double segment_distance(const LineSegment& segment, const Vec3& point) {
    if (segment.radius == 0) {
        const Vec3 chord = segment.p1 - segment.p0;
        const double t = std::clamp(dot(point - segment.p0, chord) / dot(chord, chord), 0.0, 1.0);
        return length(point - (segment.p0 + chord * t));
    }
    const Vec3 centre = segment.p0 + left_of(std::atan2(segment.t0.y, segment.t0.x)) * segment.radius;
    const double start = std::atan2(segment.p0.y - centre.y, segment.p0.x - centre.x);
    const double sweep = segment.du / segment.radius;
    double angle = std::atan2(point.y - centre.y, point.x - centre.x) - start;
    angle = std::remainder(angle - sweep / 2, 2 * M_PI) + sweep / 2;
    if ((sweep > 0 && angle >= 0 && angle <= sweep) || (sweep < 0 && angle <= 0 && angle >= sweep)) {
        return std::fabs(length(point - centre) - std::fabs(segment.radius));
    }
    return std::min(length(point - segment.p0), length(point - segment.p1));
}

double loop_over_segments(const Line& line, const std::vector<Vec3>& targets) {
    double sum = 0;
    for (const Vec3& point : targets) {
        double nearest = std::numeric_limits<double>::max();
        for (const LineSegment& segment : line.geo) {
            nearest = std::min(nearest, segment_distance(segment, point));
        }
        sum += nearest;
    }
    return sum;
}

double search_feet(const LineView& line, const std::vector<Vec3>& targets) {
    double sum = 0;
    for (const Vec3& point : targets) {
        double station = 0;
        double distance = 0;
        QDB_GEO_GAXLOT8(line, Options(), point, station, &distance);
        sum += distance;
    }
    return sum;
}

}  // namespace

int main() {
    const LineHandle line =
        qvx::bench::wavy_line(axis_number_base + 1, segments, {{}, 0, straight_length, arc_length, radius});
    const LineView view = view_line(line.get());
    const std::vector<Vec3> targets = make_points(*line);
    const double searched = search_feet(view, targets);
    const double looped = loop_over_segments(*line, targets);
    if (std::fabs(searched - looped) > 1e-6 * points) {
        qvx::bench::fail("line feet: the distances to the feet of 100 points sum to " + qvx::bench::precise(searched) +
                         " searched, " + qvx::bench::precise(looped) + " by the plain loop");
    }
    volatile double sink = 0;
    const auto comparison = qvx::bench::compare(
        "feet of 100 points on a line of 1,000 segments, against a plain loop over its segments",
        [&] { sink = sink + search_feet(view, targets); }, [&] { sink = sink + loop_over_segments(*line, targets); });
    return qvx::bench::report(comparison, {.at_most = 3}) ? 0 : 1;
}

// Points, tangents and lengths of a line of 1,000 segments (straights and arcs turning either way) through
// the line evaluation, beside a plain loop over the same segments written out here.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using qvx::geo::LineSegment;
using qvx::geo::Vec3;

// Builds one line in two forms, as stored segments for the library's evaluation and as an array
// for the hand-written loop, and evaluates both at the same random stations. Their agreement is
// checked first, and a mismatch ends the run before anything is timed. Two comparisons follow, one
// without and one with the length asked of the evaluation; the loop works out the length in both.
// The exit code is 0 when both stay within the loop's time.
constexpr int segment_count = 1000;
constexpr int evaluations = 20000;

/// One segment as the plain loop sees it: a straight from `start` along `direction`, or an arc of `radius`
/// about `centre` from the angle `angle` turning by `turn` per unit of length.
struct PlainSegment {
    // Stations at which the segment begins and ends. make_track takes them from one running sum,
    // so `s1` of a segment equals `s0` of the next, without gaps.
    double s0 = 0;
    double s1 = 0;
    Vec3 start;
    Vec3 direction;
    // The centre, radius and angle stay at their defaults for a straight; plain_loop tells the two
    // kinds apart by `turn` being exactly 0.
    Vec3 centre;
    double radius = 0;
    double angle = 0;
    double turn = 0;  ///< +1 / radius to the left, -1 / radius to the right, 0 for a straight
};

// Both members describe the same geometry and are filled in one pass; a change to one without the
// other makes check_agreement end the run.
struct Track {
    qvx::geo::LineHandle line;
    std::vector<PlainSegment> plain;
};

Vec3 heading(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

/// Straights of 10 and arcs of radius 50 turning 0.2 left or right, in turn.
Track make_track() {
    Track track;
    std::vector<LineSegment> segments;
    Vec3 at{};
    double direction = 0;
    double station = 0;
    for (int k = 0; k < segment_count; ++k) {
        LineSegment segment;
        PlainSegment plain;
        segment.type = 1;
        segment.s0 = plain.s0 = station;
        segment.p0 = plain.start = at;
        segment.t0 = plain.direction = heading(direction);
        if (k % 2 == 0) {
            segment.du = 10;
            at = at + 10.0 * segment.t0;
        } else {
            // Segments 1, 5, 9 turn left and 3, 7, 11 turn right, so the heading swings between 0
            // and 0.2 and is back at 0 after every four segments.
            const double side = k % 4 == 1 ? 1.0 : -1.0;
            const Vec3 left{-segment.t0.y, segment.t0.x, 0};
            segment.radius = plain.radius = 50;
            segment.k0 = segment.k1 = 1.0 / 50;
            // Arc length is radius times angle, 50 * 0.2 = 10, the same as a straight, so 1,000
            // segments make a line of 10,000.
            segment.du = 50 * 0.2;
            // The centre lies 50 to the side of the turn. The first arc starts at (10, 0) heading
            // along x: its centre is (10, 50), its angle -pi/2, and it ends near (19.93, 1.00).
            plain.centre = at + (50 * side) * left;
            plain.angle = std::atan2(at.y - plain.centre.y, at.x - plain.centre.x);
            plain.turn = side / 50;
            direction += side * 0.2;
            at = plain.centre + 50.0 * heading(plain.angle + side * 0.2);
        }
        station += segment.du;
        segment.s1 = plain.s1 = station;
        segment.p1 = at;
        segment.t1 = heading(direction);
        segments.push_back(segment);
        track.plain.push_back(plain);
    }
    track.line = qvx::geo::QDB_GEO_GLN_ALLOCATE(0, qvx::geo::line_kind::axis, 1000001);
    track.line->type = qvx::geo::line_type::arcs;
    // Must match the number of segments moved into `geo` below.
    track.line->nseg = segment_count;
    track.line->tnorm = {0, 0, 1};
    track.line->smax = station;
    track.line->geo = std::move(segments);
    return track;
}

struct PlainPoint {
    Vec3 point;
    Vec3 tangent;
    double length = 0;
};

/// The plain loop: walk the segments summing their lengths up to the one holding the station.
PlainPoint plain_loop(const std::vector<PlainSegment>& segments, double station) {
    double length = 0;
    for (const PlainSegment& segment : segments) {
        // A station on a joint goes to the earlier segment. The last segment takes what remains,
        // so rounding at the end of the line cannot leave a station without a result. Station 25
        // passes two segments of 10 and falls 5 into the third, giving length 20 + 5.
        if (segment.s1 >= station || &segment == &segments.back()) {
            const double along = station - segment.s0;
            PlainPoint result;
            result.length = length + along;
            if (segment.turn == 0) {
                result.point = segment.start + along * segment.direction;
                result.tangent = segment.direction;
            } else {
                const double phi = segment.angle + along * segment.turn;
                result.point = segment.centre + segment.radius * heading(phi);
                // (-sin, cos) points along growing angles, which is the direction of travel for a
                // left turn; a right turn runs the other way and needs the sign reversed.
                const double side = segment.turn > 0 ? 1.0 : -1.0;
                result.tangent = side * Vec3{-std::sin(phi), std::cos(phi), 0};
            }
            return result;
        }
        length += segment.s1 - segment.s0;
    }
    // Reached only when there are no segments.
    return {};
}

qvx::geo::LinePoint evaluated(const qvx::geo::LineView& line, double station, bool with_length) {
    qvx::geo::LinePoint result;
    qvx::geo::QDB_GEO_GAXIS8(line, qvx::geo::Options(), station, {.tangent = true, .length = with_length}, result);
    return result;
}

std::string text_of(const Vec3& point, const Vec3& tangent, double length_there) {
    using qvx::bench::precise_point;
    return "point " + precise_point({point.x, point.y, point.z}) + ", tangent " +
           precise_point({tangent.x, tangent.y, tangent.z}) + ", length " + qvx::bench::precise(length_there);
}

/// Ends the run unless both evaluations give the same point, tangent and length at every station.
void check_agreement(const Track& track, const qvx::geo::LineView& line, const std::vector<double>& stations) {
    for (const double station : stations) {
        const qvx::geo::LinePoint a = evaluated(line, station, true);
        const PlainPoint b = plain_loop(track.plain, station);
        // The tangents have unit length, so they get a tighter bound than points and lengths,
        // whose values run into the thousands.
        if (length(a.point - b.point) > 1e-8 || length(a.tangent - b.tangent) > 1e-10 ||
            std::abs(a.length - b.length) > 1e-8) {
            qvx::bench::fail("line evaluation: at station " + qvx::bench::precise(station) + " the evaluation gives " +
                             text_of(a.point, a.tangent, a.length) + ", the plain loop " +
                             text_of(b.point, b.tangent, b.length));
        }
    }
}

}  // namespace

int main() {
    const Track track = make_track();
    const qvx::geo::LineView line = qvx::geo::view_line(track.line.get());
    // A fixed seed, so that repeated runs measure the same stations.
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> along(0, track.line->smax);
    std::vector<double> stations(evaluations);
    for (double& station : stations) {
        station = along(generator);
    }
    check_agreement(track, line, stations);

    // Writing the sums to a volatile keeps the compiler from dropping evaluations whose results
    // nobody reads.
    volatile double sink = 0;
    const auto through_evaluation = [&](bool with_length) {
        double sum = 0;
        for (const double station : stations) {
            const qvx::geo::LinePoint result = evaluated(line, station, with_length);
            sum += result.point.x + result.tangent.y + result.length;
        }
        sink = sink + sum;
    };
    // Adds up the same three values as the evaluation's loop, so that the summing costs both sides
    // alike.
    const auto through_loop = [&] {
        double sum = 0;
        for (const double station : stations) {
            const PlainPoint result = plain_loop(track.plain, station);
            sum += result.point.x + result.tangent.y + result.length;
        }
        sink = sink + sum;
    };
    const auto points = qvx::bench::compare(
        "point and tangent on a 1,000-segment line", [&] { through_evaluation(false); }, through_loop);
    const auto lengths = qvx::bench::compare(
        "point, tangent and length on a 1,000-segment line", [&] { through_evaluation(true); }, through_loop);
    // Both results are reported before they are combined, so a miss in the first does not hide the
    // second.
    const bool points_ok = qvx::bench::report(points, {.at_most = 1});
    const bool lengths_ok = qvx::bench::report(lengths, {.at_most = 1});
    return points_ok && lengths_ok ? 0 : 1;
}

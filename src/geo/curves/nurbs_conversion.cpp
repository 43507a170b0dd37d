// Straight lines and lines of circular segments in NURBS form.

#include "qvx/geo/curves/nurbs_conversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "curves/nurbs_steps.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

using curves::NurbsGeometry;

constexpr int straight_line = 0;
constexpr int circular_segments = 1;
constexpr int transition_segments = 2;
constexpr double short_vector = 1.0e-6f;
constexpr double quarter_turn = std::numbers::pi / 2;
constexpr int cubic_points = 4;
/// The most the closed circles and the arcs of more than a whole turn of one line may turn together
/// (radians), some 1,600 turns: more than drawn circles wind, while their NURBS form stays some 6,400 quarter
/// arcs. Longer ones, read or typed from outside, give no arc rather than asking for pieces without bound.
constexpr double most_circle_turning = 1e4;

// The end points and tangents of a circular arc or straight piece.
struct ArcPiece {
    Vec3 start;
    Vec3 start_tangent;
    Vec3 end;
    Vec3 end_tangent;
};

// Whether a circular segment turns more than a whole turn. Its ends and end tangents are then those of the short
// arc between them, which one piece would give in its place.
bool beyond_a_whole_turn(const LineSegment& segment) {
    return segment.type == circular_segments && segment.radius != 0 &&
           std::abs(segment.du / segment.radius) > 2 * std::numbers::pi;
}

// Takes an arc's `angle` (radians) off `turning_left`, what the line's long arcs may still turn together; false,
// leaving it, for an angle that is no turning or more than is left.
bool take_turning(double angle, double& turning_left) {
    if (!(angle > 0 && angle <= turning_left)) {
        return false;
    }
    turning_left -= angle;
    return true;
}

// An arc the rational Bezier form cannot hold (half a circle or more, or closed) as arcs of at most a
// quarter circle, or nothing when the segment gives no arc. A closed circle, and an arc that turns its stored
// turning, take it from `turning_left`, and give no arc beyond it. Lengths are taken scaled, so that arcs of any
// size hold.
std::optional<std::vector<ArcPiece>> quarter_arcs(const LineSegment& segment, const Vec3& line_normal,
                                                  double& turning_left) {
    // The tangents count by their direction alone, whatever length the stations give them.
    const std::optional<Vec3> start_direction = direction_of(segment.t0);
    if (!start_direction) {
        return std::nullopt;
    }
    const Vec3 t0 = *start_direction;
    const std::optional<Vec3> end_direction = direction_of(segment.t1);
    const Vec3 chord = segment.p1 - segment.p0;
    const Vec3 turn = cross(t0, chord);
    Vec3 normal;
    double radius = 0;
    double angle = 0;
    // An arc of almost a whole turn, whose chord runs back along the start tangent, takes its plane from its end
    // tangents or the line's normal, however short its chord; also where its turning rounds to a whole turn, or
    // goes beyond it (a circle set up about its centre with its ends a hair apart, or stored turning further), as
    // long as its chord is not nothing. About the line's normal alone a mirrored one became the circle beside its
    // own.
    const double turning = segment.radius != 0 ? std::abs(segment.du / segment.radius) : 0;
    const std::optional<Vec3> by_tangents =
        end_direction && segment.type == circular_segments && length_in_range(chord) > 0
            ? normal_of_end_tangents(segment.p0, segment.t0, segment.p1, segment.t1, turning,
                                     (segment.radius < 0 ? -1.0 : 1.0) * line_normal)
            : std::nullopt;
    if (by_tangents || (length_in_range(chord) >= short_vector &&
                        length_in_range(turn) >= short_vector * length_in_range(chord) && end_direction)) {
        // The chord and the start tangent fix the plane, unless the end tangents do; the tangents fix the angle, up
        // to a full turn.
        normal = by_tangents.value_or(turn / length_in_range(turn));
        const Vec3 t1 = *end_direction;
        angle = std::atan2(dot(cross(t0, t1), normal), dot(t0, t1));
        if (angle <= 0) {
            angle += 2 * std::numbers::pi;
        }
        if (by_tangents || beyond_a_whole_turn(segment)) {
            // Within a hair of a whole turn the tangents' angle and the chord are too short for their rounding to
            // leave the turn and the radius, and beyond it they give the short arc between the ends; the stored ones
            // give the circle the arc is evaluated on. Only a turning beyond a whole turn asks for more pieces than
            // a circle has.
            radius = std::abs(segment.radius);
            angle = turning;
            if (beyond_a_whole_turn(segment) && !take_turning(angle, turning_left)) {
                return std::nullopt;
            }
        } else {
            radius = length_in_range(chord) / (2 * std::sin(angle / 2));
        }
    } else {
        // A closed circle: the signed radius turns about `tnorm`, through the angle of its length.
        if (segment.radius == 0 || length_in_range(line_normal) < short_vector) {
            return std::nullopt;
        }
        normal = line_normal / length_in_range(line_normal) * (segment.radius > 0 ? 1.0 : -1.0);
        radius = std::abs(segment.radius);
        angle = std::abs(segment.du) / radius;
        if (!take_turning(angle, turning_left)) {
            return std::nullopt;
        }
    }
    const double quarters = std::ceil(angle / quarter_turn);
    const Vec3 centre = segment.p0 + radius * cross(normal, t0);
    const int count = std::max(2, static_cast<int>(quarters));
    std::vector<ArcPiece> pieces;
    Vec3 start = segment.p0;
    Vec3 start_tangent = t0;
    for (int k = 1; k <= count; ++k) {
        const Mat3 rotation = QDB_GEOX_GET_ROTATION(angle * k / count, normal);
        const bool last = k == count;
        const Vec3 end = last ? segment.p1 : centre + rotation * (segment.p0 - centre);
        const Vec3 end_tangent = rotation * t0;
        pieces.push_back({start, start_tangent, end, end_tangent});
        start = end;
        start_tangent = end_tangent;
    }
    return pieces;
}

std::optional<NurbsGeometry> straight_nurbs(const Line& line) {
    if (line.geo.empty()) {
        return std::nullopt;
    }
    const LineSegment& segment = line.geo.front();
    NurbsGeometry geometry;
    geometry.type = line_type::nurbs;
    geometry.degree = 1;
    geometry.rows = 3;
    geometry.count = 2;
    geometry.control_points = {segment.p0.x, segment.p0.y, segment.p0.z, segment.p1.x, segment.p1.y, segment.p1.z};
    geometry.knots = {segment.s0, segment.s1};
    return geometry;
}

void append_point(std::vector<double>& points, const Vec3& point) {
    points.insert(points.end(), {point.x, point.y, point.z, 1.0});
}

std::optional<NurbsGeometry> arc_nurbs(const Line& line) {
    if (line.geo.empty()) {
        return std::nullopt;
    }
    NurbsGeometry geometry;
    geometry.type = line_type::rational_nurbs;
    geometry.degree = 3;
    geometry.rows = 4;
    append_point(geometry.control_points, line.geo.front().p0);
    geometry.knots = {0.0, 0.0};
    double running = 0;
    double turning_left = most_circle_turning;
    auto add_arc = [&](const ArcPiece& piece) {
        const auto arc =
            QDB_GEO_CIRCLE2NURBS(piece.start, piece.start_tangent, piece.end, piece.end_tangent, cubic_points);
        if (!arc) {
            return false;
        }
        geometry.control_points.insert(geometry.control_points.end(), arc->control_points.begin() + 4,
                                       arc->control_points.end());
        geometry.knots.push_back(running);
        running += arc->knots[3] - arc->knots[2];
        geometry.knots.insert(geometry.knots.end(), {running, running});
        return true;
    };
    for (const LineSegment& segment : line.geo) {
        // The tangents are handed on at length 1: the arc's routine refuses ones shorter than 1e-6, which the
        // stations of an arc may give it.
        if (!beyond_a_whole_turn(segment) &&
            add_arc({segment.p0, at_unit_length(segment.t0), segment.p1, at_unit_length(segment.t1)})) {
            continue;
        }
        const auto pieces = quarter_arcs(segment, line.tnorm, turning_left);
        if (!pieces) {
            return std::nullopt;
        }
        for (const ArcPiece& piece : *pieces) {
            if (!add_arc(piece)) {
                return std::nullopt;
            }
        }
    }
    geometry.knots.push_back(running);
    geometry.count = static_cast<int>(geometry.control_points.size()) / 4;
    return geometry;
}

}  // namespace

void QDB_GEO_GLN_TONURBS(Line& line) {
    Line& end = chain_end(line);
    const double domain_start = end.smin;
    const double domain_end = end.smax;
    std::optional<NurbsGeometry> geometry;
    if (end.type == straight_line) {
        geometry = straight_nurbs(end);
    } else if (end.type == circular_segments || end.type == transition_segments) {
        geometry = arc_nurbs(end);
    }
    if (!geometry) {
        return;
    }
    // The old segments stay until the new ones are set up.
    std::vector<LineSegment> old_segments = std::move(end.geo);
    curves::install(end, std::move(*geometry), std::move(old_segments));
    if (QDB_GEO_GLN_SETUPSEGMENTS(end).status == GeoStatus::ok) {
        curves::map_line_domain(end, domain_start, domain_end);
    }
}

}  // namespace qvx::geo

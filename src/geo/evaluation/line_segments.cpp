// One segment of a line: cubic Hermite segments, and plane segments (straights, arcs, transitions with the
// height profile of an alignment) evaluated in the segment's own frame.

#include <algorithm>
#include <cmath>
#include <optional>

#include "evaluation/line_geometry.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/integration_rules.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

/// Segment kinds.
namespace segment_kind {
inline constexpr int arc = 1;            ///< a circular arc, or a straight for radius 0
inline constexpr int alignment = 2;      ///< an alignment element with its height profile
inline constexpr int first_cubic = 3;    ///< 3 to 7: cubic Hermite segments
inline constexpr int last_cubic = 7;
}  // namespace segment_kind

/// A chord shorter than this gives no direction; the start tangent is taken instead.
constexpr double shortest_chord = 1.0e-6f;
/// The sine between the start tangent and the chord, times the chord's length where it is longer than 1, below
/// which an arc does not bend; the z reference then gives its plane.
constexpr double shortest_normal = 1.0e-6;

/// The segment's results in its own frame.
struct Local {
    Vec3 point;
    Vec3 tangent;
    Vec3 second;
};

/// 1 / the segment's station span; 0 for a segment of no span, whose derivatives by the station are then 0.
double per_station(const LineSegment& segment) {
    const double span = segment.s1 - segment.s0;
    return span != 0 ? 1 / span : 0;
}

/// The parameter along the segment, 0 at its start and 1 at its end.
double segment_parameter(const LineSegment& segment, double station) {
    return (station - segment.s0) * per_station(segment);
}

/// The segment's length per unit of station.
double stretch_of(const LineSegment& segment) {
    return segment.du * per_station(segment);
}

void evaluate_cubic(const LineSegment& segment, double station, int order, LinePoint& result) {
    const double h = segment.s1 - segment.s0;
    const double per_h = per_station(segment);
    const double t = segment_parameter(segment, station);
    const std::optional<HermiteValues> basis = CFUNH(t, 1.0, order + 1, 4);
    auto combination = [&](int derivative) {
        const HermiteValues& b = *basis;
        return b(0, derivative) * segment.p0 + b(1, derivative) * h * segment.t0 + b(2, derivative) * segment.p1 +
               b(3, derivative) * h * segment.t1;
    };
    result.point = combination(0);
    if (order >= 1) {
        result.tangent = combination(1) * per_h;
    }
    if (order >= 2) {
        result.second_derivative = combination(2) * (per_h * per_h);
    }
}

/// The normal of an arc of almost a whole turn from its end tangents, or the line's normal `up` where they agree
/// too closely to give one, with the sense of its radius; nothing for other segments and where neither serves.
std::optional<Vec3> normal_of_tangents(const LineSegment& segment, const Vec3& up) {
    if (segment.type != segment_kind::arc || segment.radius == 0) {
        return std::nullopt;
    }
    const double sense = segment.radius < 0 ? -1.0 : 1.0;
    const std::optional<Vec3> normal = normal_of_end_tangents(segment.p0, segment.t0, segment.p1, segment.t1,
                                                              std::abs(segment.du / segment.radius), sense * up);
    if (!normal) {
        return std::nullopt;
    }
    return sense * *normal;
}

/// For an arc whose chord is too short to give a direction: the direction whose product with the start tangent
/// points along the normal the arc bends about. The end tangent, turned back between a half and a whole turn,
/// where the tangents are clear of parallel; within a hair of a half turn the chord, which then still runs
/// across the start tangent.
Vec3 short_arc_bend(const LineSegment& segment, const Vec3& chord) {
    const Vec3 end = at_unit_length(segment.t1);
    if (length_in_range(cross(at_unit_length(segment.t0), end)) > shortest_normal) {
        return std::sin(std::abs(segment.du / segment.radius)) < 0 ? -1.0 * end : end;
    }
    return at_unit_length(chord);
}

/// `v` with its part along `up` taken off; as it stands where `up` is zero. Taken off again where what is left
/// is much shorter than `v`: it then holds the rounding of the long part along `up`, which tilts a frame built
/// on it.
Vec3 across_up(const Vec3& v, const Vec3& up) {
    const double up_squared = squared_length(up);
    if (!(up_squared > 0)) {
        return v;
    }
    const Vec3 once = v - dot(v, up) / up_squared * up;
    if (4 * squared_length(once) >= squared_length(v)) {
        return once;
    }
    return once - dot(once, up) / up_squared * up;
}

/// The x direction of an alignment element: `x_source` in plan, across the line's normal `up`. Where that is too
/// short to give a direction, as for an element rising over whole turns, whose chord runs along `up`, the start
/// tangent's in plan.
Vec3 plan_direction(const LineSegment& segment, const Vec3& x_source, const Vec3& up) {
    const Vec3 plan = across_up(x_source, up);
    if (squared_length(plan) >= shortest_chord * shortest_chord) {
        return plan;
    }
    return across_up(at_unit_length(segment.t0), up);
}

/// The frame of a plane segment: x along the chord, z across the segment's plane (for an alignment element
/// the z reference, the chord made horizontal); for an arc of almost a whole turn, whose chord runs back along its
/// start tangent, x along that tangent and z along the normal of its end tangents or of the line.
Frame segment_frame(const LineSegment& segment, const Vec3& up) {
    const Vec3 chord = segment.p1 - segment.p0;
    // The start tangent counts by its direction alone: one stored shorter than the shortest chord would
    // otherwise give no direction either.
    Vec3 x_source = length_in_range(chord) < shortest_chord ? at_unit_length(segment.t0) : chord;
    Vec3 z_source = up;
    if (segment.type == segment_kind::alignment) {
        x_source = plan_direction(segment, x_source, up);
    } else {
        if (const std::optional<Vec3> by_tangents = normal_of_tangents(segment, up)) {
            return QVX_FLIB_GSET_TGXUP8(at_unit_length(segment.t0), *by_tangents);
        }
        // The normal is taken of the start tangent at length 1, and a chord shorter than 1 counts by its direction,
        // so that neither the length the tangent is stored with nor the shortness of an arc decides whether it
        // bends: as stored, their product vanished for a short tangent or arc and laid it in the reference plane.
        // A longer chord counts by its length, so that a long arc that hardly bends is taken as flat, as before.
        // A chord too short to give a direction leaves the end tangents to say which way an arc bends: the z
        // reference alone bent a mirrored one to the wrong side.
        const double sense = segment.radius < 0 ? -1.0 : 1.0;
        const bool short_arc = length_in_range(chord) < shortest_chord && segment.type == segment_kind::arc &&
                               segment.radius != 0;
        const Vec3 bend_source = short_arc ? short_arc_bend(segment, chord) : x_source;
        const Vec3 normal = sense * cross(at_unit_length(segment.t0), bend_source);
        const double normal_length = length_in_range(normal);
        const double least = shortest_normal * std::min(1.0, length_in_range(x_source));
        if (normal_length > least && std::isfinite(normal_length)) {
            z_source = normal / normal_length;
        }
    }
    return QVX_FLIB_GSET_TGXUP8(x_source, z_source);
}

Vec3 in_frame(const Frame& frame, const Vec3& global) {
    return {dot(global, frame.column(0)), dot(global, frame.column(1)), dot(global, frame.column(2))};
}

Vec3 from_frame(const Frame& frame, const Vec3& local) {
    return local.x * frame.column(0) + local.y * frame.column(1) + local.z * frame.column(2);
}

/// A circular arc of radius r through the start, tangent to the start tangent's part in the plane.
Local arc_point(const LineSegment& segment, const Vec3& start_tangent, double t) {
    const double r = segment.radius;
    const double stretch = stretch_of(segment);
    double qx = start_tangent.x;
    double qy = start_tangent.y;
    const double q_length = std::hypot(qx, qy);
    if (q_length != 0) {
        qx /= q_length;
        qy /= q_length;
    }
    const double phi = t * segment.du / r;
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    Local local;
    local.point = {r * s * qx - r * (1 - c) * qy, r * (1 - c) * qx + r * s * qy, 0};
    local.tangent = Vec3{qx * c - qy * s, qx * s + qy * c, 0} * stretch;
    local.second = Vec3{-(qx * s + qy * c), qx * c - qy * s, 0} * (stretch * stretch / r);
    return local;
}

/// A transition element, the segment starting `extra2` along it. The direction there is the segment's own
/// start direction, so the transition's start direction lies that far back along its curvature law.
Local transition_point(const LineSegment& segment, const Vec3& start_tangent, double t) {
    const double stretch = stretch_of(segment);
    const double offset = segment.extra2;
    const TransitionElement element{segment.k0, segment.k1, transition_length(segment)};
    const double own_angle = std::atan2(start_tangent.y, start_tangent.x);
    const double start_angle = own_angle - transition_direction_change(offset, segment.subtype, element);
    const TransitionPoint end = QDB_GEOX_EVAL_TRANS(segment.subtype, offset, offset + t * segment.du, start_angle,
                                                    element, {0, 0}, {start_tangent.x, start_tangent.y});
    Local local;
    local.point = {end.position.x, end.position.y, 0};
    if (segment.subtype == transition_kind::cubic_parabola) {
        // Its abscissa along the start tangent runs with the station, so its derivatives by the station are those
        // of the cubic over that abscissa: (1, slope) and (0, slope') in that tangent's frame, not unit length.
        const double along = offset + t * segment.du;
        const Vec2 derivative = FUNC(along, segment.subtype, start_angle, element).derivative;
        const double k0 = element.start_curvature;
        const double bend = k0 + (element.end_curvature - k0) * (along / element.length);
        local.tangent = Vec3{derivative.x, derivative.y, 0} * stretch;
        local.second = Vec3{-std::sin(start_angle), std::cos(start_angle), 0} * (bend * stretch * stretch);
        return local;
    }
    local.tangent = Vec3{end.tangent.x, end.tangent.y, 0} * stretch;
    local.second = Vec3{-end.tangent.y, end.tangent.x, 0} * (end.curvature * stretch * stretch);
    return local;
}

/// The height profile of an alignment element over its length L: a parabola from the start grade g (the
/// start tangent's z, a slope against the length) to the end point's height.
void add_height(const LineSegment& segment, const Vec3& chord, const Vec3& start_tangent, double t,
                Local& local) {
    const double per_h = per_station(segment);
    const double run = segment.du;
    const double grade = start_tangent.z;
    const double bend = chord.z - run * grade;
    local.point.z = bend * t * t + grade * run * t;
    local.tangent.z = (2 * bend * t + grade * run) * per_h;
    local.second.z = 2 * bend * (per_h * per_h);
}

/// Whether `station` lies at or beyond an end of a straight piece of some span.
bool at_or_beyond_straight_ends(const LineSegment& segment, double station) {
    if (segment.radius != 0 || segment.s1 == segment.s0) {
        return false;
    }
    const double along = (station - segment.s0) / (segment.s1 - segment.s0);
    return !(along > 0 && along < 1);
}

/// The point of a plane segment at `station` from its point `local` in its frame. A straight piece of some span
/// gives its own ends back at their stations, which through the frame did not always come back: a line's piece
/// takes its points at and beyond its ends from the nearer end, as a straight line does; an alignment element,
/// whose height profile goes on as a parabola beyond its ends, gives its end point at its end station.
Vec3 plane_point(const LineSegment& segment, double station, const Frame& frame, const Vec3& local) {
    if (at_or_beyond_straight_ends(segment, station)) {
        if (segment.type != segment_kind::alignment) {
            return straight_point(segment.p0, segment.p1, segment.s0, segment.s1, station);
        }
        if (station == segment.s1) {
            return segment.p1;
        }
    }
    return segment.p0 + from_frame(frame, local);
}

void evaluate_plane_segment(const LineSegment& segment, double station, const Vec3& up, int order,
                            LinePoint& result) {
    const Frame frame = segment_frame(segment, up);
    const Vec3 chord = in_frame(frame, segment.p1 - segment.p0);
    const Vec3 start_tangent = in_frame(frame, segment.t0);
    const Vec3 end_tangent = in_frame(frame, segment.t1);
    const double t = segment_parameter(segment, station);
    const bool alignment = segment.type == segment_kind::alignment;

    Local local;
    if (segment.radius == 0) {
        // An alignment element stores its tangent by length, the other kinds by station.
        const double stretch = alignment ? stretch_of(segment) : 1.0;
        local.point = chord * t;
        local.tangent = Vec3{start_tangent.x, end_tangent.y, 0} * stretch;
    } else if (segment.type == segment_kind::arc || segment.k0 == segment.k1) {
        local = arc_point(segment, start_tangent, t);
    } else if (alignment) {
        local = transition_point(segment, start_tangent, t);
    }
    if (alignment) {
        add_height(segment, chord, start_tangent, t, local);
    }
    result.point = plane_point(segment, station, frame, local.point);
    if (order >= 1) {
        result.tangent = from_frame(frame, local.tangent);
    }
    if (order >= 2) {
        result.second_derivative = from_frame(frame, local.second);
    }
}

/// A piece that starts or ends within this share of its element's length of the element's end ends there, with
/// the curvature the element stores for it.
constexpr double element_end_share = 1e-9;

}  // namespace

std::array<double, 2> segment_end_curvatures(const LineSegment& segment) {
    const std::array<double, 2> stored{segment.k0, segment.k1};
    if (!is_transition_segment(segment)) {
        return stored;
    }
    const TransitionElement element{segment.k0, segment.k1, transition_length(segment)};
    const int kind = segment.subtype == transition_kind::cubic_parabola ? transition_kind::clothoid : segment.subtype;
    if (!FUNC(0, kind, 0, element).has_curvature || !(element.length > 0)) {
        return stored;
    }
    const double reach = element_end_share * element.length;
    const auto curvature_at = [&](double along, double element_end, double stored_curvature) {
        return std::abs(along - element_end) <= reach ? stored_curvature : FUNC(along, kind, 0, element).curvature;
    };
    return {curvature_at(segment.extra2, 0, segment.k0),
            curvature_at(segment.extra2 + segment.du, element.length, segment.k1)};
}

std::optional<double> transition_station_of_curvature(const LineSegment& segment, double curvature) {
    // More halvings than closing on a single value of any double span needs.
    constexpr int most_halvings = 200;
    if (!is_transition_segment(segment) || !(segment.s1 > segment.s0)) {
        return std::nullopt;
    }
    const TransitionElement element{segment.k0, segment.k1, transition_length(segment)};
    const int kind = segment.subtype;
    const auto below_at = [&](double along) { return FUNC(along, kind, 0, element).curvature < curvature; };
    double low = segment.extra2;
    double high = segment.extra2 + segment.du;
    const bool low_below = below_at(low);
    if (!(element.length > 0) || !std::isfinite(high) || !FUNC(low, kind, 0, element).has_curvature ||
        low_below == below_at(high)) {
        return std::nullopt;
    }
    for (int step = 0; step < most_halvings; ++step) {
        const double middle = low + (high - low) / 2;
        if (middle == low || middle == high) {
            break;
        }
        (below_at(middle) == low_below ? low : high) = middle;
    }
    const double station = segment.s0 + (segment.s1 - segment.s0) * ((low - segment.extra2) / segment.du);
    if (!(station > segment.s0 && station < segment.s1)) {
        return std::nullopt;
    }
    return station;
}

void evaluate_segment(const LineSegment& segment, double station, const Vec3& up, int order, LinePoint& result) {
    result.point = {};
    if (segment.type >= segment_kind::first_cubic && segment.type <= segment_kind::last_cubic) {
        evaluate_cubic(segment, station, order, result);
    } else {
        evaluate_plane_segment(segment, station, up, order, result);
    }
}

}  // namespace qvx::geo

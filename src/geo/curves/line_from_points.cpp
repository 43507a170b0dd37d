// Straight lines and circular arcs from points.

#include "qvx/geo/curves/line_from_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/geometry_store.h"

namespace qvx::geo {
namespace {

constexpr double short_normal = 1.0e-8f;
constexpr double tiny_length = 1.0e-12f;
constexpr double small_angle = 1.0e-6f;
// So that every piece of a divided arc spans less than a sixth of a circle.
constexpr double piece_factor = 3.001f;
constexpr double pi_single = std::numbers::pi_v<float>;

// The normal of the arc: as given at length 1, also where its length overflows, or the slot's vertical axis
// when it is too short.
Vec3 arc_normal(Vec3 normal, int slot) {
    const std::optional<Vec3> direction = direction_of(normal);
    if (!direction || length(normal) < short_normal) {
        const int axis = QDB_GEO_DATA_GET_IACHS(slot);
        if (axis != 0) {
            normal[std::abs(axis) - 1] = axis > 0 ? 1.0 : -1.0;
        }
        return normal;
    }
    return *direction;
}

// The arc about `centre` from `first` towards `second`, or nothing when it has no radius or direction.
std::optional<LineSegment> arc_segment(const Vec3& first, const Vec3& second, const Vec3& centre, const Vec3& normal,
                                       bool clockwise, bool through_points) {
    const Vec3 r1 = (first - centre) - dot(first - centre, normal) * normal;
    double radius = length_in_range(r1);
    if (radius == 0) {
        return std::nullopt;
    }
    Vec3 r2 = (second - centre) - dot(second - centre, normal) * normal;
    const double r2_length = length_in_range(r2);
    if (r2_length == 0) {
        return std::nullopt;
    }
    r2 = r2 * (radius / r2_length);
    const Vec3 m1 = cross(normal, r1);
    const Vec3 m2 = cross(normal, r2);
    double c1 = length_in_range(m1);
    double c2 = length_in_range(m2);
    if (c1 == 0 || c2 == 0) {
        return std::nullopt;
    }
    double sine = dot(cross(r1, r2), normal) / (c1 * c2);
    double cosine = dot(r1, r2) / (c1 * c2);
    if (!in_ordinary_range(c1 * c2)) {
        // Products of the radii overflow or vanish for a circle however large or small: taken at length 1.
        const Vec3 u1 = r1 / c1;
        const Vec3 u2 = r2 / c2;
        sine = dot(cross(u1, u2), normal);
        cosine = dot(u1, u2);
    }
    if (clockwise) {
        radius = -radius;
        sine = -sine;
        c1 = -c1;
        c2 = -c2;
    }
    LineSegment segment;
    segment.type = 1;
    segment.p0 = first;
    segment.p1 = centre + r2;
    segment.radius = radius;
    segment.t0 = m1 / c1;
    segment.t1 = m2 / c2;
    double angle = sine == 0 && cosine == 0 ? 0.0 : std::atan2(sine, cosine);
    // About a centre, end directions within `small_angle` of each other make a whole circle. Three points fix
    // the arc's turning themselves: there only an angle that came out negative, an arc of almost a whole turn,
    // is taken a turn further, and an arc that turns less than `small_angle` stays that short.
    if (angle < (through_points ? 0.0 : small_angle)) {
        angle += 2 * std::numbers::pi;
    }
    segment.k0 = 1 / segment.radius;
    segment.k1 = segment.k0;
    segment.du = std::abs(angle * segment.radius);
    segment.s1 = segment.du;
    return segment;
}

LineSegment straight_segment(const Vec3& first, const Vec3& second) {
    LineSegment segment;
    segment.type = 1;
    segment.p0 = first;
    segment.p1 = second;
    segment.du = length_in_range(second - first);
    if (segment.du > tiny_length) {
        segment.t0 = (second - first) / segment.du;
        segment.t1 = segment.t0;
        segment.s1 = segment.du;
    }
    return segment;
}

// The arc cut into equal pieces, each turned by the same rotation about the normal.
std::vector<LineSegment> divided_arc(LineSegment piece, const Vec3& centre, const Vec3& normal, bool clockwise) {
    const double radius = std::abs(piece.radius);
    const int count = static_cast<int>(std::ceil(piece_factor * piece.du / (radius * pi_single)));
    piece.du = piece.du / count;
    const double start = piece.s0;
    const double end = piece.s1;
    const Mat3 rotation = QDB_GEOX_GET_ROTATION(piece.du / radius, clockwise ? -normal : normal);
    std::vector<LineSegment> pieces;
    pieces.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Each end from the start, not summed piece by piece: a sum drifts by rounding, past the end or short of
        // it. `lerp` ends exactly at the end and never passes it.
        piece.s1 = std::lerp(start, end, static_cast<double>(k + 1) / count);
        piece.p1 = centre + rotation * (piece.p0 - centre);
        piece.t1 = rotation * piece.t0;
        pieces.push_back(piece);
        piece.s0 = piece.s1;
        piece.p0 = piece.p1;
        piece.t0 = piece.t1;
    }
    return pieces;
}

}  // namespace

GeoStatus QDB_GEO_GLN_SETUPARC(Line& line, int options, const Vec3& first, const Vec3& second, const Vec3& third,
                               std::optional<Vec3> normal, std::optional<std::array<double, 2>> stations) {
    const bool stations_used = (options & arc_setup::given_stations) && stations;
    const int form = options & arc_setup::form_bits;
    // A straight reads no third point, and three points give the normal themselves.
    const bool third_used = form != arc_setup::straight;
    const bool normal_used = normal && form != arc_setup::through_points;
    // A station range that runs backwards would clamp every station of the line to its far end, and one whose
    // length overflows leaves no station between its ends that can be evaluated.
    if (!is_finite(first) || !is_finite(second) || (third_used && !is_finite(third)) ||
        (normal_used && !is_finite(*normal)) ||
        (stations_used && (!all_finite(*stations) || (*stations)[1] < (*stations)[0] ||
                           !std::isfinite((*stations)[1] - (*stations)[0])))) {
        return GeoStatus::failed;
    }
    const bool clockwise = (options & arc_setup::clockwise) != 0;
    Vec3 centre = third;
    Vec3 axis = normal.value_or(Vec3{});
    if (form == arc_setup::through_points) {
        const CentreAndRadius circle = QDB_GEOX_DCENTER5(first, second, third);
        if (circle.status < 0) {
            // Ends that coincide span no arc either: they are refused as the collinear points they are.
            return GeoStatus::collinear_points;
        }
        centre = circle.centre;
        // The points fix their plane however small, large or thin their triangle, turning from the first
        // through the third to the second.
        axis = plane_normal_through(first, third, second);
    }
    axis = arc_normal(axis, line.slot);

    std::optional<LineSegment> segment;
    if (form == arc_setup::straight) {
        segment = straight_segment(first, second);
    } else {
        segment = arc_segment(first, second, centre, axis, clockwise, form == arc_setup::through_points);
        if (!segment) {
            return GeoStatus::degenerate_arc;
        }
    }
    if (stations_used) {
        const auto [start, end] = *stations;
        segment->s0 = start;
        segment->s1 = end == start ? start + segment->du : end;
    }
    // Points of extreme size can overflow the segment's length or centre.
    if (!is_finite(*segment)) {
        return GeoStatus::failed;
    }

    const bool divide =
        form != arc_setup::straight && (options & arc_setup::divided) && std::abs(segment->radius) > tiny_length;
    std::vector<LineSegment> segments =
        divide ? divided_arc(*segment, centre, axis, clockwise) : std::vector<LineSegment>{*segment};
    // Points of extreme size can overflow once turned about the centre.
    if (!std::ranges::all_of(segments, [](const LineSegment& piece) { return is_finite(piece); })) {
        return GeoStatus::failed;
    }
    line.cpt = {};
    line.knot = {};
    line.type = segment->radius != 0 ? 1 : 0;
    line.closed = length(segment->p0 - segment->p1) < short_normal ? 1 : 0;
    line.tnorm = axis;
    line.degree = 0;
    line.plane = 0;
    line.smin = segment->s0;
    line.smax = segment->s1;
    line.nseg = static_cast<int>(segments.size());
    line.geo = std::move(segments);
    QDB_GEO_GLN_UPDATEBBOX(line);
    return GeoStatus::ok;
}

}  // namespace qvx::geo

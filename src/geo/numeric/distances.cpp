#include "qvx/geo/numeric/distances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

// A squared segment length below this makes the segment a point.
constexpr double null_squared_length = 1e-16f;
// Lengths below this are null for the plane routines.
constexpr double null_length = 1e-8f;
constexpr double default_parallel_tolerance = 1e-12f;
// Triangles whose doubled area is below this have no usable weights.
constexpr double null_doubled_area = 1e-6f;
constexpr double equal_weight = 0.3333333f;
// Weights above this (negative) limit count as inside.
constexpr double weight_limit = -1e-8f;

Vec3 on_segment(const Vec3& e1, const Vec3& e2, double parameter) {
    return ((1 - parameter) * e1 + (1 + parameter) * e2) / 2.0;
}

// The point at `parameter` on the segment with these ends, middle and half: clamped, the ends' weighted mean.
// Unbounded it is taken from the middle, as beyond the ends the ends' weights have opposite signs and cancel what
// the ends share, far out all of it. Inlined by force, as the compiler kept it out of line, which made every clamped
// distance half as slow again.
[[gnu::always_inline]] inline Vec3 foot_at(bool clamped, const Vec3& e1, const Vec3& e2, const Vec3& middle,
                                           const Vec3& half, double parameter) {
    return clamped ? on_segment(e1, e2, parameter) : middle + parameter * half;
}

// The point A (1 - t) + B t of the line through A and B. Beyond them their weights have opposite signs and cancel
// what A and B share, far out all of it: the point is then taken from the nearer of them along B - A, or of the
// halves of all three where B - A or the way along it overflows. Inlined by force for the same reason as `foot_at`.
[[gnu::always_inline]] inline Vec3 on_line(const Vec3& a, const Vec3& b, double t) {
    if (t >= 0 && t <= 1) {
        return a * (1 - t) + b * t;
    }
    const Vec3& nearer = t > 1 ? b : a;
    const double beyond = t > 1 ? t - 1 : t;
    if (const Vec3 step = b - a; is_finite(step)) {
        if (const Vec3 point = nearer + beyond * step; is_finite(point)) {
            return point;
        }
    }
    return 2.0 * (nearer / 2.0 + beyond * (b / 2.0 - a / 2.0));
}

// The offset of A from the plane less that of B, along `normal`. Where both lie on one side of the plane their
// offsets share the plane's distance, which cancels in the difference, all of it for a short line far from the
// plane's point: it is then taken of A - B itself, unless that overflows.
double offset_difference(const Vec3& normal, const Vec3& a, const Vec3& b, double distance_a, double distance_b) {
    if (const Vec3 backwards = a - b; (distance_a < 0) == (distance_b < 0) && is_finite(backwards)) {
        return dot(normal, backwards);
    }
    return distance_a - distance_b;
}

// Points whose offsets or line are beyond the largest double are taken at an eighth of their size: however far
// out two points lie, the difference of their offsets from a plane, and their distance, are then within it.
constexpr double far_scale = 8;

// The offsets of A and B from the plane through `point` along the unit `along`, and the first less the second,
// each `scale` times the value held: 1, or `far_scale` where an offset or their difference is beyond the largest
// double, which are then taken of the points' eighths.
struct PlaneOffsets {
    double a = 0;
    double b = 0;
    double rise = 0;
    double scale = 1;
};

PlaneOffsets plane_offsets(const Vec3& along, const Vec3& a, const Vec3& b, const Vec3& point) {
    const double distance_a = dot(along, a - point);
    const double distance_b = dot(along, b - point);
    if (std::isfinite(distance_a) && std::isfinite(distance_b)) {
        if (const double rise = offset_difference(along, a, b, distance_a, distance_b); std::isfinite(rise)) {
            return {distance_a, distance_b, rise, 1};
        }
    }
    const Vec3 near_a = a / far_scale;
    const Vec3 near_b = b / far_scale;
    const Vec3 near_point = point / far_scale;
    const double near_distance_a = dot(along, near_a - near_point);
    const double near_distance_b = dot(along, near_b - near_point);
    return {near_distance_a, near_distance_b,
            offset_difference(along, near_a, near_b, near_distance_a, near_distance_b), far_scale};
}

// The mean signed distance of A and B from the plane, in units of the normal, of their offsets along its
// direction `unit` (none for a zero normal, which is taken as it is). Where that product overflows, or the
// normal is so short that its length lost digits to underflow, it is taken again of the mean and the normal
// each scaled by its power of two, the mean of the offsets' halves where their sum overflows, so that only a
// distance beyond the largest double overflows; every other distance keeps its bits.
double mean_plane_distance(const PlaneOffsets& offsets, const std::optional<Vec3>& unit, const Vec3& normal) {
    const double sum = offsets.a + offsets.b;
    const double normal_length = unit ? dot(*unit, normal) : 1;
    const double distance = sum / 2 * offsets.scale * normal_length;
    if (!unit || (std::isfinite(distance) && normal_length >= std::numeric_limits<double>::min())) {
        return distance;
    }
    const double mean_offset = std::isfinite(sum) ? sum / 2 : offsets.a / 2 + offsets.b / 2;
    // The product of the mean's fraction, in [0.5, 1), and the scaled normal's length, below 4, neither
    // overflows nor vanishes: the powers of two are put back once, at the end.
    const ScaledVector<double> scaled = scaled_near_one(normal);
    int mean_exponent = 0;
    const double mean_fraction = std::frexp(mean_offset, &mean_exponent);
    return times_power_of_two(mean_fraction * dot(*unit, scaled.v),
                              mean_exponent + scaled.exponent + std::ilogb(offsets.scale));
}

// Weight w is pulled to 0: the other two are divided by (1 - w); then if one of them became negative, `next`
// first, it is pulled in the same way onto the other, so that the foot lies in the triangle.
void pull_in(double& w, double& next, double& last) {
    next /= 1 - w;
    last /= 1 - w;
    w = 0;
    if (next < 0) {
        last /= 1 - next;
        next = 0;
    } else if (last < 0) {
        next /= 1 - last;
        last = 0;
    }
}

// The answer for a null triangle: equal weights, and the distance from the centroid found about A, which keeps
// its digits far from the origin.
TriangleDistance from_centroid(const Vec3& point, const Vec3& a, const Vec3& u1, const Vec3& u2) {
    return {length_in_range(point - (a + (u1 + u2) / 3.0)), {equal_weight, equal_weight, equal_weight}};
}

// The foot's parameter along `half` of a point `offset` from the middle. Where the products overflow or vanish
// it is taken of both vectors scaled by their powers of two, put back exactly, which gives the same bits where
// they do not.
double foot_parameter(const Vec3& half, const Vec3& offset, double squared_half) {
    if (const double along = dot(half, offset); in_ordinary_range(along) && in_ordinary_range(squared_half)) {
        return along / squared_half;
    }
    const ScaledVector<double> scaled_half = scaled_near_one(half);
    const ScaledVector<double> scaled_offset = scaled_near_one(offset);
    return times_power_of_two(dot(scaled_half.v, scaled_offset.v) / squared_length(scaled_half.v),
                              scaled_offset.exponent - scaled_half.exponent);
}

// The distance of a point at `offset` from the middle from the line along `half`, for a foot so far along a
// short segment that its parameter is beyond the largest double: taken of both vectors scaled by their powers
// of two, where the foot's offset from the middle is the parameter's scaled form times the scaled half.
double distance_from_line(const Vec3& half, const Vec3& offset) {
    const ScaledVector<double> h = scaled_near_one(half);
    const ScaledVector<double> o = scaled_near_one(offset);
    const double along = dot(h.v, o.v) / squared_length(h.v);
    return times_power_of_two(length_in_range(o.v - along * h.v), o.exponent);
}

// Whether the offset `beside` of a point from its foot on a segment's line is so short beside the point's offset
// `from_middle` from the segment's middle that a rounding of the foot along the line, or of the ends' or the
// point's differences, may show in it as much as the distance itself: far out along a short segment.
bool far_beside(const Vec3& beside, const Vec3& from_middle) {
    const auto size = [](const Vec3& v) { return std::abs(v.x) + std::abs(v.y) + std::abs(v.z); };
    return size(beside) < rounding_shows * size(from_middle);
}

// The offset of a point from the line through two ends, crossed with the line's direction: `across` is that
// offset divided by 2^`frame` crossed with `line`, the line scaled near length 1.
struct Across {
    Vec3 across;
    Vec3 line;
    int frame = 0;
};

// `Across` of `point` and the line through `e1` and `e2`, taken of the offsets from `e1` with what they lose to
// rounding, so that only the point's own offset is left. The line is scaled near length 1 and the point's offset
// by no more than keeps its products finite, so that a small part across the line beside a long part along it
// keeps its digits above the least double. None where an offset overflows.
std::optional<Across> across_line(const Vec3& point, const Vec3& e1, const Vec3& e2) {
    const Vec3 offset = point - e1;
    const Vec3 step = e2 - e1;
    if (!is_finite(offset) || !is_finite(step) || step == Vec3{}) {
        return std::nullopt;
    }
    const ScaledVector<double> line = scaled_near_one(step);
    const int exponent = scaled_near_one(offset).exponent;
    // The power of two the offset is divided by: 0 between length 1 and the limit, else as much as takes it there.
    const int frame = std::clamp(0, exponent - largest_unscaled_exponent, exponent);
    const Vec3 beside = times_power_of_two(offset, -frame);
    const Vec3 offset_error = times_power_of_two(difference_error(point, e1), -frame);
    const Vec3 line_error = times_power_of_two(difference_error(e2, e1), -line.exponent);
    const Vec3& d = line.v;
    const double u = dot(beside, d) / squared_length(d);
    const Vec3 from_foot{std::fma(-d.x, u, beside.x), std::fma(-d.y, u, beside.y), std::fma(-d.z, u, beside.z)};
    return Across{cross(from_foot, d) + cross(offset_error, d) + cross(beside, line_error), d, frame};
}

// The distance of `point` from the line through `e1` and `e2`, taken across it (`across_line`). Kept out of line,
// as only points far out along the line need it.
[[gnu::noinline]] std::optional<double> distance_across(const Vec3& point, const Vec3& e1, const Vec3& e2) {
    const std::optional<Across> a = across_line(point, e1, e2);
    if (!a) {
        return std::nullopt;
    }
    return times_power_of_two(length_in_range(a->across) / length(a->line), a->frame);
}

// The distance of the line through `point` along `direction` from the line through `e1` and `e2`, which it does
// not run parallel to: the part of the point's offset across the latter (`across_line`) along their common
// normal, which leaves out where along the first line the point lies. None where an offset overflows or the
// lines' directions give no normal.
[[gnu::noinline]] std::optional<double> line_distance_across(const Vec3& point, const Vec3& direction, const Vec3& e1,
                                                             const Vec3& e2) {
    const std::optional<Across> a = across_line(point, e1, e2);
    if (!a || !is_finite(direction) || direction == Vec3{}) {
        return std::nullopt;
    }
    // (offset x line) . other = offset . (line x other), the normal's part of the offset times the normal's length.
    const Vec3 other = scaled_near_one(direction).v;
    const double normal = length(cross(a->line, other));
    if (normal == 0) {
        return std::nullopt;
    }
    return times_power_of_two(std::abs(dot(a->across, other)) / normal, a->frame);
}

// The distance of a point from a segment however large or small the figures: where a sum or a product of the
// vectors would overflow or vanish it is taken of halves, or of vectors scaled by their powers of two. Kept out
// of line: inlined, it made every ordinary call half as fast again.
[[gnu::noinline]] SegmentDistance distance_at_any_size(int flags, const Vec3& point, const Vec3& e1, const Vec3& e2,
                                                       double minimum_half_length) {
    Vec3 half = (e2 - e1) / 2.0;
    Vec3 middle = (e1 + e2) / 2.0;
    if (!is_finite(half + middle)) {
        // Ends near the largest double overflow their sums: these are then taken of the halves.
        half = e2 / 2.0 - e1 / 2.0;
        middle = e1 / 2.0 + e2 / 2.0;
    }
    // A point farther from the middle than the largest double is taken at half its offset, which halves its
    // parameter and its distance from the line exactly.
    Vec3 from_middle = point - middle;
    int offset_exponent = 0;
    if (!is_finite(from_middle)) {
        from_middle = point / 2.0 - middle / 2.0;
        offset_exponent = 1;
    }
    const double squared_half = squared_length(half);
    // Only a segment of no length is a point however small the minimum: a short one's square may vanish.
    if (minimum_half_length * minimum_half_length > squared_half || half == Vec3{}) {
        return {times_power_of_two(length_in_range(from_middle), offset_exponent), 0};
    }
    double parameter = times_power_of_two(foot_parameter(half, from_middle, squared_half), offset_exponent);
    const bool clamped = (flags & (segment_flags::unbounded | segment_flags::unbounded_too)) == 0;
    if (clamped) {
        parameter = std::clamp(parameter, -1.0, 1.0);
    } else if (std::isinf(parameter)) {
        const double from_line = distance_across(point, e1, e2).value_or(
            times_power_of_two(distance_from_line(half, from_middle), offset_exponent));
        return {from_line, parameter};
    }
    const Vec3 beside = point - foot_at(clamped, e1, e2, middle, half, parameter);
    if (const double distance = length_in_range(beside); std::isfinite(distance)) {
        if (!clamped && far_beside(beside, from_middle)) {
            return {distance_across(point, e1, e2).value_or(distance), parameter};
        }
        return {distance, parameter};
    }
    // Those terms overflow for ends or a foot near the largest double: the distance is then that from the end
    // the foot is at, or else from the segment's line, of terms that do not.
    if (std::abs(parameter) == 1) {
        return {length_in_range(point - (parameter < 0 ? e1 : e2)), parameter};
    }
    return {distance_across(point, e1, e2).value_or(
                times_power_of_two(distance_from_line(half, from_middle), offset_exponent)),
            parameter};
}

// The sine of the angle between the line along `backwards` and the plane spanned by `u` and `v`, whose
// cross product is `normal`, `lengths` being |normal| |backwards|. Where those products overflow it is taken of
// the vectors scaled near length 1: the normal itself where a double holds it, as an edge scaled so loses a
// component more than 2^1074 times smaller than its largest, and the normal with it; else of the edges scaled.
double sine_to_plane(const Vec3& u, const Vec3& v, const Vec3& backwards, const Vec3& normal, double lengths) {
    const double rise = dot(normal, backwards);
    if (std::isfinite(rise) && std::isfinite(lengths)) {
        return std::fabs(rise) / lengths;
    }
    const Vec3 scaled_normal =
        is_finite(normal) ? scaled_near_one(normal).v : cross(scaled_near_one(u).v, scaled_near_one(v).v);
    const Vec3 scaled_line = scaled_near_one(backwards).v;
    return std::fabs(dot(scaled_normal, scaled_line)) / (length_in_range(scaled_normal) * length(scaled_line));
}

// (sigma, tau, t) of the point A - t backwards = origin + sigma u + tau v, w being A - origin and `normal` u x v;
// none where a triple product overflows.
std::optional<Vec3> plane_coordinates(const Vec3& w, const Vec3& u, const Vec3& v, const Vec3& backwards,
                                      const Vec3& normal) {
    const Vec3 v_cross_line = cross(v, backwards);
    const double volume = dot(u, v_cross_line);
    const Vec3 products{dot(w, v_cross_line), dot(w, cross(backwards, u)), dot(w, normal)};
    if (!std::isfinite(volume) || !is_finite(products)) {
        return std::nullopt;
    }
    return products / volume;
}

// `plane_coordinates` of the vectors scaled near length 1, with the powers of two put back exactly: for edges,
// lines and offsets whose triple products overflow where the coordinates need not.
std::optional<Vec3> scaled_plane_coordinates(const Vec3& w, const Vec3& u, const Vec3& v, const Vec3& backwards) {
    const ScaledVector<double> sw = scaled_near_one(w);
    const ScaledVector<double> su = scaled_near_one(u);
    const ScaledVector<double> sv = scaled_near_one(v);
    const ScaledVector<double> sb = scaled_near_one(backwards);
    const std::optional<Vec3> c = plane_coordinates(sw.v, su.v, sv.v, sb.v, cross(su.v, sv.v));
    if (!c) {
        return std::nullopt;
    }
    return Vec3{times_power_of_two(c->x, sw.exponent - su.exponent),
                times_power_of_two(c->y, sw.exponent - sv.exponent),
                times_power_of_two(c->z, sw.exponent - sb.exponent)};
}

// u.w, taken of both scaled near length 1 with the powers of two put back where a product overflows, so that it
// holds wherever a double holds it; otherwise as it is, bit for bit.
double dot_in_range(const Vec3& u, const Vec3& w) {
    if (const double plain = dot(u, w); std::isfinite(plain)) {
        return plain;
    }
    const ScaledVector<double> su = scaled_near_one(u);
    const ScaledVector<double> sw = scaled_near_one(w);
    return times_power_of_two(dot(su.v, sw.v), su.exponent + sw.exponent);
}

// The status and the coordinates of `QDB_GEOX_LPLSCT2` for a line and an offset of its start from the origin
// that a double holds; no point.
LinePlaneCoordinates plane_crossing(const Vec3& a, const Vec3& b, const Vec3& origin, const Vec3& u, const Vec3& v) {
    const Vec3 w = a - origin;
    const Vec3 normal = cross(u, v);
    const Vec3 backwards = a - b;
    const double normal_length = length_in_range(normal);
    const double line_length = length_in_range(backwards);
    if (normal_length < null_length || line_length < null_length) {
        return {line_result::degenerate, {}, std::nullopt};
    }
    if (QDB_GEOX_GET_DATOL() > sine_to_plane(u, v, backwards, normal, normal_length * line_length)) {
        return {line_result::parallel, Vec3{dot_in_range(u, w), dot_in_range(v, w), 0}, std::nullopt};
    }
    std::optional<Vec3> coordinates = plane_coordinates(w, u, v, backwards, normal);
    if (!coordinates) {
        coordinates = scaled_plane_coordinates(w, u, v, backwards);
    }
    if (!coordinates) {
        return {line_result::degenerate, {}, std::nullopt};
    }
    return {line_result::crossing, *coordinates, std::nullopt};
}

// The parameters of the closest points of two lines along `da` and `db` whose midpoints lie `offset` / 2 apart,
// and the sine of their angle; lines whose sine is not above `limit` are parallel. A line shorter than the null
// length counts as a point.
LineClosestPoints closest_parameters(const Vec3& da, const Vec3& db, const Vec3& offset, double limit) {
    double a = squared_length(da);
    double c = squared_length(db);
    const double p = dot(da, offset);
    const double q = dot(db, offset);
    double k = -dot(da, db);
    const Vec3 normal = cross(da, db);
    if (a < null_squared_length) {
        k = 0;
        a = 1;
    }
    if (c < null_squared_length) {
        k = 0;
        c = 1;
    }
    LineClosestPoints result;
    if (k == 0) {
        // Square, or a line taken as a point: nothing cancels.
        result.sine = 1;
    } else {
        // |dA x dB|² is a c - k², and its triple products the numerators below, without the cancellation of
        // those differences that left lines at a small angle with a sine, and closest points, of rounding.
        result.sine = std::min(1.0, length(normal) / (std::sqrt(a) * std::sqrt(c)));
    }
    if (result.sine > limit) {
        if (k == 0) {
            result.s = -c * p / (a * c);
            result.t = a * q / (a * c);
        } else {
            result.s = -dot(normal, cross(offset, db)) / squared_length(normal);
            // B's foot of A's closest point, rather than a second triple product: at a small angle each
            // parameter is rounded far along its line, and two rounded apart leave the feet of crossing lines
            // apart by that much times the angle.
            result.t = dot(db, offset + result.s * da) / c;
        }
    } else {
        result.status = line_result::parallel;
        result.s = 0;
        result.t = q / c;
    }
    return result;
}

// `closest_parameters` where their products overflow, as for a short line far out along a long one: from the
// three vectors each scaled by its power of two, which changes the parameters by exact powers of two only and
// leaves the sine as it is. A parameter beyond the largest double stays infinite.
LineClosestPoints closest_parameters_scaled(const Vec3& da, const Vec3& db, const Vec3& offset, double limit) {
    const ScaledVector<double> along_a = scaled_near_one(da);
    const ScaledVector<double> along_b = scaled_near_one(db);
    const ScaledVector<double> apart = scaled_near_one(offset);
    LineClosestPoints result = closest_parameters(along_a.v, along_b.v, apart.v, limit);
    result.s = times_power_of_two(result.s, apart.exponent - along_a.exponent);
    result.t = times_power_of_two(result.t, apart.exponent - along_b.exponent);
    return result;
}

// The distance of the line through `b1` and `b2`, whose foot is `foot`, from the line through `e1` and `e2`, far
// out along the latter: across the latter from the nearer end of the first to the foot where the lines are not
// parallel, whose rounding off its line would show; else of the foot itself.
std::optional<double> distance_between(const LineClosestPoints& result, const Vec3& foot, const Vec3& b1,
                                       const Vec3& b2, const Vec3& e1, const Vec3& e2) {
    if (result.status != line_result::parallel) {
        const Vec3 from_b1 = foot - b1;
        const Vec3 from_b2 = foot - b2;
        const Vec3& nearer = squared_length(from_b1) <= squared_length(from_b2) ? b1 : b2;
        if (const std::optional<double> d = line_distance_across(nearer, b2 - b1, e1, e2)) {
            return d;
        }
    }
    return distance_across(foot, e1, e2);
}

}  // namespace

LineClosestPoints QDB_GEOX_LDIST2(int flags, const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2,
                                  std::optional<double> tolerance) {
    // A tolerance that is not a number tells no lines apart: every pair would pass for parallel.
    if (!all_finite_vectors(a1, a2, b1, b2) || (tolerance && std::isnan(*tolerance))) {
        return {line_result::degenerate};
    }
    const Vec3 da = a2 - a1;
    const Vec3 db = b2 - b1;
    const Vec3 offset = (a1 + a2) - (b1 + b2);
    const double limit = tolerance ? *tolerance : static_cast<double>(QDB_GEOX_GET_ATOL());
    LineClosestPoints result = closest_parameters(da, db, offset, limit);
    if (!all_finite(std::array{result.s, result.t, result.sine}) && is_finite(offset) &&
        !(squared_length(da) < null_squared_length) && !(squared_length(db) < null_squared_length)) {
        result = closest_parameters_scaled(da, db, offset, limit);
    }
    const bool clamped = (flags & segment_flags::unbounded) == 0;
    if (clamped) {
        result.s = std::clamp(result.s, -1.0, 1.0);
        result.t = std::clamp(result.t, -1.0, 1.0);
    }
    const Vec3 foot_a = foot_at(clamped, a1, a2, (a1 + a2) / 2.0, da / 2.0, result.s);
    const Vec3 foot_b = foot_at(clamped, b1, b2, (b1 + b2) / 2.0, db / 2.0, result.t);
    const Vec3 gap = foot_a - foot_b;
    result.squared_distance = squared_length(gap);
    if (!clamped) {
        // Far out along a short line its foot is rounded by as much as the lines lie apart: the distance is
        // then that of the other foot from that line, taken across it.
        const bool a_farther = std::abs(result.s) >= std::abs(result.t);
        const Vec3 far_along = a_farther ? result.s * (da / 2.0) : result.t * (db / 2.0);
        if (squared_length(a_farther ? da : db) >= null_squared_length && far_beside(gap, far_along)) {
            const std::optional<double> across = a_farther ? distance_between(result, foot_b, b1, b2, a1, a2)
                                                           : distance_between(result, foot_a, a1, a2, b1, b2);
            result.squared_distance = across ? *across * *across : result.squared_distance;
        }
    }
    if (!all_finite(std::array{result.s, result.t, result.squared_distance, result.sine})) {
        return {line_result::degenerate};
    }
    return result;
}

LineClosestPoints QDB_GEOX_LDIST1(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2,
                                  std::optional<double> tolerance) {
    return QDB_GEOX_LDIST2(segment_flags::unbounded, a1, a2, b1, b2, tolerance);
}

SegmentDistance QDB_GEOX_PLDIST(int flags, const Vec3& point, const Vec3& e1, const Vec3& e2,
                                double minimum_half_length) {
    // Where every sum and product is in the ordinary range the distance is taken as it is, which gives the bits
    // that `distance_at_any_size` gives, at a fraction of its cost; every other case is left to it.
    const Vec3 half = (e2 - e1) / 2.0;
    const Vec3 middle = (e1 + e2) / 2.0;
    const Vec3 from_middle = point - middle;
    const double squared_half = squared_length(half);
    const double along = dot(half, from_middle);
    if (in_ordinary_range(squared_half) && in_ordinary_range(along) &&
        !(minimum_half_length * minimum_half_length > squared_half)) {
        double parameter = along / squared_half;
        const bool clamped = (flags & (segment_flags::unbounded | segment_flags::unbounded_too)) == 0;
        if (clamped) {
            parameter = std::clamp(parameter, -1.0, 1.0);
        }
        const Vec3 beside = point - foot_at(clamped, e1, e2, middle, half, parameter);
        if (const double squared = squared_length(beside);
            in_ordinary_range(squared) && (clamped || !far_beside(beside, from_middle))) {
            return {std::sqrt(squared), parameter};
        }
    }
    return distance_at_any_size(flags, point, e1, e2, minimum_half_length);
}

TriangleDistance QDB_GEOX_TRIDIST(const Vec3& point, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 u1 = b - a;
    const Vec3 u2 = c - a;
    // The edges and the point about A are taken each scaled by its power of two, so that their products neither
    // overflow nor vanish however large or small the triangle; the powers are put back exactly, and the area's
    // tests compare both sides scaled alike, so every ordinary answer is the same, bit for bit.
    const ScaledVector<double> edge1 = scaled_near_one(u1);
    const ScaledVector<double> edge2 = scaled_near_one(u2);
    const ScaledVector<double> from_a = scaled_near_one(point - a);
    const Vec3 normal = cross(edge1.v, edge2.v);
    const double doubled_area = length(normal);
    // A small triangle, whose edges AB and AC multiply to less than 1, is null only where it is thin, below
    // that share of their product, so that a small but well-shaped one keeps its weights.
    const double edges = length(edge1.v) * length(edge2.v);
    const double unit_area = times_power_of_two(1.0, -(edge1.exponent + edge2.exponent));
    if (doubled_area == 0 || doubled_area < null_doubled_area * std::min(unit_area, edges)) {
        return from_centroid(point, a, u1, u2);
    }
    // A point so high above the triangle that the rounding of its height exceeds the triangle's size has lost
    // its projection: it is weighed as over a null triangle, never by what the rounding left.
    const double height = std::abs(dot(from_a.v, normal)) / doubled_area;
    if (height > 0 && from_a.exponent + binary_exponent(height) - std::numeric_limits<double>::digits >=
                          std::min(edge1.exponent, edge2.exponent)) {
        return from_centroid(point, a, u1, u2);
    }
    // The weights of the point's projection onto the plane, so that its height does not enter them.
    const Vec3 in_plane = from_a.v - (dot(from_a.v, normal) / (doubled_area * doubled_area)) * normal;
    const Vec3 beta_cross = cross(in_plane, edge2.v);
    const Vec3 gamma_cross = cross(edge1.v, in_plane);
    double beta = times_power_of_two(length(beta_cross) / doubled_area, from_a.exponent - edge1.exponent);
    double gamma = times_power_of_two(length(gamma_cross) / doubled_area, from_a.exponent - edge2.exponent);
    if (dot(beta_cross, normal) < 0) {
        beta = -beta;
    }
    if (dot(gamma_cross, normal) < 0) {
        gamma = -gamma;
    }
    // A point so far from a small triangle that its projection is lost in rounding, or that its weights are
    // beyond the largest double, has no weights a number holds.
    double alpha = 1 - beta - gamma;
    if (!std::isfinite(alpha)) {
        return from_centroid(point, a, u1, u2);
    }
    if (alpha < weight_limit) {
        pull_in(alpha, gamma, beta);
    } else if (gamma < weight_limit) {
        pull_in(gamma, beta, alpha);
    } else if (beta < weight_limit) {
        pull_in(beta, alpha, gamma);
    }
    const Vec3 foot = alpha * a + beta * b + gamma * c;
    return {length_in_range(point - foot), {alpha, beta, gamma}};
}

LinePlaneCrossing QDB_GEOX_LPLSCT1(const Vec3& a, const Vec3& b, const Vec3& plane_point, const Vec3& normal,
                                   std::optional<double> tolerance) {
    if (!all_finite_vectors(a, b, plane_point, normal) || (tolerance && std::isnan(*tolerance))) {
        return {line_result::degenerate, 0, std::nullopt};
    }
    const double limit = tolerance ? *tolerance : default_parallel_tolerance;
    const double line_length = length_in_range(b - a);
    // The ends' offsets are taken along the unit normal, so that the tolerance bounds the sine of the line's
    // angle to the plane whatever the length of the normal (a zero normal, which has no direction, is taken as
    // it is); the mean distance of a parallel line is still given in units of the normal.
    const std::optional<Vec3> unit = direction_of(normal);
    const Vec3 along = unit.value_or(normal);
    const PlaneOffsets offsets = plane_offsets(along, a, b, plane_point);
    // A line longer than the largest double is measured by its eighth, and its rise with it.
    const bool beyond_doubles = !std::isfinite(line_length);
    const double measured = beyond_doubles ? length_in_range(b / far_scale - a / far_scale) : line_length;
    const double allowed = measured > null_length ? limit * measured : limit;
    if (std::fabs(offsets.rise) * (beyond_doubles ? offsets.scale / far_scale : offsets.scale) < allowed) {
        const double mean_distance = mean_plane_distance(offsets, unit, normal);
        if (!std::isfinite(mean_distance)) {
            return {line_result::degenerate, 0, std::nullopt};
        }
        return {line_result::parallel, mean_distance, std::nullopt};
    }
    const double parameter = offsets.a / offsets.rise;
    const Vec3 point = on_line(a, b, parameter);
    if (!std::isfinite(parameter) || !is_finite(point)) {
        return {line_result::degenerate, 0, std::nullopt};
    }
    return {line_result::crossing, parameter, point};
}

LinePlaneCoordinates QDB_GEOX_LPLSCT2(const Vec3& a, const Vec3& b, const Vec3& origin, const Vec3& u, const Vec3& v) {
    if (!all_finite_vectors(a, b, origin, u, v)) {
        return {line_result::degenerate, {}, std::nullopt};
    }
    const auto failed = [](const LinePlaneCoordinates& c) {
        return c.status == line_result::degenerate || !is_finite(c.coordinates);
    };
    LinePlaneCoordinates found = plane_crossing(a, b, origin, u, v);
    // A line, or an offset of its start from the origin, beyond the largest double is taken halved with the
    // origin: the line parameter stays, and the plane coordinates are the halved line's doubled.
    if (failed(found) && (!is_finite(a - b) || !is_finite(a - origin))) {
        found = plane_crossing(a / 2.0, b / 2.0, origin / 2.0, u, v);
        found.coordinates.x *= 2;
        found.coordinates.y *= 2;
    }
    if (failed(found)) {
        return {line_result::degenerate, {}, std::nullopt};
    }
    if (found.status == line_result::parallel) {
        return found;
    }
    const Vec3 point = on_line(a, b, found.coordinates.z);
    if (!is_finite(point)) {
        return {line_result::degenerate, {}, std::nullopt};
    }
    return {line_result::crossing, found.coordinates, point};
}

PlaneIntersection QDB_GEOX_PLSCT(const Vec3& p1, const Vec3& n1, const Vec3& p2, const Vec3& n2) {
    if (!all_finite_vectors(p1, n1, p2, n2)) {
        return {line_result::degenerate, std::nullopt, {}};
    }
    const Vec3 m1 = n1 / length_in_range(n1);
    const Vec3 m2 = n2 / length_in_range(n2);
    const Vec3 across = cross(m1, m2);
    const double across_length = length(across);
    if (across_length < QDB_GEOX_GET_DATOL()) {
        return {line_result::parallel, std::nullopt, across};
    }
    const Vec3 direction = across / across_length;
    // Rows m1, m2 and the direction, column by column.
    std::vector<double> matrix = {m1.x, m2.x, direction.x, m1.y, m2.y, direction.y, m1.z, m2.z, direction.z};
    const std::vector<double> right_side = {dot(m1, p1), dot(m2, p2), dot(direction, (p1 + p2) / 2.0)};
    const GaussSolution solved = GEOX_GAUSS(3, matrix, right_side);
    if (solved.status != 0) {
        return {solved.status, std::nullopt, direction};
    }
    return {line_result::crossing, Vec3{solved.solution[0], solved.solution[1], solved.solution[2]}, direction};
}

}  // namespace qvx::geo

#include "qvx/geo/numeric/circle_centres.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <type_traits>

#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr double tenth = 0.1f;
constexpr double tiny_length = 1e-6f;
constexpr double null_length = 1e-8f;
// A normal's part across the chord shorter than this is replaced by a perpendicular of the chord.
constexpr double shortest_normal_part = 0.005f;
// The widest chord, relative to the diameter, that still gives a centre.
constexpr double widest_chord_ratio = 1.1f;
constexpr double radius_estimate_fit = 0.05f;
// The sine of about one degree: tangent normals closer to parallel meet at infinity or form a half circle.
constexpr double parallel_sine = 0.0174f;

// A unit vector perpendicular to the unit vector u, in the plane of u's two largest components' axes.
Vec3 perpendicular_of(const Vec3& u) {
    int k = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::fabs(u[axis]) > std::fabs(u[k])) {
            k = axis;
        }
    }
    const int next = (k + 1) % 3;
    const double r = std::sqrt(u[k] * u[k] + u[next] * u[next]);
    Vec3 m;
    if (r < tiny_length) {
        m[3 - k - next] = 1;
        return m;
    }
    m[k] = u[next] / r;
    m[next] = -u[k] / r;
    return m;
}

Vec3 normalised_above(const Vec3& v, double threshold) {
    const double size = length(v);
    return size > threshold ? v / size : v;
}

/// The centres below are found of squared chords and radii: where the chord from P1 to P2 or the radius passes
/// 2^500, the exponent of the power of two that brings them near 1, for a solution about P1 scaled by it; else
/// 0, and they are solved as they stand.
int exponent_beyond_squares(const Vec3& p1, const Vec3& p2, double radius) {
    const Vec3 half_chord = p2 / 2.0 - p1 / 2.0;  // halved, it cannot overflow
    const double largest =
        std::max({std::abs(half_chord.x), std::abs(half_chord.y), std::abs(half_chord.z), std::abs(radius) / 2});
    return largest > 0x1p499 ? binary_exponent(largest) + 1 : 0;
}

/// P2 about P1, scaled by 2^-exponent.
Vec3 scaled_about(const Vec3& p1, const Vec3& p2, int exponent) {
    return times_power_of_two(p2, -exponent) - times_power_of_two(p1, -exponent);
}

/// A centre found about P1 scaled by 2^-exponent, at its place.
Vec3 unscaled_centre(const Vec3& p1, const Vec3& centre, int exponent) {
    return p1 + times_power_of_two(centre, exponent);
}

ArcCentre<double> arc_from_tangent(const Vec3& p1, const Vec3& p2, const Vec3& t1) {
    const KernelTolerances& tolerances = kernel_tolerances();
    const Vec3 half = (p2 - p1) / 2.0;
    const double half_length = length(half);
    if (half_length < tenth * tolerances.length) {
        return {-2, {}, {}};
    }
    const Vec3 middle = (p1 + p2) / 2.0;
    // The tangent counts by its direction alone (a zero one, which has none, runs along any chord).
    const Vec3 tangent = direction_of(t1).value_or(t1);
    const Vec3 n = cross(tangent, half);
    const double n_length = length(n);
    if (n_length < tenth * tolerances.relative) {
        return {-1, {}, n};
    }
    const Vec3 normal = n / n_length;
    const Vec3 chord = half_length < tiny_length ? Vec3{1, 0, 0} : half / half_length;
    Vec3 across = normal - dot(normal, chord) * chord;
    const double across_length = length(across);
    across = across_length < shortest_normal_part ? perpendicular_of(chord) : across / across_length;
    const Vec3 inward = cross(across, chord);
    const double along = dot(tangent, chord);
    const double sideways = dot(tangent, inward);
    if (tenth * tolerances.relative * along > std::fabs(sideways)) {
        return {-1, {}, normal};
    }
    return {0, middle - (half_length * along / sideways) * inward, normal};
}

/// The size of the caller's unit of length in a solve scaled by 2^-exponent: the null lengths are the caller's.
double unit_scaled_by(int exponent) {
    return times_power_of_two(1.0, -exponent);
}

/// The centre for lengths scaled so that one of the caller's units is `unit` long.
CircleCentre<double> centre_of_radius(const Vec3& p1, const Vec3& p2, const Vec3& normal, double radius, double unit) {
    if (length(normal) < null_length) {
        return {-1, {}};
    }
    if (std::fabs(radius) < null_length * unit) {
        return {-2, {}};
    }
    const Vec3 chord = p2 - p1;
    const double chord_length = length_in_range(chord);
    if (chord_length < null_length * unit) {
        return {-4, {}};
    }
    // The normal counts by its direction alone, so that the centre lies at the radius from the points.
    const Vec3 towards_centre = cross(*direction_of(normal), chord / chord_length);
    const double half_angle_sine = (chord_length / 2) / radius;
    if (std::fabs(half_angle_sine) > widest_chord_ratio) {
        return {-3, towards_centre};
    }
    const double offset = radius * std::sqrt(std::max(0.0, 1 - half_angle_sine * half_angle_sine));
    return {0, (p1 + p2) / 2.0 + offset * towards_centre};
}

}  // namespace

ArcCentre<double> QDB_GEOX_DCENTER2(const Vec3& p1, const Vec3& p2, const Vec3& t1) {
    if (!all_finite_vectors(p1, p2, t1)) {
        return {centre_status::not_finite, {}, {}};
    }
    const int exponent = exponent_beyond_squares(p1, p2, 0);
    ArcCentre<double> arc =
        exponent == 0 ? arc_from_tangent(p1, p2, t1) : arc_from_tangent({}, scaled_about(p1, p2, exponent), t1);
    if (arc.status == 0 && exponent != 0) {
        arc.centre = unscaled_centre(p1, arc.centre, exponent);
    }
    if (arc.status == 0 && !is_finite(arc.centre)) {
        return {centre_status::not_finite, {}, {}};
    }
    return arc;
}

ArcCentre<float> QDB_GEOX_CENTER2(const Vec3f& p1, const Vec3f& p2, const Vec3f& t1) {
    const auto arc = QDB_GEOX_DCENTER2(convert<double>(p1), convert<double>(p2), convert<double>(t1));
    if (arc.status == 0 && !all_finite_floats(arc.centre)) {
        return {centre_status::not_finite, {}, {}};
    }
    return {arc.status, convert<float>(arc.centre), convert<float>(arc.normal)};
}

CircleCentre<double> QDB_GEOX_DCENTER3(const Vec3& p1, const Vec3& p2, const Vec3& normal, double radius) {
    if (!all_finite_vectors(p1, p2, normal) || !std::isfinite(radius)) {
        return {centre_status::not_finite, {}};
    }
    const int exponent = exponent_beyond_squares(p1, p2, radius);
    CircleCentre<double> circle =
        exponent == 0 ? centre_of_radius(p1, p2, normal, radius, 1)
                      : centre_of_radius({}, scaled_about(p1, p2, exponent), normal,
                                         times_power_of_two(radius, -exponent), unit_scaled_by(exponent));
    if (circle.status == 0 && exponent != 0) {
        circle.centre = unscaled_centre(p1, circle.centre, exponent);
    }
    if (circle.status == 0 && !is_finite(circle.centre)) {
        return {centre_status::not_finite, {}};
    }
    return circle;
}

CircleCentre<float> QDB_GEOX_CENTER3(const Vec3f& p1, const Vec3f& p2, const Vec3f& normal, float radius) {
    const auto circle = QDB_GEOX_DCENTER3(convert<double>(p1), convert<double>(p2), convert<double>(normal), radius);
    if (circle.status == 0 && !all_finite_floats(circle.centre)) {
        return {centre_status::not_finite, {}};
    }
    return {circle.status, convert<float>(circle.centre)};
}

namespace {

/// The unit normals of the tangents in the plane normal to N, pointing where the centre lies for a turn about N;
/// status -1 for a null normal, -2 for a tangent along it.
struct InPlaneNormals {
    int status = 0;
    Vec3 a1;
    Vec3 a2;
};

InPlaneNormals in_plane_normals(const Vec3& t1, const Vec3& t2, const Vec3& normal) {
    if (length(normal) < null_length) {
        return {-1, {}, {}};
    }
    // The normal and the tangents count by their directions alone (a zero tangent has none).
    const Vec3 unit_normal = *direction_of(normal);
    const Vec3 a1 = cross(unit_normal, direction_of(t1).value_or(t1));
    const Vec3 a2 = cross(unit_normal, direction_of(t2).value_or(t2));
    const double a1_length = length(a1);
    const double a2_length = length(a2);
    if (a1_length < null_length || a2_length < null_length) {
        return {-2, {}, {}};
    }
    return {0, a1 / a1_length, a2 / a2_length};
}

/// The centre estimated from the radius, each end point moved by R towards the centre, and whether it lies within
/// 5 % of R from P1.
struct RadiusEstimate {
    Vec3 centre;
    bool fits = false;
};

RadiusEstimate radius_estimate(const Vec3& p1, const Vec3& p2, const InPlaneNormals& normals, double radius) {
    const Vec3 estimate = ((p1 + radius * normals.a1) + (p2 + radius * normals.a2)) / 2.0;
    return {estimate, radius_estimate_fit * std::fabs(radius) > std::fabs(length(estimate - p1) - radius)};
}

/// The centre where the in-plane normals come closest, or the chord's middle for a half circle, for lengths scaled
/// so that one of the caller's units is `unit` long; status -3 for coincident end points, -4 for parallel end
/// tangents pointing the same way.
TangentArcCentre<double> meeting_centre(const Vec3& p1, const Vec3& p2, const InPlaneNormals& normals, double unit) {
    const Vec3& a1 = normals.a1;
    const Vec3& a2 = normals.a2;
    if (length_in_range(p1 - p2) < null_length * unit) {
        return {-3, std::nullopt};
    }
    const Vec3 u1 = normalised_above(a1, 1e-10f);
    const Vec3 u2 = normalised_above(a2, 1e-10f);
    if (length(cross(u1, u2)) < parallel_sine) {
        if (dot(a1, a2) > 0) {
            return {-4, std::nullopt};
        }
        return {0, (p1 + p2) / 2.0};
    }
    // The normals are no nearer to parallel than the half circle's sine, so they meet: by the line distance's own
    // angular tolerance, larger than that sine, the arcs within a few degrees of a half circle were taken as
    // parallel, and the centre put half a radius off.
    // They are met about P1, each as long as the chord: as unit lengths from the end points themselves, their
    // directions were rounded by the size of those points, and the meeting, as far out as the radius, went astray
    // by that size times the radius.
    const Vec3 chord = p2 - p1;
    const double reach = length(chord);
    const LineClosestPoints closest =
        QDB_GEOX_LDIST2(segment_flags::unbounded, {}, a1 * reach, chord, chord + a2 * reach, 0.0);
    const Vec3 q1 = p1 + a1 * (reach * (1 + closest.s) / 2);
    const Vec3 q2 = p2 + a2 * (reach * (1 + closest.t) / 2);
    return {0, (q1 + q2) / 2.0};
}

/// A solve about P1 scaled by 2^-exponent, with the centre found put back at its place.
template <class Solve>
std::optional<Vec3> solved_about(const Vec3& p1, const Vec3& p2, int exponent, const Solve& solve) {
    const std::optional<Vec3> centre = exponent == 0 ? solve(p1, p2) : solve(Vec3{}, scaled_about(p1, p2, exponent));
    if (!centre || exponent == 0) {
        return centre;
    }
    return unscaled_centre(p1, *centre, exponent);
}

}  // namespace

TangentArcCentre<double> QDB_GEOX_DCENTER4(const Vec3& p1, const Vec3& p2, const Vec3& t1, const Vec3& t2,
                                           double radius, const Vec3& normal) {
    if (!all_finite_vectors(p1, p2, t1, t2, normal) || !std::isfinite(radius)) {
        return {centre_status::not_finite, std::nullopt};
    }
    const InPlaneNormals normals = in_plane_normals(t1, t2, normal);
    if (normals.status != 0) {
        return {normals.status, std::nullopt};
    }
    // The estimate is solved in the scale of the chord and the radius, the meeting in that of the chord alone: a
    // radius far beyond the chord would scale the chord below the numbers that hold its direction.
    std::optional<Vec3> estimate;
    if (std::fabs(radius) > tiny_length) {
        const int exponent = exponent_beyond_squares(p1, p2, radius);
        bool fits = false;
        estimate = solved_about(p1, p2, exponent, [&](const Vec3& from, const Vec3& to) {
            const RadiusEstimate found = radius_estimate(from, to, normals, times_power_of_two(radius, -exponent));
            fits = found.fits;
            return std::optional<Vec3>(found.centre);
        });
        if (fits) {
            return is_finite(*estimate) ? TangentArcCentre<double>{0, estimate}
                                        : TangentArcCentre<double>{centre_status::not_finite, std::nullopt};
        }
    }
    const int exponent = exponent_beyond_squares(p1, p2, 0);
    int status = 0;
    const std::optional<Vec3> met = solved_about(p1, p2, exponent, [&](const Vec3& from, const Vec3& to) {
        const TangentArcCentre<double> arc = meeting_centre(from, to, normals, unit_scaled_by(exponent));
        status = arc.status;
        return arc.centre;
    });
    const std::optional<Vec3> centre = status == 0 ? met : estimate;
    if (centre && !is_finite(*centre)) {
        return {centre_status::not_finite, std::nullopt};
    }
    return {status, centre};
}

TangentArcCentre<float> QDB_GEOX_CENTER4(const Vec3f& p1, const Vec3f& p2, const Vec3f& t1, const Vec3f& t2,
                                         float radius, const Vec3f& normal) {
    const auto arc = QDB_GEOX_DCENTER4(convert<double>(p1), convert<double>(p2), convert<double>(t1),
                                       convert<double>(t2), radius, convert<double>(normal));
    if (arc.status != 0) {
        return {arc.status, std::nullopt};
    }
    if (!all_finite_floats(*arc.centre)) {
        return {centre_status::not_finite, std::nullopt};
    }
    return {0, convert<float>(*arc.centre)};
}

namespace {

/// The factor of a row of the system with the entries of `v`: the power of two that brings its largest entry near
/// 1, or 1 where there is none; it is kept to the normal numbers, where a product by it is exact.
template <class Real>
Real row_scale(const Vector3<Real>& v) {
    const Real largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(largest >= std::numeric_limits<Real>::min()) || !(largest <= std::numeric_limits<Real>::max())) {
        return 1;
    }
    return times_power_of_two(Real{1}, -binary_exponent(largest));
}

/// The circle through P3 + q1, P3 + q2 and P3, its centre about P3. Each row of the system and its right side are
/// scaled by the power of two that brings the row's largest entry near 1: the plane's row of a thin triangle is
/// far shorter than the others, and the rounding of the elimination drowned it, or chose a pivot far below the
/// other entries of its row. Scaled so, a row keeps its digits.
template <class Real>
ThreePointCircle<Real> circle_about_origin(const Vector3<Real>& q1, const Vector3<Real>& q2) {
    const Vector3<Real> middle = (q1 + q2) / Real{2};
    const Vector3<Real> normal = cross(q1, q2);
    const Real plane = row_scale(normal);
    const Real second = row_scale(q2);
    const Real first = -row_scale(q1);
    std::array<Real, 9> matrix = {plane * normal.x, second * q2.x,    first * q1.x,  plane * normal.y, second * q2.y,
                                  first * q1.y,     plane * normal.z, second * q2.z, first * q1.z};
    std::array<Real, 3> centre = {plane * dot(normal, middle), second * (squared_length(q2) / 2),
                                  first * (squared_length(q1) / 2)};
    int column = 0;
    if constexpr (std::is_same_v<Real, double>) {
        column = DSOL2(matrix, centre, 3, 1, pivoting::every_column);
    } else {
        column = CSOL2(matrix, centre, 3, 1, pivoting::every_column);
    }
    const Vector3<Real> about_origin{centre[0], centre[1], centre[2]};
    return {column, about_origin, length_in_range(about_origin - q1)};
}

/// The circle through P1, P2 and `corner`, solved about the corner, so that the squared lengths of a small circle
/// far from the origin do not cancel; its radius is |centre - P1|.
template <class Real>
ThreePointCircle<Real> circle_about(const Vector3<Real>& p1, const Vector3<Real>& p2, const Vector3<Real>& corner) {
    const Vector3<Real> q1 = p1 - corner;
    const Vector3<Real> q2 = p2 - corner;
    // The system's products are of the third power of the chords: where they would overflow or vanish, for a
    // circle however large or small, it is solved for the chords scaled by one power of two, which gives the
    // same centre where they do not.
    const Real largest =
        std::max({std::abs(q1.x), std::abs(q1.y), std::abs(q1.z), std::abs(q2.x), std::abs(q2.y), std::abs(q2.z)});
    const bool ordinary = in_ordinary_range(largest * largest * largest) || !(largest > 0) || !std::isfinite(largest);
    const int exponent = ordinary ? 0 : binary_exponent(largest);
    ThreePointCircle<Real> circle =
        circle_about_origin(times_power_of_two(q1, -exponent), times_power_of_two(q2, -exponent));
    circle.centre = corner + times_power_of_two(circle.centre, exponent);
    circle.radius = times_power_of_two(circle.radius, exponent);
    return circle;
}

/// The squared lengths of the sides opposite P1, P2 and P3, or their lengths where the longest square leaves the
/// ordinary range: either orders them as their lengths do.
template <class Real>
std::array<Real, 3> side_sizes(const Vector3<Real>& p1, const Vector3<Real>& p2, const Vector3<Real>& p3) {
    const std::array<Real, 3> squares{squared_length(p3 - p2), squared_length(p3 - p1), squared_length(p2 - p1)};
    if (in_ordinary_range(std::max({squares[0], squares[1], squares[2]}))) {
        return squares;
    }
    return {length_in_range(p3 - p2), length_in_range(p3 - p1), length_in_range(p2 - p1)};
}

/// The circle through P1, P2 and P3, whose chords are finite.
template <class Real>
ThreePointCircle<Real> circle_of_finite_chords(const Vector3<Real>& p1, const Vector3<Real>& p2,
                                               const Vector3<Real>& p3) {
    // About a corner of small angle the rows for the other two points are nearly alike, and the centre's error
    // grows as the angle's inverse; far from the other two it may not tell them apart at all. The centre is
    // solved about P3 where the side opposite it is the longest, else about the corner opposite the longest
    // side, whose angle is the largest; points that span no circle there are answered as they are about P3.
    const auto [opposite_p1, opposite_p2, opposite_p3] = side_sizes(p1, p2, p3);
    if (opposite_p3 >= std::max(opposite_p1, opposite_p2)) {
        return circle_about(p1, p2, p3);
    }
    const ThreePointCircle<Real> widest =
        opposite_p1 >= opposite_p2 ? circle_about(p2, p3, p1) : circle_about(p1, p3, p2);
    if (widest.singular_column != 0) {
        return circle_about(p1, p2, p3);
    }
    return {0, widest.centre, length_in_range(widest.centre - p1)};
}

}  // namespace

template <class Real>
ThreePointCircle<Real> circle_through(const Vector3<Real>& p1, const Vector3<Real>& p2, const Vector3<Real>& p3) {
    // A chord between points beyond half the largest number may overflow, and points that span a circle would
    // be refused as if collinear: the circle is then found through the points halved, and doubled back.
    const Real largest = std::max({std::abs(p1.x), std::abs(p1.y), std::abs(p1.z), std::abs(p2.x), std::abs(p2.y),
                                   std::abs(p2.z), std::abs(p3.x), std::abs(p3.y), std::abs(p3.z)});
    if (!(largest > std::numeric_limits<Real>::max() / 2)) {
        return circle_of_finite_chords(p1, p2, p3);
    }
    ThreePointCircle<Real> circle = circle_of_finite_chords(p1 / Real{2}, p2 / Real{2}, p3 / Real{2});
    circle.centre = circle.centre * Real{2};
    circle.radius = circle.radius * Real{2};
    return circle;
}

template <class Real>
Vector3<Real> plane_normal_through(const Vector3<Real>& p1, const Vector3<Real>& p2, const Vector3<Real>& p3) {
    // The product of the sides that meet at a corner, taken in turn, is the same at every corner, but its
    // rounding grows as the inverse sine of the corner's angle: the sides at the widest one are taken, and at
    // length 1 where their product would overflow or vanish.
    const auto [opposite_p1, opposite_p2, opposite_p3] = side_sizes(p1, p2, p3);
    const std::array<Vector3<Real>, 3> points{p1, p2, p3};
    const std::size_t widest =
        opposite_p1 >= std::max(opposite_p2, opposite_p3) ? 0 : (opposite_p2 >= opposite_p3 ? 1 : 2);
    const Vector3<Real> to_next = points[(widest + 1) % 3] - points[widest];
    const Vector3<Real> to_last = points[(widest + 2) % 3] - points[widest];
    Vector3<Real> product = cross(to_next, to_last);
    if (!in_ordinary_range(squared_length(product))) {
        product = cross(at_unit_length(to_next), at_unit_length(to_last));
    }
    return direction_of(product).value_or(product);
}

namespace {

/// Arcs that turn further take their plane from their end tangents rather than their chord.
constexpr double chord_plane_turning = 1.5 * std::numbers::pi;
/// End tangents whose product at length 1 is shorter than this give no plane (those of a whole circle agree).
constexpr double shortest_tangent_product = 1.0e-14;
/// Tangents whose cosine with a reference normal is larger than this do not lie in its plane.
constexpr double largest_reference_cosine = 1.0e-6;
/// The angle by which the rounding of unit tangents may turn their product, in units of the roundoff over the
/// product's length.
constexpr double tangent_rounding_units = 4;
/// The part of the chord across the end tangents' plane that its rounding may give, in units of the roundoff of
/// the end points' largest coordinate: an arc whose chord leaves the plane by more is no plane arc of them.
constexpr double chord_rounding_units = 64;

/// The sine between the start tangent and the chord from which the chord tells the side an arc turns to.
constexpr double clear_chord_sine = 0.5;
/// The chord's length, in units of its rounding, from which its direction counts.
constexpr double sense_chord_roundings = 1024;

/// The normal of the plane of end tangents at length 1 of an arc turning `turning` radians: `reference` at length 1
/// where both lie in its plane more closely than the rounding of their product leaves its direction, else their
/// product where it is long enough to give one. `chord` (at length 1, or zero) gives the sense where the product
/// cannot.
std::optional<Vec3> plane_of_tangents(const Vec3& t0, const Vec3& t1, double turning, const Vec3& reference,
                                      const Vec3& chord) {
    // Beyond a half turn the tangents' product points against the normal the arc turns about, and along it again
    // beyond a whole turn, as for a whole circle whose ends lie a hair apart.
    const Vec3 product = std::sin(turning) < 0 ? cross(t1, t0) : cross(t0, t1);
    const double product_length = length_in_range(product);
    if (!std::isfinite(product_length)) {
        return std::nullopt;
    }
    const double product_uncertainty = tangent_rounding_units * std::numeric_limits<double>::epsilon() / product_length;
    const double fit = std::min(largest_reference_cosine, product_uncertainty);
    const std::optional<Vec3> normal = direction_of(reference);
    if (normal && std::abs(dot(t0, *normal)) < fit && std::abs(dot(t1, *normal)) < fit) {
        // A product whose rounding leaves its direction within a radian still gives the sense, also where the
        // reference's does not follow the arc (a line mirrored keeps its normal and its radii). Near opposite
        // tangents (an arc of about three half turns) the product may be lost in rounding, and the chord, which then
        // runs well across the start tangent towards the side the arc turns to, gives it.
        const double chord_side = dot(cross(t0, chord), *normal);
        if (std::cos(turning) < 0 && std::abs(chord_side) > clear_chord_sine) {
            return chord_side < 0 ? -1.0 * *normal : *normal;
        }
        return product_uncertainty < 1 && dot(product, *normal) < 0 ? -1.0 * *normal : *normal;
    }
    if (product_length > shortest_tangent_product) {
        return product / product_length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec3> normal_of_end_tangents(const Vec3& p0, const Vec3& t0, const Vec3& p1, const Vec3& t1,
                                           double turning, const Vec3& reference) {
    if (!(turning > chord_plane_turning)) {
        return std::nullopt;
    }
    const double largest_coordinate =
        std::max({std::abs(p0.x), std::abs(p0.y), std::abs(p0.z), std::abs(p1.x), std::abs(p1.y), std::abs(p1.z)});
    const double rounding = chord_rounding_units * std::numeric_limits<double>::epsilon() * largest_coordinate;
    // Only a chord well clear of its rounding tells a side: that of a whole circle points anywhere.
    const Vec3 chord = p1 - p0;
    const Vec3 clear_chord = length_in_range(chord) > sense_chord_roundings * rounding ? at_unit_length(chord) : Vec3{};
    const std::optional<Vec3> plane =
        plane_of_tangents(at_unit_length(t0), at_unit_length(t1), turning, reference, clear_chord);
    if (!plane) {
        return std::nullopt;
    }
    const Vec3 normal = *plane;
    if (!(std::abs(dot(p1 - p0, normal)) <= rounding)) {
        return std::nullopt;
    }
    return normal;
}

template Vec3f plane_normal_through(const Vec3f&, const Vec3f&, const Vec3f&);
template Vec3 plane_normal_through(const Vec3&, const Vec3&, const Vec3&);

template ThreePointCircle<float> circle_through(const Vec3f&, const Vec3f&, const Vec3f&);
template ThreePointCircle<double> circle_through(const Vec3&, const Vec3&, const Vec3&);

CentreAndRadius QDB_GEOX_DCENTER5(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    if (!all_finite_vectors(p1, p2, p3)) {
        return {centre_status::not_finite, {}, 0};
    }
    const ThreePointCircle<double> circle = circle_through(p1, p2, p3);
    if (circle.singular_column == 0 && (!is_finite(circle.centre) || !std::isfinite(circle.radius))) {
        return {centre_status::not_finite, {}, 0};
    }
    return {-circle.singular_column, circle.centre, circle.radius};
}

}  // namespace qvx::geo

#pragma once

// Lengths, unit vectors, products, angles between vectors, the azimuth about an axis, the folding of angle
// sums, a box overlap test, the projection onto a plane and the rotation about an axis.
//
// Pure functions. Each operation is one template; the named functions are its single-precision (R, or no
// letter) and double-precision (D) forms. Thresholds are single-precision values in either form.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// `v` at length 1, however long or short it is: divided by its largest component first, whose square can
/// neither overflow nor vanish. Empty for a zero vector or one with a number that is not finite.
template <class Real>
std::optional<Vector3<Real>> direction_of(const Vector3<Real>& v) {
    // Each component is checked, as std::max passes over a NaN that is not the first of its values.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        return std::nullopt;
    }
    const Real largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(largest > 0)) {
        return std::nullopt;
    }
    const Vector3<Real> scaled = v / largest;
    return scaled / length(scaled);
}

/// `v` times the power of two that brings its largest component into [1, 2), and the exponent of that power.
/// The scaling is exact, so that the length and the products of the scaled vector are those of `v`, scaled,
/// where those of `v` would overflow or vanish, and their ratios are the same bit for bit. A zero `v`, or one
/// with a number that is not finite, is kept as it is, with the exponent 0.
template <class Real>
struct ScaledVector {
    Vector3<Real> v;
    int exponent = 0;
};

/// A vector of doubles whose largest component lies below 2 to this power may take part in products with a vector
/// scaled near length 1 as it stands: they stay finite. Scaled near length 1 itself, its small components might
/// fall below the least double.
inline constexpr int largest_unscaled_exponent = 1000;
namespace detail {
template <class Real>
struct FloatBits;
template <>
struct FloatBits<double> {
    using Word = std::uint64_t;
    static constexpr int mantissa = 52;
    static constexpr int bias = 1023;
};
template <>
struct FloatBits<float> {
    using Word = std::uint32_t;
    static constexpr int mantissa = 23;
    static constexpr int bias = 127;
};
}  // namespace detail

// The scaling below runs in the innermost loops, where std::ilogb and std::scalbn are library calls: in the
// ordinary range the exponent is read from the bits and the power of two made from them. A product with a power
// of two rounds as std::scalbn does, so both ways give the same bits.

/// std::ilogb of a positive finite `x`, the exponent of its leading binary digit.
template <class Real>
int binary_exponent(Real x) {
    using Bits = detail::FloatBits<Real>;
    const int biased = static_cast<int>(std::bit_cast<typename Bits::Word>(x) >> Bits::mantissa);
    return biased > 0 ? biased - Bits::bias : std::ilogb(x);
}

/// x times 2^exponent: std::scalbn, bit for bit.
template <class Real>
Real times_power_of_two(Real x, int exponent) {
    using Bits = detail::FloatBits<Real>;
    if (exponent > -Bits::bias && exponent <= Bits::bias) {
        return x * std::bit_cast<Real>(static_cast<typename Bits::Word>(exponent + Bits::bias) << Bits::mantissa);
    }
    return std::scalbn(x, exponent);
}

/// v times 2^exponent, component by component: std::scalbn of each, bit for bit.
template <class Real>
Vector3<Real> times_power_of_two(const Vector3<Real>& v, int exponent) {
    return {times_power_of_two(v.x, exponent), times_power_of_two(v.y, exponent), times_power_of_two(v.z, exponent)};
}

/// Whether a sum of products taken of vectors as given is that of the vectors scaled by powers of two, scaled
/// back: finite, and so far above the smallest normal number that a product lost to underflow lies far below
/// its last digit. The searches take such a sum as it is, and scale only where it is not, which is the cost.
template <class Real>
bool in_ordinary_range(Real sum) {
    const Real size = std::abs(sum);
    return size >= std::numeric_limits<Real>::min() / std::numeric_limits<Real>::epsilon() &&
           size <= std::numeric_limits<Real>::max();
}

template <class Real>
ScaledVector<Real> scaled_near_one(const Vector3<Real>& v) {
    const Real largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(largest > 0) || !std::isfinite(largest)) {
        return {v, 0};
    }
    const int exponent = binary_exponent(largest);
    return {times_power_of_two(v, -exponent), exponent};
}

/// The length of `v` taken of `v` scaled near length 1, so that it holds where the squared length would
/// overflow or vanish; in the ordinary range it is `length(v)`, bit for bit.
template <class Real>
Real length_in_range(const Vector3<Real>& v) {
    if (const Real squared = squared_length(v); in_ordinary_range(squared)) {
        return std::sqrt(squared);
    }
    const ScaledVector<Real> scaled = scaled_near_one(v);
    return times_power_of_two(length(scaled.v), scaled.exponent);
}

/// A part of an offset this small beside it, the square root of the double precision, does not show in its length;
/// a rounding this small beside an offset's length may show in it.
inline constexpr double rounding_shows = 1.5e-8;

/// What `to - from` loses to rounding: the difference as a number plus this is the exact difference, where the
/// difference is finite; 0 where it is not.
template <class Real>
Real difference_error(Real to, Real from) {
    const Real difference = to - from;
    const Real taken_from = difference - to;
    const Real error = (to - (difference - taken_from)) - (from + taken_from);
    return std::isfinite(error) ? error : 0;
}

/// What `to - from` loses to rounding in each component.
template <class Real>
Vector3<Real> difference_error(const Vector3<Real>& to, const Vector3<Real>& from) {
    return {difference_error(to.x, from.x), difference_error(to.y, from.y), difference_error(to.z, from.z)};
}

/// v divided by its length, taken of v scaled near length 1, so that it holds however long or short v is; in
/// the ordinary range it is v / length(v), bit for bit. A zero v is returned unchanged, and one with a number
/// that is not finite gives what v / length(v) gives.
template <class Real>
Vector3<Real> at_unit_length(const Vector3<Real>& v) {
    const ScaledVector<Real> scaled = scaled_near_one(v);
    const Real size = length(scaled.v);
    return size > 0 ? scaled.v / size : v;
}

/// v divided by its length: at length 1 however long or short v is, where `length` itself would overflow or
/// vanish. A zero v, or one with a number that is not finite, gives NaNs.
template <class Real>
Vector3<Real> over_length(const Vector3<Real>& v) {
    return direction_of(v).value_or(v / length(v));
}

/// `v` less its part along the unit `axis`, square to the axis to its rounding however nearly `v` runs along it.
/// Where most of `v` runs along the axis, one removal leaves a remainder whose rounding (about the roundoff of `v`)
/// is no longer small beside it, oblique to the axis by about roundoff / remainder; a second removal takes that away.
/// Where the first leaves more than 1 / sqrt(2) of `v`, its result is returned bit for bit.
template <class Real>
Vector3<Real> part_across(const Vector3<Real>& axis, const Vector3<Real>& v) {
    constexpr Real second_removal_share = static_cast<Real>(0.70710678118654752);
    const Vector3<Real> once = v - dot(axis, v) * axis;
    if (!(length(once) < second_removal_share * length(v))) {
        return once;
    }
    return once - dot(axis, once) * axis;
}

/// v / |v| when |v| > 1e-12, however long v is; a shorter vector is returned unchanged.
template <class Real>
Vector3<Real> unit_vector(const Vector3<Real>& v) {
    const Real size = length(v);
    return size > static_cast<Real>(1e-12f) ? over_length(v) : v;
}

namespace detail {
// The length of `v` without forming its squared length, which vanishes for the cross product of two vectors
// at a very small angle.
// The three-value std::hypot of the standard library used here answers 0 for (0, NaN, NaN), so a NaN is passed on
// before it.
template <class Real>
Real unsquared_length(const Vector3<Real>& v) {
    if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) {
        return std::numeric_limits<Real>::quiet_NaN();
    }
    return std::hypot(v.x, v.y, v.z);
}

// The normalisation of the sine and the cosine: at length 1 when longer than 1e-10, however long (its squared
// length may overflow), else unchanged.
template <class Real>
Vector3<Real> normalised_for_angle(const Vector3<Real>& v) {
    const Real size = length(v);
    return size > static_cast<Real>(1e-10f) ? over_length(v) : v;
}
}  // namespace detail

/// The angle between a and b in radians, in [0, pi], as atan2(|a' x b'|, a'.b') of the normalised vectors,
/// so nearly parallel vectors keep their small angle, down to the smallest. Vectors of any length give their
/// angle (the angle does not change with the lengths, so a short one is taken at length 1 as well); a zero
/// vector, also one of negative zeros, gives 0.
template <class Real>
Real vector_angle(const Vector3<Real>& a, const Vector3<Real>& b) {
    // The product of negative zeros is -0, and atan2(0, -0) is pi.
    if (a == Vector3<Real>{} || b == Vector3<Real>{}) {
        return 0;
    }
    const auto unit_a = direction_of(a).value_or(a);
    const auto unit_b = direction_of(b).value_or(b);
    return std::atan2(detail::unsquared_length(cross(unit_a, unit_b)), dot(unit_a, unit_b));
}

/// The sine of the angle between a and b, 0 to 1, down to the smallest; 0 with a zero vector, NaN with a NaN.
/// Rounding of the unit vectors may put it a unit of the last place above 1, which is taken as 1, so that
/// 1 less its square is never negative.
template <class Real>
Real vector_sine(const Vector3<Real>& a, const Vector3<Real>& b) {
    const Real sine = detail::unsquared_length(cross(detail::normalised_for_angle(a), detail::normalised_for_angle(b)));
    return sine > 1 ? Real{1} : sine;
}

/// The cosine of the angle between a and b, -1 to 1 (rounding beyond it taken back); 0 with a zero vector.
template <class Real>
Real vector_cosine(const Vector3<Real>& a, const Vector3<Real>& b) {
    const Real cosine = dot(detail::normalised_for_angle(a), detail::normalised_for_angle(b));
    return cosine > 1 ? Real{1} : cosine < -1 ? Real{-1} : cosine;
}

/// a + b in radians folded once into (-pi, pi]: 2 pi is taken off above pi and added below -pi, once only
/// (10 + 10 gives 20 - 2 pi).
template <class Real>
Real add_angles(Real a, Real b) {
    constexpr Real pi = std::numbers::pi_v<Real>;
    const Real sum = a + b;
    if (sum > pi) {
        return sum - 2 * pi;
    }
    if (sum < -pi) {
        return sum + 2 * pi;
    }
    return sum;
}

/// The length of `v`, also where its squared length would overflow or vanish.
inline double QDB_GEOX_DLENGTH(const Vec3& v) {
    return length_in_range(v);
}
inline float QDB_GEOX_RLENGTH(const Vec3f& v) {
    return length_in_range(v);
}

inline Vec3 QDB_GEOX_DUNIT(const Vec3& v) {
    return unit_vector(v);
}
inline Vec3f QDB_GEOX_RUNIT(const Vec3f& v) {
    return unit_vector(v);
}

inline double QDB_GEOX_DDOTPROD(const Vec3& a, const Vec3& b) {
    return dot(a, b);
}
inline float QDB_GEOX_RDOTPROD(const Vec3f& a, const Vec3f& b) {
    return dot(a, b);
}

/// a x b; the CROSSPROD and VECPROD names are the same operation.
inline Vec3 QDB_GEOX_DCROSSPROD(const Vec3& a, const Vec3& b) {
    return cross(a, b);
}
inline Vec3 QDB_GEOX_DVECPROD(const Vec3& a, const Vec3& b) {
    return cross(a, b);
}
inline Vec3f QDB_GEOX_RCROSSPROD(const Vec3f& a, const Vec3f& b) {
    return cross(a, b);
}
inline Vec3f QDB_GEOX_RVECPROD(const Vec3f& a, const Vec3f& b) {
    return cross(a, b);
}

inline double QDB_GEOX_DANGLE(const Vec3& a, const Vec3& b) {
    return vector_angle(a, b);
}
inline float QDB_GEOX_RANGLE(const Vec3f& a, const Vec3f& b) {
    return vector_angle(a, b);
}

inline double QDB_GEOX_DSINVEC(const Vec3& a, const Vec3& b) {
    return vector_sine(a, b);
}
inline float QDB_GEOX_RSINVEC(const Vec3f& a, const Vec3f& b) {
    return vector_sine(a, b);
}

inline double QDB_GEOX_DCOSVEC(const Vec3& a, const Vec3& b) {
    return vector_cosine(a, b);
}
inline float QDB_GEOX_RCOSVEC(const Vec3f& a, const Vec3f& b) {
    return vector_cosine(a, b);
}

inline float QDB_GEOX_ADD_ANGLE(float a, float b) {
    return add_angles(a, b);
}
inline double QDB_GEOX_ADD_DANGLE(double a, double b) {
    return add_angles(a, b);
}

/// The signed angle in radians, in (-pi, pi], from the projection of `reference` to that of `v` onto the
/// plane normal to `axis`, counter-clockwise when the axis points at the viewer. No argument needs unit
/// length; a reference along the axis, or a zero vector, gives 0.
double QDB_GEOX_DAZIMUTH(const Vec3& reference, const Vec3& v, const Vec3& axis);

/// An axis-aligned box given by its centre and its half-sizes.
struct CentredBox {
    Vec3f centre;
    Vec3f half_size;
};

/// False when on x, y or z the centres are further apart than the two half-sizes and `margin` together;
/// true otherwise, so touching boxes overlap. In single precision.
bool QDB_GEOX_BBOX_TEST(const CentredBox& first, const CentredBox& second, float margin);

/// A point's foot on a plane and its signed distance from it.
struct PlaneFoot {
    Vec3f foot;
    float distance = 0;  ///< along the normal
};

/// The foot of `point` on the plane through `origin` with the unit normal `normal`: distance = normal.(point
/// - origin) and foot = point - distance normal.
PlaneFoot QDB_GEOX_PROJECT(const Vec3f& point, const Vec3f& origin, const Vec3f& normal);

/// The rotation by `angle` radians about `axis` (right-hand rule). The axis must have unit length: the
/// diagonal is written x² + (y² + z²) cos, which equals cos + x² (1 - cos) for a unit axis only.
Mat3 QDB_GEOX_GET_ROTATION(double angle, const Vec3& axis);

}  // namespace qvx::geo

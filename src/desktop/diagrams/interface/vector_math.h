#pragma once
// The few operations on space vectors that the drawers need, in single precision.

#include <algorithm>
#include <cmath>
#include <span>

#include "qvx/q/drawing_types.h"

namespace qvx::g {

/// Vectors not longer than this normalise to the zero vector.
inline constexpr float shortest_normalisable = 1e-12f;

inline QVX_Point3d cross(const QVX_Point3d& a, const QVX_Point3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length_in_double(const QVX_Point3d& a) {
    return std::sqrt(double{a.x} * a.x + double{a.y} * a.y + double{a.z} * a.z);
}

/// The length of `a`, also where its square lies beyond the floats (components from about 1.8e19): infinite only
/// for a vector longer than the largest float.
inline float length(const QVX_Point3d& a) {
    const float size = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return std::isinf(size) ? static_cast<float>(length_in_double(a)) : size;
}

/// `a` of unit length; the zero vector when `a` is not longer than shortest_normalisable. A vector longer than
/// the largest float has a direction all the same.
inline QVX_Point3d normalised(const QVX_Point3d& a) {
    const float size = length(a);
    if (std::isinf(size)) {
        const double whole = length_in_double(a);
        return {static_cast<float>(a.x / whole), static_cast<float>(a.y / whole), static_cast<float>(a.z / whole)};
    }
    if (!(size > shortest_normalisable)) {
        return {};
    }
    return {a.x / size, a.y / size, a.z / size};
}

/// The unit vector along a × b; the zero vector where a × b is not longer than shortest_normalisable. The product
/// is taken in double, so that long vectors, whose product lies beyond the floats, still give its direction.
inline QVX_Point3d unit_cross(const QVX_Point3d& a, const QVX_Point3d& b) {
    const double x = double{a.y} * b.z - double{a.z} * b.y;
    const double y = double{a.z} * b.x - double{a.x} * b.z;
    const double z = double{a.x} * b.y - double{a.y} * b.x;
    const double size = std::sqrt(x * x + y * y + z * z);
    if (!(size > shortest_normalisable)) {
        return {};
    }
    return {static_cast<float>(x / size), static_cast<float>(y / size), static_cast<float>(z / size)};
}

/// Whether every point has a finite place. Records and scales that are each finite can still multiply beyond the
/// floats: a line, shell or circle with such a point has nowhere to be drawn.
inline bool all_finite(std::span<const QVX_Point3d> points) {
    return std::all_of(points.begin(), points.end(), [](const QVX_Point3d& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

}  // namespace qvx::g

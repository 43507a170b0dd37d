#pragma once
// The few operations on space vectors that the drawers need, in single precision.

#include <cmath>

#include "qvx/q/drawing_types.h"

namespace qvx::g {

/// Vectors not longer than this normalise to the zero vector.
inline constexpr float shortest_normalisable = 1e-12f;

inline QVX_Point3d cross(const QVX_Point3d& a, const QVX_Point3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float length(const QVX_Point3d& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

/// `a` of unit length; the zero vector when `a` is not longer than shortest_normalisable. A vector whose squared
/// length lies beyond the floats (components from about 1.8e19) has a direction all the same.
inline QVX_Point3d normalised(const QVX_Point3d& a) {
    const float size = length(a);
    if (std::isinf(size)) {
        const double whole = std::sqrt(double{a.x} * a.x + double{a.y} * a.y + double{a.z} * a.z);
        return {static_cast<float>(a.x / whole), static_cast<float>(a.y / whole), static_cast<float>(a.z / whole)};
    }
    if (!(size > shortest_normalisable)) {
        return {};
    }
    return {a.x / size, a.y / size, a.z / size};
}

}  // namespace qvx::g

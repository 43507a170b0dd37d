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

/// `a` of unit length; the zero vector when `a` is not longer than shortest_normalisable or is no finite vector.
/// A vector longer than the largest float has a direction all the same.
inline QVX_Point3d normalised(const QVX_Point3d& a) {
    const float size = length(a);
    if (std::isinf(size)) {
        const double whole = length_in_double(a);
        if (std::isinf(whole)) {
            return {};
        }
        return {static_cast<float>(a.x / whole), static_cast<float>(a.y / whole), static_cast<float>(a.z / whole)};
    }
    if (!(size > shortest_normalisable)) {
        return {};
    }
    return {a.x / size, a.y / size, a.z / size};
}

/// The unit vector along a × b; the zero vector where a × b is not longer than shortest_normalisable or a or b is
/// no finite vector. The product is taken in double, so that long vectors, whose product lies beyond the floats,
/// still give its direction.
inline QVX_Point3d unit_cross(const QVX_Point3d& a, const QVX_Point3d& b) {
    const double x = double{a.y} * b.z - double{a.z} * b.y;
    const double y = double{a.z} * b.x - double{a.x} * b.z;
    const double z = double{a.x} * b.y - double{a.y} * b.x;
    const double size = std::sqrt(x * x + y * y + z * z);
    if (!(size > shortest_normalisable) || std::isinf(size)) {
        return {};
    }
    return {static_cast<float>(x / size), static_cast<float>(y / size), static_cast<float>(z / size)};
}

/// The distance from `from` to `to`, also where the line between them lies beyond the floats (then in double).
inline double distance(const QVX_Point3d& from, const QVX_Point3d& to) {
    const QVX_Point3d line{to.x - from.x, to.y - from.y, to.z - from.z};
    if (std::isfinite(line.x) && std::isfinite(line.y) && std::isfinite(line.z)) {
        return length(line);
    }
    return std::hypot(double{to.x} - from.x, double{to.y} - from.y, double{to.z} - from.z);
}

/// One of `parts` equal steps from `from` to `to`. Where the line between them lies beyond the floats, the step is
/// taken in double, so that it is finite again when the parts bring it back within them.
inline QVX_Point3d step_between(const QVX_Point3d& from, const QVX_Point3d& to, double parts) {
    const QVX_Point3d line{to.x - from.x, to.y - from.y, to.z - from.z};
    if (std::isfinite(line.x) && std::isfinite(line.y) && std::isfinite(line.z)) {
        const auto divisor = static_cast<float>(parts);
        return {line.x / divisor, line.y / divisor, line.z / divisor};
    }
    return {static_cast<float>((double{to.x} - from.x) / parts), static_cast<float>((double{to.y} - from.y) / parts),
            static_cast<float>((double{to.z} - from.z) / parts)};
}

/// The unit vector from `from` towards `to`, taken in double, so that ends further apart than a float holds still
/// give it; the zero vector where they lie no further apart than shortest_normalisable.
inline QVX_Point3d direction_between(const QVX_Point3d& from, const QVX_Point3d& to) {
    const double x = double{to.x} - from.x;
    const double y = double{to.y} - from.y;
    const double z = double{to.z} - from.z;
    const double size = std::hypot(x, y, z);
    if (!(size > shortest_normalisable)) {
        return {};
    }
    return {static_cast<float>(x / size), static_cast<float>(y / size), static_cast<float>(z / size)};
}

/// The point halfway between `a` and `b`, taken in double: it lies within the floats also where a + b does not
/// (both ends far out on one side).
inline QVX_Point3d midpoint(const QVX_Point3d& a, const QVX_Point3d& b) {
    return {static_cast<float>((double{a.x} + b.x) / 2), static_cast<float>((double{a.y} + b.y) / 2),
            static_cast<float>((double{a.z} + b.z) / 2)};
}

/// `start` + `times` · `step`, taken in double: a point within the floats stays there even where `times` · `step`
/// alone would lie beyond them.
inline QVX_Point3d along(const QVX_Point3d& start, const QVX_Point3d& step, double times) {
    return {static_cast<float>(start.x + times * step.x), static_cast<float>(start.y + times * step.y),
            static_cast<float>(start.z + times * step.z)};
}

/// Whether every point has a finite place. Records and scales that are each finite can still multiply beyond the
/// floats: a line, shell or circle with such a point has nowhere to be drawn.
inline bool all_finite(std::span<const QVX_Point3d> points) {
    return std::all_of(points.begin(), points.end(), [](const QVX_Point3d& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

}  // namespace qvx::g

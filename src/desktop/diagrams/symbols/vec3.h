#pragma once
// Arithmetic on the drawing interface's space points, in single precision as the symbols are drawn.

#include <cmath>
#include <initializer_list>

#include "interface/vector_math.h"
#include "qvx/q/drawing_types.h"

namespace qvx::g::symbols {

inline QVX_Point3d operator+(const QVX_Point3d& a, const QVX_Point3d& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline QVX_Point3d operator-(const QVX_Point3d& a, const QVX_Point3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline QVX_Point3d operator-(const QVX_Point3d& a) {
    return {-a.x, -a.y, -a.z};
}
inline QVX_Point3d operator*(const QVX_Point3d& a, float f) {
    return {a.x * f, a.y * f, a.z * f};
}
inline QVX_Point3d operator*(float f, const QVX_Point3d& a) {
    return a * f;
}
inline QVX_Point3d operator/(const QVX_Point3d& a, float f) {
    return {a.x / f, a.y / f, a.z / f};
}
inline float dot(const QVX_Point3d& a, const QVX_Point3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// `a` normalised and scaled to `size`; the zero vector for a vector not longer than 1e-12.
inline QVX_Point3d unit_times(const QVX_Point3d& a, float size) {
    return normalised(a) * size;
}

/// Coordinates of a record smaller in magnitude than this count as 0 (a hundred times the float epsilon).
inline constexpr float record_zero = 1.1920929e-05f;

inline void clean(QVX_Point3d& p) {
    for (float* c : {&p.x, &p.y, &p.z}) {
        if (std::fabs(*c) < record_zero) {
            *c = 0;
        }
    }
}

/// Whether every coordinate of `points` and every one of `numbers` is finite. A record with one that is not has
/// no symbol: it is drawn as nothing rather than handing the drawer coordinates at NaN or infinity.
inline bool all_finite(std::initializer_list<QVX_Point3d> points, std::initializer_list<float> numbers = {}) {
    for (const QVX_Point3d& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return false;
        }
    }
    for (const float number : numbers) {
        if (!std::isfinite(number)) {
            return false;
        }
    }
    return true;
}

using qvx::g::all_finite;

}  // namespace qvx::g::symbols

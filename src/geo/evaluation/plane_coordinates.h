#pragma once

// Coordinates of a vector along the two axes of a plane, which need be neither unit vectors nor orthogonal.

#include <array>
#include <optional>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

/// Axes whose cross product is below this share of their lengths' product count as parallel.
inline constexpr double parallel_axes_sine = 1e-9;

/// The coefficients (a, b) of the combination a `e1` + b `e2` nearest to `vector`: its coordinates in the
/// plane's own axes when it lies in their plane, at whatever angle they meet. None when an axis is zero or
/// the two are parallel.
inline std::optional<std::array<double, 2>> plane_coordinates(const Vec3& e1, const Vec3& e2, const Vec3& vector) {
    const double a11 = dot(e1, e1);
    const double a12 = dot(e1, e2);
    const double a22 = dot(e2, e2);
    const double determinant = a11 * a22 - a12 * a12;
    if (!(determinant > parallel_axes_sine * parallel_axes_sine * a11 * a22)) {
        return std::nullopt;
    }
    const double b1 = dot(e1, vector);
    const double b2 = dot(e2, vector);
    return std::array<double, 2>{(a22 * b1 - a12 * b2) / determinant, (a11 * b2 - a12 * b1) / determinant};
}

}  // namespace qvx::geo

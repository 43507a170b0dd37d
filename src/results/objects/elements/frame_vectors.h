#pragma once

// The vector arithmetic of the elements' local frames, in the single precision of the stored directions.

#include <array>
#include <cmath>
#include <optional>

namespace qvx::dbo {

using Vector3 = std::array<float, 3>;

/// Lengths up to this one count as no direction.
inline constexpr double shortest_length = 1e-12;

inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// `v` divided by its length; none when the length is 1e-12 or less or not finite (a damaged direction).
/// The length is taken in double precision, so that large stored components do not overflow it.
inline std::optional<Vector3> normalised(const Vector3& v) {
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > shortest_length) || !std::isfinite(length)) {
        return std::nullopt;
    }
    return Vector3{static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

}  // namespace qvx::dbo

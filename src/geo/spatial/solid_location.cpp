// Natural coordinates in tetrahedra (closed form) and in trilinear bricks (Newton steps), in single precision.

#include <algorithm>
#include <cmath>

#include "qvx/geo/spatial/point_location.h"

namespace qvx::geo {

namespace {

// Steps count from 1 and the limit is tested after the update, so a call makes at most 50 updates
// and gives up straight after the 50th.
constexpr int brick_iteration_limit = 50;
// Compared with the unscaled determinant, which has the unit of a volume: a cube of edge h has h^3
// / 8.
constexpr float singular_jacobian = 1.1920929e-07f;  // 2^-23

// The signs of (xi, eta, zeta) at the brick's corners: the face zeta = +1 first, each face in the
// quadrilateral's order.
constexpr std::array<std::array<float, 3>, 8> brick_corner_signs{{
    {-1, -1, 1},
    {1, -1, 1},
    {1, 1, 1},
    {-1, 1, 1},
    {-1, -1, -1},
    {1, -1, -1},
    {1, 1, -1},
    {-1, 1, -1},
}};

std::array<float, 8> trilinear_weights(const Vec3f& local) {
    std::array<float, 8> weights{};
    for (std::size_t k = 0; k < 8; ++k) {
        const auto& s = brick_corner_signs[k];
        // At a corner each factor is 2 for that corner's own sign and 0 for the opposite one, so
        // its own weight is 8 / 8 = 1 and the others vanish. At the centre all eight are 1/8.
        weights[k] = (1 + s[0] * local.x) * (1 + s[1] * local.y) * (1 + s[2] * local.z) / 8;
    }
    return weights;
}

// The columns are the derivatives of the position by xi, eta and zeta.
Mat3f jacobian(const Vec3f& local, const std::array<Vec3f, 8>& corners) {
    Mat3f j;
    for (std::size_t k = 0; k < 8; ++k) {
        const auto& s = brick_corner_signs[k];
        const float fx = 1 + s[0] * local.x;
        const float fy = 1 + s[1] * local.y;
        const float fz = 1 + s[2] * local.z;
        // Differentiating by one coordinate replaces that coordinate's factor with its sign and
        // leaves the other two factors.
        j.column(0) += (s[0] * fy * fz / 8) * corners[k];
        j.column(1) += (s[1] * fx * fz / 8) * corners[k];
        j.column(2) += (s[2] * fx * fy / 8) * corners[k];
    }
    return j;
}

float determinant(const Mat3f& m) {
    return dot(m.column(0), cross(m.column(1), m.column(2)));
}

// adj(m) v: the rows of the adjugate are the cross products of the columns.
Vec3f adjugate_times(const Mat3f& m, const Vec3f& v) {
    // This is the determinant times the inverse applied to v. The division is left to the caller,
    // which may have to use an older determinant.
    return {dot(cross(m.column(1), m.column(2)), v), dot(cross(m.column(2), m.column(0)), v),
            dot(cross(m.column(0), m.column(1)), v)};
}

}  // namespace

// Solves corners[3] - point = l0 e1 + l1 e2 + l2 e3 by Cramer's rule. Reversing the corners'
// orientation flips numerator and denominator alike, so either orientation works.
TetrahedronLocation CBHIDD4(const Vec3f& point, const std::array<Vec3f, 4>& corners, float tolerance) {
    const Vec3f e1 = corners[3] - corners[0];
    const Vec3f e2 = corners[3] - corners[1];
    const Vec3f e3 = corners[3] - corners[2];
    const Vec3f q = corners[3] - point;
    const float volume = dot(e1, cross(e2, e3));
    TetrahedronLocation location;
    if (volume == 0) {
        return location;
    }
    auto& l = location.coordinates;
    l[0] = dot(q, cross(e2, e3)) / volume;
    l[1] = dot(q, cross(e3, e1)) / volume;
    l[2] = dot(q, cross(e1, e2)) / volume;
    // Taken as the remainder, so the coordinates sum to 1 and the rounding of the other three
    // gathers here.
    l[3] = 1 - l[0] - l[1] - l[2];
    const bool inside =
        *std::max_element(l.begin(), l.end()) <= 1 + tolerance && *std::min_element(l.begin(), l.end()) >= -tolerance;
    location.result = inside ? solid_result::inside : solid_result::outside;
    return location;
}

// Newton's method: the weights place the current estimate, the distance still missing goes through
// the inverse Jacobian, and the result corrects the estimate.
BrickLocation CBHIDD8(const Vec3f& point, const std::array<Vec3f, 8>& corners, float tolerance) {
    BrickLocation location;
    float previous_determinant = 0;
    for (int step = 1;; ++step) {
        location.weights = trilinear_weights(location.local);
        Vec3f position;
        for (std::size_t k = 0; k < 8; ++k) {
            position += location.weights[k] * corners[k];
        }
        const Vec3f residual = point - position;
        // The comparison is strict, so a tolerance of 0 is never met. The same number serves as a
        // distance here and as a margin on the natural coordinates below.
        if (length(residual) < tolerance) {
            const bool inside = std::abs(location.local.x) <= 1 + tolerance &&
                                std::abs(location.local.y) <= 1 + tolerance &&
                                std::abs(location.local.z) <= 1 + tolerance;
            location.result = inside ? solid_result::inside : solid_result::outside;
            return location;
        }
        const Mat3f j = jacobian(location.local, corners);
        float used_determinant = determinant(j);
        if (std::abs(used_determinant) < singular_jacobian) {
            // The first step has no earlier determinant to fall back on, and two singular steps in
            // a row end the search.
            if (step == 1 || std::abs(previous_determinant) < singular_jacobian) {
                location.result = solid_result::undetermined;
                return location;
            }
            used_determinant = previous_determinant;
        }
        location.local += adjugate_times(j, residual) / used_determinant;
        // Keeps this step's own determinant, not the borrowed one, so that the next step can see
        // that this one was singular.
        previous_determinant = determinant(j);
        if (step + 1 > brick_iteration_limit) {
            location.result = solid_result::undetermined;
            return location;
        }
    }
}

}  // namespace qvx::geo

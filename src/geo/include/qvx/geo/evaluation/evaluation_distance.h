#pragma once

// The squared distance between the points of two evaluations, as the searches for meetings of lines (and of
// lines and areas) minimise it over the unknowns of both: the stations of two lines, or an area's (u, v) and
// a line's station.

#include <array>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The point of one evaluation and its derivatives by that evaluation's `K` unknowns: `first[i]` by unknown
/// i, `second` the second derivatives in the upper triangle row by row (for K = 2: uu, uv, vv).
template <int K>
struct EvaluatedPoint {
    Vec3 point;
    std::array<Vec3, K> first{};
    std::array<Vec3, K*(K + 1) / 2> second{};
};

namespace detail {

/// The position of the second derivative by unknowns i <= j in `EvaluatedPoint<K>::second`.
constexpr int second_index(int k, int i, int j) {
    return i * k - i * (i - 1) / 2 + (j - i);
}

}  // namespace detail

/// The objective D.D with D = a - b over the unknowns of `a` followed by those of `b`, with the gradient and
/// Hessian of D.D / 2: gradient Jᵀ D, Hessian JᵀJ + D.∂²D, J the derivatives of D (those of `b` negated).
/// The halving leaves the Newton step as it is, but the solver's stop rules see the gradient's scale, so the
/// searches that share this objective stop alike. The Hessian is written column by column.
template <int Ka, int Kb>
void distance_of_two_evaluations(const EvaluatedPoint<Ka>& a, const EvaluatedPoint<Kb>& b, double& value,
                                 std::array<double, Ka + Kb>& gradient,
                                 std::array<double, (Ka + Kb) * (Ka + Kb)>& hessian) {
    constexpr int n = Ka + Kb;
    const Vec3 d = a.point - b.point;
    std::array<Vec3, n> columns{};
    for (int i = 0; i < Ka; ++i) {
        columns[i] = a.first[i];
    }
    for (int i = 0; i < Kb; ++i) {
        columns[Ka + i] = -b.first[i];
    }
    // The second derivatives of D: those of a, those of b negated, none across the two.
    const auto curvature = [&](int i, int j) {
        if (i > j) {
            std::swap(i, j);
        }
        if (j < Ka) {
            return dot(d, a.second[detail::second_index(Ka, i, j)]);
        }
        if (i >= Ka) {
            return -dot(d, b.second[detail::second_index(Kb, i - Ka, j - Ka)]);
        }
        return 0.0;
    };
    value = dot(d, d);
    for (int i = 0; i < n; ++i) {
        gradient[i] = dot(d, columns[i]);
        for (int j = 0; j < n; ++j) {
            hessian[j * n + i] = dot(columns[i], columns[j]) + curvature(i, j);
        }
    }
}

}  // namespace qvx::geo

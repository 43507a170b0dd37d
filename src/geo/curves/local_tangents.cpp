/*
 * Measures chords, turns them into curve parameters, and estimates and bounds the tangents of
 * curves laid through points. No function keeps state: parameters grow from chord distances, an
 * estimated tangent blends the velocities of two neighbouring chords, and the handle bound
 * compares a tangent with a single chord. Lengths are computed plainly first, and again in scaled
 * form where the squares overflow.
 */
#include "curves/local_tangents.h"

#include <algorithm>
#include <cmath>

#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo::curves {

double unbounded_length(const Vec3& v) {
    const double plain = length(v);
    return std::isinf(plain) && is_finite(v) ? detail::unsquared_length(v) : plain;
}

double distance(const PointList& points, int a, int b, int rows) {
    const double* first = points.column(a);
    const double* second = points.column(b);
    const int read = rows > 0 ? std::min(rows, points.rows) : points.rows;
    const auto sum_of_squares = [&](double scale) {
        double sum = 0;
        for (int row = 0; row < read; ++row) {
            const double difference = (second[row] - first[row]) / scale;
            sum += difference * difference;
        }
        return sum;
    };
    const double sum = sum_of_squares(1);
    // NaN has to leave here: the std::max below would drop it and a finite distance could come
    // out.
    if (std::isfinite(sum) || std::isnan(sum)) {
        return std::sqrt(sum);
    }
    // Points more than about 1e154 apart: their squares overflow, their distance does not.
    double largest = 0;
    for (int row = 0; row < read; ++row) {
        largest = std::max(largest, std::fabs(second[row] - first[row]));
    }
    // Scaled by the largest difference no square exceeds 1: differences of 3e200 and 4e200 give
    // 4e200 * sqrt(1.5625) = 5e200. An infinite difference is returned as it is, since dividing by
    // it would give NaN.
    return std::isfinite(largest) ? largest * std::sqrt(sum_of_squares(largest)) : largest;
}

std::vector<double> centripetal_parameters(const PointList& points, int count) {
    std::vector<double> parameters(static_cast<std::size_t>(count), 0.0);
    for (int k = 1; k < count; ++k) {
        parameters[static_cast<std::size_t>(k)] =
            parameters[static_cast<std::size_t>(k - 1)] + std::sqrt(distance(points, k - 1, k));
    }
    return parameters;
}

bool parameters_follow_points(const PointList& points, std::span<const double> u, int count, int rows) {
    // Points are compared value by value: the distance of points about 1e-160 apart or less underflows to 0.
    const int read = rows > 0 ? std::min(rows, points.rows) : points.rows;
    const auto differ = [&](int a, int b) {
        return !std::equal(points.column(a), points.column(a) + read, points.column(b));
    };
    for (int k = 1; k < count; ++k) {
        const double step = u[static_cast<std::size_t>(k)] - u[static_cast<std::size_t>(k - 1)];
        if (step < 0 || (step == 0 && differ(k - 1, k))) {
            return false;
        }
    }
    return true;
}

Vec3 parabola_tangent(const Vec3& previous, const Vec3& middle, const Vec3& next, double before, double after) {
    // Each chord's velocity is weighted by the other span's step, so the shorter span counts more:
    // steps 1 and 3 give a = 0.25, hence 0.75 of the incoming velocity. Neither step may be 0.
    const double a = before / (before + after);
    return (1 - a) * (middle - previous) / before + a * (next - middle) / after;
}

Vec3 within_chord(const Vec3& tangent, double step, double chord) {
    const double handle = unbounded_length(tangent) * std::abs(step) / 3;
    const double reach = 2 * chord / 3;
    // For step 3 and chord 3 the reach is 2, so a tangent of length 4 is halved. One within the
    // bound comes back unscaled, which lets bezier_spans compare the two sides of a joint exactly.
    return handle > reach ? tangent * (reach / handle) : tangent;
}

}  // namespace qvx::geo::curves

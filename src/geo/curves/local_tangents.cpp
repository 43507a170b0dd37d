#include "curves/local_tangents.h"

#include <algorithm>
#include <cmath>

#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo::curves {

double distance(const PointList& points, int a, int b, int rows) {
    double sum = 0;
    const double* first = points.column(a);
    const double* second = points.column(b);
    const int read = rows > 0 ? std::min(rows, points.rows) : points.rows;
    for (int row = 0; row < read; ++row) {
        const double difference = second[row] - first[row];
        sum += difference * difference;
    }
    return std::sqrt(sum);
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
    for (int k = 1; k < count; ++k) {
        const double step = u[static_cast<std::size_t>(k)] - u[static_cast<std::size_t>(k - 1)];
        if (step < 0 || (step == 0 && distance(points, k - 1, k, rows) > 0)) {
            return false;
        }
    }
    return true;
}

Vec3 parabola_tangent(const Vec3& previous, const Vec3& middle, const Vec3& next, double before, double after) {
    const double a = before / (before + after);
    return (1 - a) * (middle - previous) / before + a * (next - middle) / after;
}

Vec3 within_chord(const Vec3& tangent, double step, double chord) {
    const double handle = length(tangent) * std::abs(step) / 3;
    const double reach = 2 * chord / 3;
    return handle > reach ? tangent * (reach / handle) : tangent;
}

}  // namespace qvx::geo::curves

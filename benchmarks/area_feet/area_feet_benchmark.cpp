// Feet of 2,000 points up to 0.1 off a wavy bicubic NURBS area, whose lookup grid of 24 x 24 values (1,058
// triangles) the first foot builds, against the same work done plainly: the start value from a loop over
// every triangle of that grid, then the same solver run from it. The solver runs dominate both; a search that
// visited every triangle would show as a ratio near 1.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/storage/area_item.h"

namespace {

using namespace qvx::geo;

constexpr int control_points = 10;  // in each direction, degree 3, uniform knots
constexpr int feet = 2000;

Vec3 wave(double x, double y) {
    return {x, y, 0.3 * std::sin(3 * x) * std::cos(2 * y)};
}

/// A type-3 NURBS over [0, 2] x [0, 1]: its grid gets the default 24 x 24 values.
Area wavy_area() {
    Area area;
    area.type = AreaType::nurbs;
    area.parameters = {0, 0, 2, 0, 1, 0, 0, 0, 0};
    area.definition = {control_points, control_points, 3, 3, 0};
    for (const double end : {2.0, 1.0}) {
        std::vector<double>& knots = end == 2.0 ? area.u_knots : area.v_knots;
        knots = {0, 0};
        for (int k = 0; k <= control_points - 3; ++k) {
            knots.push_back(end * k / (control_points - 3));
        }
        knots.push_back(end);
        knots.push_back(end);
    }
    area.control_points = ControlNet(4, control_points, control_points);
    for (int i = 0; i < control_points; ++i) {
        for (int j = 0; j < control_points; ++j) {
            const Vec3 point = wave(2.0 * i / (control_points - 1), 1.0 * j / (control_points - 1));
            for (int axis = 0; axis < 3; ++axis) {
                area.control_points.at(axis, i, j) = point[axis];
            }
            area.control_points.at(3, i, j) = 1;
        }
    }
    return area;
}

/// The nearest triangle of every cell's two, first found kept, and the parameters of its nearest point.
std::array<double, 2> start_by_plain_loop(const ParameterGrid& grid, const Vec3& point) {
    const std::size_t nu = grid.u.size();
    const auto at = [&](std::size_t i, std::size_t j) { return grid.points[i + nu * j]; };
    double best = std::numeric_limits<double>::max();
    std::array<double, 2> found{};
    const auto consider = [&](const TriangleDistance& triangle, std::array<double, 3> us, std::array<double, 3> vs) {
        if (triangle.distance < best) {
            best = triangle.distance;
            const Vec3& w = triangle.weights;
            found = {w.x * us[0] + w.y * us[1] + w.z * us[2], w.x * vs[0] + w.y * vs[1] + w.z * vs[2]};
        }
    };
    for (std::size_t j = 0; j + 1 < grid.v.size(); ++j) {
        for (std::size_t i = 0; i + 1 < nu; ++i) {
            const double u0 = grid.u[i], u1 = grid.u[i + 1], v0 = grid.v[j], v1 = grid.v[j + 1];
            consider(QDB_GEOX_TRIDIST(point, at(i, j), at(i + 1, j), at(i, j + 1)), {u0, u1, u0}, {v0, v0, v1});
            consider(QDB_GEOX_TRIDIST(point, at(i + 1, j + 1), at(i, j + 1), at(i + 1, j)), {u1, u0, u1}, {v1, v1, v0});
        }
    }
    return {std::clamp(found[0], 0.0, 2.0), std::clamp(found[1], 0.0, 1.0)};
}

std::vector<Vec3> points_near_the_surface() {
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> x(0, 2);
    std::uniform_real_distribution<double> y(0, 1);
    std::uniform_real_distribution<double> height(-0.1, 0.1);
    std::vector<Vec3> points;
    for (int k = 0; k < feet; ++k) {
        points.push_back(wave(x(generator), y(generator)) + Vec3{0, 0, height(generator)});
    }
    return points;
}

}  // namespace

int main() {
    const Area area = wavy_area();
    const std::vector<Vec3> points = points_near_the_surface();
    double u = 0;
    double v = 0;
    QDB_GEO_GARLOT8(&area, Options(0), points[0], u, v);  // builds the grid and its cell boxes, outside the timing
    if (area.grid.u.size() != 24 || area.grid.v.size() != 24) {
        qvx::bench::fail("area feet: the area got a grid of " + std::to_string(area.grid.u.size()) + " x " +
                         std::to_string(area.grid.v.size()) + ", where the default grid of 24 x 24 was due");
    }
    std::vector<double> pruned_feet(points.size()), plain_feet(points.size());
    const auto pruned = [&] {
        for (std::size_t k = 0; k < points.size(); ++k) {
            QDB_GEO_GARLOT8(&area, Options(0), points[k], u, v, &pruned_feet[k]);
        }
    };
    const auto plain = [&] {
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::array<double, 2> start = start_by_plain_loop(area.grid, points[k]);
            u = start[0];
            v = start[1];
            QDB_GEO_GARLOT8(&area, Options(Options::start_value_mode), points[k], u, v, &plain_feet[k]);
        }
    };
    const auto ratio = qvx::bench::compare(
        "feet on an area with a 24 x 24 grid against a plain loop over its 1,058 triangles and the same solver run",
        pruned, plain);
    // The pruned search must find the foot that the plain loop's start leads to, for every point.
    long long same = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        same += std::fabs(pruned_feet[k] - plain_feet[k]) <= 1e-9 && plain_feet[k] > 0;
    }
    const bool found = qvx::bench::report_produced("area feet at the plain loop's distance", same, feet);
    return qvx::bench::report(ratio, {.at_most = 1}) && found ? 0 : 1;
}

// The start point search of an area, which its foot and intersection searches make before their Newton steps:
// 2,000 points up to 0.1 off a wavy surface over [0, 2] x [0, 1], searched on a grid of 52,900 cells beside
// the same search on a grid of 529 cells. A search that visits every cell shows as a ratio near 100; the
// pruned search does about 1.8 times the work of the coarse one (the depth of its hierarchy), and waits
// longer for memory, the more so on a busy machine, since the fine grid's cell boxes fill megabytes where the
// coarse ones stay in a core's cache: 3 to 4 in all. The growth is timed in 61 rounds, so that a neighbour
// busy for a moment moves neither median. A second line sets the search on the coarse grid beside a plain
// loop over its 1,058 triangles.

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/storage/area_item.h"

namespace {

using namespace qvx::geo;

constexpr int coarse_cells = 23;  // in each direction: 529 cells, 1,058 triangles
constexpr int fine_cells = 230;   // 52,900 cells
constexpr int searches = 2000;
constexpr int growth_rounds = 61;
constexpr ParameterRange whole{0, 2, 0, 1};

Vec3 surface(double u, double v) {
    return {u, v, 0.3 * std::sin(3 * u) * std::cos(2 * v)};
}

Area area_with_grid(int cells) {
    Area area;
    for (int i = 0; i <= cells; ++i) {
        area.grid.u.push_back(2.0 * i / cells);
        area.grid.v.push_back(1.0 * i / cells);
    }
    for (const double v : area.grid.v) {
        for (const double u : area.grid.u) {
            area.grid.points.push_back(surface(u, v));
        }
    }
    return area;
}

/// Every triangle of every cell, nearest first found kept, as the search was before it was pruned.
std::array<double, 2> scan_all(const ParameterGrid& grid, const Vec3& point) {
    const std::size_t nu = grid.u.size();
    const auto at = [&](std::size_t i, std::size_t j) { return grid.points[i + nu * j]; };
    double best = std::numeric_limits<double>::max();
    std::array<double, 2> found{};
    for (std::size_t j = 0; j + 1 < grid.v.size(); ++j) {
        for (std::size_t i = 0; i + 1 < nu; ++i) {
            const TriangleDistance first = QDB_GEOX_TRIDIST(point, at(i, j), at(i + 1, j), at(i, j + 1));
            const TriangleDistance second = QDB_GEOX_TRIDIST(point, at(i + 1, j + 1), at(i, j + 1), at(i + 1, j));
            if (first.distance < best) {
                best = first.distance;
                const Vec3& w = first.weights;
                found = {w.x * grid.u[i] + w.y * grid.u[i + 1] + w.z * grid.u[i],
                         w.x * grid.v[j] + w.y * grid.v[j] + w.z * grid.v[j + 1]};
            }
            if (second.distance < best) {
                best = second.distance;
                const Vec3& w = second.weights;
                found = {w.x * grid.u[i + 1] + w.y * grid.u[i] + w.z * grid.u[i + 1],
                         w.x * grid.v[j + 1] + w.y * grid.v[j + 1] + w.z * grid.v[j]};
            }
        }
    }
    return {std::clamp(found[0], whole.u_low, whole.u_high), std::clamp(found[1], whole.v_low, whole.v_high)};
}

std::vector<Vec3> points_near_the_surface() {
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> u(0, 2);
    std::uniform_real_distribution<double> v(0, 1);
    std::uniform_real_distribution<double> height(-0.1, 0.1);
    std::vector<Vec3> points;
    for (int k = 0; k < searches; ++k) {
        points.push_back(surface(u(generator), v(generator)) + Vec3{0, 0, height(generator)});
    }
    return points;
}

}  // namespace

int main() {
    Area coarse = area_with_grid(coarse_cells);
    Area fine = area_with_grid(fine_cells);
    const std::vector<Vec3> points = points_near_the_surface();
    for (const Vec3& point : points) {
        const std::array<double, 2> pruned = QDB_GEO_GAR_STARTPOINT(coarse, whole, point);
        const std::array<double, 2> scanned = scan_all(coarse.grid, point);
        if (pruned != scanned) {
            using qvx::bench::precise_point;
            qvx::bench::fail("area start point: for the point " + precise_point({point.x, point.y, point.z}) +
                             " the pruned search starts at " + precise_point({pruned[0], pruned[1]}) +
                             ", the plain scan at " + precise_point({scanned[0], scanned[1]}));
        }
    }
    QDB_GEO_GAR_STARTPOINT(fine, whole, points[0]);  // the cell boxes are made once, outside the timing
    volatile double sink = 0;
    const auto search_all = [&](auto search) {
        double sum = 0;
        for (const Vec3& point : points) {
            sum += search(point)[0];
        }
        sink = sink + sum;
    };
    const auto on = [](Area& area) {
        return [&area](const Vec3& point) { return QDB_GEO_GAR_STARTPOINT(area, whole, point); };
    };
    const auto growth = qvx::bench::compare(
        "an area's start point on 52,900 grid cells against 529", [&] { search_all(on(fine)); },
        [&] { search_all(on(coarse)); }, growth_rounds);
    const auto pruning = qvx::bench::compare(
        "an area's start point on 529 grid cells against a plain loop over its 1,058 triangles",
        [&] { search_all(on(coarse)); }, [&] { search_all([&](const Vec3& p) { return scan_all(coarse.grid, p); }); });
    const bool flat = qvx::bench::report(growth, {.at_most = 6});
    const bool faster = qvx::bench::report(pruning, {.at_most = 1});
    return flat && faster ? 0 : 1;
}

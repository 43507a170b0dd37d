// The parameter grid of an area with counts from its control points, and the query of grids and nets.

#include "qvx/geo/evaluation/parameter_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "parameter_grid_support.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

/// The grid of an area without control points is this many values each way.
constexpr int default_count = 24;
/// The least type code whose control points set the counts.
constexpr int first_counted_type = 5;
/// One grid interval for each sixteenth of a half turn of the control polygons.
constexpr double intervals_per_half_turn = 16;
/// Control polygons shorter than this give no length ratio.
constexpr double shortest_polygon = 1e-6f;
/// The length ratio without two measurable edges, and the most it adds.
constexpr double default_ratio = 2;
constexpr double largest_ratio = 30;

/// The length and the turning of a control polygon.
struct PolygonShape {
    double length = 0;
    double turning = 0;
};

/// The control polygon of `count` points from `first` in steps of (`step_i`, `step_j`), unweighted.
PolygonShape shape_of(const ControlNet& net, int i, int j, int step_i, int step_j, int count) {
    PolygonShape shape;
    const auto point = [&](int k) {
        const int at_i = i + k * step_i;
        const int at_j = j + k * step_j;
        const double weight = net.at(3, at_i, at_j);
        return Vec3{net.at(0, at_i, at_j), net.at(1, at_i, at_j), net.at(2, at_i, at_j)} / weight;
    };
    Vec3 previous_step;
    for (int k = 1; k < count; ++k) {
        const Vec3 step = point(k) - point(k - 1);
        shape.length += QDB_GEOX_DLENGTH(step);
        if (k > 1) {
            shape.turning += QDB_GEOX_DANGLE(previous_step, step);
        }
        previous_step = step;
    }
    return shape;
}

/// The grid count along one parameter, from the control polygons along it: at the first, the last and (with
/// more than two) the middle index across.
int count_along(const ControlNet& net, bool along_u) {
    const int along = along_u ? net.nu : net.nv;
    const int across = along_u ? net.nv : net.nu;
    const auto polygon = [&](int index) {
        return along_u ? shape_of(net, 0, index, 1, 0, along) : shape_of(net, index, 0, 0, 1, along);
    };
    const PolygonShape first = polygon(0);
    const PolygonShape last = polygon(across - 1);
    double turning = std::max(first.turning, last.turning);
    if (across > 2) {
        turning = std::max(turning, polygon((across + 1) / 2 - 1).turning);
    }
    // A weight of 0 makes the turning undefined; it then adds nothing.
    turning = turning > 0 ? turning : 0;
    double ratio = default_ratio;
    if (first.length > shortest_polygon && last.length > shortest_polygon) {
        ratio = first.length / last.length;
        ratio = ratio < 1 ? 1 / ratio : ratio;
    }
    const int by_turning = static_cast<int>(std::ceil(intervals_per_half_turn * turning / std::numbers::pi));
    const int by_ratio = static_cast<int>(std::min(largest_ratio, std::trunc(ratio)));
    return std::max({along / 2, 2, by_turning, by_ratio});
}

std::vector<double> even_values(double low, double high, int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        values[static_cast<std::size_t>(i)] = (1 - t) * low + t * high;
    }
    return values;
}

}  // namespace

namespace grid_support {

bool takes_grid(const Area& area) {
    return !area.base && area.type != AreaType::plane && has_domain(area);
}

std::optional<Vec3> point_at(const Area& area, double u, double v) {
    AreaPoint at;
    if (is_failure(QDB_GEO_GAREA8(&area, Options(0), u, v, {}, at))) {
        return std::nullopt;
    }
    return at.point;
}

}  // namespace grid_support

void QDB_GEO_GAR_INIT_PGRID(const Area& area) {
    if (!grid_support::takes_grid(area)) {
        return;
    }
    area.grid = {};
    const std::vector<double>& p = area.parameters;
    int nu = default_count;
    int nv = default_count;
    const ControlNet& net = area.control_points;
    if (static_cast<int>(area.type) >= first_counted_type && !net.empty() && net.components >= 4) {
        nu = count_along(net, true);
        nv = count_along(net, false);
    }
    ParameterGrid grid;
    grid.u = even_values(p[1], p[2], nu);
    grid.v = even_values(p[3], p[4], nv);
    grid.points.reserve(grid.u.size() * grid.v.size());
    for (const double v : grid.v) {
        for (const double u : grid.u) {
            const std::optional<Vec3> point = grid_support::point_at(area, u, v);
            // Zeros in place of the points would mislead every search that starts from the grid.
            if (!point) {
                return;
            }
            grid.points.push_back(*point);
        }
    }
    grid.lines = grid_support::stamps_of(area);
    area.grid = std::move(grid);
}

namespace {

/// The evenly spaced parameter `index` of `count` over [low, high].
double even_value(double low, double high, int index, int count) {
    return low + (high - low) * index / (count - 1);
}

int even_net(const Area& area, const GridPoints<double>& result, int& nu, int& nv) {
    nu = std::min(nu, result.extent_u);
    if (nu < 2) {
        return too_few_grid_points;
    }
    nv = std::min(nv, result.extent_v);
    if (nv < 2) {
        return too_few_grid_points;
    }
    const std::vector<double>& p = area.parameters;
    for (int j = 0; j < nv; ++j) {
        const double v = even_value(p[3], p[4], j, nv);
        for (int i = 0; i < nu; ++i) {
            const std::optional<Vec3> point = grid_support::point_at(area, even_value(p[1], p[2], i, nu), v);
            if (!point) {
                return eval_code::failed;
            }
            result.at(i, j) = {point->x, point->y, point->z};
        }
    }
    return eval_code::done;
}

int lookup_grid(const Area& area, const GridPoints<double>& result, int& nu, int& nv) {
    const Area& end = last_area(area);
    grid_support::drop_grid_of_changed_lines(end);
    if (end.grid.u.empty()) {
        QDB_GEO_GAR_INIT_PGRID(end);
    }
    const ParameterGrid& grid = end.grid;
    if (grid.u.empty() && grid_support::takes_grid(end)) {
        // The area cannot be evaluated everywhere on its rectangle, so it has no grid to hand out.
        nu = 0;
        nv = 0;
        return eval_code::failed;
    }
    const int grid_u = static_cast<int>(grid.u.size());
    const int grid_v = static_cast<int>(grid.v.size());
    if (nu == 0 && nv == 0) {
        nu = grid_u;
        nv = grid_v;
        return eval_code::done;
    }
    nu = std::max(std::min({nu, result.extent_u, grid_u}), 0);
    nv = std::max(std::min({nv, result.extent_v, grid_v}), 0);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const Vec3& point = grid.points[static_cast<std::size_t>(i) + grid.u.size() * static_cast<std::size_t>(j)];
            result.at(i, j) = {point.x, point.y, point.z};
        }
    }
    return eval_code::done;
}

}  // namespace

int QDB_GEO_GET_GAR_PGRID8(const Area* area, int option, const GridPoints<double>& result, int& nu, int& nv) {
    if (!area) {
        return eval_code::failed;
    }
    if ((option & grid_option::lookup_grid) != 0) {
        return lookup_grid(*area, result, nu, nv);
    }
    if (!has_domain(*area)) {
        return eval_code::failed;
    }
    return even_net(*area, result, nu, nv);
}

int QDB_GEO_GET_GAR_PGRID2(const Area* area, int option, const GridPoints<float>& result, int& nu, int& nv) {
    if (nu < 1 && nv < 1) {
        return QDB_GEO_GET_GAR_PGRID8(area, option, {}, nu, nv);
    }
    std::vector<std::array<double, 3>> wide(result.points.size());
    const GridPoints<double> working{wide, result.extent_u, result.extent_v};
    const int code = QDB_GEO_GET_GAR_PGRID8(area, option, working, nu, nv);
    if (code != eval_code::done) {
        return code;
    }
    std::vector<std::array<float, 3>> narrow;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const std::array<double, 3>& point = working.at(i, j);
            narrow.push_back({static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])});
        }
    }
    // A point beyond the largest float has no single-precision form: no points are given.
    if (!std::ranges::all_of(narrow, [](const auto& point) { return is_finite(Vec3f{point[0], point[1], point[2]}); })) {
        nu = 0;
        nv = 0;
        return eval_code::failed;
    }
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            result.at(i, j) = narrow[static_cast<std::size_t>(i) + static_cast<std::size_t>(nu) * j];
        }
    }
    return eval_code::done;
}

int QDB_GEO_GET_GAR_PGRID1(std::span<const int> descriptor, int option, const GridPoints<float>& result, int& nu,
                           int& nv) {
    return QDB_GEO_GET_GAR_PGRID2(QDB_GEO_GET_GAR_ITEM(descriptor).get(), option, result, nu, nv);
}

}  // namespace qvx::geo

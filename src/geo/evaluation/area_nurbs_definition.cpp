// The NURBS data of an area in single precision.

#include "qvx/geo/evaluation/area_nurbs_definition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

/// Weights up to this leave a point's values weighted.
constexpr float smallest_weight = 1.0e-8f;
constexpr int values_per_point = 4;

/// The control points the arrays ask for, narrowed and divided by their weights unless `options` ask for them
/// weighted, `u` fastest; empty where one lies beyond the largest float.
std::vector<std::array<float, 4>> narrowed_points(const ControlNet& net, int options, const AreaNurbsArrays& arrays) {
    std::vector<std::array<float, 4>> points;
    for (int j = 0; j < arrays.nv; ++j) {
        for (int i = 0; i < arrays.nu; ++i) {
            std::array<float, 4> point{};
            for (int c = 0; c < values_per_point; ++c) {
                point[static_cast<std::size_t>(c)] = static_cast<float>(net.at(c, i, j));
            }
            const float weight = point[3];
            if ((options & area_nurbs_option::weighted) == 0 && weight > smallest_weight) {
                for (int c = 0; c < 3; ++c) {
                    point[static_cast<std::size_t>(c)] /= weight;
                }
            }
            if (!std::ranges::all_of(point, [](float value) { return std::isfinite(value); })) {
                return {};
            }
            points.push_back(point);
        }
    }
    return points;
}

/// How many knots a call gives: as many as wanted, the target holds and are stored.
int knot_count(const std::vector<double>& stored, std::span<float> target, int wanted) {
    return std::max(0, std::min({wanted, static_cast<int>(target.size()), static_cast<int>(stored.size())}));
}

/// Whether the knots a call gives have a single-precision form.
bool narrowable_knots(const std::vector<double>& stored, std::span<float> target, int wanted) {
    return std::all_of(stored.begin(), stored.begin() + knot_count(stored, target, wanted),
                       [](double knot) { return std::isfinite(static_cast<float>(knot)); });
}

int copy_knots(const std::vector<double>& stored, std::span<float> target, int wanted) {
    const int count = knot_count(stored, target, wanted);
    std::transform(stored.begin(), stored.begin() + count, target.begin(),
                   [](double knot) { return static_cast<float>(knot); });
    return count;
}

}  // namespace

int QDB_GEO_GET_GAR_NURBS2(const Area* area, int options, AreaNurbsArrays& arrays) {
    arrays.degree_u = 0;
    arrays.degree_v = 0;
    if (!area) {
        return eval_code::failed;
    }
    const Area& end = last_area(*area);
    const ControlNet& net = end.control_points;
    if (net.empty()) {
        return no_area_nurbs_data;
    }
    arrays.degree_u = end.definition[2];
    arrays.degree_v = end.definition[3];
    if (arrays.nu == 0 && arrays.nv == 0) {
        arrays.nu = net.nu;
        arrays.nv = net.nv;
        arrays.u_knot_count = static_cast<int>(end.u_knots.size());
        arrays.v_knot_count = static_cast<int>(end.v_knots.size());
        return eval_code::done;
    }
    if (net.components < values_per_point) {
        return no_area_nurbs_data;
    }
    // The room is what the array holds, whatever the caller says it holds.
    const int room_u = std::max(arrays.room_u, 0);
    const int room_v = room_u == 0 ? 0 : std::min(std::max(arrays.room_v, 0), static_cast<int>(arrays.points.size()) / room_u);
    const int wanted_u = arrays.nu;
    const int wanted_v = arrays.nv;
    arrays.nu = std::max(0, std::min({arrays.nu, room_u, net.nu}));
    arrays.nv = std::max(0, std::min({arrays.nv, room_v, net.nv}));
    const std::vector<std::array<float, 4>> points = narrowed_points(net, options, arrays);
    // An area beyond the largest float has no single-precision data: nothing is given.
    if (points.size() != static_cast<std::size_t>(arrays.nu) * static_cast<std::size_t>(arrays.nv) ||
        !narrowable_knots(end.u_knots, arrays.u_knots, arrays.u_knot_count) ||
        !narrowable_knots(end.v_knots, arrays.v_knots, arrays.v_knot_count)) {
        arrays.nu = wanted_u;
        arrays.nv = wanted_v;
        return eval_code::failed;
    }
    for (int j = 0; j < arrays.nv; ++j) {
        for (int i = 0; i < arrays.nu; ++i) {
            arrays.points[static_cast<std::size_t>(i) + static_cast<std::size_t>(room_u) * j] =
                points[static_cast<std::size_t>(i) + static_cast<std::size_t>(arrays.nu) * j];
        }
    }
    arrays.u_knot_count = copy_knots(end.u_knots, arrays.u_knots, arrays.u_knot_count);
    arrays.v_knot_count = copy_knots(end.v_knots, arrays.v_knots, arrays.v_knot_count);
    return eval_code::done;
}

int QDB_GEO_GET_GAR_NURBS1(std::span<const int> descriptor, int options, AreaNurbsArrays& arrays) {
    return QDB_GEO_GET_GAR_NURBS2(QDB_GEO_GET_GAR_ITEM(descriptor).get(), options, arrays);
}

}  // namespace qvx::geo

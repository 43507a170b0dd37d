// The NURBS data of an area in single precision.

#include "qvx/geo/evaluation/area_nurbs_definition.h"

#include <algorithm>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

/// Weights up to this leave a point's values weighted.
constexpr float smallest_weight = 1.0e-8f;
constexpr int values_per_point = 4;

void copy_points(const ControlNet& net, int options, AreaNurbsArrays& arrays) {
    for (int j = 0; j < arrays.nv; ++j) {
        for (int i = 0; i < arrays.nu; ++i) {
            std::array<float, 4>& target =
                arrays.points[static_cast<std::size_t>(i) + static_cast<std::size_t>(arrays.room_u) * j];
            for (int c = 0; c < values_per_point; ++c) {
                target[static_cast<std::size_t>(c)] = static_cast<float>(net.at(c, i, j));
            }
            const float weight = target[3];
            if ((options & area_nurbs_option::weighted) == 0 && weight > smallest_weight) {
                for (int c = 0; c < 3; ++c) {
                    target[static_cast<std::size_t>(c)] /= weight;
                }
            }
        }
    }
}

int copy_knots(const std::vector<double>& stored, std::span<float> target, int wanted) {
    const int count = std::max(0, std::min({wanted, static_cast<int>(target.size()), static_cast<int>(stored.size())}));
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
    arrays.nu = std::max(0, std::min({arrays.nu, room_u, net.nu}));
    arrays.nv = std::max(0, std::min({arrays.nv, room_v, net.nv}));
    copy_points(net, options, arrays);
    arrays.u_knot_count = copy_knots(end.u_knots, arrays.u_knots, arrays.u_knot_count);
    arrays.v_knot_count = copy_knots(end.v_knots, arrays.v_knots, arrays.v_knot_count);
    return eval_code::done;
}

int QDB_GEO_GET_GAR_NURBS1(std::span<const int> descriptor, int options, AreaNurbsArrays& arrays) {
    return QDB_GEO_GET_GAR_NURBS2(QDB_GEO_GET_GAR_ITEM(descriptor).get(), options, arrays);
}

}  // namespace qvx::geo

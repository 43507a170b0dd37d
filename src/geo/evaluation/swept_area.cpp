// The swept area: a profile line moved along the first axis of the area's frame or carried along a path line.

#include <algorithm>

#include "area_lines.h"
#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/evaluation/line_evaluation.h"

namespace qvx::geo {

namespace {

/// The lines are clamped to their domains.
constexpr Options clamped{0};
/// A stored third axis whose squared length is below this share of the larger parameter range counts as none.
constexpr double least_frame = 1e-8;

/// The area's frame, or the path's at station p1 when the area stores none.
struct SweepFrame {
    Vec3 origin;
    std::array<Vec3, 3> axes;
};

}  // namespace

int QDB_GEO_GAREA_SWEE(const Area& area, double u, double v, AreaDerivatives derivatives, AreaPoint& result) {
    const LineView profile = area_lines::line_of(area, area.definition[0]);
    const std::vector<double>& p = area.parameters;
    if (!profile || p.size() < area_lines::sweep_parameter_count) {
        return eval_code::failed;
    }
    const double path_scale = p[9];
    const double profile_scale = p[10];
    const bool first = derivatives != AreaDerivatives::point;
    const bool second = derivatives == AreaDerivatives::second;
    const double m1 = area_lines::mean_station(profile);
    LinePoint g;
    const int profile_status = QDB_GEO_GAXIS8(profile, clamped, m1 + (v - m1) * profile_scale,
                                              {.tangent = first, .second_derivative = second}, g);
    if (is_failure(profile_status)) {
        return profile_status;
    }
    const int path_number = area.definition[1];
    if (path_number == 0) {
        const Vec3& e1 = area.axes[0];
        result.point = g.point + u * e1;
        result.du = e1;
        result.dv = profile_scale * g.tangent;
        result.normal = cross(result.du, result.dv);
        result.element = length(result.normal);
        result.dvv = (profile_scale * profile_scale) * g.second_derivative;
        return profile_status;
    }
    const LineView path = area_lines::line_of(area, path_number);
    if (!path) {
        return eval_code::failed;
    }
    SweepFrame frame{area.origin, area.axes};
    if (squared_length(area.axes[2]) < least_frame * std::max(p[2] - p[1], p[4] - p[3])) {
        LinePoint start;
        if (const int status = QDB_GEO_GAXIS8(path, clamped, p[1], {.frame = true}, start); is_failure(status)) {
            return status;
        }
        frame = {start.point, {start.frame.column(0), start.frame.column(1), start.frame.column(2)}};
    }
    const double m2 = area_lines::mean_station(path);
    LinePoint x2;
    const int path_status = QDB_GEO_GAXIS8(path, clamped, m2 + (u - m2) * path_scale,
                                           {.tangent = first, .second_derivative = second, .frame = true}, x2);
    if (is_failure(path_status)) {
        return path_status;
    }
    const std::array<Vec3, 3> carried{x2.frame.column(0), x2.frame.column(1), x2.frame.column(2)};
    const auto in_path_axes = [&](const Vec3& vector) {
        return area_lines::from_components(carried, area_lines::along(frame.axes, vector));
    };
    result.point = x2.point + in_path_axes(g.point - frame.origin);
    result.du = path_scale * x2.tangent;
    result.dv = profile_scale * in_path_axes(g.tangent);
    result.normal = cross(result.du, result.dv);
    result.element = length(result.normal);
    result.duu = (path_scale * path_scale) * x2.second_derivative;
    result.dvv = (profile_scale * profile_scale) * in_path_axes(g.second_derivative);
    return path_status;
}

}  // namespace qvx::geo

// Steps that refine where two lines meet, shared by both forms of the line-line intersection: the foot of a point
// walked to the rounding of the points.

#include <algorithm>
#include <cmath>
#include <optional>

#include "line_intersection_support.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo::intersection {

namespace {

/// The most steps of the walk to a foot.
constexpr int most_foot_steps = 8;
/// The walk to a foot ends with a step below this share of the length tolerance.
constexpr double foot_step_share = 1e-3;

bool within(const StationRange& range, double station) {
    return station >= range[0] && station <= range[1];
}

}  // namespace

std::optional<OnLine> walked_foot(const LineView& line, const StationRange& range, const Vec3& point, double start) {
    if (!within(range, start)) {
        return std::nullopt;
    }
    OnLine foot{start, evaluated_at(line, start)};
    if (is_failure(foot.at.code)) {
        return std::nullopt;
    }
    const double least_step = foot_step_share * QDB_GEOX_GET_DLTOL();
    for (int k = 0; k < most_foot_steps; ++k) {
        const double scale = squared_length(foot.at.tangent);
        if (!(scale > 0)) {
            break;
        }
        const double step = dot(point - foot.at.point, foot.at.tangent) / scale;
        const double station = foot.station + step;
        if (!std::isfinite(station) || !within(range, station)) {
            return std::nullopt;
        }
        const Evaluated at = evaluated_at(line, station);
        if (is_failure(at.code) || !(length(point - at.point) < length(point - foot.at.point))) {
            break;
        }
        foot = {station, at};
        if (std::fabs(step) < least_step) {
            break;
        }
    }
    return foot;
}

}  // namespace qvx::geo::intersection

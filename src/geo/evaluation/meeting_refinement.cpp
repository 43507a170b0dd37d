// Steps that refine where two lines meet, shared by both forms of the line-line intersection: the foot of a point
// walked to the rounding of the points, and the approach to a meeting from a solver run that stopped short of it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "line_intersection_support.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo::intersection {

namespace {

/// The most steps of the approach: each halves the way to a touching point, and a crossing is reached in a few.
constexpr int most_approach_steps = 60;
/// The approach ends with a step below this share of the length tolerance, so that runs from both sides of one
/// touching point end closer than the length tolerance.
constexpr double approach_step_share = 0.25;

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

Meeting approached(const Setting& setting, const Meeting& from, const StationRange& range1,
                   const StationRange& range2) {
    if (!(from.distance > 0)) {
        return from;
    }
    Meeting nearest = from;
    double s1 = from.s1;
    double s2 = from.s2;
    // The side of line 2 the gap lies on, kept from step to step as line 2's normal turns.
    std::optional<Vec3> side;
    double last_distance = std::numeric_limits<double>::infinity();
    bool last_step = false;
    for (int step = 0; step < most_approach_steps; ++step) {
        const Evaluated on1 = evaluated_at(setting.line1, s1);
        if (is_failure(on1.code)) {
            break;
        }
        // Walked from the last foot, the foot stays on the stretch of line 2 the approach works on.
        const std::optional<OnLine> foot = walked_foot(setting.line2, range2, on1.point, s2);
        if (!foot) {
            break;
        }
        const Evaluated& on2 = foot->at;
        s2 = foot->station;
        const Vec3 gap = on1.point - on2.point;
        const double distance = length(gap);
        // Steps toward a meeting bring the lines ever closer; where they part, there is none to approach.
        if (!std::isfinite(distance) || distance > last_distance) {
            break;
        }
        last_distance = distance;
        if (distance < nearest.distance) {
            nearest = {s1, foot->station, distance};
        }
        // Across line 2 only: the walk to the foot ends with a little of the gap along line 2.
        const std::optional<Vec3> along2 = direction_of(on2.tangent);
        const Vec3 offset_vector = along2 ? gap - dot(gap, *along2) * *along2 : gap;
        const std::optional<Vec3> across = direction_of(offset_vector);
        const std::optional<Vec3> tangent = direction_of(on1.tangent);
        if (!across || !tangent) {
            break;
        }
        // The offset is signed by the side, so that it passes through 0 at a crossing.
        const bool same_side = !side || dot(*across, *side) >= 0;
        side = same_side ? *across : -*across;
        const double offset = (same_side ? 1 : -1) * length(offset_vector);
        const double next = std::clamp(s1 - offset / dot(*tangent, *side), range1[0], range1[1]);
        if (!std::isfinite(next) || last_step) {
            break;
        }
        // A small step is still taken and its point weighed: from a run that ended near a crossing it reaches the
        // crossing to the points' rounding, which a call with a tolerance below the length tolerance asks for.
        last_step = std::fabs(next - s1) < approach_step_share * setting.length_tolerance;
        s1 = next;
    }
    return nearest;
}

}  // namespace qvx::geo::intersection

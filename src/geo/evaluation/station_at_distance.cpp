// The station of a line at a given distance from a point.

#include "qvx/geo/evaluation/station_at_distance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "line_search_support.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo {

namespace {

/// The solver's results from this on count as a failure.
constexpr int first_failed_result = 127;

/// Samples taken along each segment when the station at the distance is sought by sign changes.
constexpr int distance_samples = 32;

/// Halvings of a bracket about such a station: far below any length the library resolves.
constexpr int distance_halvings = 40;

/// How much farther from `point` than `distance` the axis `line` follows lies at `station`; none where it cannot be
/// evaluated there.
std::optional<double> beyond_distance(const LineView& line, Options options, const Vec3& point, double distance,
                                      double station) {
    const search::Derivatives at = search::derivatives_along_axis(line, options, station);
    if (is_failure(at.code)) {
        return std::nullopt;
    }
    return length(at.point - point) - distance;
}

/// The station between `low` and `high`, where the excess (`beyond_distance`) changes sign, by halving.
std::optional<double> distance_between(const LineView& line, Options options, const Vec3& point, double distance,
                                       double low, double high, bool low_beyond) {
    for (int k = 0; k < distance_halvings; ++k) {
        const double middle = (low + high) / 2;
        const std::optional<double> excess = beyond_distance(line, options, point, distance, middle);
        if (!excess) {
            return std::nullopt;
        }
        (*excess > 0) == low_beyond ? low = middle : high = middle;
    }
    return (low + high) / 2;
}

/// The station in the given item's domain nearest `start` where the axis `line` follows lies at `distance` from
/// `point`, found from sign changes of the excess between samples of each segment; none if no sample pair brackets
/// one. The distance along the axis changes smoothly also where the axis turns back at a cusp.
std::optional<double> station_at_distance_nearest(const LineView& line, Options options, const Vec3& point,
                                                  double distance, double start) {
    std::vector<double> stations;
    for (const LineSegment& segment : line.geometry->geo) {
        const double from = std::max(segment.s0, line.given->smin);
        const double to = std::min(segment.s1, line.given->smax);
        if (!(from < to)) {
            continue;
        }
        std::optional<double> previous;
        double previous_station = from;
        for (int k = 0; k <= distance_samples; ++k) {
            const double station = from + (to - from) * k / distance_samples;
            const std::optional<double> excess = beyond_distance(line, options, point, distance, station);
            if (excess && previous && (*excess > 0) != (*previous > 0)) {
                if (const auto found =
                        distance_between(line, options, point, distance, previous_station, station, *previous > 0)) {
                    stations.push_back(*found);
                }
            }
            previous = excess;
            previous_station = station;
        }
    }
    if (stations.empty()) {
        return std::nullopt;
    }
    return *std::ranges::min_element(stations, {}, [&](double s) { return std::fabs(s - start); });
}

/// Whether the run on a secondary axis that turns back at a cusp ended at `station` off the distance. The objective's
/// slope scales with the axis's pace and vanishes at a cusp, where a run settles though the distance is reached
/// elsewhere.
bool settled_off_distance(const LineView& line, Options options, const Vec3& point, double distance, double station) {
    // Where the offset varies its cusps are found from samples of the whole line, so the run's end is looked at first.
    if (!follows_offset_axis(line) || (!follows_varying_offset(line) && !follows_axis_with_cusps(line))) {
        return false;
    }
    const std::optional<double> excess = beyond_distance(line, options, point, distance, station);
    return (!excess || std::fabs(*excess) > QDB_GEOX_GET_DLTOL()) && follows_axis_with_cusps(line);
}

}  // namespace

int QDB_GEO_GAXDIST_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    const search::Derivatives at = search::derivatives_along_axis(line_, options_, x[0]);
    if (is_failure(at.code)) {
        return at.code;
    }
    const Vec3 r = at.point - point_;
    const double h = length(r);
    const double w = dot(r, at.first);
    const double d = distance_;
    value = (h - d) * (h - d);
    if (h > QDB_GEOX_GET_DLTOL()) {
        const double stretch = 2 * (1 - d / h);
        gradient[0] = stretch * w;
        hessian[0] = stretch * dot(at.first, at.first) + stretch * dot(r, at.second) + 2 * d * w * w / (h * h * h);
    } else {
        gradient[0] = d - h;
        hessian[0] = 2 * w;
    }
    return eval_code::done;
}

int QDB_GEO_GAXDIST8(const LineView& line, Options options, const Vec3& point, double distance, double& station) {
    // A start, point or distance that is no finite number leaves nothing to search from or for.
    if (!line || line.given->type < 0 || !std::isfinite(station) || !is_finite(point) || !std::isfinite(distance)) {
        return eval_code::failed;
    }
    QDB_GEO_GAXDIST_SOLVER objective(line, options, point, distance);
    std::array<double, 1> x{station};
    const double start = station;
    SolverResult solved =
        QDB_GEOX_SOLVE<1>(objective, options.word(), x, {line.given->smin, line.given->smax}, QDB_GEOX_GET_DLTOL());
    if (solved.status >= first_failed_result) {
        return solved.status <= eval_code::failed ? eval_code::failed : solved.status;
    }
    station = x[0];
    if (settled_off_distance(line, options, point, distance, station)) {
        if (const auto found = station_at_distance_nearest(line, options, point, distance, start)) {
            station = *found;
            solved.status = eval_code::done;
            solved.objective = 0;
        }
    }
    if (tracing(debug_bit::searches)) {
        TraceLine::search("QDB_GEO_GAXDIST", "GLN", line.given->nr, options.word())
            .vector("XYZ=", point)
            .real("DIST=", std::sqrt(solved.objective))
            .real("S=", station)
            .integer("IER=", solved.status, 4)
            .write();
    }
    return solved.status;
}

int QDB_GEO_GAXDIST7(std::span<const int> descriptor, Options options, const Vec3& point, double distance,
                     double& station) {
    return QDB_GEO_GAXDIST8(search::view_of_item(descriptor), options, point, distance, station);
}

namespace {

int in_single_precision(const LineView& line, Options options, const Vec3f& point, float distance, float& station) {
    double wide = station;
    const int code = QDB_GEO_GAXDIST8(line, options, convert<double>(point), distance, wide);
    if (!is_failure(code)) {
        station = static_cast<float>(wide);
    }
    return code;
}

}  // namespace

int QDB_GEO_GAXDIST2(const Line* item, Options options, const Vec3f& point, float distance, float& station) {
    return in_single_precision(view_line(item), options, point, distance, station);
}

int QDB_GEO_GAXDIST1(std::span<const int> descriptor, Options options, const Vec3f& point, float distance,
                     float& station) {
    return in_single_precision(search::view_of_item(descriptor), options, point, distance, station);
}

}  // namespace qvx::geo

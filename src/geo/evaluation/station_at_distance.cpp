// The station of a line at a given distance from a point.

#include "qvx/geo/evaluation/station_at_distance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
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

/// Samples taken along each segment, and each knot span within it, when the station at the distance is sought by
/// sign changes: within a short knot span the line may run far.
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

/// Golden sections of a bracket about the station where the excess comes nearest zero.
constexpr int distance_sections = 40;

/// The station between `low` and `high` where the excess (`beyond_distance`), of the sign `beyond` at the samples,
/// comes nearest zero, by golden sections towards its extreme, with how far off it stays there; none where the axis
/// cannot be evaluated. Where the extreme passes zero, the distance is reached twice between two samples, and the
/// crossing towards `low` is taken, off by 0.
std::optional<std::pair<double, double>> nearest_between(const LineView& line, Options options, const Vec3& point,
                                                         double distance, double low, double high, bool beyond) {
    const auto towards_zero = [&](double station) -> std::optional<double> {
        const std::optional<double> excess = beyond_distance(line, options, point, distance, station);
        return excess ? std::optional(beyond ? *excess : -*excess) : std::nullopt;
    };
    const std::optional<double> station = search::least_between(towards_zero, low, high, distance_sections);
    const std::optional<double> left = station ? towards_zero(*station) : std::nullopt;
    if (!left) {
        return std::nullopt;
    }
    if (*left > 0) {
        return std::pair{*station, *left};
    }
    const std::optional<double> crossing = distance_between(line, options, point, distance, low, *station, beyond);
    return crossing ? std::optional(std::pair{*crossing, 0.0}) : std::nullopt;
}

/// What the samples of the axis `line` follows tell of the distance: every station where it is reached, and where
/// none is, the station where it comes nearest, with how far off it stays there.
struct DistanceScan {
    std::vector<double> reached;
    std::optional<std::pair<double, double>> nearest;
};

/// The stations in the given item's domain where the axis `line` follows lies at `distance` from `point`: sign
/// changes of the excess between samples of each segment placed by halving, and the sample where the excess comes
/// nearest zero without a sign change (a distance reached at an end of the domain, or just touched where the
/// distance along the axis turns) placed by golden sections, counting within the length tolerance. The distance
/// along the axis changes smoothly also where the axis turns back at a cusp.
DistanceScan scan_for_distance(const LineView& line, Options options, const Vec3& point, double distance) {
    DistanceScan scan;
    // A sample where the excess dips towards zero, its size and the neighbouring samples.
    struct Dip {
        double station;
        double off;
        double low;
        double high;
        bool beyond;
    };
    // The samples of every segment in one run, a joint taken once: the distance changes smoothly across the joints,
    // so a distance touched just beyond one lies between the samples on either side.
    std::vector<std::pair<double, double>> samples;
    for (const LineSegment& segment : line.geometry->geo) {
        const double from = std::max(segment.s0, line.given->smin);
        const double to = std::min(segment.s1, line.given->smax);
        if (!(from < to)) {
            continue;
        }
        for (const auto& [low, high] : search::knot_pieces(*line.geometry, from, to)) {
            for (int k = 0; k <= distance_samples; ++k) {
                const double station = low + (high - low) * k / distance_samples;
                if (!samples.empty() && station <= samples.back().first) {
                    continue;
                }
                if (const std::optional<double> excess = beyond_distance(line, options, point, distance, station)) {
                    samples.emplace_back(station, *excess);
                }
            }
        }
    }
    // Every sample nearer the distance than its neighbours: the distance may come nearest beside any of them, and
    // the sample of the least excess may lie beside another, shallower dip than the one between two other samples.
    std::vector<Dip> dips;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const auto& [station, excess] = samples[k];
        if (k > 0 && (excess > 0) != (samples[k - 1].second > 0)) {
            const auto& [before, excess_before] = samples[k - 1];
            if (const auto found =
                    distance_between(line, options, point, distance, before, station, excess_before > 0)) {
                scan.reached.push_back(*found);
            }
        }
        const std::size_t previous = k == 0 ? k : k - 1;
        const std::size_t next = k + 1 == samples.size() ? k : k + 1;
        const double off = std::fabs(excess);
        if (off <= std::fabs(samples[previous].second) && off <= std::fabs(samples[next].second)) {
            dips.push_back(Dip{station, off, samples[previous].first, samples[next].first, excess > 0});
        }
    }
    if (scan.reached.empty()) {
        for (const Dip& dip : dips) {
            std::optional<std::pair<double, double>> nearest =
                dip.low < dip.high ? nearest_between(line, options, point, distance, dip.low, dip.high, dip.beyond)
                                   : std::nullopt;
            // At an end of the domain the sample itself may lie nearer than the sections come.
            if (!nearest || dip.off < nearest->second) {
                nearest = std::pair{dip.station, dip.off};
            }
            if (!scan.nearest || nearest->second < scan.nearest->second) {
                scan.nearest = nearest;
            }
        }
        if (scan.nearest && scan.nearest->second <= QDB_GEOX_GET_DLTOL()) {
            scan.reached.push_back(scan.nearest->first);
        }
    }
    return scan;
}

/// Newton steps on the excess that polish a run's end: more than any run it takes needs near a crossing.
constexpr int polishing_steps = 20;

/// The crossing of the distance about `station`, where the excess is within the length tolerance and changes at
/// `slope` per station: placed by halving between stations a few tolerances off on either side, none where the
/// excess keeps its sign there, as it does where the line only touches the distance.
std::optional<double> crossing_about(const LineView& line, Options options, const Vec3& point, double distance,
                                     double station, double slope) {
    const double reach = 4 * QDB_GEOX_GET_DLTOL() / std::fabs(slope);
    const double low = std::max(station - reach, line.given->smin);
    const double high = std::min(station + reach, line.given->smax);
    const std::optional<double> below = beyond_distance(line, options, point, distance, low);
    const std::optional<double> above = beyond_distance(line, options, point, distance, high);
    if (!below || !above || (*below > 0) == (*above > 0)) {
        return std::nullopt;
    }
    return distance_between(line, options, point, distance, low, high, *below > 0);
}

/// The crossing of the distance near `station`, inside the given item's domain, by Newton steps on the excess; none
/// where they leave the domain or do not come within the length tolerance, or the line only touches the distance
/// there. A run may stop short of the distance by more than that tolerance where the line is fast, as it is beside
/// a short knot span, while the samples of the scan lie too far apart to see the crossing it stopped at.
std::optional<double> polished(const LineView& line, Options options, const Vec3& point, double distance,
                               double station) {
    for (int k = 0; k < polishing_steps; ++k) {
        const search::Derivatives at = search::derivatives_along_axis(line, options, station);
        if (is_failure(at.code)) {
            return std::nullopt;
        }
        const Vec3 r = at.point - point;
        const double h = length(r);
        const double slope = h > 0 ? dot(r, at.first) / h : 0;
        if (std::fabs(h - distance) <= QDB_GEOX_GET_DLTOL()) {
            return slope != 0 ? crossing_about(line, options, point, distance, station, slope) : std::nullopt;
        }
        const double next = station - (h - distance) / slope;
        if (!std::isfinite(next) || next < line.given->smin || next > line.given->smax) {
            return std::nullopt;
        }
        station = next;
    }
    return std::nullopt;
}

/// Whether the solve answering `status` cut its station's step at a bound.
bool held_at_bound(int status) {
    return (status & solver_status::cut_at_bound(0)) != 0;
}

/// Whether the run, answering `status`, ended at `station` off the distance where the distance may be had elsewhere. A
/// run that answered success, was held at a bound or ended flat off the distance is looked at on any line (a run from
/// an end that the objective pushes outwards stays there though the distance is reached inside, and one that creeps
/// towards a distance the line only touches ends flat short of it). The objective's slope vanishes where the point's
/// distance along the line turns (at a foot of the point, where a start clamped to an end lands, and at a farthest
/// point, which a distance just reached touches), so a run settles there, slowly or at once, though the distance is
/// reached elsewhere. On a secondary axis it also scales with the axis's pace and vanishes at a cusp.
bool settled_off_distance(const LineView& line, Options options, const Vec3& point, double distance, double station,
                          int status) {
    const std::optional<double> excess = beyond_distance(line, options, point, distance, station);
    if (excess && std::fabs(*excess) <= QDB_GEOX_GET_DLTOL()) {
        return false;
    }
    if (status == eval_code::done || held_at_bound(status) || (status & solver_status::flat) != 0) {
        return true;
    }
    // Where the offset varies its cusps are found from samples of the whole line, so the cheaper tests come first.
    return follows_offset_axis(line) && follows_axis_with_cusps(line);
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
    if (settled_off_distance(line, options, point, distance, station, solved.status)) {
        DistanceScan scan = scan_for_distance(line, options, point, distance);
        if (const std::optional<double> near_run = polished(line, options, point, distance, station)) {
            scan.reached.push_back(*near_run);
        }
        if (!scan.reached.empty()) {
            station = *std::ranges::min_element(scan.reached, {}, [&](double s) { return std::fabs(s - start); });
            solved.status = eval_code::done;
            solved.objective = 0;
        } else if (scan.nearest && scan.nearest->second * scan.nearest->second < solved.objective) {
            // Never reached: the station where the distance comes closest, not where the run stopped or was held,
            // with the run's answer.
            station = scan.nearest->first;
            solved.objective = scan.nearest->second * scan.nearest->second;
        }
    }
    station = search::within_clamped_domain(line, options, station);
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

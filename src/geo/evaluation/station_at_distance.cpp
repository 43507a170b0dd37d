// The station of a line at a given distance from a point.

#include "qvx/geo/evaluation/station_at_distance.h"

#include <cmath>

#include "line_search_support.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"

namespace qvx::geo {

namespace {

/// The solver's results from this on count as a failure.
constexpr int first_failed_result = 127;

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
    const SolverResult solved = QDB_GEOX_SOLVE<1>(objective, options.word(), x, {line.given->smin, line.given->smax},
                                                  QDB_GEOX_GET_DLTOL());
    if (solved.status >= first_failed_result) {
        return solved.status <= eval_code::failed ? eval_code::failed : solved.status;
    }
    station = x[0];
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

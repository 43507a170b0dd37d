// The station of a line whose tangent passes through a point.

#include "qvx/geo/evaluation/tangent_search.h"

#include <cmath>
#include <limits>

#include "line_search_support.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// A binormal shorter than this marks a straight piece.
constexpr double straight_binormal = 1e-6f;

/// The middle of the segment whose chord's middle has the point most nearly on its line, else the middle of
/// the domain.
double start_station(const LineView& line, Options options, const Vec3& point) {
    const double low = line.given->smin;
    const double high = line.given->smax;
    double start = (low + high) / 2;
    double least = std::numeric_limits<double>::max();
    for (const LineSegment& segment : line.geometry->geo) {
        if (segment.s0 > high || segment.s1 < low || segment.s0 == segment.s1) {
            continue;
        }
        const Vec3 a = search::suppressed(segment.p0, options);
        const Vec3 b = search::suppressed(segment.p1, options);
        const double offset = length(cross(a - b, point - (a + b) / 2.0));
        if (offset < least) {
            least = offset;
            start = (segment.s0 + segment.s1) / 2;
        }
    }
    return start;
}

}  // namespace

int QDB_GEO_GAXTAN_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    value = 0;
    gradient[0] = 0;
    hessian[0] = 0;
    const search::Derivatives at = search::derivatives_along_axis(line_, options_, x[0]);
    if (is_failure(at.code)) {
        return at.code;
    }
    const Vec3 r = point_ - at.point;
    const Vec3 binormal = cross(at.first, at.second);
    const double binormal_length = length(binormal);
    if (binormal_length < straight_binormal) {
        return at.code;
    }
    const Vec3 unit_binormal = binormal / binormal_length;
    const Vec3 c = cross(at.first, r);
    const double g = dot(c, unit_binormal);
    const double g_prime = dot(cross(at.second, r), unit_binormal);
    value = dot(c, c);
    gradient[0] = g * g_prime;
    hessian[0] = g_prime * g_prime;
    return eval_code::done;
}

int QDB_GEO_GAXTAN8(const LineView& line, Options options, const Vec3& point, double& station) {
    // A point or given start that is no finite number leaves nothing to search from or for.
    const bool start_given = options.has(Options::start_value_mode);
    if (!search::searchable(line) || !is_finite(point) || (start_given && !std::isfinite(station))) {
        return eval_code::failed;
    }
    const Vec3 projected = search::suppressed(point, options);
    QDB_GEO_GAXTAN_SOLVER objective(line, options, projected);
    std::array<double, 1> x{start_given ? station : start_station(line, options, projected)};
    const SolverResult solved = QDB_GEOX_SOLVE<1>(objective, options.word(), x, {line.given->smin, line.given->smax},
                                                  QDB_GEOX_GET_DLTOL());
    station = x[0];
    if (tracing(debug_bit::searches)) {
        TraceLine::search("QDB_GEO_GAXTAN", "GLN", line.given->nr, options.word())
            .vector("XYZ=", point)
            .real("S=", station)
            .real("DIST=", std::sqrt(solved.objective))
            .integer("IER=", solved.status, 4)
            .write();
    }
    return solved.status;
}

namespace {

int in_single_precision(const LineView& line, Options options, const Vec3f& point, float& station) {
    double wide = station;
    const int code = QDB_GEO_GAXTAN8(line, options, convert<double>(point), wide);
    if (search::searchable(line)) {
        station = static_cast<float>(wide);
    }
    return code;
}

}  // namespace

int QDB_GEO_GAXTAN2(const Line* item, Options options, const Vec3f& point, float& station) {
    return in_single_precision(view_line(item), options, point, station);
}

int QDB_GEO_GAXTAN1(std::span<const int> descriptor, Options options, const Vec3f& point, float& station) {
    return in_single_precision(search::view_of_item(descriptor), options, point, station);
}

}  // namespace qvx::geo

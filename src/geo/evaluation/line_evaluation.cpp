// The evaluation of a line at one station: station handling, the geometry by type, the frame, the
// secondary axis, the extension beyond the ends, coordinate suppression and the repair of a vanishing
// tangent.

#include "qvx/geo/evaluation/line_evaluation.h"

#include <algorithm>
#include <cmath>

#include "evaluation/axis_visits.h"
#include "evaluation/line_caches.h"
#include "evaluation/line_geometry.h"
#include "qvx/geo/builders/element_frames.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// A station beyond an end by more than this share of the domain is extended.
constexpr double extension_share = 1.0e-5f;
/// A geometry whose stations span less than this is its start point.
constexpr double smallest_span = 1.0e-12f;
/// A tangent whose squared length is below this, on a line that runs at a speed of 1 or more on the whole, is
/// replaced by the mean of two nearby ones...
constexpr double shortest_tangent_squared = 1.0e-8;
/// ...taken this share of the domain ahead and behind.
constexpr double repair_share = 0.1f;
/// A tangent or reference direction shorter than this gives no axis of the beam frame.
constexpr double shortest_direction = 1.0e-8f;
/// The direction code of a beam whose y axis is the reference direction crossed with the tangent.
constexpr int reference_across = 15;

/// The local frame at a point with tangent `tangent`: x along it and z towards `up`, or the beam frame of
/// the given item's local-axis rule.
Frame local_frame(const Line& given, Options options, const Vec3& tangent, const Vec3& up) {
    const int code = given.orient;
    if (options.has(Options::frame_from_tangent) || code <= 0) {
        return QVX_FLIB_GSET_TGXUP8(tangent, up);
    }
    Frame frame{};
    const double tangent_length = length(tangent);
    if (tangent_length > shortest_direction) {
        frame.column(0) = tangent / tangent_length;
    }
    if ((code & element_code::direction) == reference_across) {
        const Vec3& reference = length(given.orient_dir) > shortest_direction ? given.orient_dir : given.tnorm;
        frame.column(1) = cross(reference, frame.column(0));
    } else {
        frame.column(1) = given.orient_dir;
    }
    return QVX_FLIB_GSET_TGBEAM8(frame, code, given.orient_value, default_frame_mode);
}

/// The distance of `station` beyond the nearer end of [start, end] (negative before the start), 0 within
/// `tolerance` of the domain.
double beyond_ends(double station, double start, double end, double tolerance) {
    if (station < start - tolerance) {
        return station - start;
    }
    if (station > end + tolerance) {
        return station - end;
    }
    return 0;
}

void suppress(LinePoint& at, int component) {
    at.point[component] = 0;
    at.tangent[component] = 0;
    at.second_derivative[component] = 0;
}

/// Whether `tangent` is too short for its line to head anywhere: shorter than `shortest_tangent_squared` allows,
/// taken as much smaller as the line runs slower than 1 on the whole, as a NURBS line on a domain far longer
/// than itself does everywhere.
bool stands_still(const LineView& line, const Vec3& tangent) {
    const double squared = squared_length(tangent);
    if (!(squared < shortest_tangent_squared)) {
        return false;
    }
    const double pace = std::min(1.0, mean_speed(line));
    return squared < shortest_tangent_squared * pace * pace;
}

/// The mean of the tangents a tenth of the domain ahead and behind; the second derivative behind.
int repaired_tangent(const Line& geometry, double station, double start, double end, int order, Vec3 up,
                     LinePoint& at) {
    const double step = repair_share * (end - start);
    const GeometryRequest request{order, false, start, {}};
    LinePoint ahead;
    LinePoint behind;
    int code = evaluate_geometry(geometry, std::min(end, station + step), request, up, ahead);
    if (!is_failure(code)) {
        code = evaluate_geometry(geometry, std::max(start, station - step), request, up, behind);
    }
    if (is_failure(code)) {
        return code;
    }
    at.tangent = (ahead.tangent + behind.tangent) / 2.0;
    at.second_derivative = behind.second_derivative;
    return eval_code::done;
}

void trace(const LineView& line, Options options, double station, const Vec3& point, int code) {
    if (tracing(debug_bit::evaluators)) {
        TraceLine("QDB_GEO_GAXIS", "GLN", line.given->nr, line.geometry->type, options.word())
            .real("S=", station)
            .vector("XYZ=", point)
            .integer("IER=", code, 5)
            .write();
    }
}

/// What the caller receives of `at`: the point, and what `request` asks for.
void hand_out(const LinePoint& at, const LineRequest& request, LinePoint& result) {
    result.point = at.point;
    if (request.tangent) {
        result.tangent = at.tangent;
    }
    if (request.second_derivative) {
        result.second_derivative = at.second_derivative;
    }
    if (request.length) {
        result.length = at.length;
    }
    if (request.frame) {
        result.frame = at.frame;
    }
}

}  // namespace

int evaluate_line(const LineView& line, Options options, double station, const LineRequest& request,
                  LinePoint& result, const AxisVisit* outer) {
    result.point = {};
    if (!line || line.given->type < 0 || !std::isfinite(station)) {
        return eval_code::failed;
    }
    const Line& given = *line.given;
    const Line& geometry = *line.geometry;
    const double start = given.smin;
    const double end = given.smax;
    const double sigma = options.clamps() ? std::min(std::max(station, start), end) : station;
    const int order = derivative_count(request, options, line.secondary);

    LinePoint at;
    if (std::abs(geometry.smax - geometry.smin) < smallest_span) {
        if (geometry.geo.empty() || !is_finite(geometry.geo.front().p0)) {
            return eval_code::failed;
        }
        at.point = geometry.geo.front().p0;
        hand_out(at, {request.tangent, request.second_derivative, false, false}, result);
        trace(line, options, station, at.point, eval_code::done);
        return eval_code::done;
    }

    Vec3 up = given.tnorm;
    const GeometryRequest wanted{order, request.length, start,
                                 request.length && !is_nurbs_type(geometry.type) ? length_sums(line)
                                                                                  : std::span<const double>{}};
    int code = evaluate_geometry(geometry, sigma, wanted, up, at);
    if (is_failure(code)) {
        return code;
    }
    // A line whose stored segments hold numbers that are not finite (a damaged record) has no point there.
    if (!is_finite(at.point)) {
        return eval_code::failed;
    }
    if (request.frame) {
        at.frame = local_frame(given, options, at.tangent, up);
    }
    if (line.secondary > 0) {
        code = apply_secondary_axis(line, line.secondary, sigma, at, nullptr, outer);
        if (is_failure(code)) {
            return code;
        }
    }
    if (options.extends()) {
        const double beyond = beyond_ends(station, start, end, extension_share * (end - start));
        if (beyond != 0) {
            at.point = at.point + beyond * at.tangent;
            at.second_derivative = {};
            at.length = at.length + beyond * length(at.tangent);
        }
    }
    if (const std::optional<int> component = options.suppressed_component()) {
        suppress(at, *component);
    }
    if (request.tangent && geometry.type != line_type::straight && stands_still(line, at.tangent)) {
        code = repaired_tangent(geometry, sigma, start, end, order, up, at);
        if (is_failure(code)) {
            return code;
        }
    }
    // Nor has it a derivative, length or frame there that is not finite.
    if (!finite_parts(at, request)) {
        return eval_code::failed;
    }
    hand_out(at, request, result);
    trace(line, options, station, at.point, eval_code::done);
    return eval_code::done;
}

int QDB_GEO_GAXIS8(const LineView& line, Options options, double station, const LineRequest& request,
                   LinePoint& result) {
    return evaluate_line(line, options, station, request, result, nullptr);
}

}  // namespace qvx::geo

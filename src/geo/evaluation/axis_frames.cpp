// A line's Frenet frame and curvature at a station, beside the point, the length and the local frame.

#include "qvx/geo/evaluation/axis_frames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "evaluation/line_caches.h"
#include "evaluation/line_geometry.h"
#include "qvx/geo/evaluation/frenet_frame.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// A tangent shorter than this share of the speed at which its line runs on the whole has no direction for a
/// Frenet frame.
constexpr double shortest_tangent_share = 1.0e-8;

/// How many times the rounding of its points' coordinates a NURBS line's derivatives may carry, beyond what the
/// degree multiplies it by: p for the first derivative and p (p - 1) for the second, as each derivative takes
/// differences of the points over the knots once more. Below degree 2 they are taken as at degree 2. The
/// evaluation takes the derivatives of the knot span moved to its first control point, so what is left is the
/// rounding of the points themselves, which a second difference of three of them doubles twice at most.
constexpr double rounding_allowance = 4;

/// The curvature in the trace: 12 characters with 5 decimals.
constexpr double curvature_format = 12.5;

constexpr AxisRequest every_output{true, true, true, true};

/// The descriptor entries from which one selects the secondary axis.
constexpr std::size_t entries_with_secondary = 4;

void trace(const LineView& line, Options options, double station, const AxisRequest& request,
           const AxisPoint& result, int code) {
    if (!tracing(debug_bit::evaluators)) {
        return;
    }
    TraceLine trace_line("QDB_GEO_GAXISX", "GLN", line.given->nr, line.geometry->type, options.word());
    trace_line.real("S=", station).vector("XYZ=", result.point);
    if (request.length) {
        trace_line.real("AL=", result.length);
    }
    if (request.curvature) {
        trace_line.real("CUR=", result.curvature, curvature_format);
    }
    trace_line.integer("IER=", code, 5).write();
}

/// How an axis evaluation ended: its code, whether the point, length and local frame were written, and
/// whether the curvature and the Frenet frame were.
struct Outcome {
    int code = eval_code::failed;
    bool written = false;
    bool turned = false;
};

/// The length of the line as its points give it: its station range where the stations are lengths along it, a
/// NURBS line's control polygon.
double line_size(const LineView& line) {
    if (is_nurbs_type(line.geometry->type)) {
        return control_polygon(line).length;
    }
    return std::fabs(line.given->smax - line.given->smin);
}

/// The least |r' x r''| at which the line turns: the fixed bound, and also that bound taken of the line as drawn
/// to a length of 1 over a domain of 1, where |r' x r''| is length² / domain³ times as large, when that is less.
/// Where the stations are lengths along the line, that is a curvature turning it by the bound in radians over
/// its whole length. So an arc of radius 1e8 is no straight, nor is a NURBS arc shorter than 1 whose parameter
/// runs slowly, while a straight, whose turning is rounding, stays one; no point answered curved before is
/// answered straight.
double least_turning_of(const LineView& line) {
    const double size = line_size(line);
    const double domain = std::fabs(line.given->smax - line.given->smin);
    if (!(size > 0) || !std::isfinite(size) || !(domain > 0)) {
        return least_turning;
    }
    const double pace = size / domain;
    return least_turning * std::min(1.0, pace * pace / domain);
}

/// The |r' x r''| that rounding alone gives a NURBS line at `at` (its derivatives at `station`): its points'
/// coordinates are rounded to `epsilon` of their size, which the derivatives take up divided by the knot span
/// once and twice, times the degree as above, and by as much as the curve's weight there is smaller than its
/// control points'. A line turning by no more lies within its points' rounding of a straight, as a straight
/// far from the origin; an arc does so only where it bulges from its chord by less than that rounding. 0 for a
/// line of segments, whose derivatives do not come from absolute coordinates.
double rounding_turning(const LineView& line, const LinePoint& at, double station) {
    if (!is_nurbs_type(line.geometry->type)) {
        return 0;
    }
    const std::optional<NurbsRoundingScale> scale = nurbs_rounding_scale(*line.geometry, station);
    if (!scale || !(scale->span > 0)) {
        return 0;
    }
    const double rounding = rounding_allowance * std::numeric_limits<double>::epsilon() *
                            control_polygon(line).largest_coordinate * scale->weight_spread;
    const double degree = std::max(2, line.geometry->degree);
    const double first_rounding = degree / scale->span;
    const double second_rounding = degree * (degree - 1) / (scale->span * scale->span);
    return rounding * (length(at.tangent) * second_rounding + length(at.second_derivative) * first_rounding);
}

Outcome evaluate_axis(const LineView& line, Options options, double station, const AxisRequest& request,
                      AxisPoint& result) {
    if (!line || line.given->type < 0) {
        return {};
    }
    const bool turning = request.curvature || request.frenet;
    LinePoint at;
    const LineRequest wanted{turning, turning, request.length, request.frame};
    const int code = QDB_GEO_GAXIS8(line, options, station, wanted, at);
    if (is_failure(code)) {
        return {as_failure(code)};
    }
    result.point = at.point;
    if (request.length) {
        result.length = at.length;
    }
    if (request.frame) {
        result.frame = at.frame;
    }
    if (turning) {
        // A zero tangent has no direction either where the line has no speed to take a share of.
        const double shortest = mean_speed(line) * shortest_tangent_share;
        const double speed = length(at.tangent);
        if (speed < shortest || speed == 0) {
            return {as_failure(code), true, false};
        }
        const double least = std::max(least_turning_of(line), rounding_turning(line, at, station));
        const FrenetFrame frenet = frenet_frame(at.tangent, at.second_derivative, least);
        // Derivatives beyond any line's (a damaged record) turn it by no number either.
        if (!std::isfinite(frenet.curvature) || !is_finite_matrix(frenet.frame)) {
            return {as_failure(code), true, false};
        }
        if (request.frenet) {
            result.frenet = frenet.frame;
        }
        if (request.curvature) {
            result.curvature = frenet.curvature;
        }
    }
    trace(line, options, station, request, result, code);
    return {code, true, true};
}

/// Narrows what `request` asks for of what `outcome` says was written; a curvature not computed is 0.
void narrow(const AxisPoint& wide, const AxisRequest& request, const Outcome& outcome, AxisPointf& result) {
    if (!outcome.written) {
        return;
    }
    result.point = convert<float>(wide.point);
    if (request.length) {
        result.length = static_cast<float>(wide.length);
    }
    if (request.curvature) {
        result.curvature = outcome.turned ? static_cast<float>(wide.curvature) : 0.0f;
    }
    if (request.frenet && outcome.turned) {
        result.frenet = convert<float>(wide.frenet);
    }
    if (request.frame) {
        result.frame = convert<float>(wide.frame);
    }
}

/// Whether what `outcome` says was written of `request` has a single-precision form.
bool finite_parts(const AxisPointf& narrowed, const AxisRequest& request, const Outcome& outcome) {
    const bool turned = outcome.turned;
    return is_finite(narrowed.point) && (!request.length || std::isfinite(narrowed.length)) &&
           (!request.frame || is_finite_matrix(narrowed.frame)) &&
           (!request.curvature || !turned || std::isfinite(narrowed.curvature)) &&
           (!request.frenet || !turned || is_finite_matrix(narrowed.frenet));
}

/// `request` in double precision, narrowed; with `every` all outputs are computed. What lies beyond the
/// largest float answers 128 with nothing written.
int evaluate_narrowed(const LineView& line, Options options, float station, const AxisRequest& request, bool every,
                      AxisPointf& result) {
    AxisPoint wide;
    const Outcome outcome = evaluate_axis(line, options, station, every ? every_output : request, wide);
    if (!outcome.written) {
        return outcome.code;
    }
    AxisPointf narrowed = result;
    narrow(wide, request, outcome, narrowed);
    if (!finite_parts(narrowed, request, outcome)) {
        return eval_code::failed;
    }
    result = narrowed;
    return outcome.code;
}

}  // namespace

int QDB_GEO_GAXISX8(const LineView& line, Options options, double station, const AxisRequest& request,
                    AxisPoint& result) {
    return evaluate_axis(line, options, station, request, result).code;
}

int QDB_GEO_GAXISX1(std::span<const int> descriptor, Options options, float station, const AxisRequest& request,
                    AxisPointf& result) {
    return evaluate_narrowed(view_line(descriptor), options, station, request,
                             descriptor.size() < entries_with_secondary, result);
}

int QDB_GEO_GAXISX2(const Line* item, Options options, float station, const AxisRequest& request,
                    AxisPointf& result) {
    return QDB_GEO_GAXISX2(view_line(item), options, station, request, result);
}

int QDB_GEO_GAXISX2(const LineView& line, Options options, float station, const AxisRequest& request,
                    AxisPointf& result) {
    return evaluate_narrowed(line, options, station, request, true, result);
}

int QDB_GEO_GAXISX3(const Line* item, int secondary, Options options, float station, const AxisRequest& request,
                    AxisPointf& result) {
    return evaluate_narrowed(view_line(item, secondary), options, station, request, true, result);
}

int QDB_GEO_GAXISX6(const Line* item, int secondary, Options options, double station, const AxisRequest& request,
                    AxisPoint& result) {
    return QDB_GEO_GAXISX8(view_line(item, secondary), options, station, request, result);
}

int QDB_GEO_GAXISX7(std::span<const int> descriptor, Options options, double station, const AxisRequest& request,
                    AxisPoint& result) {
    return QDB_GEO_GAXISX8(view_line(descriptor), options, station, request, result);
}

}  // namespace qvx::geo

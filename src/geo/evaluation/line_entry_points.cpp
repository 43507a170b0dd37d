// The members of the line evaluation that name their line by item or descriptor, choose a secondary axis
// per call, work in single precision or add an eccentric point.

#include <cmath>

#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// The descriptor entries from which one selects the secondary axis.
constexpr std::size_t entries_with_secondary = 4;

constexpr LineRequest every_output{true, true, true, true};

/// The request a single-precision member hands on: everything when it needs more than the tangent.
LineRequest widened(const LineRequest& request) {
    if (request.second_derivative || request.length || request.frame) {
        return every_output;
    }
    return request;
}

/// Narrows the point, and what `request` asks for when `code` is no failure.
void narrow(const LinePoint& wide, int code, const LineRequest& request, LinePointf& result) {
    result.point = convert<float>(wide.point);
    if (is_failure(code)) {
        return;
    }
    if (request.tangent) {
        result.tangent = convert<float>(wide.tangent);
    }
    if (request.second_derivative) {
        result.second_derivative = convert<float>(wide.second_derivative);
    }
    if (request.length) {
        result.length = static_cast<float>(wide.length);
    }
    if (request.frame) {
        result.frame = convert<float>(wide.frame);
    }
}

/// The code of an evaluation narrowed to single precision: 128, with the point at (0, 0, 0), where its point
/// or an output `request` asks for lies beyond the largest float.
int narrowed_code(LinePoint& wide, int code, const LineRequest& request) {
    if (is_failure(code)) {
        return code;
    }
    LinePointf narrowed;
    narrow(wide, code, request, narrowed);
    if (finite_parts(narrowed, request)) {
        return code;
    }
    wide.point = {};
    return eval_code::failed;
}

int evaluate_narrowed(const LineView& line, Options options, float station, const LineRequest& request,
                      LinePointf& result) {
    LinePoint wide;
    const int code = narrowed_code(wide, QDB_GEO_GAXIS8(line, options, station, widened(request), wide), request);
    narrow(wide, code, request, result);
    return code;
}

/// Whether a descriptor's line was not found although it selects a secondary axis: such calls write nothing.
bool missing_with_secondary(std::span<const int> descriptor, const LineView& line) {
    return !line && descriptor.size() >= entries_with_secondary;
}

}  // namespace

int QDB_GEO_GAXIS1(std::span<const int> descriptor, Options options, float station, const LineRequest& request,
                   LinePointf& result) {
    const LineView line = view_line(descriptor);
    if (missing_with_secondary(descriptor, line)) {
        return eval_code::failed;
    }
    return evaluate_narrowed(line, options, station, request, result);
}

int QDB_GEO_GAXIS2(const Line* item, Options options, float station, const LineRequest& request,
                   LinePointf& result) {
    return evaluate_narrowed(view_line(item), options, station, request, result);
}

int QDB_GEO_GAXIS3(const Line* item, int secondary, Options options, float station, const LineRequest& request,
                   LinePointf& result) {
    if (!item) {
        return eval_code::failed;
    }
    return evaluate_narrowed(view_line(item, secondary), options, station, request, result);
}

int QDB_GEO_GAXIS4(std::span<const int> descriptor, Options options, const Vec3f& position,
                   const LineRequest& request, LinePointf& result) {
    const LineView line = view_line(descriptor);
    if (missing_with_secondary(descriptor, line) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return eval_code::failed;
    }
    LinePoint wide;
    const int code = narrowed_code(wide, QDB_GEO_GAXIS8(line, options, position.x, every_output, wide), request);
    LinePointf narrowed;
    narrow(wide, code, every_output, narrowed);
    if (is_failure(code)) {
        result.point = narrowed.point;
        return code;
    }
    narrowed.point = narrowed.point + position.y * narrowed.frame.column(1) + position.z * narrowed.frame.column(2);
    // Eccentricities near the largest float may carry the point beyond it along an inclined frame.
    if (!is_finite(narrowed.point)) {
        return eval_code::failed;
    }
    narrow(wide, code, request, result);
    result.point = narrowed.point;
    return code;
}

int QDB_GEO_GAXIS6(const Line* item, int secondary, Options options, double station, const LineRequest& request,
                   LinePoint& result) {
    if (!item) {
        return eval_code::failed;
    }
    return QDB_GEO_GAXIS8(view_line(item, secondary), options, station, request, result);
}

int QDB_GEO_GAXIS7(std::span<const int> descriptor, Options options, double station, const LineRequest& request,
                   LinePoint& result) {
    const LineView line = view_line(descriptor);
    if (missing_with_secondary(descriptor, line)) {
        return eval_code::failed;
    }
    return QDB_GEO_GAXIS8(line, options, station, request, result);
}

int GLN_TYPE(const Line& item) {
    return item.type;
}

}  // namespace qvx::geo

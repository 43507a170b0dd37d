// The secondary axes of a line: eccentric axes at offsets in the line's frame, and axes replaced by another
// line.

#include <algorithm>
#include <array>

#include "evaluation/axis_visits.h"
#include "evaluation/line_caches.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/secondary_axis_offsets.h"

namespace qvx::geo {

namespace {

/// Whether the visits from `visit` on hold `line` followed along its own secondary axis.
bool visiting(const AxisVisit* visit, const LineView& line) {
    for (; visit; visit = visit->outer) {
        if (visit->geometry == line.geometry && visit->secondary == line.secondary) {
            return true;
        }
    }
    return false;
}

/// Whether `axis` takes an eccentricity from an axis variable of `geometry`.
bool varies(const SecondaryAxis& axis, const Line& geometry) {
    return !geometry.var.empty() && (axis.var1_first > 0 || axis.var2_first > 0);
}

/// Replaces the point and derivatives by those of the replacing line at `station`, extended beyond its ends.
int replace(const LineHandle& replacing, const AxisVisit& here, double station, LinePoint& result) {
    const LineView line = view_line(replacing.get());
    if (visiting(&here, line)) {
        return eval_code::failed;
    }
    LinePoint replaced;
    const int code =
        evaluate_line(line, Options(Options::extend), station, {true, true, false, false}, replaced, &here);
    if (is_failure(code)) {
        return code;
    }
    result.point = replaced.point;
    result.tangent = replaced.tangent;
    result.second_derivative = replaced.second_derivative;
    return eval_code::done;
}

}  // namespace

int apply_secondary_axis(const LineView& line, int secondary, double station, LinePoint& result, const Frame* frame,
                         const AxisVisit* outer) {
    const Line& geometry = *line.geometry;
    const auto axis = std::find_if(geometry.sec.begin(), geometry.sec.end(),
                                   [secondary](const SecondaryAxis& entry) { return entry.id == secondary; });
    if (axis == geometry.sec.end()) {
        return eval_code::done;
    }
    if (axis->ref_nr > 0) {
        const std::array descriptor{geometry.slot, line_kind::axis, axis->ref_nr};
        if (const LineHandle replacing = QDB_GEO_GET_GLN_ITEM(descriptor)) {
            return replace(replacing, {&geometry, secondary, outer}, station, result);
        }
    }
    const Frame axes = frame ? *frame : QVX_FLIB_GSET_TGXUP8(result.tangent, geometry.tnorm);
    const std::span<const AxisVariableSegment> table =
        varies(*axis, geometry) ? variable_table(line) : std::span<const AxisVariableSegment>{};
    // A variable that is not finite, or grows beyond the largest number, gives the axis no point there.
    const Vec3 moved = secondary_axis_point(*axis, table, result.point, axes, station);
    if (!is_finite(moved)) {
        return eval_code::failed;
    }
    result.point = moved;
    return eval_code::done;
}

int QDB_GEO_EVAL_SECONDARY8(const LineView& line, int secondary, double station, LinePoint& result,
                            const Frame* frame) {
    if (!line) {
        return eval_code::failed;
    }
    return apply_secondary_axis(line, secondary, station, result, frame, nullptr);
}

int QDB_GEO_EVAL_SECONDARY1(const LineView& line, int secondary, float station, Vec3f& point, Vec3f& tangent,
                            const Framef* frame) {
    if (!line) {
        return eval_code::failed;
    }
    LinePoint wide;
    wide.point = convert<double>(point);
    wide.tangent = convert<double>(tangent);
    const Frame wide_frame = frame ? convert<double>(*frame) : Frame{};
    const int code = apply_secondary_axis(line, secondary, station, wide, frame ? &wide_frame : nullptr, nullptr);
    if (!is_finite(convert<float>(wide.point))) {
        return eval_code::failed;
    }
    point = convert<float>(wide.point);
    tangent = convert<float>(wide.tangent);
    return code;
}

}  // namespace qvx::geo

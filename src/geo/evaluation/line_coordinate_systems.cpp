// Beam frames along lines, with their reference directions and objects.

#include "qvx/geo/evaluation/line_coordinate_systems.h"

#include <algorithm>
#include <cmath>

#include "qvx/geo/builders/element_frames.h"
#include "qvx/geo/evaluation/area_entry_points.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/point_item.h"

namespace qvx::geo {

namespace {

constexpr double shortest_reference = 1.0e-8f;
/// A reference object closer to the origin than this gives its own direction.
constexpr double touching = 0.01f;

constexpr int across_reference = 15;
constexpr int rule_bits = 31;
constexpr int object_bits = 12;
constexpr int object_line = 4;
constexpr int object_area = 8;
constexpr int per_object = 32;

/// The vector from `origin` to `foot`, or `own` when the foot is closer than `touching`.
Vec3 towards(const Vec3& origin, const Vec3& foot, const Vec3& own) {
    const Vec3 hint = foot - origin;
    return length(hint) < touching ? own : hint;
}

Vec3 line_hint(int number, const Vec3& origin, const Vec3& reference) {
    const int descriptor[] = {number};
    double station = 0;
    if (is_failure(QDB_GEO_GAXLOT7(descriptor, Options(0), origin, station))) {
        return reference;
    }
    LinePoint foot;
    const LineRequest request{false, false, false, true};
    if (is_failure(QDB_GEO_GAXIS7(descriptor, Options(Options::extend), station, request, foot))) {
        return reference;
    }
    return towards(origin, foot.point, foot.frame.column(1));
}

Vec3 area_hint(int number, const Vec3& origin, const Vec3& reference) {
    const int descriptor[] = {number};
    double u = 0;
    double v = 0;
    if (is_failure(QDB_GEO_GARLOT7(descriptor, Options(0), origin, u, v))) {
        return reference;
    }
    AreaPoint foot;
    if (is_failure(QDB_GEO_GAREA7(descriptor, Options(0), u, v, AreaRequest{true, false, false}, foot))) {
        return reference;
    }
    return towards(origin, foot.point, -foot.normal);
}

Vec3 point_hint(int number, const Vec3& origin, const Vec3& reference) {
    const int descriptor[] = {number};
    const auto point = QDB_GEO_GET_GPT_ITEM(descriptor);
    if (!point) {
        return reference;
    }
    return towards(origin, convert<double>(point->coordinates), convert<double>(point->directions[0]));
}

/// `axis` scaled to length 1, however short or long it is; a zero axis, or one that is not finite, stays as
/// it is. The frames expect a unit x axis, and neither a tangent by the station nor a caller's axis need be
/// one.
Vec3 unit_axis(const Vec3& axis) {
    return direction_of(axis).value_or(axis);
}

/// The hint of beam code `code` and the rule word it gives.
struct Hint {
    Vec3 vector;
    int rule = 0;
};

Hint hint_for(int code, const Vec3& reference, const Vec3& origin, const Vec3& x_axis) {
    const int rule = code & rule_bits;
    if ((code & across_reference) == across_reference) {
        return {QDB_GEOX_DVECPROD(reference, x_axis), rule};
    }
    const int object = code / per_object;
    if (object <= 0) {
        return {reference, rule};
    }
    switch (code & object_bits) {
        case object_line:
            return {line_hint(object, origin, reference), rule | object_bits};
        case object_area:
            return {area_hint(object, origin, reference), rule | object_bits};
        default:
            return {point_hint(object, origin, reference), rule | object_bits};
    }
}

}  // namespace

Frame QDB_GEO_GET_LINE_COORDSYST(int code, const Vec3& reference, double rotation, const Vec3& origin,
                                 const Vec3& axis) {
    const Vec3 x_axis = unit_axis(axis);
    const Hint hint = hint_for(code, reference, origin, x_axis);
    Frame frame;
    frame.column(0) = x_axis;
    frame.column(1) = hint.vector;
    frame.column(2) = hint.vector;
    return QVX_FLIB_GSET_TGBEAM8(frame, hint.rule, rotation, default_frame_mode);
}

int QDB_GEO_EVAL_GLN(const Line* item, Options options, double station, Vec3& point, double* length_out, Frame* frame) {
    LinePoint evaluated;
    const LineRequest request{true, false, length_out != nullptr, false};
    const int code = QDB_GEO_GAXIS8(view_line(item), options, station, request, evaluated);
    point = evaluated.point;
    if (is_failure(code)) {
        return code;
    }
    if (length_out) {
        *length_out = evaluated.length;
    }
    if (!frame) {
        return code;
    }
    if (options.has(Options::frame_from_tangent) || item->orient < 1) {
        *frame = QVX_FLIB_GSET_TGXUP8(unit_axis(evaluated.tangent), item->tnorm);
        return code;
    }
    const Vec3 reference = length(item->orient_dir) < shortest_reference ? item->tnorm : item->orient_dir;
    *frame = QDB_GEO_GET_LINE_COORDSYST(item->orient, reference, item->orient_value, point, evaluated.tangent);
    return code;
}

}  // namespace qvx::geo

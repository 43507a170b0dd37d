// The flat entry points on lines: evaluation, perpendicular foot, the refused tangent search and the
// structural polyline.

#include <algorithm>
#include <new>

#include "evaluation/flat_lines.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/evaluation/structural_line_polygons.h"
#include "qvx/q/messages.h"

namespace qvx::geo {

namespace {

constexpr int allocation_failed_message = 10901;
// Enters only the size reported when memory runs out: room for 200 points is reported as 2200
// words.
constexpr int words_per_polygon_point = 11;

/// The axis across the line that the caller receives: the frame's y axis, or the one the line's axis
/// selector names.
Vec3f side_axis(const Framef& frame, int selector, Options options) {
    // This option outranks the line's selector. Otherwise 2 and -2 give the frame's third axis
    // with that sign, -3 the second axis reversed, and any other selector the second axis as it
    // is.
    if (options.has(Options::frame_from_tangent)) {
        return frame.column(1);
    }
    switch (selector) {
        case -2:
            return -frame.column(2);
        case 2:
            return frame.column(2);
        case -3:
            return -frame.column(1);
        default:
            return frame.column(1);
    }
}

/// `station` clamped to the line's domain; whether it moved.
bool clamp_station(const Line& line, float& station) {
    const float start = static_cast<float>(line.smin);
    const float end = static_cast<float>(line.smax);
    // The domain may run downwards, and `std::clamp` needs its lower bound first, so the two ends
    // are ordered here.
    const float clamped = std::clamp(station, std::min(start, end), std::max(start, end));
    const bool moved = clamped != station;
    station = clamped;
    return moved;
}

/// The flag of a structural polyline point as the flat callers read it: the section number and, from bit
/// 13 on, the fourth header value.
int flat_flag(int flag) {
    // Bits 7 to 9 of `flag` move to bits 13 to 15, and the cap of 999 keeps the section number
    // below them. For 5504 = 5 * 1024 + 3 * 128 the result is 5 + 3 * 8192 = 24581.
    return std::min(flag / 1024, 999) + ((flag / 128) & 7) * 8192;
}

/// Room for `capacity` points, or the report of its failure.
bool reserved(StructuralPolygon& polygon, int capacity) {
    try {
        polygon.points.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
        return true;
    } catch (const std::bad_alloc&) {
        q::Message message = q::make_message(allocation_failed_message, "QVX_FLIB_GAX", {}, q::MessageKind::error);
        message.integers = {words_per_polygon_point * capacity};
        q::report_message(message);
        return false;
    }
}

}  // namespace

int QVX_FLIB_GAXIS(int number, int control, std::span<const DefinitionRecord> records, float& station,
                   FlatAxisPoint& result) {
    if (number <= 0) {
        return flat_status::invalid;
    }
    // With `removed`, a line defined from `records` lasts only as long as this object: each return
    // below drops its item and its records again.
    const flat_lines::FlatLine line(number, control, records, flat_lines::Definition::removed);
    if (!line.item()) {
        return flat_status::invalid;
    }
    int status = flat_status::done;
    // When the station is clamped here, `option_word` strips the two station bits, so the
    // evaluation does not handle the station a second time.
    if (flat_lines::clamps(control)) {
        status = clamp_station(*line.item(), station) ? flat_status::remark : flat_status::done;
    }
    const Options options = flat_lines::option_word(control);
    AxisPointf point;
    const AxisRequest request{true, true, true, true};
    if (is_failure(QDB_GEO_GAXISX2(line.item(), options, station, request, point))) {
        return flat_status::invalid;
    }
    result.length = point.length;
    result.point = point.point;
    result.x_axis = point.frame.column(0);
    result.side_axis = side_axis(point.frame, line.item()->plane, options);
    // The curvature vector: the scalar curvature along the second column of the Frenet frame,
    // hence zero where the curvature is zero.
    result.curvature = point.curvature * point.frenet.column(1);
    // A remark comes only from a moved station; evaluation codes short of failure are not passed
    // on.
    return status;
}

int QVX_FLIB_GAXLOT(int number, int control, std::span<const DefinitionRecord> records, const Vec3f& point,
                    float& station, float& distance) {
    if (number <= 0) {
        return flat_status::invalid;
    }
    // With `kept`, a line defined here stays in slot 0 and in the database after the return, so
    // later calls can find it by its number.
    const flat_lines::FlatLine line(number, control, records, flat_lines::Definition::kept);
    if (!line.item()) {
        return flat_status::invalid;
    }
    const int code = QDB_GEO_GAXLOT2(line.item(), flat_lines::option_word(control), point, station, &distance);
    // Tested before the failure codes, so a code with bit 2 or 4 counts as done whatever other
    // bits it has.
    if (code == 0 || (code & 6) != 0) {
        return flat_status::done;
    }
    if (code > eval_code::failed) {
        return flat_status::failed;
    }
    return code == eval_code::failed ? flat_status::invalid : flat_status::done;
}

// Refuses each call with the invalid status; `value` is zeroed for control words up to 256 and
// left untouched above.
int QVX_FLIB_GAXTAN(int control, float& value) {
    if (control <= 256) {
        value = 0;
    }
    return flat_status::invalid;
}

FlatPolygon QVX_FLIB_GAX(int number, int capacity) {
    FlatPolygon result;
    StructuralPolygon polygon;
    // The room is claimed up front so that a lack of memory comes back as a failure code with an
    // empty polygon.
    if (!reserved(polygon, capacity)) {
        result.code = eval_code::failed;
        return result;
    }
    const int descriptor[] = {number};
    result.code = QDB_GEO_GAX1(descriptor, static_cast<std::size_t>(std::max(capacity, 0)), polygon);
    // The length is taken from the flat header, so the polygon's header must have at least as many
    // entries.
    std::copy_n(polygon.header.begin(), result.header.size(), result.header.begin());
    result.points.reserve(polygon.points.size());
    for (const StructuralPoint& point : polygon.points) {
        FlatPolygonPoint& flat = result.points.emplace_back();
        flat.flag = flat_flag(point.flag);
        flat.values = {point.station,    point.point.x,    point.point.y,    point.point.z,
                       point.section[0], point.section[1], point.section[2], point.section[3]};
    }
    result.text = polygon.text;
    return result;
}

}  // namespace qvx::geo

#pragma once

// The flat entry points of the line and area evaluation, in single precision, for callers that name lines
// and areas by number and want a short status instead of the evaluation codes. Two of them can evaluate a
// line that the caller defines on the spot from raw geometry records.
//
// Control word c of `QVX_FLIB_GAXIS` and `QVX_FLIB_GAXLOT`: c / 256 is the number of definition records
// handed in (0 none: the line is looked up by number; negative: no line); c AND 63 is the option word handed
// on to the evaluation (qvx/geo/evaluation/conventions.h). With bit value 2, `QVX_FLIB_GAXIS` clamps the
// station itself and hands the word on without bits 0 and 1.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "qvx/geo/evaluation/record_text.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The statuses of the flat entry points.
namespace flat_status {
inline constexpr int done = 0;
inline constexpr int remark = 1;   ///< done: station clamped, parameters outside the domain, an approximate meeting
inline constexpr int failed = 2;   ///< the operation failed
inline constexpr int invalid = 3;  ///< no such line or area, input not valid, or operation not offered
}  // namespace flat_status

/// A line geometry record handed in by the caller: the control word (read from the first record only), the
/// write position of the record (0 starts the line anew, above 0 appends) and the 22 words of a line
/// geometry record (qvx/geo/storage/record_layouts.h).
struct DefinitionRecord {
    std::int32_t control = 0;
    std::int32_t key = 0;
    std::array<std::int32_t, 22> geometry{};
};
static_assert(sizeof(DefinitionRecord) == 24 * sizeof(std::int32_t));

/// The number of definition records that control word `control` announces (negative: no line).
constexpr int definition_count(int control) {
    return control / 256;
}

/// What `QVX_FLIB_GAXIS` gives at a station.
struct FlatAxisPoint {
    float length = 0;  ///< from the start
    Vec3f point;
    Vec3f x_axis;     ///< the local x axis
    Vec3f side_axis;  ///< the local y axis, or the axis the line's axis selector names
    Vec3f curvature;  ///< curvature times the principal normal
};

/// The line `number` at `station` with control word `control` and, when the word announces them, the
/// definition records `records` (written to slot 0's database as line `number` of kind 31, read, and
/// removed again after the evaluation). With bit value 2 the station is clamped in place to the line's
/// domain (status 1 when it moved). Status 3 for a number below 1, no line or a failed evaluation; the
/// outputs are then not written.
int QVX_FLIB_GAXIS(int number, int control, std::span<const DefinitionRecord> records, float& station,
                   FlatAxisPoint& result);

/// The foot of `point` on line `number` (found or defined as by `QVX_FLIB_GAXIS`, but without clamping):
/// its station (`station` is the start value when the option word asks for one) and distance. Status 0,
/// 2 for a failed search, 3 for no line. The definition records stay in slot 0.
int QVX_FLIB_GAXLOT(int number, int control, std::span<const DefinitionRecord> records, const Vec3f& point,
                    float& station, float& distance);

/// The tangent search is not offered here: status 3 always; `value` becomes 0 when `control` is at most 256.
int QVX_FLIB_GAXTAN(int control, float& value);

/// The crossing of lines `number1` and `number2` near `point`: both feet of the point as start stations,
/// then the intersection of the lines within 1 % of the shorter domain. Status 0, 1 for a near miss (distance
/// above 1 % of that tolerance) or an approximate meeting, 2 for no meeting or a missing line, 3 for
/// negative numbers or control words of 256 and more (`control1` up to 255).
int QVX_FLIB_GAXSCT(int number1, int control1, int number2, int control2, const Vec3f& point, float& station1,
                    float& station2);

/// What `QVX_FLIB_GAREA` writes. `derivatives` holds the normal, then the u and the v derivative.
struct FlatAreaPoint {
    Vec3f point;
    std::array<float, 2> element{};
    std::array<float, 9> derivatives{};
};

/// Bits of the control word of `QVX_FLIB_GAREA`.
namespace flat_area_request {
inline constexpr int normal = 1;       ///< the normal into the first three derivative values
inline constexpr int derivatives = 2;  ///< the u and v derivatives into values 4 to 9
inline constexpr int mark = 4;         ///< the second area-element value set to 1
}  // namespace flat_area_request

/// Area `number` at (u, v): the point and the area element always, the parts of `control` besides; fields
/// not asked for keep their values. Status 0, 1 when a parameter lay outside the domain, 3 for no area or a
/// failed evaluation.
int QVX_FLIB_GAREA(int number, float u, float v, int control, FlatAreaPoint& result);

/// The foot of `point` on area `number`: its parameters and distance. Status 0, 1 when the search reports a
/// boundary or an approximate foot, 2 for a failure, 3 for no area.
int QVX_FLIB_GARLOT(int number, const Vec3f& point, float& u, float& v, float& distance);

/// One point of `QVX_FLIB_GAX`: its flag (the section number min(F / 1024, 999) plus 8192 times the fourth
/// header value (F / 128) AND 7) and station, point and section box.
struct FlatPolygonPoint {
    int flag = 0;
    std::array<float, 8> values{};
};

/// What `QVX_FLIB_GAX` gives: header values 1 to 4 of the structural polyline, its points, its text and the
/// polyline operation's code.
struct FlatPolygon {
    std::array<int, 4> header{};
    std::vector<FlatPolygonPoint> points;
    RecordText text{};
    int code = 0;
};

/// The structural polyline of line `number` with at most `capacity` points and its text
/// (qvx/geo/evaluation/structural_line_polygons.h). When the room for the points cannot be had, the failure
/// is reported (message 10901, routine "QVX_FLIB_GAX", 11 `capacity`) and the polygon stays empty with code 128.
FlatPolygon QVX_FLIB_GAX(int number, int capacity);

}  // namespace qvx::geo

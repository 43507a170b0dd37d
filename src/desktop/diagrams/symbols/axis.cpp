// Structural axes from their QDB element records: the polygon through the element points and the evaluated
// curve pieces.

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include "qvx/g/axis_symbol.h"
#include "qvx/g/base_draw.h"
#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/classes/flat_functions.h"
#include "qvx/q/c_api.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols {
namespace {

constexpr int axis_element_kind = 101;
constexpr int axis_group = 3;
/// The run-time parameter the reading sets, and its value.
constexpr int axis_read_parameter = 1101;
constexpr int axis_read_value = 2;
constexpr int read_buffer_bytes = 2056;
/// Statuses of qvx_qdb_get from this one on are failed reads (2 is the end of the key, 3 no key).
constexpr int first_failed_status = 4;
/// Statuses of qvx_qdb_get up to this one mean a record was read.
constexpr int last_read_status = 1;

/// Room of one element's evaluation, and the entry of the info array that holds its point count.
constexpr std::size_t evaluation_room = 100;
constexpr std::size_t evaluated_count_entry = 4;

/// Byte offsets of the fields the drawing reads: the curve flag and the element point.
constexpr std::size_t curve_flag_byte = 16;
constexpr std::size_t point_x_byte = 56;
constexpr std::size_t point_y_byte = 60;

constexpr float curve_width = 3.0f;
constexpr int curve_colour = 4;

float float_at(const tagQDB_AXIS_ATB& record, std::size_t byte) {
    float value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + byte, sizeof value);
    return value;
}

QVX_Point3d point_of(const tagQDB_AXIS_ATB& record) {
    return {float_at(record, point_x_byte), float_at(record, point_y_byte), 0};
}

/// The evaluated points of the element from `from` to `to`.
void append_curve(const tagQDB_AXIS_ATB& from, const tagQDB_AXIS_ATB& to, std::vector<QVX_Point3d>& curve) {
    std::array<tagQDB_AXIS_ATB, 2> pair = {from, to};
    std::array<p_struct, evaluation_room> points{};
    std::array<int, 5> info{};
    qvx_geo_gaxa_evaln(pair.data(), points.data(), info.data());
    if (float_at(to, curve_flag_byte) == 0) {
        return;
    }
    const int count = std::clamp(info[evaluated_count_entry], 0, static_cast<int>(evaluation_room));
    for (int at = 0; at < count; ++at) {
        const QVX_Point3d point{points[static_cast<std::size_t>(at)].x, points[static_cast<std::size_t>(at)].y, 0};
        if (all_finite({point})) {
            curve.push_back(point);
        }
    }
}

int draw_records(const std::vector<tagQDB_AXIS_ATB>& given, CQvxBaseDraw& drawer, DrawAxisControl control) {
    // An element whose point is not finite has no place on the axis: it is left out as another kind is.
    std::vector<tagQDB_AXIS_ATB> records;
    std::copy_if(given.begin(), given.end(), std::back_inserter(records),
                 [](const tagQDB_AXIS_ATB& record) { return all_finite({point_of(record)}); });
    if (records.size() < 2) {
        return -5;
    }
    std::vector<QVX_Point3d> polygon{point_of(records[0])};
    std::vector<QVX_Point3d> curve;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        polygon.push_back(point_of(records[i + 1]));
        append_curve(records[i], records[i + 1], curve);
    }
    // The last evaluated point is left out of the curve; an empty curve is not drawn.
    if (!curve.empty()) {
        curve.pop_back();
    }
    drawer.setLineWidth(curve_width);
    drawer.setLineColor(curve_colour);
    if (!curve.empty()) {
        drawer.Polyline(static_cast<int>(curve.size()), curve.data());
    }
    drawer.setLineWidth(static_cast<float>(control.lineWidth));
    drawer.setLineColor(control.lineColor);
    drawer.Polyline(static_cast<int>(polygon.size()), polygon.data());
    return 0;
}

/// The element records of an axis; a record shorter than a whole record reads 0 in the words it lacks.
/// `failed` receives the status of a read that failed before the end of the records, else 0.
std::vector<tagQDB_AXIS_ATB> read_records(int database, int axisKey, int skip, int& failed) {
    failed = 0;
    qvx_q_set_param(axis_read_parameter, axis_read_value);
    std::vector<tagQDB_AXIS_ATB> records;
    std::vector<char> buffer(read_buffer_bytes);
    for (int position = 0;; ++position) {
        std::fill(buffer.begin(), buffer.end(), 0);
        int length = read_buffer_bytes;
        const int status = qvx_qdb_get(database, axis_group, axisKey, buffer.data(), &length, position);
        if (status < 0 || status > last_read_status) {
            failed = status >= first_failed_status ? status : 0;
            break;
        }
        int kind = 0;
        std::memcpy(&kind, buffer.data(), sizeof kind);
        if (kind == axis_element_kind && skip == 0) {
            tagQDB_AXIS_ATB& record = records.emplace_back();
            std::memcpy(&record, buffer.data(), sizeof record);
        }
    }
    qvx_qdb_free_ex(database, axis_group, axisKey);
    return records;
}

}  // namespace
}  // namespace qvx::g::symbols

int qvx_DrawAxis(int database, CQvxBaseDraw* drawer, int axisKey, int skip) {
    return qvx_DrawAxis(database, drawer, axisKey, skip, DrawAxisControl{});
}

int qvx_DrawAxis(int database, CQvxBaseDraw* drawer, int axisKey, int skip, DrawAxisControl control) {
    int failed = 0;
    const auto records = qvx::g::symbols::read_records(database, axisKey, skip, failed);
    // A read that failed part way is no axis: it is answered, and nothing is drawn.
    return failed != 0 ? failed : qvx::g::symbols::draw_records(records, *drawer, control);
}

int qvx_DrawAxis(std::vector<tagQDB_AXIS_ATB> records, CQvxBaseDraw* drawer) {
    return qvx_DrawAxis(std::move(records), drawer, DrawAxisControl{});
}

int qvx_DrawAxis(std::vector<tagQDB_AXIS_ATB> records, CQvxBaseDraw* drawer, DrawAxisControl control) {
    const std::vector<tagQDB_AXIS_ATB> consumed = std::move(records);
    return qvx::g::symbols::draw_records(consumed, *drawer, control);
}

// The exported routines of the polylines of lines.

#include "qvx/geo/evaluation/line_polygons.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "exports/forward.h"

using namespace qvx::geo;
using exports::count_of;
using exports::descriptor_of;
using exports::optional_argument;
using exports::store_optional;

namespace {

/// Writes a polyline's points, ROWS values a point (station, point, and the tangent when there are 7 rows
/// or more; further values 0), their flags and number, and the station reached (unless STATION is null).
template <class Real>
void store_polygon(const LinePolygon<Real>& polygon, int* flags, Real* records, int rows, int* count, Real* station) {
    const std::size_t size = count_of(rows);
    for (std::size_t index = 0; index < polygon.points.size(); ++index) {
        const PolygonPoint<Real>& point = polygon.points[index];
        std::span<Real> column(records + index * size, size);
        std::fill(column.begin(), column.end(), Real{0});
        const Real values[] = {point.station,   point.point.x,   point.point.y,  point.point.z,
                               point.tangent.x, point.tangent.y, point.tangent.z};
        const std::size_t taken = size >= 7 ? 7 : std::min<std::size_t>(size, 4);
        std::copy_n(values, taken, column.begin());
        flags[index] = point.flag;
    }
    *count = static_cast<int>(polygon.points.size());
    store_optional(station, polygon.station);
}

/// Writes the polyline of an answer of 0; a count of 0 for too little room, so that no caller pages on.
template <class Real>
void store_answer(int code, const LinePolygon<Real>& polygon, int* flags, Real* records, int rows, int* count,
                  Real* station) {
    if (code == 0) {
        store_polygon(polygon, flags, records, rows, count, station);
    } else if (code == polygon_code::too_few_points) {
        *count = 0;
    }
}

/// The room of a polyline call: the smaller of the flag array and the points the records hold; none when
/// either array is missing, whatever its room says.
std::size_t capacity_of(const int* flags, const int* flag_count, const void* records, const int* columns) {
    if (!flags || !records) {
        return 0;
    }
    return std::min(count_of(*flag_count), count_of(*columns));
}

}  // namespace

/// The adaptive polyline of ITEM (following SECONDARY when positive) into FLAGS (FLAG_COUNT) and RECORDS
/// (ROWS values for each of COLUMNS points), its size into COUNT; STATION (in: where to start, out: where it
/// stopped), TOLERANCE and WINDOW may be null. 0; -2 (nothing written) for a missing line; 128 (nothing
/// written) for a start, tolerance or window bound that is NaN, or a line that cannot be evaluated at a
/// segment end; 256 (COUNT 0, nothing else written) for room for fewer than two points, a missing array
/// among them.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAX8(const Line* item, const int* secondary, const int* options, int* flags,
                                          const int* flag_count, double* records, const int* rows, const int* columns,
                                          int* count, double* station, const double* tolerance,
                                          const double* window) noexcept {
    return exports::guarded([&] {
        std::optional<std::array<double, 2>> stations;
        if (window) {
            stations = std::array<double, 2>{window[0], window[1]};
        }
        const LineView line = *secondary > 0 ? view_line(item, *secondary) : view_line(item);
        LinePolygon<double> polygon;
        const int code =
            QDB_GEO_GAX8(line, Options(*options), capacity_of(flags, flag_count, records, columns), polygon,
                         optional_argument(station), exports::given_tolerance(tolerance), stations);
        store_answer(code, polygon, flags, records, *rows, count, station);
        return code;
    });
}

/// The same in single precision on ITEM, without a window. -1 when the working storage cannot be had.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAX4(const Line* item, const int* secondary, const int* options, int* flags,
                                          const int* flag_count, float* records, const int* rows, const int* columns,
                                          int* count, float* station, const float* tolerance) noexcept {
    return exports::guarded([&] {
        LinePolygon<float> polygon;
        const int code =
            QDB_GEO_GAX4(item, *secondary, Options(*options), capacity_of(flags, flag_count, records, columns), polygon,
                         optional_argument(station), exports::given_tolerance(tolerance));
        store_answer(code, polygon, flags, records, *rows, count, station);
        return code;
    });
}

/// The same for the line the descriptor of LENGTH entries names.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAX3(const int* descriptor, const int* length, const int* secondary,
                                          const int* options, int* flags, const int* flag_count, float* records,
                                          const int* rows, const int* columns, int* count, float* station,
                                          const float* tolerance) noexcept {
    return exports::guarded([&] {
        LinePolygon<float> polygon;
        const int code = QDB_GEO_GAX3(descriptor_of(descriptor, length), *secondary, Options(*options),
                                      capacity_of(flags, flag_count, records, columns), polygon,
                                      optional_argument(station), exports::given_tolerance(tolerance));
        store_answer(code, polygon, flags, records, *rows, count, station);
        return code;
    });
}

/// Points of ITEM at equal station steps (3 values each, room for CAPACITY) from START to END (null: the
/// domain of its geometry); their number into COUNT. 0; 256 for a capacity below 2 and 128 for a null item,
/// with COUNT 0.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS5(const Line* item, float* points, const int* capacity, int* count,
                                            const float* start, const float* end) noexcept {
    *count = 0;
    return exports::guarded([&] {
        std::vector<Vec3f> found;
        // A missing array has no room, whatever its capacity says.
        const std::size_t room = points ? count_of(*capacity) : 0;
        const int code = QDB_GEO_GAXIS5(item, room, found, optional_argument(start), optional_argument(end));
        for (std::size_t index = 0; index < found.size(); ++index) {
            store3(found[index], points + 3 * index);
        }
        *count = static_cast<int>(found.size());
        return code;
    });
}

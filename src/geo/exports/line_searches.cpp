// The exported searches along lines: the station at a distance from a point, the chord with a point in a
// plane, and the integration of length, turning and curvature.

#include <span>

#include "exports/forward.h"
#include "qvx/geo/evaluation/line_integration.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/evaluation/point_segment_intersection.h"
#include "qvx/geo/evaluation/station_at_distance.h"

using namespace qvx::geo;
using exports::descriptor_of;

namespace {

/// A table of ROWS x COLUMNS values at VALUES, or none for a null address.
ColumnTable<float> table_of(float* values, const int* rows, const int* columns) {
    if (!values || !rows || !columns) {
        return {};
    }
    return {std::span(values, exports::count_of(*rows) * exports::count_of(*columns)), *rows};
}

/// The COUNT stations at STATIONS; a missing array has none, whatever the count says.
std::span<const float> stations_of(const float* stations, const int* count) {
    return {stations, stations ? exports::count_of(*count) : 0};
}

}  // namespace

/// The station of line ITEM at DISTANCE from POINT, starting at STATION: the solver's bits, or 128 and more.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXDIST8(const Line* item, const int* options, const double* point,
                                              const double* distance, double* station) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXDIST8(view_line(item), Options(*options), load3(point), *distance, *station);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXDIST8` in single precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXDIST2(const Line* item, const int* options, const float* point,
                                              const float* distance, float* station) noexcept {
    return exports::guarded(
        [&] { return QDB_GEO_GAXDIST2(item, Options(*options), load3(point), *distance, *station); });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXDIST2` on the line the descriptor of LENGTH entries names.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXDIST1(const int* descriptor, const int* length, const int* options,
                                              const float* point, const float* distance, float* station) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXDIST1(descriptor_of(descriptor, length), Options(*options), load3(point), *distance,
                                *station);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXDIST1` in double precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXDIST7(const int* descriptor, const int* length, const int* options,
                                              const double* point, const double* distance, double* station) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXDIST7(descriptor_of(descriptor, length), Options(*options), load3(point), *distance,
                                *station);
    });
}

/// The foot of POINT on the line the descriptor of LENGTH entries names: its STATION (the start value in the
/// start-value mode) and DISTANCE (may be null). The solver's bits, or 128 and more.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXLOT1(const int* descriptor, const int* length, const int* options,
                                             const float* point, float* station, float* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXLOT1(descriptor_of(descriptor, length), Options(*options), load3(point), *station,
                               distance);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXLOT1` in double precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXLOT7(const int* descriptor, const int* length, const int* options,
                                             const double* point, double* station, double* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXLOT7(descriptor_of(descriptor, length), Options(*options), load3(point), *station,
                               distance);
    });
}

/// Stations S1 and S2 of the line the descriptor names, CHORD apart, whose chord point at FRACTION lies in the
/// plane through PLANE_POINT with NORMAL; S1 holds the start. The solver's bits, or 128.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT1(const int* descriptor, const int* length, const int* options,
                                                  const float* plane_point, const float* normal, const float* chord,
                                                  const float* fraction, float* s1, float* s2) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXPSEGMENT1(descriptor_of(descriptor, length), Options(*options), load3(plane_point),
                                    load3(normal), *chord, *fraction, *s1, *s2);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT1` in double precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT8(const int* descriptor, const int* length, const int* options,
                                                  const double* plane_point, const double* normal,
                                                  const double* chord, const double* fraction, double* s1,
                                                  double* s2) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXPSEGMENT8(descriptor_of(descriptor, length), Options(*options), load3(plane_point),
                                    load3(normal), *chord, *fraction, *s1, *s2);
    });
}

/// Arc length, turning and curvature of line ITEM at COUNT STATIONS into RESULTS (ROWS x COLUMNS, column by
/// column); ORDER (null: 4), POINTS and TANGENTS (null: none) optional. 0, or 128.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(const Line* item, const float* stations, const int* count,
                                                   float* results, const int* rows, const int* columns,
                                                   const int* order, float* points, const int* point_rows,
                                                   const int* point_columns, float* tangents,
                                                   const int* tangent_rows, const int* tangent_columns) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXINTEGRATE2(item, stations_of(stations, count), table_of(results, rows, columns),
                                     exports::optional_argument(order), table_of(points, point_rows, point_columns),
                                     table_of(tangents, tangent_rows, tangent_columns));
    });
}

/// `QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2` on the line the descriptor of LENGTH entries names.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE1(const int* descriptor, const int* length, const float* stations,
                                                   const int* count, float* results, const int* rows,
                                                   const int* columns, const int* order, float* points,
                                                   const int* point_rows, const int* point_columns, float* tangents,
                                                   const int* tangent_rows, const int* tangent_columns) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXINTEGRATE1(descriptor_of(descriptor, length), stations_of(stations, count),
                                     table_of(results, rows, columns), exports::optional_argument(order),
                                     table_of(points, point_rows, point_columns),
                                     table_of(tangents, tangent_rows, tangent_columns));
    });
}

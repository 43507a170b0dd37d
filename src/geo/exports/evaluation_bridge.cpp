// The bridge entries of the flat functions: each names its item by a descriptor of three entries (slot, kind,
// number), takes every argument by address and calls one evaluation routine, whose status it answers
// unchanged. The names ending in 4 work in single precision, those ending in 8 in double precision.

#include "exports/evaluation_bridge.h"

#include <algorithm>
#include <array>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/evaluation/alignment_derivation.h"
#include "qvx/geo/evaluation/area_entry_points.h"
#include "qvx/geo/evaluation/record_text.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

/// The entries of an item descriptor.
constexpr int item_entries = 3;

/// The length of the caller's text as the routines take it: none for a negative one, and none without a text,
/// whose length may then be absent too.
int text_length_of(const char* text, const int* length) {
    return text ? std::max(*length, 0) : 0;
}

/// The descriptor of `item` with secondary axis `secondary` as its fourth entry.
std::array<int, 4> with_secondary(const int* item, int secondary) {
    return {item[0], item[1], item[2], secondary};
}

/// Values a point of the flat callers' parameter grids, and of the grid routine's own array.
constexpr std::size_t grid_point_values = 4;
constexpr std::size_t packed_values = 3;

/// A count read once to size an array; none for a negative one.
int capacity_of(const int* count) {
    return std::max(*count, 0);
}

template <class Real, std::size_t N>
void store_values(const std::array<Real, N>& values, Real* target) {
    std::copy(values.begin(), values.end(), target);
}

}  // namespace

QVX_GEO_API void QDB_GEOG_FINALIZE(const int* slot) noexcept {
    QDB_GEO_mp_QDB_GEO_FINALIZE(slot);
}

// Alignment elements: the five break stations of the completed element, and the status.

QVX_GEO_API void QDB_GEOG_GAXD_NEWS(tagQDB_GAXD_ATB* pair, double* values, int* status) noexcept {
    *status = guarded([&] {
        const ElementDerivation derivation = QDB_GEO_GAXD_NEWS(pair[0], pair[1]);
        store_values(derivation.breakpoints, values);
        return derivation.status;
    });
}

QVX_GEO_API void QDB_GEOG_GAXA_NEWS(tagQDB_AXIS_ATB* pair, float* values, int* status) noexcept {
    *status = guarded([&] {
        const ElementDerivationf derivation = QDB_GEO_GAXA_NEWS(pair[0], pair[1]);
        store_values(derivation.breakpoints, values);
        return derivation.status;
    });
}

QVX_GEO_API void QDB_GEOG_GAXG_NEWS(const int* plane_code, tagQDB_GAXD_ATB* pair, double* values,
                                    int* status) noexcept {
    *status = guarded([&] {
        const ElementDerivation derivation = QDB_GEO_GAXG_NEWS(*plane_code, pair[0], pair[1]);
        store_values(derivation.breakpoints, values);
        return derivation.status;
    });
}

// Points

/// VALUES (nine reals, the point's three directions) may be null.
QVX_GEO_API int QDB_GEOG_GPT(const int* item, float* coordinates, float* values) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GPT1(item, &item_entries, coordinates, values);
}

/// BLOCK: 20 reals; TEXT_LENGTH characters of text (a negative length counts as none).
QVX_GEO_API int QDB_GEOG_GPT_PROPERTIES(const int* item, int* integers, float* block, int* a, int* b, char* text,
                                        const int* text_length) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(item, &item_entries, integers, block, a, b, text,
                                                text_length_of(text, text_length));
}

QVX_GEO_API int QDB_GEOG_FIND_GPT(const int* slot, const float* coordinates, const float* tolerance,
                                  int* number) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(slot, coordinates, tolerance, number, nullptr);
}

// Line queries

/// The line's type code, -1 for a missing line.
QVX_GEO_API int QDB_GEOG_GLN_TYPE(const int* item) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GLN_TYPE1(item, &item_entries);
}

/// Every output may be null.
QVX_GEO_API int QDB_GEOG_GLN_PROPERTIES(const int* item, float* start, float* end, float* start_point, float* end_point,
                                        float* length, float* z_reference, int* segments) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GLN_PROPERTIES1(item, &item_entries, start, end, start_point, end_point, length,
                                                z_reference, segments);
}

/// A and B: 12 integers each.
QVX_GEO_API int QDB_GEOG_SLN_PROPERTIES(const int* item, int* a, int* b, int* c, float* d, float* e, char* text,
                                        const int* text_length) noexcept {
    const int block = 12;
    return QDB_GEO_0_mp_QDB_GEO_SLN_PROPERTIES1(item, &item_entries, a, &block, b, &block, c, d, e, text,
                                                text_length_of(text, text_length));
}

QVX_GEO_API int QDB_GEOG_GET_GLN_STRAIGHT(const int* item, const int* mode, float* start, float* end) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GET_GLN_STRAIGHT1(item, &item_entries, mode, start, end);
}

QVX_GEO_API int QDB_GEOG_GET_GLN_CIRCLE(const int* item, const int* mode, float* first, float* second, float* third,
                                        float* radius, float* fourth) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GET_GLN_CIRCLE1(item, &item_entries, mode, first, second, third, radius, fourth);
}

/// POINT_COUNT and KNOT_COUNT give the room (4 reals a control point) and receive the counts.
QVX_GEO_API int QDB_GEOG_GET_GLN_NURBS(const int* item, const int* mode, int* degree, float* points, int* point_count,
                                       float* knots, int* knot_count) noexcept {
    const int point_capacity = capacity_of(point_count);
    const int knot_capacity = capacity_of(knot_count);
    return QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(item, &item_entries, mode, degree, points, &point_capacity, point_count,
                                               knots, &knot_capacity, knot_count);
}

// Line evaluation. Outputs after the point may be null.

QVX_GEO_API int X_QDB_GEO_GAXIS_4(const int* item, const int* mode, const float* station, float* point, float* tangent,
                                  float* second, float* length, float* axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAXIS1(item, &item_entries, mode, station, point, tangent, second, length, axes);
}

QVX_GEO_API int X_QDB_GEO_GAXIS_8(const int* item, const int* mode, const double* station, double* point,
                                  double* tangent, double* second, double* length, double* axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAXIS7(item, &item_entries, mode, station, point, tangent, second, length, axes);
}

/// SECONDARY: 1 to 26 for the secondary axis A to Z; the caller's descriptor is not changed.
QVX_GEO_API int X_QDB_GEO_GAXISS_4(const int* item, const int* secondary, const int* mode, const float* station,
                                   float* point, float* tangent, float* second, float* length, float* axes) noexcept {
    const std::array<int, 4> descriptor = with_secondary(item, *secondary);
    const int entries = static_cast<int>(descriptor.size());
    return QDB_GEO_0_mp_QDB_GEO_GAXIS1(descriptor.data(), &entries, mode, station, point, tangent, second, length,
                                       axes);
}

QVX_GEO_API int X_QDB_GEO_GAXISS_8(const int* item, const int* secondary, const int* mode, const double* station,
                                   double* point, double* tangent, double* second, double* length,
                                   double* axes) noexcept {
    const std::array<int, 4> descriptor = with_secondary(item, *secondary);
    const int entries = static_cast<int>(descriptor.size());
    return QDB_GEO_0_mp_QDB_GEO_GAXIS7(descriptor.data(), &entries, mode, station, point, tangent, second, length,
                                       axes);
}

/// A: the length from the start; B: the curvature; FIRST_AXES: the Frenet frame; SECOND_AXES: the local frame.
QVX_GEO_API int X_QDB_GEO_GAXISX_4(const int* item, const int* mode, const float* station, float* point, float* a,
                                   float* b, float* first_axes, float* second_axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAXISX1(item, &item_entries, mode, station, point, a, b, first_axes, second_axes);
}

QVX_GEO_API int X_QDB_GEO_GAXISX_8(const int* item, const int* mode, const double* station, double* point, double* a,
                                   double* b, double* first_axes, double* second_axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAXISX7(item, &item_entries, mode, station, point, a, b, first_axes, second_axes);
}

/// MODE: the secondary axis, SECOND_MODE the option word of the polyline; FLAGS: COLUMNS integers; POINTS:
/// ROWS x COLUMNS reals.
QVX_GEO_API int QDB_GEOG_GAX3(const int* item, const int* mode, const int* second_mode, int* flags, float* points,
                              const int* rows, const int* columns, int* count, float* start,
                              const float* tolerance) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAX3(item, &item_entries, mode, second_mode, flags, columns, points, rows, columns,
                                     count, start, tolerance);
}

// Searches along lines

/// The station is set to 0 before the search; DISTANCE may be null.
QVX_GEO_API int X_QDB_GEO_GAXLOT_4(const int* item, const int* mode, const float* point, float* station,
                                   float* distance) noexcept {
    *station = 0;
    return QDB_GEO_1_mp_QDB_GEO_GAXLOT1(item, &item_entries, mode, point, station, distance);
}

QVX_GEO_API int X_QDB_GEO_GAXLOT_8(const int* item, const int* mode, const double* point, double* station,
                                   double* distance) noexcept {
    *station = 0;
    return QDB_GEO_1_mp_QDB_GEO_GAXLOT7(item, &item_entries, mode, point, station, distance);
}

/// STATION: the start value in, the result out.
QVX_GEO_API int X_QDB_GEO_GAXDIST_4(const int* item, const int* mode, const float* point, const float* distance,
                                    float* station) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXDIST1(item, &item_entries, mode, point, distance, station);
}

QVX_GEO_API int X_QDB_GEO_GAXDIST_8(const int* item, const int* mode, const double* point, const double* distance,
                                    double* station) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXDIST7(item, &item_entries, mode, point, distance, station);
}

/// The plane through SEGMENT_START with normal SEGMENT_END; A the chord, B the fraction, C and D the stations.
QVX_GEO_API int X_QDB_GEO_GAXPSEGMENT_4(const int* item, const int* mode, const float* segment_start,
                                        const float* segment_end, const float* a, const float* b, float* c,
                                        float* d) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT1(item, &item_entries, mode, segment_start, segment_end, a, b, c, d);
}

QVX_GEO_API int X_QDB_GEO_GAXPSEGMENT_8(const int* item, const int* mode, const double* segment_start,
                                        const double* segment_end, const double* a, const double* b, double* c,
                                        double* d) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT8(item, &item_entries, mode, segment_start, segment_end, a, b, c, d);
}

/// STATION: the start value in, the crossing out; SECOND: the distance (may be null).
QVX_GEO_API int X_QDB_GEO_GAXPLANE_4(const int* item, const int* mode, const float* plane_point,
                                     const float* plane_normal, float* station, float* second) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXPLANE1(item, &item_entries, mode, plane_point, plane_normal, station, second);
}

QVX_GEO_API int X_QDB_GEO_GAXPLANE_8(const int* item, const int* mode, const double* plane_point,
                                     const double* plane_normal, double* station, double* second) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXPLANE7(item, &item_entries, mode, plane_point, plane_normal, station, second);
}

/// TABLE: rows of four reals (distance, station on each line, class); ROWS: the room in, the rows written out;
/// VALUE: the tolerance.
QVX_GEO_API int X_QDB_GEO_GAXSCT_4(const int* first, const int* second, const int* mode, float* table, int* rows,
                                   const float* value) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXSCT1(first, &item_entries, second, &item_entries, mode, table, rows, value);
}

QVX_GEO_API int X_QDB_GEO_GAXSCT_8(const int* first, const int* second, const int* mode, double* table, int* rows,
                                   const double* value) noexcept {
    return QDB_GEO_1_mp_QDB_GEO_GAXSCT7(first, &item_entries, second, &item_entries, mode, table, rows, value);
}

// Areas

/// The area's type code, -1 for a missing area.
QVX_GEO_API int QDB_GEOG_GAR_TYPE(const int* item) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAR_TYPE1(item, &item_entries);
}

/// The five reals are the domain (u min, u max, v min, v max) and parameter 0; FIRST_AXES the area's axes,
/// POINT its origin, SECOND_AXES its box (six reals); those three may be null.
QVX_GEO_API int QDB_GEOG_GAR_PROPERTIES(const int* item, int* type, float* r1, float* r2, float* r3, float* r4,
                                        float* r5, float* first_axes, float* point, float* second_axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAR_PROPERTIES1(item, &item_entries, type, r1, r2, r3, r4, r5, first_axes, point,
                                                second_axes);
}

/// BLOCK: the five values of the area's first record (of a room of 12); A the integer, B the real, C three
/// reals; TEXT_LENGTH characters of text, written only for a length above 1. Each output may be null.
QVX_GEO_API int QDB_GEOG_SAR_PROPERTIES(const int* item, int* block, int* a, float* b, float* c, char* text,
                                        const int* text_length) noexcept {
    return guarded([&] {
        StructuralAreaValues values;
        const int code = QDB_GEO_SAR_PROPERTIES1(std::span(item, item_entries), values);
        if (code != 0) {
            return code;
        }
        if (block) {
            store_values(values.values, block);
        }
        store_optional(a, values.integer);
        store_optional(b, values.real);
        if (c) {
            store_values(values.reals, c);
        }
        if (const int length = text_length_of(text, text_length); length > 1) {
            copy_text(values.text, text, count_of(length));
        }
        return code;
    });
}

QVX_GEO_API int X_QDB_GEO_GAREA0_4(const int* item, const int* mode, float* point, float* axes, float* value) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAREA0(item, &item_entries, mode, point, axes, value);
}

/// Outputs after the point may be null: AXES the normal and the derivatives, VALUE the area element,
/// SECOND_AXES the second derivatives.
QVX_GEO_API int X_QDB_GEO_GAREA_4(const int* item, const int* mode, const float* u, const float* v, float* point,
                                  float* axes, float* value, float* second_axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAREA1(item, &item_entries, mode, u, v, point, axes, value, second_axes);
}

QVX_GEO_API int X_QDB_GEO_GAREA_8(const int* item, const int* mode, const double* u, const double* v, double* point,
                                  double* axes, double* value, double* second_axes) noexcept {
    return QDB_GEO_0_mp_QDB_GEO_GAREA7(item, &item_entries, mode, u, v, point, axes, value, second_axes);
}

/// U and V: the start values in, the foot's parameters out; DISTANCE may be null.
QVX_GEO_API int X_QDB_GEO_GARLOT_4(const int* item, const int* mode, const float* point, float* u, float* v,
                                   float* distance) noexcept {
    return QDB_GEO_2_mp_QDB_GEO_GARLOT1(item, &item_entries, mode, point, u, v, distance);
}

QVX_GEO_API int X_QDB_GEO_GARLOT_8(const int* item, const int* mode, const double* point, double* u, double* v,
                                   double* distance) noexcept {
    return QDB_GEO_2_mp_QDB_GEO_GARLOT7(item, &item_entries, mode, point, u, v, distance);
}

/// Projects line LINE onto area AREA as the line TARGET names; OFFSET (two reals) and EXTENSION may be null.
QVX_GEO_API int X_QDB_GEO_GARPRO_4(const int* area, const int* line, const int* mode, const int* target,
                                   const float* offset, const float* extension) noexcept {
    return QDB_GEO_2_mp_QDB_GEO_GARPRO1(area, &item_entries, line, &item_entries, mode, target, offset, extension);
}

/// GRID: room for COUNT_U x COUNT_V points of four values, u fastest, of which the first three are the point's
/// (the room in, the counts given out). The fourth value of each point is left as it was.
QVX_GEO_API int QDB_GEOG_GET_GAR_PGRID(const int* item, const int* mode, float* grid, int* count_u,
                                       int* count_v) noexcept {
    const int room_u = capacity_of(count_u);
    const int room_v = capacity_of(count_v);
    return guarded([&] {
        // The grid routine writes three values a point: the caller's points go through a packed copy, so that
        // whatever it does not write stays as the caller had it.
        const std::size_t size = grid ? static_cast<std::size_t>(room_u) * static_cast<std::size_t>(room_v) : 0;
        std::vector<float> packed(size * packed_values);
        for (std::size_t k = 0; k < size; ++k) {
            std::copy_n(grid + k * grid_point_values, packed_values, packed.begin() + k * packed_values);
        }
        // An array with room for no point goes as it is, so that the routine still limits each count to its room.
        float* points = size == 0 ? grid : packed.data();
        const int code =
            QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(item, &item_entries, mode, points, &room_u, &room_v, count_u, count_v);
        for (std::size_t k = 0; k < size; ++k) {
            std::copy_n(packed.begin() + k * packed_values, packed_values, grid + k * grid_point_values);
        }
        return code;
    });
}

/// CONTROL_POINTS: four reals each, COUNT_U x COUNT_V; the knot arrays KNOT_COUNT_U and KNOT_COUNT_V long; every
/// count the room in and the count given out.
QVX_GEO_API int QDB_GEOG_GET_GAR_NURBS(const int* item, const int* mode, int* degree_u, int* degree_v,
                                       float* control_points, int* count_u, int* count_v, float* knots_u,
                                       int* knot_count_u, float* knots_v, int* knot_count_v) noexcept {
    const int room_u = capacity_of(count_u);
    const int room_v = capacity_of(count_v);
    const int knot_room_u = capacity_of(knot_count_u);
    const int knot_room_v = capacity_of(knot_count_v);
    return QDB_GEO_2_mp_QDB_GEO_GET_GAR_NURBS1(item, &item_entries, mode, degree_u, degree_v, control_points, &room_u,
                                               &room_v, count_u, count_v, knots_u, &knot_room_u, knot_count_u, knots_v,
                                               &knot_room_v, knot_count_v);
}

/// TABLE: TABLE_COLUMNS rows of four integers; POINTS: POINT_COUNT points of three reals.
QVX_GEO_API int QDB_GEOG_GARBOUND(const int* item, const int* mode, const float* tolerance, int* table,
                                  const int* table_columns, float* points, const int* point_count, int* count1,
                                  int* count2) noexcept {
    const int table_room = capacity_of(table_columns);
    const int point_room = capacity_of(point_count);
    return QDB_GEO_0_mp_QDB_GEO_GARBOUND1(item, &item_entries, mode, tolerance, table, &table_room, points, &point_room,
                                          count1, count2);
}

/// INTEGERS: INTEGER_COUNT of them; POINTS: POINT_COUNT points of three reals.
QVX_GEO_API int QDB_GEOG_GARSHELL(const int* item, const int* mode, const float* tolerance, int* integers,
                                  const int* integer_count, float* points, const int* point_count, int* count1,
                                  int* count2) noexcept {
    const int integer_room = capacity_of(integer_count);
    const int point_room = capacity_of(point_count);
    return QDB_GEO_0_mp_QDB_GEO_GARSHELL1(item, &item_entries, mode, tolerance, integers, &integer_room, points,
                                          &point_room, count1, count2);
}

// Frame rotation

QVX_GEO_API void X_QDB_GEO_GSET_ROTP_4(float* matrix, const float* first, const float* second,
                                       const int* axis_code) noexcept {
    QDB_GEO_X_mp_QDB_GEO_GSET_ROTP(matrix, first, second, axis_code);
}

QVX_GEO_API void X_QDB_GEO_GSET_ROTP_8(double* matrix, const double* first, const double* second,
                                       const int* axis_code) noexcept {
    QDB_GEO_X_mp_QDB_GEO_GSET_ROTP8(matrix, first, second, axis_code);
}

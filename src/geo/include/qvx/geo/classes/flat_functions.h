#pragma once

// The procedural interface of the geometry library: free functions that work on the database geometry of a
// data slot (points, lines, axes, areas) by item number rather than through the curve classes.
//
// - A data slot is 0 to 99; prepare it with `qvx_geo_initialize`, release it with `qvx_geo_finalize` or
//   `qvx_geo_data_free`.
// - An item descriptor `item[3]` is (slot, list, number). Lists: 31 lines (numbers above 1,000,000 are axes,
//   list 3), 32 areas (5 above 1,000,000), 30 points; a list of 0 is chosen by the number.
// - Each geometric function has a single-precision form and, where shown, a double-precision twin.
//   Arrays written [][3] are rows of three values; a 3 x 3 matrix is three rows, one local axis each.
// - Results are statuses: 0 (or a value below 128) success, 128 a missing item, 256 an area without the
//   requested data; other codes are those of the routine called. The mode words and the unnamed values are
//   those of the routines named beside each function (docs/geometry-evaluation.md, geometry-builders.md).
// - Outputs that a shorter overload lacks are not computed or written.
// - Texts come back without trailing blanks and ended by a zero character, at most length - 1 characters.
// - Calls into the library are serialised by the caller: the routines share the slots' state.

#include <cstdint>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/builders/area_definition.h"

/// A line's type code: 0 straight, 1 arcs, 2 alignment, 3 spline, 4 segments, 5 to 7 NURBS; -1 none.
enum QVX_GEO_GLN_TYPE_ENUM : std::int32_t {
    QVX_GEO_GLN_MISSING = -1,
    QVX_GEO_GLN_STRAIGHT = 0,
    QVX_GEO_GLN_ARCS = 1,
    QVX_GEO_GLN_ALIGNMENT = 2,
    QVX_GEO_GLN_SPLINE = 3,
    QVX_GEO_GLN_SEGMENTS = 4,
    QVX_GEO_GLN_NURBS = 5,
    QVX_GEO_GLN_RATIONAL_NURBS = 6,
    QVX_GEO_GLN_RATIONAL_NURBS_7 = 7,
};

/// An area's type code: 0 plane, 3, 7 and 8 NURBS, 4 to 6 Coons patches, 11 rotation, 12 sweep; -1 none.
enum QVX_GEO_GAR_TYPE_ENUM : std::int32_t {
    QVX_GEO_GAR_MISSING = -1,
    QVX_GEO_GAR_PLANE = 0,
    QVX_GEO_GAR_NURBS = 3,
    QVX_GEO_GAR_COONS_4 = 4,
    QVX_GEO_GAR_COONS_5 = 5,
    QVX_GEO_GAR_COONS_6 = 6,
    QVX_GEO_GAR_NURBS_7 = 7,
    QVX_GEO_GAR_RATIONAL_NURBS = 8,
    QVX_GEO_GAR_ROTATION = 11,
    QVX_GEO_GAR_SWEEP = 12,
};

/// One axis-variable definition in the database's single-precision layout: the name (16 characters), then
/// the words of an axis-variable record.
struct tagQDB_AXIS_PRP {
    char name[16];
    std::int32_t words[32];
};
static_assert(sizeof(tagQDB_AXIS_PRP) == 144);

using qvx::geo::atb_dpoints;
using qvx::geo::atb_gpoints;
using qvx::geo::p_struct;
using qvx::geo::tagQDB_AREA;
using qvx::geo::tagQDB_AXIS_ATB;
using qvx::geo::tagQDB_GAXD_ATB;

// Slots

void qvx_geo_initialize(int slot, int axis_convention[4], int option1, int option2);
void qvx_geo_finalize(int slot);
void qvx_geo_data_init(int slot);
void qvx_geo_data_init(int slot, int option);
void qvx_geo_data_free(int slot);
/// Converts an older record of `list_kind` in place; `capacity_bytes` and `length_bytes` count bytes (whole
/// words are converted, the length in bytes comes back).
void qvx_geo_data_convert(int list_kind, void* record, int capacity_bytes, int& length_bytes);
/// Release one item, every item of a list, or every item of the slot's kind.
void qvx_geo_free_gpt(int slot);
void qvx_geo_free_gpt(int slot, int list);
void qvx_geo_free_gpt(int slot, int list, int number);
void qvx_geo_free_gln(int slot);
void qvx_geo_free_gln(int slot, int list);
void qvx_geo_free_gln(int slot, int list, int number);
void qvx_geo_free_gar(int slot);
void qvx_geo_free_gar(int slot, int list);
void qvx_geo_free_gar(int slot, int list, int number);
void qvx_geo_free_gvo(int slot);
void qvx_geo_free_gvo(int slot, int list);
void qvx_geo_free_gvo(int slot, int list, int number);
void qvx_geo_sln_origins(int slot, int number, int origins[], int& count);
void qvx_geo_sar_origins(int slot, int number, int origins[], int& count);
void qvx_geo_sln_subdiv(int slot, int number, int& count, int a[], int b[], int c[]);

// Points

int qvx_geo_gpt(int item[3], float xyz[3], float values[][3]);
int qvx_geo_gpt_properties(int item[3], int integers[4], float block[][5], int& a, int& b, char* text, int text_length);
int qvx_geo_find_gpt(int slot, float xyz[3], float tolerance, int& number);

// Line queries

QVX_GEO_GLN_TYPE_ENUM qvx_geo_gln_type(int item[3]);
int qvx_geo_gln_properties(int item[3], float& start, float& end);
int qvx_geo_gln_properties(int item[3], float& start, float& end, float start_point[3], float end_point[3],
                           float& length, float local_z[3], int& segments);
int qvx_geo_gln_properties(int item[3], float start_point[3], float end_point[3]);
int qvx_geo_sln_properties(int item[3], int a[12], int b[12], int& c, float& d, float e[], char* text, int text_length);
int qvx_geo_get_gln_straight(int item[3], int mode, float start_point[3], float end_point[3]);
int qvx_geo_get_gln_circle(int item[3], int mode, float first[3], float second[3], float third[3], float& radius,
                           float fourth[3]);
int qvx_geo_get_gln_nurbs(int item[3], int mode, int& degree, float control_points[][4], int& count, float knots[],
                          int& knot_count);

// Line evaluation: point, tangent, second derivative ("third vector"), length ("scalar") and local axes.

int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3]);
int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float tangent[3]);
int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float tangent[3], float third_vector[3]);
int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float tangent[3], float third_vector[3],
                  float& scalar, float axes[][3]);
int qvx_geo_gaxis(int item[3], int mode, float& station, float point[3], float& scalar, float axes[][3]);
int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3]);
int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double tangent[3]);
int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double tangent[3], double third_vector[3]);
int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double tangent[3], double third_vector[3],
                  double& scalar, double axes[][3]);
int qvx_geo_gaxis(int item[3], int mode, double& station, double point[3], double& scalar, double axes[][3]);
/// As `qvx_geo_gaxis` on secondary axis `secondary_index` (1 to 26 for A to Z); `item` is not changed.
int qvx_geo_gaxiss(int item[3], int secondary_index, int mode, float station, float point[3], float tangent[3],
                   float third_vector[3], float& scalar, float axes[][3]);
int qvx_geo_gaxiss(int item[3], int secondary_index, int mode, double station, double point[3], double tangent[3],
                   double third_vector[3], double& scalar, double axes[][3]);
/// The length from the start (`a`), the curvature (`b`), the Frenet frame and the local axes.
int qvx_geo_gaxisx(int item[3], int mode, float station, float point[3], float& a, float& b, float axes1[][3],
                   float axes2[][3]);
int qvx_geo_gaxisx(int item[3], int mode, double station, double point[3], double& a, double& b, double axes1[][3],
                   double axes2[][3]);
/// The polyline of a line within a chord tolerance: `mode` the secondary axis, `mode2` the option word.
int qvx_geo_gax(int item[3], int mode, int mode2, int flags[], float points[], int rows, int columns, int& count,
                float& start, float tolerance);

// Searches along lines

int qvx_geo_gaxlot(int item[3], int mode, float point[3], float& station, float& distance);
int qvx_geo_gaxlot(int item[3], int mode, double point[3], double& station, double& distance);
int qvx_geo_gaxdist(int item[3], int mode, float point[3], float& distance, float& station);
int qvx_geo_gaxdist(int item[3], int mode, double point[3], double& distance, double& station);
int qvx_geo_gaxplane(int item[3], int mode, float plane_point[3], float plane_normal[3], float& station, float& second);
int qvx_geo_gaxplane(int item[3], int mode, double plane_point[3], double plane_normal[3], double& station,
                     double& second);
/// The meetings of two lines into `table` (distance, both stations, class a row); `rows` the room in and the
/// rows out; `value` the tolerance.
int qvx_geo_gaxsct(int item1[3], int item2[3], int mode, float table[][4], int& rows, float& value);
int qvx_geo_gaxsct(int item1[3], int item2[3], int mode, double table[][4], int& rows, double& value);
int qvx_geo_gaxpsegment(int item[3], int mode, float segment_start[3], float segment_end[3], float& a, float& b,
                        float& c, float& d);
int qvx_geo_gaxpsegment(int item[3], int mode, double segment_start[3], double segment_end[3], double& a, double& b,
                        double& c, double& d);
/// The tangent search is not offered: always 3; `value` becomes 0 when `mode` is at most 256.
int qvx_geo_gaxtan(int item[3], int mode, float vector[3], float& value);

// Areas

QVX_GEO_GAR_TYPE_ENUM qvx_geo_gar_type(int item[3]);
int qvx_geo_gar_properties(int item[3], int& type, float& r1, float& r2, float& r3, float& r4);
int qvx_geo_gar_properties(int item[3], int& type, float& r1, float& r2, float& r3, float& r4, float& r5,
                           float axes1[][3], float point[3], float axes2[][3]);
int qvx_geo_sar_properties(int item[3], int block[12], int& a, float& b, float c[], char* text, int text_length);
/// GRID: COUNT_U x COUNT_V points of four values, u fastest, the first three the point (the counts in: room,
/// out: given).
int qvx_geo_get_gar_pgrid(int item[3], int mode, float grid[], int& count_u, int& count_v);
int qvx_geo_get_gar_nurbs(int item[3], int mode, int& degree_u, int& degree_v, float control_points[], int& count_u,
                          int& count_v, float knots_u[], int& knot_count_u, float knots_v[], int& knot_count_v);
/// The area at its centre: point, normal and derivatives, and its area estimate.
int qvx_geo_garea(int item[3], int mode, float xyz[3], float axes[][3], float& value);
/// The area at (u, v): point; the normal and derivatives; the area element; the second derivatives.
int qvx_geo_garea(int item[3], int mode, float u, float v, float point[3]);
int qvx_geo_garea(int item[3], int mode, float u, float v, float point[3], float axes[][3], float& value);
int qvx_geo_garea(int item[3], int mode, float u, float v, float point[3], float axes[][3], float& value,
                  float axes2[][3]);
int qvx_geo_garea(int item[3], int mode, double u, double v, double point[3]);
int qvx_geo_garea(int item[3], int mode, double u, double v, double point[3], double axes[][3], double& value);
int qvx_geo_garea(int item[3], int mode, double u, double v, double point[3], double axes[][3], double& value,
                  double axes2[][3]);
int qvx_geo_garbound(int item[3], int mode, float tolerance, int table[][4], int table_columns, float points[][3],
                     int point_count, int& count1, int& count2);
int qvx_geo_garshell(int item[3], int mode, float tolerance, int integers[], int integer_count, float points[][3],
                     int point_count, int& count1, int& count2);
int qvx_geo_garlot(int item[3], int mode, float point[3], float& u, float& v, float& distance);
int qvx_geo_garlot(int item[3], int mode, double point[3], double& u, double& v, double& distance);
/// Projects the line `line_item` onto the area `area_item` as the line `results` names (slot, list, number;
/// option 0 gives it the stations 0 to its length); `start` the offset along and across, `value` the
/// lengthening of both ends. 0, or 128 when nothing was written.
int qvx_geo_garpro(int area_item[3], int line_item[3], int mode, int results[]);
int qvx_geo_garpro(int area_item[3], int line_item[3], int mode, int results[], float start[2], float& value);
/// The thickness of area `item[2]` at the point `values` (three reals).
void qvx_geo_garthick(int item[3], float values[], float& thickness);

// Frames

void qvx_geo_gset_rotp(float matrix[][3], float first_vector[3], float second_vector[3], int axis_code);
void qvx_geo_gset_rotp(double matrix[][3], double first_vector[3], double second_vector[3], int axis_code);
/// The beam frame from the tangent in row 1: code word `a`, angle `b` (full turns), frame mode `c`.
void qvx_geo_gset_tgbeam(float axes[][3], int a, float b, int c);
/// The quad frame from the normal in row 3: code word `a`, angle `b` (full turns).
void qvx_geo_gset_tgquad(float axes[][3], int a, float b);
/// Local components to global (`axes` rows are the local axes); `result` may be `v`.
void qvx_geo_trans_to_global(float v[3], float axes[][3], float result[3]);
/// Global components to local; `result` may be `v`.
void qvx_geo_trans_to_local(float v[3], float axes[][3], float result[3]);

// Builders

/// Builds the alignment of the line (slot, kwh, kwl) with axis code `d`; `e` is not passed back.
void qvx_geo_gaxa(int a, int b, int c, int d, int e);
/// Completes an alignment element: its five break stations into `values`; returns the derivation status.
int qvx_geo_gaxa_news(tagQDB_GAXD_ATB pair[2], double values[]);
int qvx_geo_gaxa_news(tagQDB_AXIS_ATB pair[2], float values[]);
int qvx_geo_gaxa_news(int plane_code, tagQDB_GAXD_ATB pair[2], double values[]);
/// The polyline of an alignment element (room for 100 points) and the counts at the ends of its parts.
void qvx_geo_gaxa_evaln(tagQDB_GAXD_ATB pair[2], atb_dpoints* points, int* part_ends);
void qvx_geo_gaxa_evaln(tagQDB_AXIS_ATB pair[2], p_struct* points, int* part_ends);
void qvx_geo_gaxa_evaln(int plane_code, tagQDB_GAXD_ATB pair[2], atb_gpoints* points, int* part_ends);
/// An axis from points into (slot `a`, kwh `b`, kwl `c`) with options `d`; `points` the input (17 reals, six
/// rows with the station bit), `count` the default axis code. Returns the status it writes.
int qvx_geo_gaxb(int a, int b, int c, int d, float points[][3], int count, int& status);
int qvx_geo_gaxb_check(int a, int b, int c, int d, int& status);
/// Structural points and lines from the placements along axes (slot, key class, first key, flags, number
/// base). Returns the status it writes.
int qvx_geo_gaxp(int a, int b, int c, int d, int e, int& status);
/// A spline, local interpolation or NURBS line from the point records under (slot `a`, kwh `b`, kwl `c`)
/// with options `d`, kind `e` and axis code `f`. Returns the status it writes.
int qvx_geo_gaxc(int a, int b, int c, int d, int e, int f, int& status);
/// Completes the definition record `area` (a copy; the caller's stays as it is) and stores it under (kwh,
/// kwl) of `slot`'s database; `axis_code` the default axis. Returns the builder's status.
int qvx_geo_gara(int slot, int kwh, int kwl, tagQDB_AREA area, int axis_code);
/// The plane or patch of the boundary area (slot `a`, kind `b`, number `c`) with axis code `d`. Returns the
/// status.
int qvx_geo_garb(int a, int b, int c, int d);
/// The Coons patch over the boundary lines of the area under (slot `a`, kwh `b`, kwl `c`) with axis code
/// `d`. Returns the status.
int qvx_geo_garc(int a, int b, int c, int d);
/// The NURBS surface of area `c` from the raw records under (kind `b`, `c`) of database 0, written into slot
/// `a`; `d` is not read. Returns the status.
int qvx_geo_gars(int a, int b, int c, int d);

// Axis variables

/// Evaluates the axis variables of axis `number` of `slot` at `station`; the count of variables set. Callable
/// from C.
extern "C" int qvx_geo_gaxvar_eval(int slot, int number, float station);
int qvx_geo_gaxvar_renew(int slot, int number);
int qvx_geo_gaxvar_save(int slot, int number, tagQDB_AXIS_PRP records[], int count);

/*
 * Declares the C-linkage entries that the flat functions call: those take values, references and
 * arrays of rows, and hand everything on here by address. Addresses of a flat function's own
 * by-value parameters hold only until the entry returns. A null pointer stands for an output or
 * selector that was not given, as in the line properties and the releases. C linkage allows no
 * overloads, so an entry in two precisions ends in _4 for float and _8 for double, and the
 * overloads of the flat function choose between them. The outcome comes back as the returned int,
 * through a status pointer or not at all.
 */
#pragma once

// The exported entries that the flat functions forward to, every argument by address.

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/builders/area_definition.h"

using qvx::geo::tagQDB_AREA;
using qvx::geo::tagQDB_AXIS_ATB;
using qvx::geo::tagQDB_GAXD_ATB;

extern "C" {
// With noexcept, an exception that reached the edge of an entry would end the program through
// std::terminate, so no caller can be told of a failure by a throw.
void GAXVAR_EVAL(const int* database, const int* axis, const float* station, int* count) noexcept;
void GAXVAR_RENEW(const int* database, const int* axis, int* result) noexcept;
void GAXVAR_SAVE(const int* database, const int* axis, const int* segments, const int* n, int* result) noexcept;
void QDB_GEOG_DATA_FREE(const int* index) noexcept;
// A flat set-up without an option arrives here with a flag of 0, not with null as the omitted
// selectors of the releases do.
void QDB_GEOG_DATA_INIT(const int* index, const int* flag) noexcept;
void QDB_GEOG_FINALIZE(const int* slot) noexcept;
int QDB_GEOG_FIND_GPT(const int* slot, const float* coordinates, const float* tolerance, int* number) noexcept;
// Omission narrows the release: the flat functions pass null for both kind and number, null for
// number alone, or neither, and never a number without its kind. A null is therefore distinct from
// the address of a 0, and has to be tested before the value is read.
void QDB_GEOG_FREE_GAR(const int* slot, const int* kind, const int* number) noexcept;
void QDB_GEOG_FREE_GLN(const int* slot, const int* kind, const int* number) noexcept;
void QDB_GEOG_FREE_GPT(const int* slot, const int* kind, const int* number) noexcept;
void QDB_GEOG_FREE_GVO(const int* slot, const int* kind, const int* number) noexcept;
// The const pointers among the sizes are inputs, while count1 and count2 can be written; the same
// split holds for the shell entry below.
int QDB_GEOG_GARBOUND(const int* item, const int* mode, const float* tolerance, int* table, const int* table_columns,
                      float* points, const int* point_count, int* count1, int* count2) noexcept;
int QDB_GEOG_GARSHELL(const int* item, const int* mode, const float* tolerance, int* integers, const int* integer_count,
                      float* points, const int* point_count, int* count1, int* count2) noexcept;
int QDB_GEOG_GAR_PROPERTIES(const int* item, int* type, float* r1, float* r2, float* r3, float* r4, float* r5,
                            float* first_axes, float* point, float* second_axes) noexcept;
int QDB_GEOG_GAR_TYPE(const int* item) noexcept;
// The order does not separate inputs from outputs: tolerance is read but stands last, behind count
// and start.
int QDB_GEOG_GAX3(const int* item, const int* mode, const int* second_mode, int* flags, float* points, const int* rows,
                  const int* columns, int* count, float* start, const float* tolerance) noexcept;
// The record and value types differ between this entry (float values) and the next two (double
// values). A C-linkage name carries no parameter types, so the linker would not notice a
// definition that disagrees with its declaration here.
void QDB_GEOG_GAXA_NEWS(tagQDB_AXIS_ATB* pair, float* values, int* status) noexcept;
void QDB_GEOG_GAXD_NEWS(tagQDB_GAXD_ATB* pair, double* values, int* status) noexcept;
void QDB_GEOG_GAXG_NEWS(const int* plane_code, tagQDB_GAXD_ATB* pair, double* values, int* status) noexcept;
int QDB_GEOG_GET_GAR_NURBS(const int* item, const int* mode, int* degree_u, int* degree_v, float* control_points,
                           int* count_u, int* count_v, float* knots_u, int* knot_count_u, float* knots_v,
                           int* knot_count_v) noexcept;
int QDB_GEOG_GET_GAR_PGRID(const int* item, const int* mode, float* grid, int* count_u, int* count_v) noexcept;
int QDB_GEOG_GET_GLN_CIRCLE(const int* item, const int* mode, float* first, float* second, float* third, float* radius,
                            float* fourth) noexcept;
// The flat function hands in rows of four floats as one run, so point k starts at points[4 * k]:
// point 2 at index 8.
int QDB_GEOG_GET_GLN_NURBS(const int* item, const int* mode, int* degree, float* points, int* point_count, float* knots,
                           int* knot_count) noexcept;
int QDB_GEOG_GET_GLN_STRAIGHT(const int* item, const int* mode, float* start, float* end) noexcept;
// Any of the seven outputs may be null: one flat form asks for start and end only, another for the
// two points only. Each pointer needs its own test before it is written.
int QDB_GEOG_GLN_PROPERTIES(const int* item, float* start, float* end, float* start_point, float* end_point,
                            float* length, float* z_reference, int* segments) noexcept;
// The returned int is the type itself and not a status; the flat function casts it to its
// enumeration.
int QDB_GEOG_GLN_TYPE(const int* item) noexcept;
int QDB_GEOG_GPT(const int* item, float* coordinates, float* values) noexcept;
// Since text_length is const, the entry cannot report how many characters it wrote. The flat
// function passes the full buffer length and cuts the blank padding afterwards.
int QDB_GEOG_GPT_PROPERTIES(const int* item, int* integers, float* block, int* a, int* b, char* text,
                            const int* text_length) noexcept;
void QDB_GEOG_INITIALIZE(const int* slot, const int* axes, const int* system, const int* flags) noexcept;
void QDB_GEOG_SAR_ORIGINS(const int* slot, const int* number, int* origins, int* count) noexcept;
int QDB_GEOG_SAR_PROPERTIES(const int* item, int* block, int* a, float* b, float* c, char* text,
                            const int* text_length) noexcept;
void QDB_GEOG_SLN_ORIGINS(const int* slot, const int* number, int* origins, int* count) noexcept;
int QDB_GEOG_SLN_PROPERTIES(const int* item, int* a, int* b, int* c, float* d, float* e, char* text,
                            const int* text_length) noexcept;
void QDB_GEOG_SLN_SUBDIV(const int* slot, const int* origin, int* count, int* lines, int* points, int* senses) noexcept;
// Capacity and length count ints, not bytes; the flat function converts both ways. Length is read
// and written, capacity only read.
void QDB_GEO_DATA_CONVERT(const int* kind, int* record, const int* capacity, int* length) noexcept;
void QDB_GEO_GAXB(const int* slot, const int* kwh, const int* kwl, const int* options, float* input,
                  const int* default_axis_code, int* status) noexcept;
// Takes the same keys and options as the entry above but neither the input values nor the default
// axis code, so its status cannot depend on those arguments.
void QDB_GEO_GAXB_CHECK(const int* slot, const int* kwh, const int* kwl, const int* options, int* status) noexcept;
// The flat function passes the address of the third int of its item as the first argument, not the
// item's start. The third argument is untyped, so the compiler accepts an array of any element
// type there.
void QVX_FLIB_GAXTAN(const int*, const int* control, const void*, float* value, int* status) noexcept;
void QVX_FLIB_GSET_TGBEAM(float* frame, const int* code, const float* angle, const int* mode) noexcept;
void QVX_FLIB_GSET_TGQUAD(float* frame, const int* code, const float* angle) noexcept;
int X_QDB_GEO_GAREA0_4(const int* item, const int* mode, float* point, float* axes, float* value) noexcept;
// Here u and v are given and the point is written; in the GARLOT entries the point is given and u
// and v are written. The const qualifiers show the direction.
int X_QDB_GEO_GAREA_4(const int* item, const int* mode, const float* u, const float* v, float* point, float* axes,
                      float* value, float* second_axes) noexcept;
int X_QDB_GEO_GAREA_8(const int* item, const int* mode, const double* u, const double* v, double* point, double* axes,
                      double* value, double* second_axes) noexcept;
int X_QDB_GEO_GARLOT_4(const int* item, const int* mode, const float* point, float* u, float* v,
                       float* distance) noexcept;
int X_QDB_GEO_GARLOT_8(const int* item, const int* mode, const double* point, double* u, double* v,
                       double* distance) noexcept;
// Distance is an input and comes before the station, which is the output. The GAXLOT entries have
// station first and write both.
int X_QDB_GEO_GAXDIST_4(const int* item, const int* mode, const float* point, const float* distance,
                        float* station) noexcept;
int X_QDB_GEO_GAXDIST_8(const int* item, const int* mode, const double* point, const double* distance,
                        double* station) noexcept;
int X_QDB_GEO_GAXISS_4(const int* item, const int* secondary, const int* mode, const float* station, float* point,
                       float* tangent, float* second, float* length, float* axes) noexcept;
int X_QDB_GEO_GAXISS_8(const int* item, const int* secondary, const int* mode, const double* station, double* point,
                       double* tangent, double* second, double* length, double* axes) noexcept;
int X_QDB_GEO_GAXISX_4(const int* item, const int* mode, const float* station, float* point, float* a, float* b,
                       float* first_axes, float* second_axes) noexcept;
int X_QDB_GEO_GAXISX_8(const int* item, const int* mode, const double* station, double* point, double* a, double* b,
                       double* first_axes, double* second_axes) noexcept;
// The station is const, so the variable that a caller passes by reference to the flat function
// comes back unchanged. The flat overloads pass null for those of tangent, second, length and axes
// that they do not offer.
int X_QDB_GEO_GAXIS_4(const int* item, const int* mode, const float* station, float* point, float* tangent,
                      float* second, float* length, float* axes) noexcept;
int X_QDB_GEO_GAXIS_8(const int* item, const int* mode, const double* station, double* point, double* tangent,
                      double* second, double* length, double* axes) noexcept;
int X_QDB_GEO_GAXLOT_4(const int* item, const int* mode, const float* point, float* station, float* distance) noexcept;
int X_QDB_GEO_GAXLOT_8(const int* item, const int* mode, const double* point, double* station,
                       double* distance) noexcept;
int X_QDB_GEO_GAXPLANE_4(const int* item, const int* mode, const float* plane_point, const float* plane_normal,
                         float* station, float* second) noexcept;
int X_QDB_GEO_GAXPLANE_8(const int* item, const int* mode, const double* plane_point, const double* plane_normal,
                         double* station, double* second) noexcept;
// Of the four trailing values, a and b are only read and c and d can be written, although the flat
// function takes all four by plain reference.
int X_QDB_GEO_GAXPSEGMENT_4(const int* item, const int* mode, const float* segment_start, const float* segment_end,
                            const float* a, const float* b, float* c, float* d) noexcept;
int X_QDB_GEO_GAXPSEGMENT_8(const int* item, const int* mode, const double* segment_start, const double* segment_end,
                            const double* a, const double* b, double* c, double* d) noexcept;
// The table is one run of rows of four, so row 1 starts at table[4]. The last argument is an
// input, although it follows the outputs.
int X_QDB_GEO_GAXSCT_4(const int* first, const int* second, const int* mode, float* table, int* rows,
                       const float* value) noexcept;
int X_QDB_GEO_GAXSCT_8(const int* first, const int* second, const int* mode, double* table, int* rows,
                       const double* value) noexcept;
// The matrix arrives as rows of three laid end to end: the element in row i and column j is
// matrix[3 * i + j], so row 2, column 1 is index 7.
void X_QDB_GEO_GSET_ROTP_4(float* matrix, const float* first, const float* second, const int* axis_code) noexcept;
void X_QDB_GEO_GSET_ROTP_8(double* matrix, const double* first, const double* second, const int* axis_code) noexcept;
void QDB_GEO_GAXP(const int* slot, const int* key_class, const int* first_key, const int* flags, const int* number_base,
                  int* status) noexcept;
void QDB_GEO_GAXC(const int* slot, const int* kwh, const int* kwl, const int* options, const int* kind,
                  const int* axis_code, int* status) noexcept;
void QDB_GEO_GARB(const int* slot, const int* key_kind, const int* number, const int* axis_code, int* status) noexcept;
void QDB_GEO_GARS(const int* slot, const int* key_kind, const int* number, const int* unused, int* status) noexcept;
void QDB_GEO_GARA(const int* slot, const int* kwh, const int* kwl, tagQDB_AREA* area, const int* axis_code,
                  int* status) noexcept;
void QDB_GEO_GARC(const int* slot, const int* kwh, const int* kwl, const int* axis_code, int* status) noexcept;
void QVX_FLIB_GARTHICK(const int* number, const float* point, float* thickness) noexcept;
// Every argument is const, so the returned int is the only result that the signature offers.
int X_QDB_GEO_GARPRO_4(const int* area, const int* line, const int* mode, const int* target, const float* offset,
                       const float* extension) noexcept;
}

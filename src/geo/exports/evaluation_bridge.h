/*
 * Declares with C linkage the routines that look up, evaluate and intersect points, lines and
 * areas, so that callers can link to them by name alone. An item is mostly named by a descriptor
 * array and the address of its entry count, and results come back through the non-const pointers
 * beside an integer code. C linkage carries no parameter types: a declaration that drifts from its
 * definition still links and then misreads its arguments, so change both together. No exception
 * crosses these calls; the line routines turn one into code 128.
 */
#pragma once

// The exported evaluation routines that the bridge entries call, by address as every exported routine.

#include "qvx/geo/builders/alignment_records.h"

extern "C" {
void QDB_GEO_mp_QDB_GEO_FINALIZE(const int* slot) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GPT1(const int* descriptor, const int* length, float* coordinates, float* axes) noexcept;
// The size of text travels by value and last, while the other counts go by address.
int QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(const int* descriptor, const int* length, int* codes, float* blocks, int* zero,
                                         int* value, char* text, int text_length) noexcept;
// Starts from a slot instead of a descriptor, since the item's number is what it hands back.
int QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(const int* slot, const float* coordinates, const float* tolerance, int* number,
                                   float* distance) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GLN_TYPE1(const int* descriptor, const int* length) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GLN_PROPERTIES1(const int* descriptor, const int* length, float* start, float* end,
                                         float* start_point, float* end_point, float* line_length, float* z_reference,
                                         int* segments) noexcept;
int QDB_GEO_0_mp_QDB_GEO_SLN_PROPERTIES1(const int* descriptor, const int* length, int* header, const int* header_count,
                                         int* sections, const int* section_count, int* axis_code, float* axis_value,
                                         float* axis_direction, char* text, int text_length) noexcept;
// Both ends are written for any code except 128, so neither pointer may be null. Running out of
// memory also answers 128, so that code alone does not prove the line is missing.
int QDB_GEO_1_mp_QDB_GEO_GET_GLN_STRAIGHT1(const int* descriptor, const int* length, const int* options, float* start,
                                           float* end) noexcept;
// Codes such as 256 still write all five outputs, so compare with 128 and do not treat every
// nonzero code as nothing written.
int QDB_GEO_1_mp_QDB_GEO_GET_GLN_CIRCLE1(const int* descriptor, const int* length, const int* options, float* start,
                                         float* end, float* centre, float* radius, float* normal) noexcept;
// With point_count below 1 on entry the arrays and capacities are not touched, so a first call can
// ask for the sizes. Set knot_count beforehand too, because it is read on entry. A control point
// takes four floats: a point_capacity of 10 needs room for 40. Both counts are updated only on
// code 0.
int QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(const int* descriptor, const int* length, const int* options, int* degree,
                                        float* points, const int* point_capacity, int* point_count, float* knots,
                                        const int* knot_capacity, int* knot_count) noexcept;
// The value at point is read before the evaluation and stored back even on a failing code, so it
// must be valid and initialised. A null tangent, second, length or frame is not requested; those
// given stay untouched on failure.
int QDB_GEO_0_mp_QDB_GEO_GAXIS1(const int* descriptor, const int* count, const int* options, const float* station,
                                float* point, float* tangent, float* second, float* length, float* frame) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAXIS7(const int* descriptor, const int* count, const int* options, const double* station,
                                double* point, double* tangent, double* second, double* length, double* frame) noexcept;
// Has the same parameter types as the GAXIS1 routine but another output order, so the compiler
// cannot catch a mix-up: a single float passed for length would there receive a three-float
// tangent. The outputs given are read first and written back whatever the code, so initialise
// them.
int QDB_GEO_0_mp_QDB_GEO_GAXISX1(const int* descriptor, const int* count, const int* options, const float* station,
                                 float* point, float* length, float* curvature, float* frenet, float* frame) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAXISX7(const int* descriptor, const int* count, const int* options, const double* station,
                                 double* point, double* length, double* curvature, double* frenet,
                                 double* frame) noexcept;
// Here count is an output and length sizes the descriptor, whereas count sizes it in GAXIS1. The
// station is not const either, so pass storage that may be overwritten.
int QDB_GEO_0_mp_QDB_GEO_GAX3(const int* descriptor, const int* length, const int* secondary, const int* options,
                              int* flags, const int* flag_count, float* records, const int* rows, const int* columns,
                              int* count, float* station, const float* tolerance) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXLOT1(const int* descriptor, const int* length, const int* options, const float* point,
                                 float* station, float* distance) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXLOT7(const int* descriptor, const int* length, const int* options, const double* point,
                                 double* station, double* distance) noexcept;
// Distance is an input here and comes before station; GAXLOT1 has station first and both as
// outputs. Swapped addresses would still compile.
int QDB_GEO_1_mp_QDB_GEO_GAXDIST1(const int* descriptor, const int* length, const int* options, const float* point,
                                  const float* distance, float* station) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXDIST7(const int* descriptor, const int* length, const int* options, const double* point,
                                  const double* distance, double* station) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT1(const int* descriptor, const int* length, const int* options,
                                      const float* plane_point, const float* normal, const float* chord,
                                      const float* fraction, float* s1, float* s2) noexcept;
// The double form ends in 8 here, not in 7 as for the neighbouring axis routines.
int QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT8(const int* descriptor, const int* length, const int* options,
                                      const double* plane_point, const double* normal, const double* chord,
                                      const double* fraction, double* s1, double* s2) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXPLANE1(const int* descriptor, const int* length, const int* options,
                                   const float* plane_point, const float* normal, float* station,
                                   float* distance) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXPLANE7(const int* descriptor, const int* length, const int* options,
                                   const double* plane_point, const double* normal, double* station,
                                   double* distance) noexcept;
// No const capacity accompanies rows, and count must be a writable variable.
int QDB_GEO_1_mp_QDB_GEO_GAXSCT1(const int* descriptor1, const int* length1, const int* descriptor2, const int* length2,
                                 const int* options, float* rows, int* count, const float* tolerance) noexcept;
int QDB_GEO_1_mp_QDB_GEO_GAXSCT7(const int* descriptor1, const int* length1, const int* descriptor2, const int* length2,
                                 const int* options, double* rows, int* count, const double* tolerance) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAR_TYPE1(const int* descriptor, const int* length) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAR_PROPERTIES1(const int* descriptor, const int* length, int* type, float* u0, float* u1,
                                         float* v0, float* v1, float* p0, float* axes, float* origin,
                                         float* box) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAREA0(const int* descriptor, const int* length, const int* options, float* point,
                                float* frame, float* estimate) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAREA1(const int* descriptor, const int* length, const int* options, const float* u,
                                const float* v, float* point, float* frame, float* element, float* second) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GAREA7(const int* descriptor, const int* length, const int* options, const double* u,
                                const double* v, double* point, double* frame, double* element,
                                double* second) noexcept;
// Runs opposite to GAREA1: the point goes in, and u and v come out.
int QDB_GEO_2_mp_QDB_GEO_GARLOT1(const int* descriptor, const int* length, const int* options, const float* point,
                                 float* u, float* v, float* distance) noexcept;
int QDB_GEO_2_mp_QDB_GEO_GARLOT7(const int* descriptor, const int* length, const int* options, const double* point,
                                 double* u, double* v, double* distance) noexcept;
// All arguments are const, so the returned code is all the caller gets back directly.
int QDB_GEO_2_mp_QDB_GEO_GARPRO1(const int* area, const int* area_length, const int* line, const int* line_length,
                                 const int* options, const int* target, const float* offset,
                                 const float* extension) noexcept;
int QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(const int* descriptor, const int* length, const int* option, float* points,
                                        const int* extent_u, const int* extent_v, int* nu, int* nv) noexcept;
// The names room_u and room_v follow points, while u_room and v_room follow the knot arrays. They
// share one type, so only their position keeps them apart.
int QDB_GEO_2_mp_QDB_GEO_GET_GAR_NURBS1(const int* descriptor, const int* length, const int* options, int* degree_u,
                                        int* degree_v, float* points, const int* room_u, const int* room_v, int* nu,
                                        int* nv, float* u_knots, const int* u_room, int* u_count, float* v_knots,
                                        const int* v_room, int* v_count) noexcept;
// The third argument must keep its place, or tolerance and all that follow would shift.
int QDB_GEO_0_mp_QDB_GEO_GARBOUND1(const int* descriptor, const int* length, const int* unused, const float* tolerance,
                                   int* table, const int* table_room, float* points, const int* point_room,
                                   int* boundary_count, int* point_count) noexcept;
int QDB_GEO_0_mp_QDB_GEO_GARSHELL1(const int* descriptor, const int* length, const int* options, const float* tolerance,
                                   int* cells, const int* cell_room, float* points, const int* point_room,
                                   int* entry_count, int* point_count) noexcept;
void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP(float* frame, const float* azimuths, const float* rotations,
                                    const int* iax) noexcept;
// Gives no status; frame is the only argument it can change.
void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP8(double* frame, const double* azimuths, const double* rotations,
                                     const int* iax) noexcept;
}

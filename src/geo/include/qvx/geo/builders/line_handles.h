#pragma once

// Line items behind opaque handles, for callers that hold a line without seeing its record: the 3D curve
// classes and C callers. A handle is the address of one line item, null for none. Each operation checks its
// handle and forwards to one routine of the line items, curve operations or evaluations.
//
// Ownership. `Y_QDB_GEO_GLN_ALLOCATE` and `Y_QDB_GEO_GET_GLN` without the table flag give the caller a private
// item (options 0), which `Y_QDB_GEO_GLN_FREE` releases; an item of a slot's line table (read with the table
// flag) is left to its slot. A secondary axis made by `Y_QDB_GEO_GLN_SET_SECONDARY_AXIS` counts as a referrer
// of its primary, so a primary freed first lives on until its last secondary is freed.
//
// Results: statuses below 128 are success for the evaluations, 0 alone for set-ups and writes; a null
// handle answers 128, except where an operation says otherwise.
//
// Records handed out by pointer are the item's own storage, valid until its lists change (a set-up, trim,
// split, append, conversion or clear) or it is released.

#define QVX_GEO_BRIDGE extern "C" __attribute__((visibility("default")))

/// The handle of a line item; null for none.
using QvxLineHandle = void*;

// Lifecycle.

/// Writes a new private, undefined item (`type` -1) to `handle`, or null when there is no memory.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_ALLOCATE(QvxLineHandle* handle);
/// Writes line `number` of `kind` of `slot` to `handle`, or null: with `use_table` 0 a private copy the caller
/// frees, otherwise the item of the slot's line table.
QVX_GEO_BRIDGE void Y_QDB_GEO_GET_GLN(const int* slot, const int* kind, const int* number, QvxLineHandle* handle,
                                      char use_table);
/// Releases a private item (kept while secondary axes refer to it); nothing for a table's item or null.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_FREE(QvxLineHandle handle);
/// Makes `target` a deep copy of the geometry of `source`, keeping its own kind, number and options, and its
/// slot where it is an axis or a structural line; a target of neither kind, as an item allocated here, takes
/// the slot of the geometry copied, whose lines define its secondary axes. Nothing when either is null.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_COPY(QvxLineHandle source, QvxLineHandle target);

// Members.

/// The line type (-1 not set up, 0 straight, 1 arcs, 2 alignment, 3 and 4 segments, 5 to 7 NURBS); 0 for null.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_TYPE(QvxLineHandle handle);
/// Writes the segment or control-point count, the degree and the plane code; zeros for null.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_IAG(QvxLineHandle handle, int* values);
/// Writes the domain's start and end; nothing for null.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_DOMAIN(QvxLineHandle handle, double* start, double* end);
/// Stores `z` normalised as the item's z reference when it is longer than 1e-6 (in single precision), also
/// where its length overflows; nothing for a vector with a number that is not finite.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_SET_LOCALZ(QvxLineHandle handle, const double* z);
/// Writes the box's centre and half extents: 0, or -1 for null (outputs untouched).
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_GET_BBOX(QvxLineHandle handle, double* centre, double* half_size);
/// The axis-variable records (168 bytes each) and their count; null and 0 when there are none.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_PRP(QvxLineHandle handle, const void** records, int* count);
/// The knots and their count, at most control points + degree - 1.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_KNOTS(QvxLineHandle handle, const double** knots, int* count);
/// The control points of the end of the item's reference chain, `rows` values a point, and their count.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_CPT(QvxLineHandle handle, const double** points, int* rows, int* count);
/// The alignment main-point records (`tagQDB_GAXD_ATB`) and their count.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_ATB(QvxLineHandle handle, const void** records, int* count);
/// The vertical-point records (`tagQDB_GAXD_VTB`) and their count.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_GET_VTB(QvxLineHandle handle, const void** records, int* count);

// Secondary axes.

/// Defines the secondary axis `letter` (A to Z, either case) on `primary` with two offsets and the names of
/// the variables that vary them (the first 16 characters, blank-padded): its position from 1, or -1.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_ADD_SECONDARY_AXIS(QvxLineHandle primary, char letter, const double* offset1,
                                                    const double* offset2, const char* name, int name_length,
                                                    const char* text, int text_length);
/// Clears `secondary`, then makes it the secondary axis of the letter in the low byte of `letter` on
/// `primary`: the letter index 1 to 26, or -1 (either null, no such letter; the secondary stays cleared and
/// follows no line).
/// Where `primary` follows another line, the letter is one of the end of its chain, whose letters the
/// secondary is evaluated with. A `secondary` that is `primary` or a line `primary` refers to for its geometry is
/// refused with -1 and not cleared.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(QvxLineHandle primary, QvxLineHandle secondary, int letter);
/// Makes `target` the secondary axis that follows `reference` along `primary`: 0, or -1. A target that followed
/// another line no longer follows it once built, and the line it followed is left as it was.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(QvxLineHandle primary, QvxLineHandle reference,
                                                     QvxLineHandle target);

// Database.

/// Writes the item under the given slot, kind and number, which it keeps only for the write: 0, or 128. A line
/// that follows another is written only as a structural line, and one that follows a secondary axis only where
/// the line it follows is an axis that `slot` stores as it is, with that secondary axis, as the line followed
/// defines it, among its records; else 128, with nothing written. A structural line that follows an axis the
/// slot does not store as it is gets an axis of its own there.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_WRITE(QvxLineHandle handle, const int* slot, const int* kind, const int* number);

// Evaluations. Null outputs are not computed.

/// The point, tangent, second derivative, length along the line and local axes (nine reals, column by
/// column) at `station`.
QVX_GEO_BRIDGE int Y_QDB_GEO_GAXIS_8(QvxLineHandle handle, const int* mode, const double* station, double* point,
                                     double* tangent, double* second, double* length, double* axes);
/// The station of the perpendicular foot of `point` and its distance.
QVX_GEO_BRIDGE int Y_QDB_GEO_GAXLOT_8(QvxLineHandle handle, const int* mode, const double* point, double* station,
                                      double* distance);
/// The station where the line meets the plane (in: the start value when the mode asks for one) and the
/// distance of the line's point there from the plane.
QVX_GEO_BRIDGE int Y_QDB_GEO_GAXPLANE_8(QvxLineHandle handle, const int* mode, const double* plane_point,
                                        const double* normal, double* station, double* distance);
/// Up to `count` points of the line's polyline within `tolerance` over `range`, from `start` on: four reals
/// each (station, x, y, z) with a flag; `count` becomes the number written and `start` the station where a
/// further call goes on.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_POLYAPPROX(QvxLineHandle handle, const int* mode, int* flags, double* points,
                                            int* count, double* start, const double* tolerance, const double* range);

// Set-up and editing. `SETUPARC`, `SETUPNURBS` and `SETUPALIGNMENT` give the item geometry of its own: once
// built, a secondary axis no longer follows its primary.

/// A straight (kind 0) or an arc about a centre or through three points (kind codes of the arc set-up). The
/// normal and the two stations may be null: the slot's vertical axis then stands for the normal, and the line
/// takes its own stations.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SETUPARC(QvxLineHandle handle, const int* kind, const double* point1,
                                          const double* point2, const double* point3, const double* normal,
                                          const double* stations);
/// A NURBS curve of `count` control points of `rows` values and `knot_count` knots.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SETUPNURBS(QvxLineHandle handle, const int* type, const int* degree,
                                            const double* points, const int* rows, const int* count,
                                            const double* knots, const int* knot_count);
/// A C1 cubic through the points, with the given tangents (none: null) and parameters. Through a secondary axis
/// its primary is rebuilt; the secondary then reads as it, over its whole new domain.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_LOCALINTER(QvxLineHandle handle, int option, const double* points, int rows,
                                            int count, const double* tangents, int tangent_rows, int tangent_count,
                                            const double* parameters, int parameter_count);
/// An alignment from main-point and vertical-point records: the alignment set-up's code.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SETUPALIGNMENT(QvxLineHandle handle, const void* main_points, const int* main_count,
                                                const void* vertical_points, const int* vertical_count,
                                                const int* axis);
/// Reverses the line's direction; 128, with the line left as it was, for a secondary axis or another line that
/// follows one, and for a line holding a cubic-parabola transition (which has no reversal on its own curve).
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_REVERSE(QvxLineHandle handle);
/// Makes `target` the part of the line between the two stations, in NURBS form; once made, a target that
/// followed another line no longer follows it.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_TRIM(QvxLineHandle handle, QvxLineHandle target, const double* start,
                                      const double* end);
/// Makes `first` and `second` the parts before and after `station`; once made, they follow no other line.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_SPLIT(QvxLineHandle handle, QvxLineHandle first, QvxLineHandle second,
                                       const double* station);
/// Maps the line through the 4 x 4 matrix given row by row. A line the matrix would not leave finite (NaN or an
/// infinity in it, or a move beyond the largest double) is left as it was.
QVX_GEO_BRIDGE void Y_QDB_GEO_GLN_TRANS(QvxLineHandle handle, const double* matrix);
/// Converts the line to NURBS form: 0 when it is of type 5 to 7 afterwards, else 128. Through a secondary axis
/// its primary is converted, and the secondary reads as it.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_TONURBS(QvxLineHandle handle);
/// Joins `appended` to the end of the line.
QVX_GEO_BRIDGE int Y_QDB_GEO_GLN_APPEND(QvxLineHandle handle, QvxLineHandle appended);

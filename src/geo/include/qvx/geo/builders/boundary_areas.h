#pragma once

// Areas defined by their boundary edges, given their plane or their curved patch.

namespace qvx::geo {

/// The key kind and results of `QDB_GEO_GARB`.
namespace boundary_area {
inline constexpr int key_kind = 32;

inline constexpr int done = 0;
inline constexpr int corner_warning = 4;  ///< a four-sided patch whose corners are not clearly four
inline constexpr int failed = 128;
inline constexpr int outer_loop_open = 256;
inline constexpr int too_few_edges = 512;
}  // namespace boundary_area

/// Reads the area of key (32, `number`) from the database of slot `slot`, chains its edges and writes it
/// back with its geometric description. Edges of record types 1 and 2 run along structural lines between
/// two points (words 1 to 3; a point number below 1 takes the line's own end), edges of types 3 to 6 carry
/// no geometry. A plane area (a shape record, type 212, whose word 1 gives 0 or 3 in its low bits, or without
/// one a flatness ratio of the boundary points of 0.025 or less) gets its plane record (type 10): the frame
/// with its normal towards the area record's wanted normal and its first axis along the wanted first axis,
/// level for a wall (the normal more than 30 degrees off the axis `axis_code`, 1 to 3, any other 3), the
/// ranges of the boundary in that frame enlarged by a tenth, and the box of the boundary points merged with
/// a stored one. A curved area gets a patch: a triangular Coons surface written as its own area (5, k),
/// k from `number` + 1000000 up, which the area then names; or for four or more edges a four-sided Coons
/// patch over four side lines. The numbers of new surfaces and side lines are free in the area's slot and in
/// the work database, where their raw records go.
///
/// Every record the builder does not interpret is written back unchanged, as are edges whose line or
/// polygon is missing; a Coons record read is replaced by the new one.
///
/// Answers 0; `boundary_area::failed` for another key kind, an area without edges or boundary points, records
/// of the area, or of an edge's line or end points, that cannot be read, a plane whose origin, ranges, area
/// or thickness no float holds (nothing is written), or a write that fails (the stored records then stay); for a curved
/// area `outer_loop_open` or `too_few_edges`, and `failed` or-ed in (with `corner_warning`) when a side line or the
/// surface of its patch cannot be built, and `failed` with no patch where its whole boundary lies on one
/// straight. An area that names its surface already answers 0 and is left alone.
int QDB_GEO_GARB(int slot, int key_kind, int number, int axis_code);

}  // namespace qvx::geo

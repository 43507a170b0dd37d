#pragma once

// The set-up of a Coons-patch area whose definition record and Coons record already stand under the area's
// key: its boundary lines frozen as axes, its corners, frame, extents, box and corner derivatives.

namespace qvx::geo {

/// Results of `QDB_GEO_GARC`: 0, or the warning bits 2 and 4, or a failure.
namespace coons_setup {
inline constexpr int done = 0;
inline constexpr int unequal_sides = 2;  ///< opposite sides differ in length by more than 60 % of their sum
inline constexpr int skewed_corner = 4;  ///< a corner's |cosine| is above 0.9
inline constexpr int failed = 128;  ///< no Coons record, a missing line, no extent, a failed search or write
inline constexpr int open_loop = 256;    ///< consecutive boundary lines do not meet
/// Warning bits of the long definition record's `flags`.
inline constexpr int distorted = 1;  ///< sides differ by a third, a corner's |cosine| above 0.5, or a skew frame
inline constexpr int thick = 16;     ///< the patch is thick against its extent
/// Areas from this number on have the 60-word definition record, those below the 41-word one.
inline constexpr int long_form_from = 1000000;
}  // namespace coons_setup

/// Sets up the Coons patch under key (`kwh`, `kwl`) of the database of data slot `slot`.
///
/// The key's definition record (type 10 of 41 words for areas below 1,000,000, type 0 of 60 words from there
/// on; qvx/geo/builders/area_definition.h) gives the area type, the frame's normal and, in the long form,
/// the tail words; the Coons record (type 12, 70 words) the four boundary lines in its words 2 to 5 (the
/// sides u = 0, u = 1, v = 0, v = 1: L1, L3, L2, L4 of the loop L1, L2, L3, L4) and its kind, which outside 1
/// and 2 becomes 2 for the cubic area type (5, or -5 in the short form) and else 1. A zero normal is the direction
/// of `axis_code` (`area_axis_direction`).
///
/// Each boundary line of list 0 is followed to the end of its reference chain (one drawn along a secondary axis
/// of its axis stays as it is named, since the axis lies elsewhere); one that is not an axis is
/// frozen as a copy of its geometry records (types 1 to 9 and 181 to 184) under the first free axis number
/// from its number + 1,000,000 on; where none is free up to the largest number, or a number on the way cannot
/// be read, the set-up fails with 128. The corners are where consecutive lines meet (within 0.1); where two
/// do not, the next two lines change places once. A patch whose normal runs against the given one is turned
/// over. The definition record gets the orthonormal frame about the normal of the corners, the centre, the
/// extents in u and v and half the thickness along the normal over the corners and side midpoints, and their
/// box; the Coons record the lines, their stations and parameter spans, the corners and the derivatives
/// along the sides. The records are rewritten in place; a key without a definition record gets one of the
/// working area type (-4, or 4 in the long form), behind an area record standing first, else first. In the
/// long form the boundary builder's older area record, which also begins with type 0, is told from the
/// definition by its length and kept. The slot's kept area of the key, and every kept area that takes its
/// geometry from it, is dropped.
///
/// Answers 0 or the bits 2 and 4 of `coons_setup`; 128 or 256 on failure, when nothing is rewritten (frozen
/// copies made before stay). A patch without extent in u or in v (its corners on one straight) fails with 128.
int QDB_GEO_GARC(int slot, int kwh, int kwl, int axis_code);

}  // namespace qvx::geo

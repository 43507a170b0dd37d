#pragma once

// The line item of an alignment: its main points completed element by element, its stations mapped onto
// its length along the curve, its vertical curves between the vertical points, and its segments, cut
// wherever the horizontal or the vertical geometry changes its kind, for the line evaluation.

#include <span>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Bits of the set-up's result besides those of the element derivation (alignment_derivation.h).
namespace setup_status {
/// The item was built, but a main point did not carry the record kind 121.
inline constexpr int wrong_record_kind = 16;
/// No item, fewer than two main points, a given direction without an in-plane part, or a number that leaves the
/// geometry undefined and that the element derivation did not refuse already (it refuses a main point's with 16): a
/// vertical point's. The item is then left as it was.
inline constexpr int failed = 128;
}  // namespace setup_status

/// Builds `item` as an alignment (line type 2) from its main points (global) and vertical points.
///
/// `axis_code` is the signed code of the global axis that is vertical for the alignment: heights enter along
/// it as -h for a positive code (the axis points down) and as +h for a negative one; the in-plane axes are
/// those of the plane code of the same value (alignment_planes.h). A code that names no axis takes the
/// convention of the item's data slot.
///
/// Given directions, and those towards the next main point, count for their in-plane direction alone, whatever
/// their length and their part along the vertical axis.
///
/// A transition given by its length whose curvature changes sense between 10 % and 90 % of its length is
/// split there into two elements. A closing main point (given-bits 48) is appended behind the last main
/// point unless that point was given, and one left over from an earlier set-up is dropped first.
///
/// The item gets its type, its vertical axis as z reference, its station domain, one segment for each
/// interval between the stations where the geometry changes, the box of those segments, and the completed main
/// points and vertical points (these in the order of their stations, whatever order they were given in); its
/// NURBS lists are released. Answers 0, `setup_status` bits, or the status of the first element that cannot be
/// derived (with the bits so far), in which case the item is left as it was.
int QDB_GEO_GLN_SETUPALIGNMENT(Line* item, std::span<const CGAXD_ATB> main_points,
                               std::span<const CGAXD_VTB> vertical_points, int axis_code);

}  // namespace qvx::geo

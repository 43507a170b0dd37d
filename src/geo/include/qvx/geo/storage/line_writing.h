#pragma once

// Writing a line item back to its slot's database, in the records the readers take.

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Stores `item` under its key, keeping the key's records that the line's geometry does not replace.
///
/// A structural line gets its head (the first record it kept), a header with its normal and box, then
/// either its one straight segment or a reference to an axis, then its other kept records (properties,
/// lists and the like). Its reference names the axis at the end of its chain where the line's slot stores
/// that axis as it is (`stores_axis_as_it_is`), or else the axis number + 1,000,000, which is then written
/// first with the geometry of the chain end.
///
/// An axis gets its kept head, a header with its plane code, normal and box, then its segments in double
/// precision, or, for a NURBS line, its spans, knots and unweighted control points with their weights, and
/// its alignment and vertical tables; then its kept secondary axes, variables and further records, its later
/// heads and, for a line of segments that still holds the curve they read as, the knots and control points its
/// key holds. The item's own secondary axes and variables are not written: an axis keeps those its key holds,
/// and a structural line keeps only the letter it follows, in its reference. Each key is replaced whole. The slot's
/// tables let go of the lines kept under each key written, and of those kept that refer to them, so that the next fetch
/// reads what was written; the lines let go of live on, out of the tables, until the slot's items are released, as
/// a caller the getter handed one to may still hold it.
///
/// `failed` when the chain end has no segments, geometry that is not finite, or a weighted control point that
/// would not read back as it is (a weight below 1e-6 other than 0, or an unweighted value beyond the largest
/// number, or a point still held as read from a stored point of the second form, at the origin with weight 0,
/// before one of the axis's own, which would read back with weight 1), or a structural line whose own straight or stations on its axis, kept in single precision, lie
/// beyond the largest float, or a key numbered below 1, which no line is read under, or a structural line kept
/// on an axis of its own numbered above 2146483647, the largest integer less 1000000, which leaves no number
/// for the axis, or a structural line numbered above 1000000 whose own axis key holds another axis (one its
/// stored records do not refer to), which is left as it is; nothing is written then. Also when the kind is neither 31 nor 3, or a key cannot be read or
/// written; a line and its axis are then both left as they were. The item is not changed.
GeoStatus QDB_GEO_WRITE_GLN(const Line& item);

/// Whether `end`, the end of a line's reference chain, is an axis that `slot` stores as it is: its number
/// there reads back with the same geometry. Not so for an axis of a database that the slot no longer holds,
/// nor for one whose geometry has changed since it was read.
bool stores_axis_as_it_is(int slot, const Line& end);

}  // namespace qvx::geo

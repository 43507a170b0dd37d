#pragma once

// Structural points and lines generated from the placement records stored under axes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qvx::geo {

/// The flags of `QDB_GEO_GAXP`.
namespace axis_points {
inline constexpr int write_points = 1;  ///< write the points, and name them in the line records
inline constexpr int write_lines = 2;   ///< join consecutive placements of a row that continue a segment
inline constexpr int join_all = 4;      ///< lines as with 2, and every placement to the one before it
inline constexpr int failed = 128;      ///< a read or write failed, numbers ran past the largest, or a
                                        ///< secondary axis was damaged
/// The tag the messages carry.
inline constexpr std::string_view routine_tag = "SM_READ_GAXP    ";
}  // namespace axis_points

/// The messages of `QDB_GEO_GAXP`, each with the axis name (8 characters) in front of its text.
namespace axis_point_message {
inline constexpr int station_outside = 37;         ///< no value
inline constexpr int point_of_other_owner = 38;    ///< the point number
inline constexpr int line_of_other_owner = 39;     ///< the line number
inline constexpr int secondary_axis_damaged = 40;  ///< the letter index (1 to 26)
inline constexpr int axis_damaged = 41;            ///< no value
inline constexpr int secondary_point_failed = 42;  ///< the letter index (1 to 26)
}  // namespace axis_point_message

/// The text of message 37 to 42 of `QDB_GEO_GAXP`; empty for other numbers.
std::string_view axis_point_message_text(int number);

/// Generates the structural points (key 30) and lines (key 31) of the axes (key high 3) of the database of
/// data slot `slot` from their placement records (kinds 103, 107 and 110) and secondary axes (104).
///
/// The axes are those with a packed name above four blanks; with `first_key` >= 1 only the axis of that key.
/// Each placement gives a point at its station on its row (the axis or a secondary axis) with the local frame
/// there, turned by the placement's rotations. Points without a number are numbered automatically from the
/// smallest multiple of 1000 not below `number_base`, 100 apart by station; points of a secondary row take
/// the axis point's number plus the row's offset. Lines join placements of a row as the flags ask, numbered
/// like their start point, with a beam record and a reference back to the axis.
///
/// Existing points and lines of this axis, or of no owner, are rewritten; those of another numbered owner or
/// of another axis are left alone: a point is made under a free number instead (message 38), a line is not
/// written (39). Stations outside
/// the axis give message 37 and no point. A secondary axis whose stored eccentricity is not a finite number
/// gives message 40 with its letter index, and none of its row's points or lines; the axis and its other
/// rows are made, and the answer is `axis_points::failed`. An axis with placements whose own line cannot be
/// evaluated (its geometry records are damaged or missing) gives message 41 and nothing, and the answer is
/// `axis_points::failed`. A secondary axis that cannot be evaluated at a station in range, as one following a
/// line that cannot be read, gives message 42 with its letter index and no point there, and the answer is
/// `axis_points::failed`.
/// A point or line written is released from the slot's table, so that it is read again where it now lies.
///
/// Answers nothing, and reads nothing, for flags 0; otherwise 0, or `axis_points::failed` when the axes or
/// a record could not be read or a record could not be written (that point or line then keeps its stored
/// records), or when an axis's point numbers would lie beyond the 32-bit numbers (nothing of that axis is
/// written).
std::optional<int> QDB_GEO_GAXP(int slot, int key_class, int first_key, int flags, int number_base);

}  // namespace qvx::geo

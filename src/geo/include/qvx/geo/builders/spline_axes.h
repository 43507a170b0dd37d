#pragma once

// Curved lines built from the point records stored under a line's key, and the secondary axes that a
// primary line asks for in its records.

#include "qvx/q/key.h"

namespace qvx::geo {

/// The option bits, the curve kinds and the results of `QDB_GEO_GAXC`.
namespace spline_axis {
inline constexpr int from_slot = 1;       ///< read the records from the slot's database, else from database 0
inline constexpr int use_parameters = 2;  ///< keep the points' parameters when there is one a point

inline constexpr int kind_mask = 15;
inline constexpr int by_records = 0;  ///< NURBS of 3 rows with control points, else a spline through points
inline constexpr int polyline = 1;
inline constexpr int spline = 3;
inline constexpr int local_interpolation = 4;
inline constexpr int nurbs = 5;
inline constexpr int weighted_nurbs = 6;
inline constexpr int nurbs_7_rows = 7;

inline constexpr int done = 0;
inline constexpr int failed = 128;  ///< an unusable kind, too many knots, a failed set-up or write
inline constexpr int out_of_memory = 1024;
}  // namespace spline_axis

/// A point record of a spline axis (kind 192): its parameter, then the coordinates and three further values
/// as in a control point.
struct SplinePointRecord {
    q::Word kind = 192;
    q::Word unused_1 = 0;
    double parameter = 0;
    double xyz[3]{};
    double further[3]{};
};
static_assert(sizeof(SplinePointRecord) == 16 * sizeof(q::Word));

/// Builds the line of key (`kwh`, `kwl`) in slot `slot` from the records under that key and writes it:
/// - records 1 to 7 raise the degree to the whole part of their word 1 (a real; one that is no number or
///   beyond the integers makes the records `failed`), 190 to its word 1 and add their knots (doubles from
///   word 2); a head (9) gives the local z direction from words 8 to 10 when it is not null, else it is
///   the unit vector of `axis_code` (`unit_of_axis_code`, axis_builders.h);
/// - 191 adds a control point (weight, x, y, z and three further values, doubles from word 2), 192 a point
///   with weight 1 (parameter, x, y, z, three further values), whose parameter is kept until a knot record
///   comes.
/// `kind`: 1 a polyline and 3 a spline through the points, 4 a local interpolation, 5 to 7 NURBS of 3, 4
/// or 7 rows from the control points and knots (fewer knots than points + degree, else `failed`); 0 takes
/// 5 when the first point record is a 191, else 3. A weight other than 1 makes a NURBS of weights (6)
/// unless 7 rows are asked for; without a positive weight every weight is 1. Knots or parameters spanning
/// less than 1e-10 count as none. A line of the key kept in the slot's table, and every kept line that refers
/// to it, is released once the axis is written, so that each is read again with its new geometry.
///
/// Answers 0, the set-up's failure (128 or more: nothing written), `spline_axis::failed` for a write that
/// fails (the stored records then stay) or `spline_axis::out_of_memory`.
int QDB_GEO_GAXC(int slot, int kwh, int kwl, int options, int kind, int axis_code);

/// Sets up the secondary axes the line of key (`kwh`, `kwl`) of slot `slot` asks for: each record of kind
/// 104 whose word 2 is negative names the reference line -word 2 under the same key high. The new axis
/// follows the primary station by station where the reference crosses its normal planes, and is stored as
/// axis 4000001, or one above the highest axis number from there below 5000000 (where 5000000 is taken, the
/// highest free number below it); the request's word 2 then names it. Requests whose reference or build
/// fails stay as they were, as does a request whose new axis cannot be written or for which no number from
/// 4000001 to 5000000 is free. Where any is set up, the line kept in the slot's table is released, so that
/// it is read again naming its new axes. A secondary axis of the primary or of a reference whose eccentricity
/// is not finite takes no part: the new axis follows the lines' own geometry.
///
/// Answers the number of axes set up, or -1 when a record could not be read or written or no number was free.
int QDB_GEO_SETUP_GAXS(int slot, int kwh, int kwl);

}  // namespace qvx::geo

#pragma once

// The boundary curves of an area's parameter rectangle as new axes: the curve along which one parameter is
// held at an end of its range.

#include <optional>

#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

struct Area;

/// The boundary selector of `QDB_GEO_GARPARAMCURVE`: the boundary in the low five bits, and a bit that
/// reverses a NURBS boundary.
namespace parameter_curve {
inline constexpr int boundary_bits = 31;
inline constexpr int v_low = 1;   ///< v = vmin
inline constexpr int u_high = 2;  ///< u = umax
inline constexpr int v_high = 3;  ///< v = vmax
inline constexpr int u_low = 4;   ///< u = umin
inline constexpr int reversed = 32;
}  // namespace parameter_curve

/// Stores the boundary curve `selector` of `area` (the end of its chain) as axis `number` of its slot (or
/// the number `derived_line_number` gives) and answers it read back from the database, not kept in the
/// slot's table: the caller owns it. The axis's z reference is the area's third axis reversed.
///
/// - A plane: the straight line between two corners of the given area's rectangle: 1 from (umin, vmin) to
///   (umax, vmin), 2 from (umin, vmin) to (umin, vmax), 3 from (umax, vmax) to (umin, vmax), 4 from (umax,
///   vmax) to (umax, vmin).
/// - A NURBS area of type 7 or 8: the row (1 v = vmin, 3 v = vmax) or column (2 u = umax, 4 u = umin) of
///   its control net with that parameter's knots and degree, u or v increasing, reversed with the reversal
///   bit (knots from 0 again); the stations are arc length from 0.
/// - An area of rotation: 1 and 3 the generating line turned to vmin or vmax, 2 and 4 the circular arc that
///   the point at umax or umin sweeps from vmin to vmax (a full circle for a whole turn).
///
/// Null, and the key as it was, for a missing area, no free number, another type or selector, a NURBS
/// boundary shorter than the length tolerance, a missing generating line, an arc whose start lies on the
/// axis, or a line that cannot be built or written.
LineHandle QDB_GEO_GARPARAMCURVE(const Area* area, int selector, std::optional<int> number = std::nullopt);

}  // namespace qvx::geo

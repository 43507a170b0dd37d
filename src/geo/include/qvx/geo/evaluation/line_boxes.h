#pragma once

// The axis-aligned box of a line, or of the part of it between two stations, for quick overlap tests.

#include <array>
#include <optional>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/item_box.h"

namespace qvx::geo {

/// An axis-aligned box in single precision: its centre and its half extents along x, y and z.
struct ItemBoxf {
    Vec3f centre;
    Vec3f half_extents;
};

/// The box that holds `line` between the stations of `window` (either order; the line's domain when
/// absent), widened by the kernel's length tolerance. It holds the Bezier points of each segment's piece in
/// the window, an arc of more than 180 degrees taken in pieces of at most 90; the points are evaluated only
/// at the window's ends, or, with a secondary axis, at every piece's ends, the box then being made half as
/// large again. A secondary axis whose offset an axis variable gives is also cut where the variable's segments
/// start, and its pieces take the axis's own derivatives, so that a bump, a spike or a jump of the offset
/// inside a segment lies in the box. A window shorter than twice the tolerance at a segment's end holds the
/// line's points at its ends; a window that no segment reaches gives centre 0 and half extents of 1e20 and
/// more. Nothing for a line without segments or a window of NaN.
std::optional<ItemBox> QDB_GEO_BBOX8(const LineView& line, std::optional<std::array<double, 2>> window = {});

/// The same in single precision.
std::optional<ItemBoxf> QDB_GEO_BBOX(const LineView& line, std::optional<std::array<float, 2>> window = {});

}  // namespace qvx::geo

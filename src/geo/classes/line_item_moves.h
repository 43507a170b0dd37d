#pragma once

// The moves of curves over line items, which a curve and a chain holding it share, so that a chain can tell
// before it moves any piece whether every piece takes the move.

#include "qvx/geo/classes/curve3d.h"
#include "qvx/geo/classes/xform.h"
#include "qvx/geo/numeric/transforms.h"

namespace qvx::geo {

/// The matrix of `x` row by row, as a line item is moved by it.
Transform matrix_of(const Xform& x);

/// Whether the item of `curve` takes the move through `matrix`, which leaves an item as it was where the move
/// would not leave it finite: tried on a copy, so that `curve` itself stays as it is. An item that follows
/// another line has nothing of its own to move and takes any move; so does a curve without an item.
bool takes_move(const IFCurve3d& curve, const Transform& matrix);

}  // namespace qvx::geo

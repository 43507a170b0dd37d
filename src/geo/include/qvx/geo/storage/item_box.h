#pragma once

// The bounding box the geometry items carry.

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// An axis-aligned box as its centre and its half extents along x, y and z.
struct ItemBox {
    Vec3 centre;
    Vec3 half_extents;

    friend constexpr bool operator==(const ItemBox&, const ItemBox&) = default;
};

}  // namespace qvx::geo

#pragma once

// The bounding box the geometry items carry.

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// An axis-aligned box as its centre and its half extents along x, y and z.
struct CentredBox {
    Vec3 centre;
    Vec3 half_extents;

    friend constexpr bool operator==(const CentredBox&, const CentredBox&) = default;
};

}  // namespace qvx::geo

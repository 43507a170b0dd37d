#pragma once

// The results of the geometry storage and curve routines.

namespace qvx::geo {

/// What a storage or curve routine answers. The numbers are those the exported routines give.
enum class GeoStatus : int {
    ok = 0,
    failed = 128,           ///< a missing item, unreadable or unwritable records, or a failed operation
    degenerate_arc = -2,    ///< an arc through points that span no circle, or no memory for its segments
    collinear_points = -3,  ///< three distinct points on one straight line where an arc was asked for
};

constexpr int to_int(GeoStatus status) {
    return static_cast<int>(status);
}

}  // namespace qvx::geo

#pragma once

// The plane of an alignment, given by a signed plane code, and the mapping of its records and vectors
// between global coordinates and the alignment's local ones (two in-plane components, then the normal).
//
// |code| (1 x, 2 y, 3 z) is the global axis normal to the plane. The in-plane axes are the two that follow it
// cyclically (x, y, z, x), exchanged for a negative code: 3 keeps (x, y, z), -3 gives (y, x, z), 1 (y, z, x),
// -1 (z, y, x), 2 (z, x, y) and -2 (x, z, y).

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The global axes (0 x, 1 y, 2 z) of a plane: its first and second in-plane axis and its normal.
struct PlaneAxes {
    int first = 0;
    int second = 1;
    int normal = 2;
};

/// The axes of plane code `code`; a code that names no plane counts as 3.
PlaneAxes plane_axes(int code);

/// Whether `code` names a plane.
constexpr bool is_plane_code(int code) {
    return code != 0 && code >= -3 && code <= 3;
}

/// A global vector in local components, and back.
Vec3 to_local(int code, const Vec3& global);
Vec3 to_global(int code, const Vec3& local);

/// The in-plane vector (u, v) in global coordinates, with 0 along the normal.
Vec3 QDB_GEO_GAXA_VEC_L2G(int code, const Vec2& in_plane);

/// The same mapping as `QDB_GEO_GAXA_VEC_L2G`, under the name the alignment set-up knows it by.
Vec3 CONVERT_VEC_TO_LOCAL(int code, const Vec2& in_plane);

/// A copy of `source` with its main point and direction in local components.
tagQDB_GAXD_ATB QDB_GEO_GAXA_ATB_G2L(int code, const tagQDB_GAXD_ATB& source);

/// Maps the record's main point and direction from global to local in place, and back.
void CONVERT_ATB_TO_LOCAL(int code, tagQDB_GAXD_ATB& record);
void CONVERT_ATB_TO_GLOBAL(int code, tagQDB_GAXD_ATB& record);

}  // namespace qvx::geo

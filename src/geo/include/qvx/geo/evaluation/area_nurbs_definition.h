#pragma once

// The NURBS surface of an area in a caller's arrays, in single precision: degrees, control points and knots.

#include <array>
#include <cstddef>
#include <span>

namespace qvx::geo {

struct Area;

/// A caller's arrays for an area's NURBS data. The control points, (x, y, z, weight) each, are indexed like the
/// stored ones: point (i, j) at i + room_u j. Each count goes in as the number wanted and comes out as the
/// number given.
struct AreaNurbsArrays {
    int degree_u = 0;
    int degree_v = 0;
    std::span<std::array<float, 4>> points;
    int room_u = 0;  ///< the points the array holds in u
    int room_v = 0;
    int nu = 0;
    int nv = 0;
    std::span<float> u_knots;
    int u_knot_count = 0;
    std::span<float> v_knots;
    int v_knot_count = 0;
};

/// Bits of the option word of the NURBS data.
namespace area_nurbs_option {
inline constexpr int weighted = 8;  ///< the control points as stored, multiplied by their weights
}  // namespace area_nurbs_option

/// The result code for an area without control points, or with fewer than four values a point.
inline constexpr int no_area_nurbs_data = 256;

/// `QDB_GEO_GET_GAR_NURBS2`: the NURBS data of the end of the area's chain. With `nu` and `nv` both 0 only the
/// degrees, the stored numbers of control points in u and v and of knots (the stored vectors, without the
/// outermost knots) are given. Otherwise as many points as wanted, the array holds and the area has, divided
/// by their weight (where it exceeds 1e-8) unless `area_nurbs_option::weighted` is set, and as many knots
/// alike. 0; 128 for a null area and `no_area_nurbs_data`, both with degrees 0 (in the copy step the degrees
/// stay written for points of fewer than four values); 128 with no points, knots or counts written where a
/// point or knot asked for lies beyond the largest float.
int QDB_GEO_GET_GAR_NURBS2(const Area* area, int options, AreaNurbsArrays& arrays);

/// `QDB_GEO_GET_GAR_NURBS2` on the area a descriptor names.
int QDB_GEO_GET_GAR_NURBS1(std::span<const int> descriptor, int options, AreaNurbsArrays& arrays);

}  // namespace qvx::geo

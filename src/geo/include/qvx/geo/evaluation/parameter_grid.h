#pragma once

// The parameter grid of an area: sample points over its parameter rectangle, kept with the area item, from
// which the start point search (`QDB_GEO_GAR_STARTPOINT`) picks start values for the searches on the area;
// and the query that hands the grid, or an evenly sampled net of points, to callers.
//
// The grid lives in `Area::grid` of the end of a reference chain, which keeps it as a cache: building it
// changes no other field, so it is built on areas that are otherwise read only.

#include <array>
#include <span>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

struct Area;

/// `QDB_GEO_GAR_INIT_PGRID`: (re)builds the grid of `area` with counts chosen from its control points: one
/// interval per 11.25 degrees of turning of the control polygons along the edges and the middle, at least
/// half the control points and at least 2, and up to 30 more where opposite edges differ in length (24 x 24
/// for areas without control points), sampled evenly. A plane or an area that copies another keeps what it
/// has. An area that cannot be evaluated at every grid point is left without a grid.
void QDB_GEO_GAR_INIT_PGRID(const Area& area);

/// `QDB_GEO_GAR_INIT_PGRID2`: (re)builds the grid of `area` adaptively: from a coarse grid (half the control
/// points, at least 2, for NURBS areas; 3 x 3 else) rows and then columns are inserted halfway wherever the
/// normals of neighbouring samples differ by more than 45 degrees, until they do not or a gap reaches 1% of the
/// parameter range (then refinement in that direction ends). Prints the grid values with trace switch
/// `debug_bit::release_trace`. A plane or an area that copies another keeps what it has; an area that cannot
/// be evaluated at every sample is left without a grid (and prints nothing).
void QDB_GEO_GAR_INIT_PGRID2(const Area& area);

/// Bits of the grid query's option.
namespace grid_option {
/// The area's own grid (built when it has none) instead of an evenly sampled net.
inline constexpr int lookup_grid = 1;
}  // namespace grid_option

/// The grid query's code for a net of fewer than 2 points in a direction.
inline constexpr int too_few_grid_points = 256;

/// A caller's array of points (i, j), `extent_u` x `extent_v`, u fastest.
template <class Real>
struct GridPoints {
    std::span<std::array<Real, 3>> points;
    int extent_u = 0;
    int extent_v = 0;

    std::array<Real, 3>& at(int i, int j) const {
        return points[static_cast<std::size_t>(i) + static_cast<std::size_t>(extent_u) * static_cast<std::size_t>(j)];
    }
};

/// `QDB_GEO_GET_GAR_PGRID8`: points of `area` into `result`, `nu` x `nv` (in: wanted, out: given).
///
/// - Without `grid_option::lookup_grid`: a net of evenly spaced parameters over the whole rectangle, as many as
///   wanted and the array holds; `too_few_grid_points` when that is below 2 either way (u is limited and
///   checked first: `nu` is written back, and `nv` too when u passed).
/// - With it: the grid of the end of the area's chain, built first when it has none. With `nu` and `nv` both 0
///   only its counts are given (0 and 0 for a plane); else its first `nu` x `nv` points as far as the grid and
///   the array reach.
///
/// 128 for a null area, nothing written; 128 where the area cannot be evaluated at a point of the net (those
/// before it written) or at a point of its grid (it then has none: nothing written, `nu` and `nv` 0); else 0.
int QDB_GEO_GET_GAR_PGRID8(const Area* area, int option, const GridPoints<double>& result, int& nu, int& nv);

/// `QDB_GEO_GET_GAR_PGRID8` in single precision. With `nu` and `nv` both below 1 no point is written; 128
/// with no point written and `nu` and `nv` 0 where a point asked for lies beyond the largest float.
int QDB_GEO_GET_GAR_PGRID2(const Area* area, int option, const GridPoints<float>& result, int& nu, int& nv);

/// `QDB_GEO_GET_GAR_PGRID2` on the area a descriptor names (128 when there is none).
int QDB_GEO_GET_GAR_PGRID1(std::span<const int> descriptor, int option, const GridPoints<float>& result, int& nu,
                           int& nv);

}  // namespace qvx::geo

#pragma once

// An area as drawable geometry in single precision: its boundary lines as polygons, and a shell of
// quadrilateral cells over a regular grid of its parameters.

#include <cstdint>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// One boundary of an area in the boundary table.
struct AreaBoundary {
    std::int32_t line = 0;         ///< the boundary line's number (line list 31)
    std::int32_t kind = 0;         ///< the boundary kind, 1 to 6
    std::int32_t first_point = 0;  ///< where its points begin in the point table, from 1
    std::int32_t point_count = 0;
};

/// The result code of both queries for a chord tolerance that is not above 0 where it is needed.
inline constexpr int no_chord_tolerance = 128;

/// `QDB_GEO_GARBOUND1`: the boundaries of the structural area a descriptor names (list 32), as its boundary
/// records (word 1 the kind 1 to 6, word 2 the line, word 3 the reference point of list 30) list them. Each
/// boundary line gives the polygon of `QDB_GEO_GAX1` with room for 1.2 points per `tolerance` of its length
/// (at least 2), listed from the end nearer to the reference point (from the start at equal distances).
/// Records of other kinds, missing lines or points and polygons that cannot be made are skipped.
///
/// When a table is full the query ends with a count one above its capacity: `boundary_count` when a row did
/// not fit, `point_count` when a point did not; what did not fit is not written. Answers 0; 128 when there is
/// no such area, for a tolerance that is not above 0, when a record of the area, of a boundary line, its
/// section or its reference point, cannot be read, or when a point of a boundary line cannot be evaluated or
/// lies beyond the largest float (the counts are then not written). An area of another list answers 0 with
/// the counts not written.
int QDB_GEO_GARBOUND1(std::span<const int> descriptor, float tolerance, std::span<AreaBoundary> boundaries,
                      std::span<Vec3f> points, int& boundary_count, int& point_count);

/// Bits of the shell's option.
namespace shell_option {
inline constexpr int numbers_from_one = 16;  ///< cells number their points from 1 instead of 0
}  // namespace shell_option

/// `QDB_GEO_GARSHELL1`: the named area sampled at (nu + 1) x (nv + 1) evenly spaced parameters of the end of
/// its chain (u outer), with nu x nv cells, each five entries: 4 and the numbers of its corners (i, j),
/// (i + 1, j), (i + 1, j + 1), (i, j + 1). A plane gets nu = nv = 2; another area 1.2 intervals per `tolerance`
/// of each parameter range, and at least one, so that an area thinner than the tolerance keeps a row of cells.
/// Where the cells or the points do not fit, both counts are scaled by the largest factor with which they do,
/// so the grid keeps its shape and fills the lists; a side scaled below one interval keeps one while a cell fits.
///
/// Answers 0 with `entry_count` (5 nu nv) and `point_count` written; 0 with nothing written when either
/// list has no room; 128 when there is no such area, for a tolerance that is not above 0 on an area
/// other than a plane, or, with nothing written, for an area other than a plane whose domain has no extent in u
/// or in v, and where a point cannot be evaluated or lies beyond the largest float.
int QDB_GEO_GARSHELL1(std::span<const int> descriptor, int option, float tolerance, std::span<std::int32_t> cells,
                      std::span<Vec3f> points, int& entry_count, int& point_count);

}  // namespace qvx::geo

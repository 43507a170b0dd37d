#pragma once

// The builder of the analytic areas: completes an area definition record (qvx/geo/builders/
// area_definition.h) of a plane or an area of rotation and stores it as the head record under the area's
// key in the database of a data slot; a swept area as a NURBS surface.

#include "qvx/geo/builders/area_definition.h"

namespace qvx::geo {

/// Results of `QDB_GEO_GARA`.
namespace area_build {
inline constexpr int done = 0;
inline constexpr int failed = 128;        ///< degenerate geometry, or the records could not be stored or set up
inline constexpr int missing_line = 256;  ///< the generating line of an area of rotation does not exist
}  // namespace area_build

/// Completes `area` and stores it under the key (`kwh`, `kwl`) of the database of data slot `slot`: in the
/// place of the key's definition record where it has one (the boundary builder keeps it behind the area
/// record), else added without writing over a record: behind an area record standing first, else first. The
/// slot's kept area of that key is dropped. Every kind starts with `flags` 0 and an unset box (qvx/geo/builders/area_definition.h).
///
/// - A plane (`area_kind::plane`) gets the orthonormal frame e1, e2, e3 in `vector_1` to `vector_3`: with
///   a normal, e1 (or, without e1, e2) is made normal to it; with only a normal, e1 follows the axis after
///   that of the normal's largest component; without a normal, e3 = e1 x e2. An empty u (v) range gets the
///   extent of the given direction vector along its final direction, the box that of the four corners.
///   128 when no two independent directions are given.
/// - An area of rotation (`area_kind::rotation`) turns the line `line` (list 0 of the slot) from station
///   `u_start` to `u_end` (the whole line for a range that is empty or beyond its ends) about the axis
///   `vector_1` through `origin`, from angle `v_start` to `v_end` in radians (a range above 2.2 pi is read as
///   degrees, an empty range is half a turn; `flags` 2 for more than a full turn). A zero axis is the line's chord, or
///   the direction of `axis_code` (`area_axis_direction`) for a closed line. A line from the axis outwards turned by
///   more than 1.8 pi is a disc or cone in polar coordinates (u and v plane coordinates of half width rho, `cone_angle`
///   its slope); any other gets stations and arc lengths at `reference_radius`. The frame is the axis, E1 towards the
///   outer end and E2 = axis x E1; the box holds 81 points of the area, its maxima widened by 1 % of their size. 256
///   for a missing line, 128 for a line on the axis.
/// - A swept area (`area_kind::sweep`) moves the line `line` (in NURBS form) along the path line `path_line`
///   between the stations `u_start` and `u_end` (its whole domain for a shorter range), the profile read in
///   the path's local axes at the first station, or, without a path, extrudes it along `vector_1` (else
///   `vector_3`) from `u_start` to `u_end` (0 to the vector's length for an empty range). The path is
///   divided within 1 % of its length, into as many points as that takes; the control points across it
///   interpolate the profile's at those stations (degree 1, 2 or 3). The raw NURBS records (a head of zeros
///   but for the kind, `vector_3` and the tail words, the knots, the control points) go under the key of the
///   work database, from which `QDB_GEO_GARS` (qvx/geo/builders/surface_areas.h) sets the surface up; the key
///   must be of kind 5. The raw records are taken back afterwards unless the area is built there: the work
///   database is left as it was, also where its writes fail on the way.
///   128 for a missing line or direction, a path that cannot be divided, or a failed set-up.
/// - Any other kind is stored as given apart from `flags` and the box.
///
/// A definition with a real that is not finite, as given or once completed, fails (128). Failures write
/// nothing. Answers an `area_build` result.
int QDB_GEO_GARA(int slot, int kwh, int kwl, tagQDB_AREA& area, int axis_code);

}  // namespace qvx::geo

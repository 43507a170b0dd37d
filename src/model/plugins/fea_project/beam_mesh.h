#pragma once
// Display meshes of the structural lines: the outline of each line's cross section swept along it.
//
// A section outline is a polygon in the section's own coordinates: its points (x, y, z) are placed at
// P + x T + y Y + z Z, where P is a point of the line, T the unit tangent there and Y, Z unit axes across
// it, so an outline sent in (y, z) with x = 0 keeps its size on lines of any direction.

#include <qvx/geo/classes/points_and_vectors.h>

#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "fea_types.h"

namespace quorvex::model::fea {

/// The closeness below which two outline points count as one, in the section's length unit.
inline constexpr double outline_point_tolerance = 0.001;
/// The angle, in radians, below which three outline points count as lying on one straight line.
inline constexpr double outline_angle_tolerance = 1e-6;

/// Drops from the outline of `section` the points that add nothing to its shape: a point within
/// `outline_point_tolerance` of the one before it, closing points within that distance of the first, and
/// a point on the straight line between its neighbours (taken cyclically). Corners stay, in their order.
/// An outline with a coordinate that is not finite has no shape and is emptied, so that lines of that section
/// are passed over as lines of an outline of too few points.
void simplify_section_outline(CrossSectionGeometry& section);

/// The outline of `section` placed across the line at `origin`, whose tangent there is `tangent`: the
/// section's x along the unit tangent, y along the unit vector of tangent x (0, 0, 1) (of tangent x
/// (1, 0, 0) for a vertical tangent) and z along tangent x y.
std::vector<qvx::geo::Point3d> place_section_ring(const qvx::geo::Point3d& origin, const qvx::geo::Vector3d& tangent,
                                                  const CrossSectionGeometry& section);

/// The triangles of the surface through consecutive rings of one outline, appended to `mesh.vertices`
/// three points a triangle, two triangles for each side of the outline between two rings; the last point
/// joins the first unless they coincide.
void join_rings(std::span<const std::vector<qvx::geo::Point3d>> rings, geometry::Mesh& mesh);

/// The swept surfaces of every structural line among `entities` whose member names a section at its start,
/// one straight piece of the line after the other, as a triangle vertex buffer. `sections` hold simplified
/// outlines by section number; a member whose section is missing from it throws std::out_of_range. Lines that
/// cannot be swept are passed over with a line in the log under `log_prefix`.
geometry::Mesh beam_mesh(std::span<const std::shared_ptr<Entity>> entities,
                         const std::map<std::int32_t, CrossSectionGeometry>& sections, std::string_view log_prefix);

}  // namespace quorvex::model::fea

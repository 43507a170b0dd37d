#pragma once

// The crossings of a line with a plane, piece by piece, for searches that want every crossing rather than the
// first: the pieces follow the secondary axis the line follows, as the plane search's do.

#include <vector>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

struct LineSegment;

/// The stations within the given item's domain where `line` crosses the plane through `plane_point` with the unit
/// `normal`, in order along the line: one in each part of a piece where the line's offset from the plane runs one
/// way, the pieces cut where the plane search cuts them (also where a variable segment of a secondary axis's
/// offset starts). Points and slopes are those of the axis the line follows, so that a bulging offset is seen
/// where its stored segments never reach the plane. A crossing in a part that only touches the plane, or one
/// lying exactly on a station where a part ends, may be given twice or not at all; empty where the line has no
/// point.
std::vector<double> plane_crossing_stations(const LineView& line, Options options, const Vec3& plane_point,
                                            const Vec3& normal);

/// `plane_crossing_stations` within the one segment `segment` of `line`'s geometry.
std::vector<double> segment_plane_crossing_stations(const LineView& line, const LineSegment& segment, Options options,
                                                    const Vec3& plane_point, const Vec3& normal);

}  // namespace qvx::geo

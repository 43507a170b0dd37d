#pragma once
// Degrees and radians as the first-generation pictures convert them, and the turn from one direction to
// another.

#include "qvx/geo/classes/points_and_vectors.h"

namespace quorvex::model::cad::v1 {

inline constexpr double degrees_to_radians = 0.017453292519944444;
inline constexpr double radians_to_degrees = 57.29577951307855;

/// The signed angle about +z from `a` to `b` (their x and y), in degrees.
double turn_degrees(const qvx::geo::Vector3d& a, const qvx::geo::Vector3d& b);

}  // namespace quorvex::model::cad::v1

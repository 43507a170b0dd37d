#pragma once

// The march along the curve where two areas meet: from a seed on both, in both directions, to where the curve
// leaves a rectangle, closes, or ends where the areas touch, with the curve's tangents at the marched points.

#include <optional>
#include <vector>

#include "area_meeting_steps.h"
#include "qvx/geo/evaluation/area_intersection.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
struct Area;
}

namespace qvx::geo::meeting {

/// The marched points and the curve's tangents there, from the first direction's end to the second's.
struct MarchedCurve {
    std::vector<double> points;  ///< x, y, z a point
    std::vector<double> tangents;
};

/// What a march from a seed gave.
struct MarchOutcome {
    /// The curve; none when a direction ran out of steps before it ended, or a step of it leapt farther in
    /// space than the curve's length it integrated.
    std::optional<MarchedCurve> curve;
    /// Whether the areas touch about the seed: a direction ended before its first point, the normals parallel.
    bool touched = false;
};

/// The curve where `area1` and `area2` meet, marched from the parameters `seed` (on both areas, their point
/// `seed_point` and the tangent n2 x n1 there `seed_tangent`) in steps of at most `step` along the curve in
/// space, within the parameter rectangles `bounds` and the length tolerance `tolerance`. A curve crossing an
/// edge of a rectangle whose two edges are one line in space (a seam) goes on across it; one coming back to
/// where the line starts closes there; one passing a point where a normal vanishes (a sphere's pole) goes on
/// beyond it.
MarchOutcome march_curve(const Area& area1, const Area& area2, const RectanglePair& bounds, double step,
                         double tolerance, const State& seed, const Vec3& seed_point, const Vec3& seed_tangent);

}  // namespace qvx::geo::meeting

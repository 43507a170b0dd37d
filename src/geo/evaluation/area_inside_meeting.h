#pragma once

// The search for where two areas meet inside both parameter rectangles, for curves and contacts that no edge
// of either rectangle shows.

#include <optional>

#include "qvx/geo/evaluation/area_intersection.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
struct Area;
}

namespace qvx::geo::meeting {

/// What the search found: a point on both areas, or that the areas touch, or neither.
struct InsideMeeting {
    std::optional<Vec3> seed;
    bool touching = false;
};

/// A meeting of `end1` and `end2` (ends of their chains) inside `bounds`, sought on a grid of 21 x 21 places
/// over each rectangle: a point on a curve that closes inside them (or meets an edge only where a normal
/// vanishes), or that they touch, their nearest places within ten length tolerances `tolerance` and their
/// normals parallel within the angle tolerance where Newton steps from there settle into no seed.
InsideMeeting meeting_inside(const Area& end1, const Area& end2, const RectanglePair& bounds, double tolerance);

}  // namespace qvx::geo::meeting

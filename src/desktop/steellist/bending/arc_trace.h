#pragma once
// The arcs of a shape: the segment from point i - 1 to point i is an arc when point i - 1 has a bulge t, the
// tangent of a quarter of its angle (positive counter-clockwise). Traced as chords on its circle: a quarter circle
// gets 10 chords, a half circle 20.

#include <cstddef>
#include <vector>

#include "bending/lines.h"
#include "bending/outline.h"
#include "bending/shape_points.h"

namespace kolt {

/// Display units of a picture for each list unit at scale 1.
inline constexpr float displayUnitsPerListUnit = 100.0f;

/// The extents of a picture; they start at 0, so the point (0, 0) always lies inside.
struct Extents {
    float maxX = 0, maxY = 0, minX = 0, minY = 0;

    void widen(float x, float y);
};

/// The arc from point `i - 1` to point `i` with both points' draw offsets added and all multiplied by `factor`.
struct ArcSegment {
    float chord = 0;
    float bulge = 0;
    float angle = 0;   ///< radians, 4 atan(bulge)
    float radius = 0;  ///< signed: negative for a clockwise arc
    PlanePoint start;
    PlanePoint centre;                  ///< the start itself for an arc of no chord
    std::vector<PlanePoint> chordEnds;  ///< the ends of its chords after the start, the last at the arc's end
};
ArcSegment ArcOfSegment(const std::vector<BIEGEPUNKT>& points, std::size_t i, float factor);

/// The bulge of an arc that turns by `angle` radians, counter-clockwise positive.
float BulgeOfArc(float angle);

/// The angle in degrees, clockwise positive, that a point's `arcAngle` holds for an arc of `bulge`. Worked out in
/// single precision, it may lie a hair from the angle the bulge was made of.
float ArcDegrees(float bulge);

/// Widens `extents` by the chord ends of the arc ending at point `i`, traced at factor 1 (list units). The
/// arc's length in list units, negative for a clockwise arc.
float WidenExtentsByArc(const std::vector<BIEGEPUNKT>& points, std::size_t i, Extents& extents);

/// Appends the arc ending at point `i` to `outline` at `scale` (display units: list units × 100 × scale): its
/// start, then its chord ends. Point `i - 1` gets the radius, rise and arc length in list units of the arc between
/// the points' own places, without their draw offsets, and its arc angle in degrees (negative for a
/// counter-clockwise arc). The arc's length in list units, signed like its angle.
float TraceArcSegment(std::vector<BIEGEPUNKT>& points, std::size_t i, float scale, Outline& outline);

}  // namespace kolt

// Arcs of shapes traced as chords, for the extents and for the outline.

#include "bending/arc_trace.h"

#include <algorithm>
#include <cmath>

#include "reader/angles.h"
#include "reader/numbers.h"

namespace kolt {
namespace {

constexpr int fewestChords = 10;

PlanePoint drawnPoint(const BIEGEPUNKT& point, float factor) {
    return {(point.x + point.offsetX) * factor, (point.y + point.offsetY) * factor};
}

/// The points `i - 1` and `i` at their own places, without draw offsets.
std::vector<BIEGEPUNKT> withoutOffsets(const std::vector<BIEGEPUNKT>& points, std::size_t i) {
    std::vector<BIEGEPUNKT> pair{points[i - 1], points[i]};
    for (BIEGEPUNKT& point : pair)
        point.offsetX = point.offsetY = 0;
    return pair;
}

// One chord for every 9 degrees, but at least 10: 135 degrees gives 15, while 30 degrees would
// give 3 and gets 10. The sign of the angle does not matter.
int chordCount(float angle) {
    return std::max(fewestChords, roundToInt(std::fabs(angle) * 20.0f / pi));
}

}  // namespace

void Extents::widen(float x, float y) {
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
}

// Needs `i` of at least 1 and a bulge other than 0, by which the radius is divided. For a half
// circle, bulge 1, over a chord of 2 the radius is 2 * 2 / 4 = 1 and the centre lies 1 - 1 = 0
// from the chord. A negative bulge turns both signs and puts the centre on the other side.
ArcSegment ArcOfSegment(const std::vector<BIEGEPUNKT>& points, std::size_t i, float factor) {
    ArcSegment arc;
    arc.start = drawnPoint(points[i - 1], factor);
    const PlanePoint end = drawnPoint(points[i], factor);
    arc.chord =
        std::sqrt((end.x - arc.start.x) * (end.x - arc.start.x) + (end.y - arc.start.y) * (end.y - arc.start.y));
    arc.bulge = points[i - 1].bulge;
    arc.angle = 4 * std::atan(arc.bulge);
    arc.radius = (arc.bulge * arc.bulge + 1) * arc.chord / (4 * arc.bulge);
    const NormalLine chordLine = MakeLine(arc.start, end);
    const NormalLine bisector = PerpendicularLine(chordLine, {(arc.start.x + end.x) / 2, (arc.start.y + end.y) / 2});
    const NormalLine centreLine = ParallelLine(arc.radius - arc.bulge * arc.chord / 2, chordLine);
    arc.centre = IntersectLines(bisector, centreLine).value_or(arc.start);
    const float startAngle = DirectionAngle(arc.start.x - arc.centre.x, arc.start.y - arc.centre.y);
    const int chords = chordCount(arc.angle);
    const float reach = std::fabs(arc.radius);
    // Counting from 1 leaves out the start, which callers take from `arc.start`. The sign of the
    // angle gives the direction, so `reach` has to be positive.
    for (int j = 1; j <= chords; ++j) {
        const float alpha = startAngle + static_cast<float>(j) * arc.angle / static_cast<float>(chords);
        arc.chordEnds.push_back({arc.centre.x + reach * std::cos(alpha), arc.centre.y + reach * std::sin(alpha)});
    }
    return arc;
}

// The inverse of 4 atan(bulge): a half circle, pi, gives tan(pi / 4) = 1.
float BulgeOfArc(float angle) {
    return std::tan(angle / 4);
}

// The minus turns the counter-clockwise bulge into a clockwise angle: bulge 1 gives -180.
float ArcDegrees(float bulge) {
    return -(4 * std::atan(bulge)) * 180.0f / pi;
}

float WidenExtentsByArc(const std::vector<BIEGEPUNKT>& points, std::size_t i, Extents& extents) {
    const ArcSegment arc = ArcOfSegment(points, i, 1.0f);
    // The arc's start is not among these points, so the caller has to account for it.
    for (const PlanePoint& point : arc.chordEnds)
        extents.widen(point.x, point.y);
    return arc.angle * std::fabs(arc.radius);
}

float TraceArcSegment(std::vector<BIEGEPUNKT>& points, std::size_t i, float scale, Outline& outline) {
    const ArcSegment arc = ArcOfSegment(points, i, scale);
    // The bar is bent on the arc between its points' own places: the offsets that draw a leg apart from the one
    // beside it are no part of it.
    const ArcSegment bent = ArcOfSegment(withoutOffsets(points, i), 1, scale);
    BIEGEPUNKT& start = points[i - 1];
    const float reach = std::fabs(arc.radius);
    // Lengths are divided by `scale` to get back to list units, so it must not be 0. The arc angle
    // can come from the drawn arc, because offsets do not change the bulge.
    start.radius = std::fabs(bent.radius) / scale;
    start.arcAngle = ArcDegrees(arc.bulge);
    start.rise = std::fabs(bent.bulge * bent.chord / 2) / scale;
    start.arcLength = std::fabs(bent.angle * bent.radius) / scale;
    // The whole arc is drawn at the height of its start point.
    const float z = start.z * scale * displayUnitsPerListUnit;
    outline.AddOutlinePoint(arc.start.x * displayUnitsPerListUnit, arc.start.y * displayUnitsPerListUnit, z);
    for (const PlanePoint& point : arc.chordEnds)
        outline.AddOutlinePoint(point.x * displayUnitsPerListUnit, point.y * displayUnitsPerListUnit, z);
    // Measured on the drawn arc, offsets included, unlike the `arcLength` stored above.
    return arc.angle * reach / scale;
}

}  // namespace kolt

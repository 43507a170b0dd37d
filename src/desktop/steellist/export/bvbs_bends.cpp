// The turns of a bar between the legs its picture draws, and the bends its BVBS record sends for them.

#include "export/bvbs_bends.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "reader/angles.h"
#include "reader/numbers.h"

namespace kolt::bvbs {
namespace {

/// The double hairpin "33".
constexpr int doubleHairpinShape = 17;

float directionAt(const std::vector<BIEGEPUNKT>& points, std::size_t k) {
    return k < points.size() ? points[k].direction : notSet;
}

/// The hairpin "13", the double hairpin "33" and the bend on a radius "12", whose pictures draw each straight that
/// meets an arc shorter by the arc's reach: one shorter than that is drawn the other way round, or as a point, and
/// one of no length as long as the reach. Each is sent as the dimension it shows, listed here for the straights in
/// the order of the bar. The picture of "33" draws its first straight, a, and the one after its first half circle,
/// c, with a token length below the shortest leg, so that it names each once, on its last legs.
struct ShortenedStraights {
    int shape;
    std::array<std::size_t, 4> dimensions;  ///< slots, straight by straight
    std::size_t count;
};
constexpr ShortenedStraights shortenedStraights[] = {
    {6, {0, 2}, 2},
    {doubleHairpinShape, {0, 2, 2, 0}, 4},
    {radiusCornerShape, {0, 1}, 2},
};

const ShortenedStraights* shortenedStraightsOf(const BIEGEFORM& shape) {
    for (const ShortenedStraights& straights : shortenedStraights) {
        if (straights.shape == shape.shapeNumber)
            return &straights;
    }
    return nullptr;
}

/// Whether the segment that leaves point `i` is an arc, one of no radius too: the half circle of a hairpin of no
/// width has its bulge, but neither radius nor length.
bool isArc(const std::vector<BIEGEPUNKT>& points, std::size_t i) {
    return points[i].radius != 0 || points[i].bulge != 0;
}

/// Whether the segment that ends at point `k` is a straight that meets an arc.
bool meetsArc(const std::vector<BIEGEPUNKT>& points, std::size_t k) {
    if (k < 1 || k >= points.size() || isArc(points, k - 1))
        return false;
    return isArc(points, k) || (k >= 2 && isArc(points, k - 2));
}

/// The direction in which the bar runs the segment that ends at point `k`. A straight of "13", "33" or "12" runs
/// on along the arc it meets, whichever way its drawing points.
float barDirectionAt(const std::vector<BIEGEPUNKT>& points, std::size_t k, const BIEGEFORM& shape) {
    const bool shortened = shortenedStraightsOf(shape) != nullptr;
    const bool straight = k >= 1 && k < points.size() && points[k - 1].radius == 0;
    if (!shortened || !straight)
        return directionAt(points, k);
    // An arc leaves its chord by half its angle, clockwise positive, and meets it again by as much.
    const auto halfAngle = [&](std::size_t arc) { return points[arc].arcAngle * pi / (2 * halfTurn); };
    if (k + 1 < points.size() && points[k].radius != 0)
        return points[k + 1].direction + halfAngle(k);
    if (k >= 2 && points[k - 2].radius != 0)
        return points[k - 1].direction - halfAngle(k - 2);
    return directionAt(points, k);
}

/// A sum of bends in whole degrees brought within a half turn either way. A sum of a half turn keeps its side: a
/// bar folded back clockwise lies on the other side of its leg than one folded back counter-clockwise.
int withinHalfTurn(int bend) {
    while (bend > 180)
        bend -= 360;
    while (bend < -180)
        bend += 360;
    return bend;
}

/// A bend into or out of a two-point hook is folded back onto the leg: a half turn one way or the other.
int foldedBend(int bend) {
    if ((bend > 0 && bend < 180) || bend < -180)
        return 180;
    if ((bend > -180 && bend < 0) || bend > 180)
        return -180;
    return bend;
}

/// The turn in degrees from the segment ending at point `k` into the one starting there. An arc starts off its
/// chord by half its angle: the turn into it is taken against its tangent, which the arc itself then bends on.
float turnAt(const std::vector<BIEGEPUNKT>& points, std::size_t k, float into, float outOf) {
    const float turn = (outOf - into) * halfTurn / pi;
    if (k < points.size() && points[k].radius != 0)
        return turn + points[k].arcAngle / 2;
    return turn;
}

/// The stirrups "B1", "B2" and "B4" and the S bars "D3" and "D3A", whose pictures draw no hooks.
constexpr int shapesWithoutHooks[] = {11, 12, 14, 28, 29};

bool drawsHooks(int shape) {
    return std::find(std::begin(shapesWithoutHooks), std::end(shapesWithoutHooks), shape) ==
           std::end(shapesWithoutHooks);
}

}  // namespace

std::optional<std::size_t> shownDimension(const BIEGEFORM& shape, const std::vector<BIEGEPUNKT>& points,
                                          std::size_t k) {
    const ShortenedStraights* straights = shortenedStraightsOf(shape);
    if (straights == nullptr || !meetsArc(points, k))
        return std::nullopt;
    std::size_t before = 0;
    for (std::size_t i = 1; i < k; ++i)
        before += meetsArc(points, i) ? 1 : 0;
    if (before >= straights->count)
        return std::nullopt;
    return straights->dimensions[before];
}

bool hasTwoLegStartHook(const BIEGEFORM& shape) {
    return shape.startHookType == 4 && drawsHooks(shape.shapeNumber);
}

bool hasTwoLegEndHook(const BIEGEFORM& shape) {
    const bool straightEnds = shape.startHookType == 3 && (shape.shapeNumber == 13 || shape.shapeNumber == 15);
    return shape.endHookType == 4 && drawsHooks(shape.shapeNumber) && !straightEnds;
}

float kinkAfterArc(const std::vector<BIEGEPUNKT>& points, std::size_t k, const BIEGEFORM& shape) {
    const float into = barDirectionAt(points, k, shape);
    const float outOf = barDirectionAt(points, k + 1, shape);
    if (into <= notSet || outOf <= notSet)
        return 0;
    // A kink is less than a half turn either way. Directions of a segment drawn along a half turn, as the straights
    // between the half circles of "33", read as a half turn either way, which would count a full turn more or less
    // into the arc's own turn.
    return std::remainder(turnAt(points, k, into, outOf) + points[k - 1].arcAngle / 2, 2 * halfTurn);
}

int wholeDegrees(float turn) {
    const float half = std::trunc(turn) + std::copysign(0.5f, turn);
    return roundToInt(std::fabs(turn - half) <= halfDegreeNoise ? half : turn);
}

Bend fixedBend(int degrees) {
    return {degrees, static_cast<float>(degrees)};
}

Bend bendAt(const std::vector<BIEGEPUNKT>& points, std::size_t k, std::size_t end, const BIEGEFORM& shape) {
    const float into = barDirectionAt(points, k, shape);
    float outOf = barDirectionAt(points, k + 1, shape);
    // An arc of no radius, of a "12" on a radius of none or a hairpin of no width, has no direction: the bar turns
    // at its start into the segment after it, rather than run on straight, and folds back on the side it turns to.
    const bool arcOfNone = outOf <= notSet && k + 2 < end && points[k].bulge != 0;
    if (arcOfNone)
        outOf = barDirectionAt(points, k + 2, shape);
    float turn = turnAt(points, k, into, outOf);
    if (turn < -halfTurn)
        turn += 2 * halfTurn;
    if (turn > halfTurn)
        turn -= 2 * halfTurn;
    if (arcOfNone && std::fabs(std::fabs(turn) - halfTurn) <= halfDegreeNoise)
        turn = std::copysign(halfTurn, points[k].bulge);
    int bend = wholeDegrees(turn);
    const bool hookedStart = hasTwoLegStartHook(shape);
    const bool hookedEnd = hasTwoLegEndHook(shape);
    if ((hookedStart && k == 2) || (hookedEnd && k + 2 == end))
        return fixedBend(foldedBend(bend));
    if (hookedEnd && k + 1 == end)
        return {};
    if (into <= notSet || outOf <= notSet)
        return {};
    if (bend <= -180)
        bend += 360;
    if (bend > 180)
        bend -= 360;
    return {bend, turn};
}

int summedDegrees(float turn) {
    if (std::fabs(std::fabs(turn) - halfTurn) <= 0.5f + halfDegreeNoise)
        return turn > 0 ? 180 : -180;
    return withinHalfTurn(wholeDegrees(std::remainder(turn, 2 * halfTurn)));
}

}  // namespace kolt::bvbs

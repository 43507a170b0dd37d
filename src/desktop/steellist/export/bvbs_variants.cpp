// The values and slopes of a variant that its picture is drawn with, compared as the record sends their bends.

#include "export/bvbs_variants.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "bending/arc_trace.h"
#include "export/bvbs_bends.h"
#include "reader/angles.h"
#include "reader/numbers.h"
#include "reader/value_limits.h"

namespace kolt::bvbs {
namespace {

/// A value that a variant gives, where the picture takes it from the shape line alone: the round stirrup's
/// diameter and overlap, which no variant takes over, and the radius of a bend on a radius ("12") or of an arc
/// ("67"), which the shape line gives as its third or second value and the reader moves to a slot of its own; or
/// from the first variant: the length of the arc, an angle that the bar's bends follow ("B4", "31", "D3", "D3A", "E2"),
/// and a leg that is the diameter or radius of a bend ("13", "33", "D3A", "E2").
struct DrawnValue {
    int shape;
    std::size_t given;  ///< the slot of the variant's value
};
constexpr DrawnValue drawnValues[] = {
    {roundStirrupShape, 0},
    {roundStirrupShape, 1},
    {radiusCornerShape, 2},
    {arcShape, 1},
    {arcShape, 0},  // the arc's length, which gives its angle on the radius
    {14, 4},        // the angles of "B4", "31", "D3", "D3A" and "E2"
    {16, 6},
    {28, 3},
    {29, 3},
    {32, 1},
    {6, 1},  // the bends of "13", "33", "D3A" and "E2", drawn on a leg
    {17, 1},
    {29, 2},
    {32, 0},
};

/// A slope that the picture draws from two values of the first variant, and that the bends at its ends follow: a
/// height over a run, or over the inclined leg itself ("B3", "25", "C1", "15", "C2", "26", "C3" and "46").
struct DrawnSlope {
    int shape;
    std::size_t height;
    std::size_t other;  ///< the run, or the inclined leg
    bool overLeg;
};
constexpr DrawnSlope drawnSlopes[] = {
    {13, 1, 0, false}, {13, 1, 3, false}, {15, 3, 0, true}, {15, 4, 2, true},  {19, 2, 1, false},
    {20, 2, 0, true},  {21, 2, 1, false}, {22, 3, 1, true}, {23, 2, 1, false}, {24, 3, 1, true},
};

/// The slope's angle in whole degrees, rounded as the bends at its ends are sent; an inclined leg of none has none.
int slopeDegrees(const DrawnSlope& slope, float height, float other) {
    if (!slope.overLeg)
        return wholeDegrees(std::atan2(height, other) * halfTurn / pi);
    if (other == 0)
        return 0;
    return wholeDegrees(std::asin(std::clamp(height / other, -1.0f, 1.0f)) * halfTurn / pi);
}

/// How the bends of a shape follow its angle in slot `slot`: the bend sent is `perDegree` times the angle plus
/// `offset`, in the steps in which it is sent; a bend a whole turn of `stepsPerTurn` more is the same bend, where
/// that is not 0.
struct AngleBend {
    int shape;
    std::size_t slot;
    float perDegree;
    float offset;
    int stepsPerTurn;
};
constexpr AngleBend angleBends[] = {
    {14, 4, 1.0f, -90.0f, 360},  // "B4": its first bend, in whole degrees, is the angle less a right angle
    {16, 6, -1.0f, 90.0f, 360},  // "31": a right angle less its angle g
    {28, 3, -0.5f, 90.0f, 360},  // "D3": the bends of a onto b, a right angle less half the angle
    {29, 3, -0.5f, 90.0f, 360},  // "D3A": the same
    {32, 1, 10.0f, 0.0f, 0},     // "E2": its arc, sent in tenths of a degree; one a turn longer is another arc
};

/// The angle in degrees, clockwise positive, with which the picture draws an arc of "E2" of `degrees`: through its
/// bulge, a hair from the value.
float drawnArcDegrees(float degrees) {
    return ArcDegrees(BulgeOfArc(-(degrees * degree)));
}

/// The bend that `bend` makes of the angle `degrees`, in its steps, within one turn where a turn more is the same.
/// The bend is brought within a half turn either way and rounded as the bend sent is: a "D3" of 751 degrees bends by
/// -285.5, which is 74.5 and sent as 75, as the same bar of 31 degrees is, and a "B4" of 134.4988 by 44.4988, which
/// is sent as 45. An arc is sent with its decimals as its picture draws it, through its bulge, and rounded as they
/// are written, from that angle's exact value with a tie to even: 45.25 degrees as 45.2, and 5.55, drawn a hair
/// below, as 5.5.
int angleSteps(const AngleBend& bend, float degrees) {
    const double steps = double(bend.perDegree * degrees + bend.offset);
    if (bend.stepsPerTurn == 0) {
        const float drawn = drawnArcDegrees(degrees);
        return roundToInt(std::nearbyint(double(bend.perDegree) * double(drawn) + double(bend.offset)));
    }
    const double turn = bend.stepsPerTurn;
    const double halfTurnEitherWay = steps - turn * std::round(steps / turn);
    const int withinTurn = wholeDegrees(float(halfTurnEitherWay)) % bend.stepsPerTurn;
    return withinTurn < 0 ? withinTurn + bend.stepsPerTurn : withinTurn;
}

/// A leg on which a bend is drawn, and what of it the record sends, in metres per metre of the leg: the radius of
/// the half circles of "13" and "33", half the leg, and the chords of a twenty-fourth of a turn of the circle of
/// "D3A" on its radius c, which are sent as the value makes them and rounded as they lie, where a radius is sent as
/// drawn.
struct LegBend {
    int shape;
    std::size_t slot;
    double sentPerMetre;
    bool chords;
};
constexpr LegBend legBends[] = {
    {6, 1, 0.5, false},
    {17, 1, 0.5, false},
    {sBarWithCircleShape, 2, sBarChordPerRadius, true},
};

/// A drawn value in the steps in which the bends that follow it are sent: for an angle, the bend it makes; for a
/// round stirrup's overlap, the chords it adds to the ring of the drawn diameter; for a leg on which a bend is
/// drawn, the millimetres of what of it is sent; for a length, millimetres.
int sentSteps(const BIEGEFORM& shape, std::size_t slot, float value) {
    if (const float radius = shape.values[0] / 2; shape.shapeNumber == roundStirrupShape && slot == 1 && radius > 0) {
        // Counted as the ring is drawn; the bound only keeps the cast defined for a ring of almost no radius.
        constexpr float mostChords = 1e9f;
        return static_cast<int>(std::min(value / radius / (pi / 12), mostChords));
    }
    for (const AngleBend& bend : angleBends) {
        if (bend.shape == shape.shapeNumber && bend.slot == slot)
            return angleSteps(bend, value);
    }
    for (const LegBend& bend : legBends) {
        if (bend.shape == shape.shapeNumber && bend.slot == slot)
            return bend.chords ? computedMillimetres(bend.sentPerMetre * writtenValue(value))
                               : bvbsMillimetres(float(bend.sentPerMetre * value));
    }
    return bvbsMillimetres(value);
}

/// Whether the picture draws an arc too short to send, which turns the leg before it instead.
bool drawsArcLeftOut(const std::vector<BIEGEPUNKT>& points) {
    return std::any_of(points.begin(), points.end(),
                       [](const BIEGEPUNKT& point) { return point.radius != 0 && point.value < shortestLeg; });
}

/// The bend in whole degrees by which the arc of "E2" of `degrees`, as its picture draws it, turns the leg before it
/// where it is too short to send.
int leftOutArcDegrees(float degrees) {
    return summedDegrees(drawnArcDegrees(degrees));
}

/// Whether a variant's value `given` in `slot` of an "E2" whose arc is too short to send bends the leg before it as
/// the picture's `drawn` does: its angle in whole degrees, and its radius not at all.
bool turnsAlikeWithoutItsArc(std::size_t slot, float given, float drawn) {
    constexpr std::size_t angleSlot = 1;
    return slot != angleSlot || leftOutArcDegrees(given) == leftOutArcDegrees(drawn);
}

/// Whether a variant's value `given` in `slot` sends the bends that the picture, drawn with `drawn`, sends.
bool sendsAlike(const BIEGEFORM& shape, std::size_t slot, float given, float drawn) {
    // Each chord of a round stirrup's ring and of its overlap follows the diameter, rounded on its own.
    if (shape.shapeNumber == roundStirrupShape && slot == 0)
        return given == drawn;
    return sentSteps(shape, slot, given) == sentSteps(shape, slot, drawn);
}

/// The radius of the arc of "67", the half circle of "D3A" and the ring of "E3", which their records send as chords
/// of the picture's arc and give no radius of their own.
std::optional<float> chordArcRadius(const RecordSource& source) {
    const BIEGEFORM& shape = *source.input.shape;
    switch (shape.shapeNumber) {
        case arcShape:
            return shape.values[drawnSlot(shape, 1)];
        case sBarWithCircleShape:
            return source.value(2);
        case roundStirrupShape:
            return shape.values[0] / 2;
        default:
            return std::nullopt;
    }
}

/// Whether the variant of `source` gives, beside one of its values, a radius of its own that its chords do not bend:
/// one whose millimetres, as the list wrote both, differ from the picture's.
bool givesOwnChordRadius(const RecordSource& source) {
    const std::optional<float> radius = chordArcRadius(source);
    if (!radius)
        return false;
    return std::any_of(source.row->radii.begin(), source.row->radii.end(), [&](float own) {
        return std::fabs(own * 1000.0f) > noRadius && typedMillimetres(own) != typedMillimetres(*radius);
    });
}

}  // namespace

std::size_t drawnSlot(const BIEGEFORM& shape, std::size_t given) {
    const bool radius =
        (shape.shapeNumber == radiusCornerShape && given == 2) || (shape.shapeNumber == arcShape && given == 1);
    if (!radius)
        return given;
    // A radius stands in the fifth slot under BS, in the sixth under the other norms.
    return shape.flags[4] == 0 ? 4 : 5;
}

bool givesChordRadiusBelowZero(const RecordSource& source) {
    if (source.row == nullptr || !chordArcRadius(source))
        return false;
    return std::any_of(source.row->radii.begin(), source.row->radii.end(),
                       [](float own) { return bvbsMillimetres(own) < 0; });
}

bool leavesItsDrawnValues(const RecordSource& source) {
    if (source.row == nullptr)
        return false;
    if (givesOwnChordRadius(source))
        return true;
    const BIEGEFORM& shape = *source.input.shape;
    const bool arcLeftOut = shape.shapeNumber == radiusBendShape && drawsArcLeftOut(*source.input.points);
    for (const DrawnValue& value : drawnValues) {
        if (value.shape != shape.shapeNumber || shape.flags[value.given] != variableFlag)
            continue;
        const float given = source.row->values[value.given];
        const float drawn = shape.values[drawnSlot(shape, value.given)];
        if (arcLeftOut ? !turnsAlikeWithoutItsArc(value.given, given, drawn)
                       : !sendsAlike(shape, value.given, given, drawn))
            return true;
    }
    for (const DrawnSlope& slope : drawnSlopes) {
        if (slope.shape == shape.shapeNumber &&
            (shape.flags[slope.height] == variableFlag || shape.flags[slope.other] == variableFlag) &&
            slopeDegrees(slope, source.value(slope.height), source.value(slope.other)) !=
                slopeDegrees(slope, shape.values[slope.height], shape.values[slope.other]))
            return true;
    }
    return false;
}

}  // namespace kolt::bvbs

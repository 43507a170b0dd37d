// The BVBS records of a bar or mesh position: header, geometry and checksum.

#include "export/bvbs_records.h"

#include <quorvex/bvbs_format/as_written.h>
#include <quorvex/bvbs_format/record_text.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include "bending/bending_list.h"
#include "export/bvbs_bends.h"
#include "export/bvbs_record_source.h"
#include "export/bvbs_variants.h"
#include "reader/angles.h"
#include "reader/numbers.h"
#include "reader/value_limits.h"

namespace kolt {
namespace {

using namespace bvbs;
using quorvex::bvbs::ChecksumBytes;
using quorvex::bvbs::RecordText;

// Mandrels of bars: 4 d below 20 mm, 7 d from there; a mesh without diameter takes this one.
constexpr float thickBar = 20.0f;
constexpr int meshMandrelWithoutDiameter = 48;

QString recordKind(const SM_POS& position, const BIEGEFORM* shape) {
    if (position.kind == meshKind)
        return QStringLiteral("BFMA");
    switch (shape->shapeNumber) {
        case 27:
        case 28:
        case 29:
        case 37:
        case 38:
            return QStringLiteral("BF3D");
        case 30:
        case 31:
            return QStringLiteral("BFWE");
        default:
            return QStringLiteral("BF2D");
    }
}

void optionalText(RecordText& record, char letter, const QString& text) {
    if (!text.isEmpty())
        record.text_field(letter, latin1Text(text).toStdString());
}

QString diameterText(float diameter) {
    if (diameter == std::floor(diameter))
        return printedText(diameter, "%i");
    return distinctDecimal(diameter);
}

int mandrel(const SM_POS& position) {
    if (position.kind != meshKind) {
        const float factor = position.diameter < thickBar ? 4.0f : 7.0f;
        return static_cast<int>(std::trunc(factor * position.diameter + 0.1f));
    }
    const float product = 4.0f * (position.lengthMode == 1 ? position.diameter : position.diameter2);
    return product == 0 ? meshMandrelWithoutDiameter : roundToInt(product);
}

// The list's lengths and the catalogue's weight per metre are single-precision numbers, each a hair off the decimal
// the list prints and weighs.
double recordWeight(const RecordSource& source) {
    const SM_POS& position = source.input.position;
    const double length = source.writtenLength();
    if (position.kind == meshKind)
        return writtenValue(position.width) * length * position.weight;
    return length * quorvex::bvbs::written_decimal(source.input.weightPerMetre);
}

/// The record's length in millimetres. The metres that a difference list left a bar in running metres are worked out
/// in double precision, which single precision holds past 16 km only to two millimetres.
int lengthMillimetres(const RecordSource& source) {
    if (source.row == nullptr && source.input.position.restMetres)
        return typedMillimetres(*source.input.position.restMetres);
    return bvbsMillimetres(source.length());
}

/// The length that the record's "l" field sends, in millimetres.
int headerLengthMillimetres(const RecordSource& source) {
    // A flat mesh's length stands nowhere else in its record; every other length must agree with its legs.
    const bool flatMesh = source.input.position.kind == meshKind && source.input.shape == nullptr;
    return flatMesh ? typedMillimetres(source.length()) : lengthMillimetres(source);
}

void writeHeader(RecordText& record, const RecordSource& source, const BvbsListTexts& texts) {
    const SM_POS& position = source.input.position;
    record.begin_block('H');
    optionalText(record, 'j', texts.projectText);
    optionalText(record, 'r', texts.planNumber);
    optionalText(record, 'i', texts.planIndex);
    if (source.row != nullptr)
        record.text_field('p', latin1Text(position.mark + QStringLiteral(".%1").arg(source.number)).toStdString());
    else
        optionalText(record, 'p', position.mark);
    record.amount_field('l', headerLengthMillimetres(source));
    record.amount_field('n', source.count());
    record.weight_field('e', roundedHalfUp(recordWeight(source), 3), 3);
    if (position.kind != meshKind) {
        quorvex::bvbs::require_amount('d', position.diameter);
        record.text_field('d', diameterText(position.diameter).toStdString());
    }
    optionalText(record, 'g', position.grade);
    record.amount_field('s', mandrel(position));
    if (position.kind == meshKind) {
        optionalText(record, 'm', position.typeText);
        record.amount_field('b', typedMillimetres(position.width));
    }
    record.text_field('v', "");
}

/// The changes some shapes make to their straight legs: a leg left out, a fixed bend, or the length of another
/// point's dimension or of a value.
struct LegChange {
    int shape;
    std::size_t leg;
    bool leftOut = false;
    std::optional<int> bend = {};
    std::optional<std::size_t> lengthFrom = {};  ///< the point whose label names the dimension
    std::optional<std::size_t> value = {};       ///< the slot of the value that is the leg's length
};

// The S bars "D3" and "D3A" name only their last legs in the picture, and "D3A" names its radius on its second leg
// of b: their other legs take the variant's a and b. The stirrup "B2" names neither end leg: both take its d.
constexpr LegChange legChanges[] = {
    {.shape = 11, .leg = 2, .leftOut = true},
    {.shape = 11, .leg = 7, .leftOut = true},
    {.shape = 11, .leg = 1, .bend = 135},
    {.shape = 11, .leg = 6, .bend = 135, .lengthFrom = 4},
    {.shape = 11, .leg = 3, .lengthFrom = 5},
    {.shape = 12, .leg = 1, .value = 3},
    {.shape = 12, .leg = 2, .bend = 90, .lengthFrom = 4},
    {.shape = 12, .leg = 5, .lengthFrom = 3},
    {.shape = 12, .leg = 6, .value = 3},
    {.shape = 14, .leg = 4, .lengthFrom = 2},
    {.shape = 28, .leg = 1, .value = 0},
    {.shape = 28, .leg = 2, .value = 1},
    {.shape = 29, .leg = 1, .value = 0},
    {.shape = 29, .leg = 2, .value = 1},
    {.shape = 29, .leg = 15, .value = 1},
};

const LegChange* legChange(int shape, std::size_t leg) {
    for (const LegChange& change : legChanges) {
        if (change.shape == shape && change.leg == leg)
            return &change;
    }
    return nullptr;
}

/// A sloped leg that a shape's picture names by no dimension: the hypotenuse of a run and a height, which the
/// reader keeps for each variant in slot `value`. The point at its end is of kind `pointKind`, whatever its hooks.
struct UnnamedSlope {
    int shape;
    int pointKind;
    std::size_t value;
};
// The trapezoid "B3": its sloped legs down from the top on a and up to it on d.
constexpr UnnamedSlope unnamedSlopes[] = {{13, 3, 5}, {13, 2, 6}};

/// The length of the straight leg ending at `end`: the variant's own sloped leg where the picture names it by no
/// dimension, else `length`.
float ownSlope(const RecordSource& source, const BIEGEPUNKT& end, float length) {
    if (source.row == nullptr)
        return length;
    for (const UnnamedSlope& slope : unnamedSlopes) {
        if (slope.shape == source.input.shape->shapeNumber && slope.pointKind == end.kind)
            return source.row->values[slope.value];
    }
    return length;
}

/// Why a record of a position has no line.
enum class Unbendable {
    belowZero,       ///< a leg, or a spiral's radius, pitch or number of turns, below zero
    notAsDrawn,      ///< a variant's leg long enough to bend where its picture leaves it out, or the reverse, or a bend
                     ///< after an arc, which no field holds
    notDrawnWith,    ///< a variant's diameter, overlap, radius or angle other than the picture's
    shortChords,     ///< an arc drawn as chords too short to bend
    ownShortChords,  ///< a variant's own chords of an arc too short to bend, where the picture's are not
    noLeg,           ///< every leg too short to bend
    notDrawn,        ///< a shape that has no picture, which has no legs to send
    legInsideBend,   ///< a leg beside an arc shorter than the arc's radius
    beyondFields,    ///< a length or leg longer than a field holds
    noLength,        ///< a length of 0 mm, which leaves nothing to cut
};

/// Whether `input` is the one bar of running metres that a difference list left, whose shape bends legs of the length
/// the list gave before: its record would send all the metres with those legs. Only the straight shapes take the
/// bar's own length.
bool bendsLegsOfAnotherLength(const BvbsPosition& input) {
    return input.position.restInOneBar && input.shape != nullptr && input.shape->shapeNumber != 39 &&
           input.shape->shapeNumber != 41;
}

/// Whether the straight ending at point `k` is a chord of the arc "67" or of the ring of the round stirrup "E3", which
/// are drawn as chords between their hooks, or of the half circle of the S bar "D3A", drawn between its two legs of a
/// and b at either end. The chord in the middle of the arc shows the arc's length, which no chord of it is as long as.
bool isArcChord(const BIEGEFORM& shape, const std::vector<BIEGEPUNKT>& points, std::size_t k, std::size_t first,
                std::size_t end) {
    if (shape.shapeNumber == sBarWithCircleShape) {
        constexpr std::size_t legsAtEachEnd = 2;
        return k > legsAtEachEnd && k + legsAtEachEnd < points.size();
    }
    const bool startHookLeg = shape.startHookType > 0 && k == first;
    const bool endHookLeg = shape.endHookType > 0 && k + 1 == end;
    const bool drawnAsChords = shape.shapeNumber == arcShape || shape.shapeNumber == roundStirrupShape;
    return drawnAsChords && !startHookLeg && !endHookLeg;
}

/// Whether the bends along the chords of a shape are rounded as the bar turns along them: those of the arc "67",
/// whose chords turn by a twenty-fourth of any angle. The half circle of "D3A" and the ring of "E3" turn by 15
/// degrees a chord, and are entered and left by the same whole degrees, as the bar is symmetric.
bool carriesChordRounding(const BIEGEFORM& shape) {
    return shape.shapeNumber == arcShape;
}

float drawnLength(const std::vector<BIEGEPUNKT>& points, std::size_t k) {
    return std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
}

/// The length of the leg ending at point `k` that the picture draws: a chord as drawn, else the value its dimension
/// shows, else its own. It decides whether the leg is long enough to bend.
float pictureLength(const BIEGEFORM& shape, const std::vector<BIEGEPUNKT>& points, std::size_t k, bool chord,
                    std::optional<std::size_t> shown) {
    if (chord)
        return drawnLength(points, k);
    if (shown)
        return shape.values[*shown];
    return points[k - 1].value;
}

/// The value that is the radius of the arcs of a shape that names it by one: the arc of "E2" on a, and the bend of
/// "12" on its radius, which the reader keeps in a slot of its own. The picture draws the arc from it through a chord
/// and bulge in single precision, a hair apart, where the value is as written.
std::optional<float> radiusValue(const BIEGEFORM& shape) {
    switch (shape.shapeNumber) {
        case radiusBendShape:
            return shape.values[0];
        case radiusCornerShape:
            return shape.values[drawnSlot(shape, 2)];
        default:
            return std::nullopt;
    }
}

/// A value that the length of an arc follows: the radius and the angle of the arc of "E2", the radius of "12", and the
/// leg of "13" and "33" that their half circles are bent on, which gives their radius.
struct ArcSize {
    int shape;
    std::size_t slot;
    bool givesRadius;
};
constexpr ArcSize arcSizes[] = {
    {radiusBendShape, 0, true}, {radiusBendShape, 1, false}, {radiusCornerShape, 2, true}, {6, 1, true}, {17, 1, true},
};

/// The length of the arc that leaves point `k - 1`, `start`, drawn on `radius`, as the record of `source` bends it: the
/// picture's, in the proportion of each value it follows that a variant gives to the one the picture is drawn with,
/// and of the variant's own radius, where its row gives one, to `radius`; that radius is sent in place of the others.
float ownArcLength(const RecordSource& source, const BIEGEPUNKT& start, std::size_t k, float radius) {
    const BIEGEFORM& shape = *source.input.shape;
    const float ownRadius = source.arcRadius(k, radius);
    const bool givesOwnRadius = ownRadius != radius && radius != 0;
    float length = givesOwnRadius ? start.value * (ownRadius / radius) : start.value;
    for (const ArcSize& size : arcSizes) {
        const float drawn = shape.values[drawnSlot(shape, size.slot)];
        if (source.row != nullptr && size.shape == shape.shapeNumber && shape.flags[size.slot] == variableFlag &&
            drawn != 0 && !(size.givesRadius && givesOwnRadius))
            length *= source.row->values[size.slot] / drawn;
    }
    return length;
}

/// The chords of an arc or ring drawn as chords, each of a twenty-fourth of a turn or less.
constexpr std::size_t chordsPerTurn = 24;

/// The chords of an arc as the values of a record make them, which its picture draws a hair apart in single
/// precision and a variant's own values may make otherwise where they round to the picture's: the length of one of
/// its first turn, and whether every chord of that turn is as long.
struct ArcChords {
    double length = 0;
    bool alike = false;
};

/// The chords of the half circle of "D3A" on its radius c and of the ring of "E3" on half its diameter, each of a
/// twenty-fourth of a turn, where the chords of the ring's overlap beyond its first turn are drawn longer; and of the
/// arc "67" on its radius, each of a twenty-fourth of the arc, or of its first turn where it winds further and the
/// chords after that turn are drawn longer.
std::optional<ArcChords> arcChords(const RecordSource& source) {
    const BIEGEFORM& shape = *source.input.shape;
    switch (shape.shapeNumber) {
        case sBarWithCircleShape:
            return ArcChords{sBarChordPerRadius * writtenValue(source.value(2)), true};
        case roundStirrupShape:
            return ArcChords{sBarChordPerRadius * writtenValue(source.value(0)) / 2, true};
        case arcShape: {
            const bool ownRadius = source.row != nullptr && shape.flags[1] == variableFlag;
            const double radius = writtenValue(ownRadius ? source.value(1) : shape.values[drawnSlot(shape, 1)]);
            if (radius <= 0)
                return std::nullopt;
            const double angle = writtenValue(source.value(0)) / radius;
            const double firstTurn = std::min(angle, 2 * std::numbers::pi);
            return ArcChords{2 * radius * std::sin(firstTurn / double(chordsPerTurn) / 2),
                             angle <= 2 * std::numbers::pi};
        }
        default:
            return std::nullopt;
    }
}

/// The length of a chord of `source`'s arc, drawn as `drawnAs`, that decides whether it can be bent.
double chordLength(const RecordSource& source, float drawnAs) {
    const std::optional<ArcChords> chords = arcChords(source);
    return chords ? chords->length : drawnAs;
}

/// The millimetres with which chord `index` of the arc, from 0 and drawn as `drawnAs`, is sent: as the values make it
/// where every chord of the arc's first turn is as long and it is one of them, so that they are sent alike where they
/// make a half millimetre, else as drawn.
int sentChordMillimetres(const RecordSource& source, float drawnAs, std::size_t index) {
    const std::optional<ArcChords> chords = arcChords(source);
    return chords && chords->alike && index < chordsPerTurn ? computedMillimetres(chords->length)
                                                            : bvbsMillimetres(drawnAs);
}

/// A leg measured to the outside of the arcs it meets: the value in `slot`, and how many arcs of the shape's radius
/// it runs into.
struct LegBesideArc {
    std::size_t slot;
    int arcs = 1;
};

/// The legs of a shape measured to the outside of the arcs they meet: those of the bend on a radius "12" to the
/// outside of its bend, and those of the hairpin "13" and the double hairpin "33" to the outside of their half
/// circles, on half of b. The c of "33" runs from one half circle into the next, so it spans both.
struct LegsBesideArc {
    int shape;
    std::array<LegBesideArc, 2> legs;
};
constexpr LegsBesideArc legsBesideArcs[] = {
    {radiusCornerShape, {{{0}, {1}}}},
    {6, {{{0}, {2}}}},
    {17, {{{0}, {2, 2}}}},
};

/// Whether a leg of `source` beside an arc ends inside it: a leg shorter than the radii of the arcs it runs into,
/// measured to their outside, leaves no straight to bend them from. A leg too short to bend at all is left out, and
/// the bar then starts or ends in its arc.
bool legEndsInsideItsArc(const RecordSource& source) {
    const BIEGEFORM& shape = *source.input.shape;
    const auto beside = std::find_if(std::begin(legsBesideArcs), std::end(legsBesideArcs),
                                     [&](const LegsBesideArc& legs) { return legs.shape == shape.shapeNumber; });
    if (beside == std::end(legsBesideArcs))
        return false;
    const float radius = shape.shapeNumber == radiusCornerShape ? *radiusValue(shape) : source.value(1) / 2;
    for (const LegBesideArc& leg : beside->legs) {
        const float length = source.value(leg.slot);
        if (length >= shortestLeg && bvbsMillimetres(length) < bvbsMillimetres(float(leg.arcs) * radius))
            return true;
    }
    return false;
}

/// Writes a pair of fields for each leg; the reason, with the record left unfinished, where the shape or a variant
/// gives a leg that no machine can bend as the picture bends it.
std::optional<Unbendable> writeLegs(RecordText& record, const RecordSource& source) {
    const BIEGEFORM& shape = *source.input.shape;
    const std::vector<BIEGEPUNKT>& points = *source.input.points;
    const std::size_t first = hasTwoLegStartHook(shape) ? 2 : 1;
    // A shape with a picture has none where its values draw no bar: an arc on no radius has no chords.
    if (points.empty() && !HasShapePoints(shape.shapeNumber))
        return Unbendable::notDrawn;
    if (points.empty())
        return shape.shapeNumber == arcShape ? Unbendable::shortChords : Unbendable::noLeg;
    if (legEndsInsideItsArc(source))
        return Unbendable::legInsideBend;
    const std::size_t end = hasTwoLegEndHook(shape) ? points.size() - 1 : points.size();
    PendingBend pending;
    ChordBends chordBends;
    std::size_t chords = 0;
    bool sentLeg = false;
    for (std::size_t k = first; k < end; ++k) {
        const BIEGEPUNKT& start = points[k - 1];
        // A leg or arc below zero would otherwise be left out of the bar as too short.
        if (bvbsMillimetres(start.value) < 0)
            return Unbendable::belowZero;
        const std::optional<std::size_t> shown = shownDimension(shape, points, k);
        const bool chord = start.radius == 0 && isArcChord(shape, points, k, first, end);
        const float drawnAs = pictureLength(shape, points, k, chord, shown);
        const bool drawn = (chord ? chordLength({source.input}, drawnAs) : drawnAs) >= shortestLeg;
        // Left out, they would leave the bar without its arc, or send it straight on.
        if (chord && !drawn)
            return Unbendable::shortChords;
        // A variant whose own chords round to the picture's may still be too short to bend, as the same bar alone.
        if (chord && source.row != nullptr && chordLength(source, drawnAs) < shortestLeg)
            return Unbendable::ownShortChords;
        Bend bend = bendAt(points, k, end, shape);
        const bool intoChord = k + 1 < end && points[k].radius == 0 && isArcChord(shape, points, k + 1, first, end);
        if ((chord || intoChord) && k + 1 < end && carriesChordRounding(shape))
            bend = chordBends.carried(bend);
        if (start.radius != 0) {
            const float radius = radiusValue(shape).value_or(start.radius);
            // A variant's own radius below zero would be sent to the machine as a radius of its size.
            if (bvbsMillimetres(source.arcRadius(k, radius)) < 0)
                return Unbendable::belowZero;
            // A variant whose own arc is too short to bend where the picture's is not, or the reverse, would be sent
            // as another bar: with an arc the bar alone has not, or with a bend in place of its arc.
            if ((ownArcLength(source, start, k, radius) >= shortestLeg) != drawn)
                return Unbendable::notAsDrawn;
            if (drawn) {
                if (!pending.sendBeforeNextLeg(record))
                    return Unbendable::notAsDrawn;
                record.number_field('r', bvbsMillimetres(source.arcRadius(k, radius)));
                record.decimal_field('w', start.arcAngle, 1);
                sentLeg = true;
                pending.afterArc(kinkAfterArc(points, k, shape));
            } else {
                // An arc too short to send turns the bar all the same, with the kink at its end, as a bend of the
                // leg before it.
                pending.leaveOut(kinkAfterArc(points, k, shape) - start.arcAngle);
            }
            continue;
        }
        float length = isFreeFormShape(shape.shapeNumber) ? source.freeFormLeg(start)
                                                          : source.labelled(points[k].label, start.value);
        if (const LegChange* change = legChange(shape.shapeNumber, k)) {
            if (change->leftOut)
                continue;
            if (change->bend)
                bend = fixedBend(*change->bend);
            if (change->lengthFrom && *change->lengthFrom < points.size())
                length = source.labelled(points[*change->lengthFrom].label, start.value);
            if (change->value)
                length = source.value(*change->value);
        }
        length = ownSlope(source, points[k], length);
        if (shown)
            length = source.value(*shown);
        const int millimetres = chord ? sentChordMillimetres(source, drawnAs, chords++) : bvbsMillimetres(length);
        if (millimetres < 0)
            return Unbendable::belowZero;
        if (!drawn) {
            // The picture leaves out a leg that the first variant gives too short, and the bends around it: a
            // variant that gives it long enough to bend would be sent as another bar.
            if (length >= shortestLeg)
                return Unbendable::notAsDrawn;
            pending.leaveOut(bend.turn);
            continue;
        }
        // A variant that gives a leg the picture draws too short to bend would be sent with a leg no machine bends,
        // between the bends that the picture puts around it. A chord is long enough as its values make it.
        if (source.row != nullptr && !chord && length < shortestLeg)
            return Unbendable::notAsDrawn;
        if (!pending.sendBeforeNextLeg(record))
            return Unbendable::notAsDrawn;
        record.number_field('l', millimetres);
        sentLeg = true;
        pending.afterStraight(bend);
    }
    if (!sentLeg)
        return Unbendable::noLeg;
    pending.sendAtEnd(record);
    return std::nullopt;
}

void writeCorners(RecordText& record, const RecordSource& source) {
    const int a = bvbsMillimetres(source.value(0));
    const int b = bvbsMillimetres(source.value(1));
    const int c = bvbsMillimetres(source.value(2));
    const int corners[][3] = {{0, c, 0}, {0, 0, b}, {a, 0, 0}, {0, 0, -b}, {0, c, 0}};
    for (const auto& [x, y, z] : corners) {
        record.number_field('x', x);
        record.number_field('y', y);
        record.number_field('z', z);
    }
}

/// Whether a value in use of the shape, or of the variant, gives a length below zero. The bar is drawn from the
/// values' sizes, so such a leg would be sent to the machine as long as its size and bent the other way.
bool hasNegativeLength(const RecordSource& source) {
    const BIEGEFORM& shape = *source.input.shape;
    if (!drawsLegsOfItsValues(shape.shapeNumber))
        return false;
    for (std::size_t i = 0; i < shape.flags.size(); ++i) {
        if (shape.flags[i] >= 0 && !isAngleValue(shape.shapeNumber, i) && bvbsMillimetres(source.value(i)) < 0)
            return true;
    }
    return false;
}

/// Whether the values of `source`, or those the list gives where the norm draws another shape, give a length below
/// zero.
bool givesLengthBelowZero(const RecordSource& source) {
    if (hasNegativeLength(source))
        return true;
    const BvbsPosition* listed = source.input.asListed;
    if (listed == nullptr)
        return false;
    if (source.row == nullptr)
        return hasNegativeLength({*listed});
    const auto row = static_cast<std::size_t>(listed->position.firstVariant + source.number - 1);
    return hasNegativeLength({*listed, &listed->variants.at(row), source.number});
}

/// Writes the geometry block; the reason where it cannot be bent.
std::optional<Unbendable> writeGeometry(RecordText& record, const RecordSource& source) {
    const SM_POS& position = source.input.position;
    record.begin_block('G');
    if (givesLengthBelowZero(source) || givesChordRadiusBelowZero(source))
        return Unbendable::belowZero;
    if (leavesItsDrawnValues(source))
        return Unbendable::notDrawnWith;
    if (position.kind == meshKind)
        record.begin_block(position.lengthMode == 1 ? 'y' : 'x');
    switch (source.input.shape->shapeNumber) {
        case 27:
            if (std::max({source.value(0), source.value(1), source.value(2)}) < shortestLeg)
                return Unbendable::noLeg;
            writeCorners(record, source);
            return std::nullopt;
        case 30:
        case 31:
            // A spiral of a radius, pitch or number of turns below zero is none that a machine can bend.
            // Turns are taken before rounding: -0.4 would otherwise be sent as none.
            if (bvbsMillimetres(source.value(0)) < 0 || source.value(1) < 0 || bvbsMillimetres(source.value(2)) < 0)
                return Unbendable::belowZero;
            // A ring too small to bend is none, as a leg that short is.
            if (source.value(0) < shortestLeg)
                return Unbendable::noLeg;
            record.number_field('r', bvbsMillimetres(source.value(0)));
            record.number_field('w', 360);
            record.number_field('n', roundToInt(source.value(1)));
            record.number_field('g', bvbsMillimetres(source.value(2)));
            return std::nullopt;
        case 39:
            record.number_field('l', lengthMillimetres(source));
            record.number_field('w', 0);
            return std::nullopt;
        case 41:
            // The straight shape is a mesh's width, or a bar's whole length.
            record.number_field(
                'l', position.kind == meshKind ? typedMillimetres(position.width) : lengthMillimetres(source));
            record.number_field('w', 0);
            return std::nullopt;
        default:
            return writeLegs(record, source);
    }
}

/// The record of `source`, or why its legs cannot be bent.
std::variant<QByteArray, Unbendable> recordLine(const RecordSource& source, const BvbsListTexts& texts) {
    const BvbsPosition& input = source.input;
    RecordText record(recordKind(input.position, input.shape).toStdString());
    try {
        // A bar of no length is none, though its shape may give legs of metres: it went as "l0@e0.000".
        if (headerLengthMillimetres(source) == 0)
            return Unbendable::noLength;
        // The length a difference list leaves a bar in running metres overflows its field as a spiral's legs do.
        writeHeader(record, source, texts);
        if (input.shape != nullptr) {
            if (const std::optional<Unbendable> unbendable = writeGeometry(record, source))
                return *unbendable;
        }
    } catch (const LengthBeyondFields&) {
        return Unbendable::beyondFields;
    }
    return QByteArray::fromStdString(std::move(record).line(ChecksumBytes::unsigned_bytes));
}

}  // namespace

QByteArray latin1Text(const QString& text) {
    // Latin-1's second set of control characters, which readers of the file take for line ends and others.
    constexpr char32_t firstControl = 0x80;
    constexpr char32_t lastControl = 0x9F;
    QByteArray bytes;
    // Composed first: an "A" and its combining acute, or the angstrom sign, are a letter that Latin-1 holds.
    for (const char32_t character : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (character >= firstControl && character <= lastControl)
            bytes.append(' ');
        else
            bytes.append(character <= 0xFF ? static_cast<char>(character) : '?');
    }
    return bytes;
}

QString sentText(const QString& text) {
    const std::string sent = quorvex::bvbs::field_text(latin1Text(text).toStdString());
    return QString::fromLatin1(sent.data(), static_cast<int>(sent.size()));
}

namespace {

int fieldMillimetres(double millimetres) {
    if (!(std::fabs(millimetres) <= double(std::numeric_limits<int>::max())))
        throw LengthBeyondFields("a length that no BVBS field holds");
    return static_cast<int>(millimetres);
}

// Below this many millimetres (about 1 km) the nudge of a single-precision product by a few units in its last
// place stays below a quarter of a millimetre. Above it the nudge would reach whole millimetres, so longer lengths
// are rounded from their decimal in double precision.
constexpr float singlePrecisionMillimetres = 1048576.0f;

}  // namespace

int bvbsMillimetres(float metres) {
    if (!(std::fabs(metres * 1000.0f) < singlePrecisionMillimetres))
        return typedMillimetres(metres);
    return fieldMillimetres(std::round(quorvex::bvbs::as_written(metres * 1000.0f)));
}

int typedMillimetres(double metres) {
    return fieldMillimetres(wholeUnitsAsWritten(metres, 1000.0));
}

int computedMillimetres(double metres) {
    return fieldMillimetres(std::round(metres * 1000.0));
}

BvbsRecordSet BvbsRecords(const BvbsPosition& input, const BvbsListTexts& texts) {
    const SM_POS& position = input.position;
    if (position.kind != meshKind && (input.shape == nullptr || input.points == nullptr))
        throw std::invalid_argument("a bar position without bending shape");
    if (input.shape != nullptr && input.points == nullptr)
        throw std::invalid_argument("a shape without points");
    BvbsRecordSet records;
    if (position.variantCount < 0)
        return records;
    // A mesh of no width is none, whatever its length: it went as "b0" with a weight of nothing.
    const bool sendsPieces = position.variantCount > 0 || position.count != 0;
    if (sendsPieces && position.kind == meshKind && typedMillimetres(position.width) == 0) {
        records.noWidth = true;
        return records;
    }
    // A record of no pieces leaves a bending machine nothing to bend: a bar or a variant that a difference list has
    // taken down to none, or that its list gives none, is sent with no record.
    if (position.variantCount == 0) {
        if (position.count == 0)
            return records;
        auto line = recordLine({input}, texts);
        if (std::holds_alternative<QByteArray>(line) && bendsLegsOfAnotherLength(input))
            records.restInOneBar = true;
        else if (QByteArray* bytes = std::get_if<QByteArray>(&line))
            records.lines.push_back(std::move(*bytes));
        else if (std::get<Unbendable>(line) == Unbendable::notAsDrawn)
            records.shortLegAfterArc = true;
        else if (std::get<Unbendable>(line) == Unbendable::shortChords)
            records.shortArcChords = true;
        else if (std::get<Unbendable>(line) == Unbendable::noLeg)
            records.noLegToBend = true;
        else if (std::get<Unbendable>(line) == Unbendable::notDrawn)
            records.notDrawn = true;
        else if (std::get<Unbendable>(line) == Unbendable::legInsideBend)
            records.legsInsideBend.push_back(0);
        else if (std::get<Unbendable>(line) == Unbendable::beyondFields)
            records.beyondFields = true;
        else if (std::get<Unbendable>(line) == Unbendable::noLength)
            records.noLength = true;
        else
            records.unbendable = true;
        return records;
    }
    const auto first = static_cast<std::size_t>(position.firstVariant);
    if (position.firstVariant < 0 || first + static_cast<std::size_t>(position.variantCount) > input.variants.size())
        throw std::invalid_argument("variable-length rows outside the table");
    if (!variantsAddUp(position, input.variants)) {
        records.variantsNotTheRest = true;
        return records;
    }
    // Every variant is bent as the picture bends its legs, and the picture is drawn from the first variant's values:
    // where these give a leg below zero, its bends are those of another bar, and no variant has a record.
    if (input.shape != nullptr && givesLengthBelowZero({input})) {
        records.unbendable = true;
        return records;
    }
    for (int i = 1; i <= position.variantCount; ++i) {
        const VARL& row = input.variants[first + static_cast<std::size_t>(i - 1)];
        if (row.count == 0)
            continue;
        auto line = recordLine({input, &row, i}, texts);
        if (QByteArray* bytes = std::get_if<QByteArray>(&line))
            records.lines.push_back(std::move(*bytes));
        else if (std::get<Unbendable>(line) == Unbendable::notAsDrawn)
            records.variantsNotAsDrawn.push_back(i);
        else if (std::get<Unbendable>(line) == Unbendable::notDrawnWith)
            records.variantsNotDrawnWith.push_back(i);
        else if (std::get<Unbendable>(line) == Unbendable::shortChords)
            records.shortArcChords = true;
        else if (std::get<Unbendable>(line) == Unbendable::ownShortChords)
            records.variantsWithShortChords.push_back(i);
        else if (std::get<Unbendable>(line) == Unbendable::noLeg)
            records.noLegToBend = true;
        else if (std::get<Unbendable>(line) == Unbendable::notDrawn)
            records.notDrawn = true;
        else if (std::get<Unbendable>(line) == Unbendable::legInsideBend)
            records.legsInsideBend.push_back(i);
        else if (std::get<Unbendable>(line) == Unbendable::beyondFields)
            records.beyondFields = true;
        else if (std::get<Unbendable>(line) == Unbendable::noLength)
            records.variantsOfNoLength.push_back(i);
        else
            records.unbendableVariants.push_back(i);
    }
    return records;
}

}  // namespace kolt

// The BVBS records of a bar or mesh position: header, geometry and checksum.

#include "export/bvbs_records.h"

#include <quorvex/bvbs_format/as_written.h>
#include <quorvex/bvbs_format/record_text.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include "bending/arc_trace.h"
#include "bending/bending_geometry.h"
#include "document/kolt_doc.h"
#include "qvx/t/user_dialogs.h"
#include "reader/angles.h"
#include "reader/numbers.h"
#include "reader/value_limits.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

using quorvex::bvbs::ChecksumBytes;
using quorvex::bvbs::RecordText;

constexpr int meshKind = 1;
// A leg shorter than this is no leg of the bending machine's.
constexpr float shortestLeg = 0.01f;
// A variant's radius this close to zero counts as none.
constexpr float noRadius = 2.22e-10f;
/// The segment flag of a value that each variant gives.
constexpr int variableFlag = 1;
/// The bend on a radius ("12") and the arc ("67").
constexpr int radiusCornerShape = 5;
constexpr int arcShape = 25;
/// The S bar "D3A", whose middle is a half circle drawn as chords.
constexpr int sBarWithCircleShape = 29;
/// The chord of a twenty-fourth of a turn per metre of its radius, 2 sin(7.5 degrees), as the half circle of "D3A" is
/// drawn.
constexpr double sBarChordPerRadius = 0.26105238444010315;
/// How far, in degrees, a turn worked out from the drawn points in single precision may lie from the half degree
/// it is; a turn of two decimals that ends in five lies 0.005 from it.
constexpr float halfDegreeNoise = 0.002f;
/// The double hairpin "33".
constexpr int doubleHairpinShape = 17;
// Mandrels of bars: 4 d below 20 mm, 7 d from there; a mesh without diameter takes this one.
constexpr float thickBar = 20.0f;
constexpr int meshMandrelWithoutDiameter = 48;
constexpr float halfTurn = 180.0f;

/// The record whose values come from the position (no row) or from one variable-length row.
struct RecordSource {
    const BvbsPosition& input;
    const VARL* row = nullptr;  ///< the variant of this record; null for a single record
    int number = 0;             ///< from 1 for a variant record

    float length() const { return row != nullptr ? row->length : input.position.length; }
    int count() const { return row != nullptr ? row->count : input.position.count; }

    /// Segment value `index` (0 for a), taken from the row for a variable dimension.
    float value(std::size_t index) const {
        if (row != nullptr && input.shape->flags[index] != 0)
            return row->values[index];
        return input.shape->values[index];
    }

    /// The radius of the arc of leg `k`: the row's second value of dimension `k` when it gives one, else
    /// `radius`, which is also the radius of a single record.
    float arcRadius(std::size_t k, float radius) const {
        if (row == nullptr || k > static_cast<std::size_t>(segmentCount))
            return radius;
        const float second = row->radii[k - 1];
        return std::fabs(second * 1000.0f) <= noRadius ? radius : second;
    }

    /// The length of a free form's leg that leaves `point`: in a variant record the row's value of that leg when
    /// it varies, as the row gives every varying leg of the form by its place among the coordinates.
    float freeFormLeg(const BIEGEPUNKT& point) const {
        const int leg = point.section - roundToInt(input.shape->values[0]);
        if (row == nullptr || point.section < 0 || leg < 0 || leg >= segmentCount ||
            input.shape->flags[static_cast<std::size_t>(leg)] != variableFlag)
            return point.value;
        return row->values[static_cast<std::size_t>(leg)];
    }

    /// The row's value of dimension `label` (1 for a), or `value` in a single record or for no label.
    float labelled(int label, float value) const {
        if (row == nullptr || label < 1 || label > segmentCount)
            return value;
        return row->values[static_cast<std::size_t>(label - 1)];
    }
};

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

double recordWeight(const RecordSource& source) {
    const SM_POS& position = source.input.position;
    if (position.kind == meshKind) {
        const float area = position.width * source.length();
        return area * position.weight;
    }
    return source.length() * source.input.weightPerMetre;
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
    record.number_field('l', bvbsMillimetres(source.length()));
    record.number_field('n', source.count());
    record.decimal_field('e', recordWeight(source), 3);
    if (position.kind != meshKind)
        record.text_field('d', diameterText(position.diameter).toStdString());
    optionalText(record, 'g', position.grade);
    record.number_field('s', mandrel(position));
    if (position.kind == meshKind) {
        optionalText(record, 'm', position.typeText);
        record.number_field('b', bvbsMillimetres(position.width));
    }
    record.text_field('v', "");
}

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

/// Whether the segment that ends at point `k` is a straight that meets an arc.
bool meetsArc(const std::vector<BIEGEPUNKT>& points, std::size_t k) {
    if (k < 1 || k >= points.size() || points[k - 1].radius != 0)
        return false;
    return points[k].radius != 0 || (k >= 2 && points[k - 2].radius != 0);
}

/// The slot of the dimension that the straight ending at point `k` shows, where the picture draws it shorter.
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

/// Whether the start hook is one of two legs, as a hook of type 4 that the picture draws is.
bool hasTwoLegStartHook(const BIEGEFORM& shape) {
    return shape.startHookType == 4 && drawsHooks(shape.shapeNumber);
}

/// Whether the end hook is one of two legs. A straight extension at the start of "B3" or "25" draws the end hook
/// as one straight leg along the bar, whatever its type.
bool hasTwoLegEndHook(const BIEGEFORM& shape) {
    const bool straightEnds = shape.startHookType == 3 && (shape.shapeNumber == 13 || shape.shapeNumber == 15);
    return shape.endHookType == 4 && drawsHooks(shape.shapeNumber) && !straightEnds;
}

/// The turn in degrees from the tangent at the end of the arc that ends at point `k` into the segment after it, or
/// into the tangent of the arc after it: 0 where the bar runs on from the arc.
float kinkAfterArc(const std::vector<BIEGEPUNKT>& points, std::size_t k, const BIEGEFORM& shape) {
    const float into = barDirectionAt(points, k, shape);
    const float outOf = barDirectionAt(points, k + 1, shape);
    if (into <= notSet || outOf <= notSet)
        return 0;
    return turnAt(points, k, into, outOf) + points[k - 1].arcAngle / 2;
}

/// A turn within a half turn either way in whole degrees, as the bend is sent. The drawn points give a turn of
/// exactly half a degree, as into a chord of 15 degrees, a hair either side of it; taken as that half, it rounds away
/// from zero. Rounding it to a coarser step first would carry 66.495 over to 66.5.
int wholeDegrees(float turn) {
    const float half = std::trunc(turn) + std::copysign(0.5f, turn);
    return roundToInt(std::fabs(turn - half) <= halfDegreeNoise ? half : turn);
}

/// A bend as it is sent, in whole degrees, and the turn of the bar there unrounded, which a leg left out adds to the
/// bend before it; a fixed or folded bend is its own turn.
struct Bend {
    int degrees = 0;
    float turn = 0;
};

Bend fixedBend(int degrees) {
    return {degrees, static_cast<float>(degrees)};
}

Bend bendAt(const std::vector<BIEGEPUNKT>& points, std::size_t k, std::size_t end, const BIEGEFORM& shape) {
    const float into = barDirectionAt(points, k, shape);
    const float outOf = barDirectionAt(points, k + 1, shape);
    float turn = turnAt(points, k, into, outOf);
    if (turn < -halfTurn)
        turn += 2 * halfTurn;
    if (turn > halfTurn)
        turn -= 2 * halfTurn;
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
};

/// A turn that may lie beyond a half turn, a sum of turns or a kink at an arc's end, in whole degrees within a half
/// turn either way. A fold keeps its side: a turn that rounds to a half turn, or lies half a degree past one, is sent
/// as the half turn it turns by, 180 or -180, as a bar folded by one bend of 180.5 is sent as 180. Any other turn is
/// brought within a half turn before it is rounded, so that 200.5 degrees bends as -159.5 does, and -359.5 as 0.5.
int summedDegrees(float turn) {
    if (std::fabs(std::fabs(turn) - halfTurn) <= 0.5f + halfDegreeNoise)
        return turn > 0 ? 180 : -180;
    return withinHalfTurn(wholeDegrees(std::remainder(turn, 2 * halfTurn)));
}

/// The bend owed at the end of the legs sent so far, written once the next leg is known. A leg left out as too
/// short adds its own turn to it, summed before it is rounded, so that the legs on either side still meet as in the
/// bar; a straight that only such legs follow is the last and bends by 0. An arc writes its own angle, and the record
/// has no field for a bend after it: a kink at its end, and the bends of the legs left out after it, summed with it,
/// can be sent only at the bar's end, where they bend nothing.
class PendingBend {
  public:
    void afterStraight(Bend bend) { set(End::straight, bend); }
    /// An arc was sent, which a turn of `kink` leaves, the next leg's way; the legs left out after it add to the kink
    /// unrounded.
    void afterArc(float kink) { set(End::arc, {summedDegrees(kink), kink}); }

    void leaveOut(float turn) {
        if (end_ == End::none)
            return;
        turn_ = std::fmod(turn_ + turn, 2 * halfTurn);
        degrees_ = summedDegrees(turn_);
        onlyLeftOutSince_ = true;
    }

    /// Writes the bend into the next leg; false where it is a turn after an arc, which no field holds.
    bool sendBeforeNextLeg(RecordText& record) const {
        if (end_ == End::arc)
            return degrees_ == 0;
        if (end_ == End::straight)
            record.number_field('w', degrees_);
        return true;
    }

    void sendAtEnd(RecordText& record) const {
        if (end_ == End::straight)
            record.number_field('w', onlyLeftOutSince_ ? 0 : degrees_);
    }

  private:
    enum class End { none, straight, arc };

    void set(End end, Bend bend) {
        end_ = end;
        degrees_ = bend.degrees;
        turn_ = bend.turn;
        onlyLeftOutSince_ = false;
    }

    End end_ = End::none;
    int degrees_ = 0;
    float turn_ = 0;
    bool onlyLeftOutSince_ = false;
};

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

/// The slot from which the picture takes the value that a variant gives in slot `given`.
std::size_t drawnSlot(const BIEGEFORM& shape, std::size_t given) {
    const bool radius =
        (shape.shapeNumber == radiusCornerShape && given == 2) || (shape.shapeNumber == arcShape && given == 1);
    if (!radius)
        return given;
    // A radius stands in the fifth slot under BS, in the sixth under the other norms.
    return shape.flags[4] == 0 ? 4 : 5;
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

/// The chords of an arc as the values of a record make them, which its picture draws a hair apart in single
/// precision and a variant's own values may make otherwise where they round to the picture's: the length of one of
/// its first turn, and whether every chord is as long.
struct ArcChords {
    double length = 0;
    bool alike = false;
};

/// The chords of the half circle of "D3A" on its radius c, each of a twenty-fourth of a turn, and of the arc "67" on
/// its radius, each of a twenty-fourth of the arc, or of its first turn where it winds further and the chords after
/// that turn are drawn longer. None for the ring of "E3", which follows its diameter only as drawn.
std::optional<ArcChords> arcChords(const RecordSource& source) {
    constexpr double chordsPerArc = 24;
    const BIEGEFORM& shape = *source.input.shape;
    switch (shape.shapeNumber) {
        case sBarWithCircleShape:
            return ArcChords{sBarChordPerRadius * double(source.value(2)), true};
        case arcShape: {
            const bool ownRadius = source.row != nullptr && shape.flags[1] == variableFlag;
            const double radius = ownRadius ? source.value(1) : shape.values[drawnSlot(shape, 1)];
            if (radius <= 0)
                return std::nullopt;
            const double angle = double(source.value(0)) / radius;
            const double firstTurn = std::min(angle, 2 * std::numbers::pi);
            return ArcChords{2 * radius * std::sin(firstTurn / chordsPerArc / 2), angle <= 2 * std::numbers::pi};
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

/// The length with which a chord drawn as `drawnAs` is sent: as the values make it where every chord of the arc is as
/// long, so that they are sent alike where they make a half millimetre, else as drawn.
float sentChordLength(const RecordSource& source, float drawnAs) {
    const std::optional<ArcChords> chords = arcChords(source);
    return chords && chords->alike ? float(chords->length) : drawnAs;
}

/// Writes a pair of fields for each leg; the reason, with the record left unfinished, where the shape or a variant
/// gives a leg that no machine can bend as the picture bends it.
std::optional<Unbendable> writeLegs(RecordText& record, const RecordSource& source) {
    const BIEGEFORM& shape = *source.input.shape;
    const std::vector<BIEGEPUNKT>& points = *source.input.points;
    const std::size_t first = hasTwoLegStartHook(shape) ? 2 : 1;
    const std::size_t end = hasTwoLegEndHook(shape) ? points.size() - 1 : points.size();
    PendingBend pending;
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
        if (start.radius != 0) {
            if (drawn) {
                if (!pending.sendBeforeNextLeg(record))
                    return Unbendable::notAsDrawn;
                const float radius = radiusValue(shape).value_or(start.radius);
                record.number_field('r', bvbsMillimetres(source.arcRadius(k, radius)));
                record.decimal_field('w', start.arcAngle, 1);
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
        if (chord)
            length = sentChordLength(source, drawnAs);
        if (bvbsMillimetres(length) < 0)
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
        record.number_field('l', bvbsMillimetres(length));
        pending.afterStraight(bend);
    }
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

/// The bend that `bend` makes of the angle `degrees`, in its steps, within one turn where a turn more is the same.
/// The bend is brought within a half turn either way and rounded as the bend sent is: a "D3" of 751 degrees bends by
/// -285.5, which is 74.5 and sent as 75, as the same bar of 31 degrees is, and a "B4" of 134.4988 by 44.4988, which
/// is sent as 45. An arc is sent with its decimals as its picture draws it, through its bulge, and rounded as they
/// are written, from that angle's exact value with a tie to even: 45.25 degrees as 45.2, and 5.55, drawn a hair
/// below, as 5.5.
int angleSteps(const AngleBend& bend, float degrees) {
    const double steps = double(bend.perDegree * degrees + bend.offset);
    if (bend.stepsPerTurn == 0) {
        const float drawn = ArcDegrees(BulgeOfArc(-(degrees * degree)));
        return roundToInt(std::nearbyint(double(bend.perDegree) * double(drawn) + double(bend.offset)));
    }
    const double turn = bend.stepsPerTurn;
    const double halfTurnEitherWay = steps - turn * std::round(steps / turn);
    const int withinTurn = wholeDegrees(float(halfTurnEitherWay)) % bend.stepsPerTurn;
    return withinTurn < 0 ? withinTurn + bend.stepsPerTurn : withinTurn;
}

/// A leg on which a bend is drawn, and what of it the record sends, in metres per metre of the leg: the radius of
/// the half circles of "13" and "33", half the leg, and the chords of a twenty-fourth of a turn of the circle of
/// "D3A" on its radius c.
struct LegBend {
    int shape;
    std::size_t slot;
    double sentPerMetre;
};
constexpr LegBend legBends[] = {
    {6, 1, 0.5},
    {17, 1, 0.5},
    {sBarWithCircleShape, 2, sBarChordPerRadius},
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
            return bvbsMillimetres(float(bend.sentPerMetre * value));
    }
    return bvbsMillimetres(value);
}

/// Whether a variant's value `given` in `slot` sends the bends that the picture, drawn with `drawn`, sends.
bool sendsAlike(const BIEGEFORM& shape, std::size_t slot, float given, float drawn) {
    // Each chord of a round stirrup's ring and of its overlap follows the diameter, rounded on its own.
    if (shape.shapeNumber == roundStirrupShape && slot == 0)
        return given == drawn;
    return sentSteps(shape, slot, given) == sentSteps(shape, slot, drawn);
}

/// Whether a variant gives another value or slope than the one its picture, which bends it, is drawn with.
bool leavesItsDrawnValues(const RecordSource& source) {
    if (source.row == nullptr)
        return false;
    const BIEGEFORM& shape = *source.input.shape;
    for (const DrawnValue& value : drawnValues) {
        if (value.shape == shape.shapeNumber && shape.flags[value.given] == variableFlag &&
            !sendsAlike(shape, value.given, source.row->values[value.given],
                        shape.values[drawnSlot(shape, value.given)]))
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

/// Writes the geometry block; the reason where it cannot be bent.
std::optional<Unbendable> writeGeometry(RecordText& record, const RecordSource& source) {
    const SM_POS& position = source.input.position;
    record.begin_block('G');
    if (givesLengthBelowZero(source))
        return Unbendable::belowZero;
    if (leavesItsDrawnValues(source))
        return Unbendable::notDrawnWith;
    if (position.kind == meshKind)
        record.begin_block(position.lengthMode == 1 ? 'y' : 'x');
    switch (source.input.shape->shapeNumber) {
        case 27:
            writeCorners(record, source);
            return std::nullopt;
        case 30:
        case 31:
            // A spiral of a radius, pitch or number of turns below zero is none that a machine can bend.
            // Turns are taken before rounding: -0.4 would otherwise be sent as none.
            if (bvbsMillimetres(source.value(0)) < 0 || source.value(1) < 0 || bvbsMillimetres(source.value(2)) < 0)
                return Unbendable::belowZero;
            record.number_field('r', bvbsMillimetres(source.value(0)));
            record.number_field('w', 360);
            record.number_field('n', roundToInt(source.value(1)));
            record.number_field('g', bvbsMillimetres(source.value(2)));
            return std::nullopt;
        case 39:
            record.number_field('l', bvbsMillimetres(source.length()));
            record.number_field('w', 0);
            return std::nullopt;
        case 41:
            record.number_field('l', bvbsMillimetres(position.width));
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
    writeHeader(record, source, texts);
    if (input.shape != nullptr) {
        if (const std::optional<Unbendable> unbendable = writeGeometry(record, source))
            return *unbendable;
    }
    return QByteArray::fromStdString(std::move(record).line(ChecksumBytes::unsigned_bytes));
}

}  // namespace

QByteArray latin1Text(const QString& text) {
    QByteArray bytes;
    for (const char32_t character : text.toUcs4())
        bytes.append(character <= 0xFF ? static_cast<char>(character) : '?');
    return bytes;
}

int bvbsMillimetres(float metres) {
    const float millimetres = std::round(quorvex::bvbs::as_written(metres * 1000.0f));
    if (!(std::fabs(millimetres) < 2147483520.0f))
        throw std::invalid_argument("a length that no BVBS field holds");
    return static_cast<int>(millimetres);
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
    if (position.variantCount == 0) {
        auto line = recordLine({input}, texts);
        if (QByteArray* bytes = std::get_if<QByteArray>(&line))
            records.lines.push_back(std::move(*bytes));
        else if (std::get<Unbendable>(line) == Unbendable::notAsDrawn)
            records.shortLegAfterArc = true;
        else if (std::get<Unbendable>(line) == Unbendable::shortChords)
            records.shortArcChords = true;
        else
            records.unbendable = true;
        return records;
    }
    const auto first = static_cast<std::size_t>(position.firstVariant);
    if (position.firstVariant < 0 || first + static_cast<std::size_t>(position.variantCount) > input.variants.size())
        throw std::invalid_argument("variable-length rows outside the table");
    // Every variant is bent as the picture bends its legs, and the picture is drawn from the first variant's values:
    // where these give a leg below zero, its bends are those of another bar, and no variant has a record.
    if (input.shape != nullptr && givesLengthBelowZero({input})) {
        records.unbendable = true;
        return records;
    }
    for (int i = 1; i <= position.variantCount; ++i) {
        const VARL& row = input.variants[first + static_cast<std::size_t>(i - 1)];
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
        else
            records.unbendableVariants.push_back(i);
    }
    return records;
}

}  // namespace kolt

kolt::BendingGeometry CKoltDoc::PositionGeometry(const SM_POS& position, const kolt::PictureFrame& frame) const {
    if (position.shapeIndex < 0 || static_cast<std::size_t>(position.shapeIndex) >= m_Shapes.size())
        throw std::invalid_argument("a bending shape outside the shape table");
    BIEGEFORM shape = m_Shapes[static_cast<std::size_t>(position.shapeIndex)];
    kolt::NormaliseShapeForNorm(shape, m_Norm);
    return kolt::ComputeBendingGeometry(shape, shapeSetting(), frame);
}

namespace {

constexpr int unbendableVariantText = 273;
constexpr int unbendablePositionText = 276;
constexpr int variantNotAsDrawnText = 277;
constexpr int variantNotDrawnWithText = 278;
constexpr int shortLegAfterArcText = 279;
constexpr int shortArcChordsText = 281;
constexpr int variantShortChordsText = 282;

}  // namespace

void CKoltDoc::WriteBvbsRecord(const SM_POS& position, const kolt::BendingGeometry* geometry) {
    if (m_Options.m_BewehrungsdatenBVBS != 1)
        return;
    const STAB_TYP* type = position.kind != kolt::meshKind ? barTypeOf(position) : nullptr;
    // Each variant is bent as the picture's shape, rewritten for the norm: its values go in that shape's slots.
    const bool rowsInTable =
        position.firstVariant >= 0 && position.variantCount > 0 &&
        std::size_t(position.firstVariant) + std::size_t(position.variantCount) <= m_Variants.size();
    const std::vector<VARL> rows = geometry != nullptr && rowsInTable ? PictureVariants(position) : std::vector<VARL>{};
    SM_POS sent = position;
    if (!rows.empty())
        sent.firstVariant = 0;
    const double weight = type != nullptr ? double(type->m_Gewicht) : 0.0;
    kolt::BvbsPosition input{sent, geometry != nullptr ? &geometry->shape : nullptr,
                             geometry != nullptr ? &geometry->table.points : nullptr, rows.empty() ? m_Variants : rows,
                             weight};
    const BIEGEFORM* listedShape = geometry != nullptr ? &m_Shapes.at(std::size_t(position.shapeIndex)) : nullptr;
    const kolt::BvbsPosition listed{position, listedShape, input.points, m_Variants, weight};
    if (listedShape != nullptr && listedShape->shapeNumber != geometry->shape.shapeNumber &&
        (rowsInTable || position.variantCount == 0))
        input.asListed = &listed;
    const kolt::BvbsListTexts texts{m_ProjectTexts[0], m_PlanNumber, m_PlanIndexText};
    kolt::BvbsRecordSet records = kolt::BvbsRecords(input, texts);
    for (QByteArray& line : records.lines)
        m_aBvbsLines.push_back(std::move(line));
    if (records.unbendable)
        qvx_t_userDialogs().message(koltString(unbendablePositionText).arg(position.mark), QVX_T_UserDialogs::Ok);
    if (records.shortLegAfterArc)
        qvx_t_userDialogs().message(koltString(shortLegAfterArcText).arg(position.mark), QVX_T_UserDialogs::Ok);
    if (records.shortArcChords)
        qvx_t_userDialogs().message(koltString(shortArcChordsText).arg(position.mark), QVX_T_UserDialogs::Ok);
    const std::pair<const std::vector<int>&, int> namedVariants[] = {
        {records.unbendableVariants, unbendableVariantText},
        {records.variantsNotAsDrawn, variantNotAsDrawnText},
        {records.variantsNotDrawnWith, variantNotDrawnWithText},
        {records.variantsWithShortChords, variantShortChordsText},
    };
    for (const auto& [variants, text] : namedVariants) {
        for (const int variant : variants)
            qvx_t_userDialogs().message(koltString(text).arg(position.mark, QString::number(variant)),
                                        QVX_T_UserDialogs::Ok);
    }
}

#pragma once
// The BVBS records of the steel list's positions, one line each, as the ".abs" file beside the list holds
// them: Latin-1 bytes, the checksum summed over those bytes, no line end. docs/bvbs.md describes the fields.

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

#include "bending/shape_points.h"
#include "reader/records.h"

namespace kolt {

/// The list's texts that every record carries; an empty one leaves its field out.
struct BvbsListTexts {
    QString projectText;  ///< "j": the first project text
    QString planNumber;   ///< "r"
    QString planIndex;    ///< "i"
};

/// What a position's records are made of. `shape` and `points` are those its picture shows: the shape
/// rewritten for the norm and its point table with directions and arc data (none for a mesh without shape).
struct BvbsPosition {
    const SM_POS& position;
    const BIEGEFORM* shape = nullptr;
    const std::vector<BIEGEPUNKT>* points = nullptr;
    const std::vector<VARL>& variants;  ///< the document's table; the position names its rows
    /// A bar's weight in kilograms per metre, that of its bar type: the bar schedule shows it per inch in an
    /// inch list, which a record, whose lengths are metres, cannot take.
    double weightPerMetre = 0;
    /// The shape and rows as the list gives them, where the norm draws the shape as another ("B4" as a "31"); null
    /// otherwise. A value of theirs below zero is none that a machine bends, though the shape drawn has no leg of it.
    const BvbsPosition* asListed = nullptr;
    /// The points that the picture draws for the start hook before the bar's own first point.
    int startHookPoints = 0;
};

/// The records of one position, and the variants left without one.
struct BvbsRecordSet {
    std::vector<QByteArray> lines;
    /// The variants, from 1, that give a leg of negative length, or a spiral a radius, pitch or number of turns
    /// below zero: no machine can bend them, so they have no record.
    std::vector<int> unbendableVariants;
    /// The variants, from 1, that give a leg long enough to bend where the first variant, from which the picture
    /// that bends them all is drawn, gives one too short, which the picture leaves out with its bends, or one too
    /// short to bend where the picture draws it: sent as drawn they would be another bar, or one no machine bends,
    /// so they have no record; nor have those bent right after an arc, or after such a leg that follows one.
    std::vector<int> variantsNotAsDrawn;
    /// The variants, from 1, that give a round stirrup another diameter or overlap, or a bend on a radius or an arc
    /// another radius, than its shape line, from which alone the picture that bends them takes it, or a bend another
    /// angle than the first variant, from which the picture takes that: sent as drawn they would be another bar, so
    /// they have no record.
    std::vector<int> variantsNotDrawnWith;
    /// Whether the single record of a position without variants has none for that reason, or the position's variants
    /// none because its picture, which bends them all, is drawn with such a leg.
    bool unbendable = false;
    /// Whether the single record of a position without variants has none because its shape bends right after an
    /// arc, or after a leg too short to bend that follows one: the record has no field for a bend after an arc, so
    /// the bar would be sent running on straight out of the arc.
    bool shortLegAfterArc = false;
    /// Whether the position has no record, nor has any of its variants, because its arc ("67"), which every variant
    /// takes from the first, is drawn as chords shorter than a machine bends.
    bool shortArcChords = false;
    /// The variants, from 1, whose own chords of the arc "67" or of the half circle of "D3A" are shorter than a
    /// machine bends, though they round to the picture's millimetres: alone such a bar has no record, so they have
    /// none.
    std::vector<int> variantsWithShortChords;
    /// Whether the position has no record, nor has any of its variants, because every leg of its shape is shorter
    /// than a machine bends: left out one by one, they would leave a record of no leg.
    bool noLegToBend = false;
    /// Whether the position has no record, nor has any of its variants, because its shape has no picture, whose legs
    /// and bends a record sends: a shape of the further British codes.
    bool notDrawn = false;
    /// The records, 0 for the single one of a position without variants and else the variants from 1, whose bend on
    /// a radius or half circle is larger than a leg beside it: the leg would end inside the arc, so they have no record.
    std::vector<int> legsInsideBend;
    /// Whether the position has no record because the list gives it a length of 0 mm, which leaves a machine nothing
    /// to cut, whatever legs its shape gives.
    bool noLength = false;
    /// Whether the mesh position has no record because the list gives it a width of 0 mm, which leaves a machine
    /// nothing to cut, whatever its length.
    bool noWidth = false;
    /// The variants, from 1, that have no record because they give a length of 0 mm.
    std::vector<int> variantsOfNoLength;
    /// Whether the position, or a variant of it, has no record because its length or a leg is longer than a field
    /// holds, as the running metres a difference list leaves, or an arc of many turns on a small radius, may be.
    bool beyondFields = false;
    /// A difference list left the bar in running metres one bar of all that remains, which its shape's legs do not
    /// bend: it has no record.
    bool restInOneBar = false;
    /// The variants of the bar do not add up to it as its list prints it (`variantsFit`): none of them has a record.
    bool variantsNotTheRest = false;
};

/// Thrown for a length in millimetres that no field of a record holds.
struct LengthBeyondFields : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

/// The records of one position: one, or one per variable-length row. A negative row count gives none, and a bar or
/// variant of no pieces has no record.
/// Throws std::invalid_argument for a bar without shape and for rows outside the table, and std::range_error naming
/// the field for a record of a negative length, count, diameter, mandrel, width or weight, which no machine makes.
BvbsRecordSet BvbsRecords(const BvbsPosition& input, const BvbsListTexts& texts);

/// `text` in Latin-1, composed as far as Unicode composes it; a character outside it becomes "?", and one of its
/// control characters from 0x80 to 0x9F a blank.
QByteArray latin1Text(const QString& text);

/// The text that a record's field sends for `text`, as the bending machine reads it: in Latin-1, with blanks for the
/// characters that would end the field.
QString sentText(const QString& text);

/// The three conversions below throw `LengthBeyondFields` for a length that no field holds.

/// `metres` in whole millimetres, multiplied in single precision and rounded half away from zero as written:
/// 1.0005 m is 1001 mm, though it lies a hair below its half millimetre in binary.
int bvbsMillimetres(float metres);

/// `metres`, a length the list wrote, in whole millimetres rounded half away from zero as that decimal, as the
/// mesh cutting and the printed lists round it: 0.5084999 m is 508 mm and 1.0005 m is 1001; or a length worked out in
/// double precision from such decimals, as it lies. A length worked out in single precision a hair below its half
/// would be rounded down: such lengths go through `bvbsMillimetres`.
int typedMillimetres(double metres);

/// `metres`, a length worked out in double precision from values as written, in whole millimetres rounded half away
/// from zero as it lies: a chord of 11.499997 mm is 11 mm, where `bvbsMillimetres` would take it for a half.
int computedMillimetres(double metres);

}  // namespace kolt

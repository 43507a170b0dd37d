// The bending shapes of the steel list: the shape lines, the points of free forms, varying segment values and
// the variants of positions with variable lengths, with the lengths derived from them while reading.

#include <algorithm>
#include <cmath>
#include <optional>

#include "bending/shape_points.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "reader/angles.h"
#include "reader/numbers.h"
#include "reader/record_fields.h"
#include "reader/tokens.h"
#include "reader/value_limits.h"

namespace {

// One row ties the characters of a code to the shape number that the switches below test. `inUse`
// is how many of the leading segment flags become 0: the row of "A3" puts flags 0 to 2 in use and
// leaves the others at -1.
struct ShapeCode {
    const char* code;
    int number;
    int inUse;
};

/// The shape codes of every norm. "B1" has two values in use under DIN.
constexpr ShapeCode shapeCodes[] = {
    {"A1", 1, 1},   {"00", 2, 1},  {"A2", 3, 2},  {"11", 4, 2},  {"12", 5, 3},  {"13", 6, 3},  {"A3", 7, 3},
    {"21", 8, 3},   {"25", 15, 5}, {"A4", 9, 5},  {"41", 10, 5}, {"B1", 11, 4}, {"31", 16, 4}, {"33", 17, 3},
    {"B2", 12, 4},  {"B3", 13, 4}, {"B4", 14, 5}, {"C1", 19, 3}, {"15", 20, 3}, {"C2", 21, 4}, {"26", 22, 4},
    {"C3", 23, 5},  {"44", 18, 5}, {"46", 24, 5}, {"D1", 26, 1}, {"D2", 27, 3}, {"D3", 28, 4}, {"D3A", 29, 4},
    {"E1", 30, 8},  {"77", 31, 8}, {"E2", 32, 4}, {"67", 25, 2}, {"E3", 33, 2}, {"X1", 34, 0}, {"X2", 35, 0},
    {"X3", 37, 0},  {"X4", 38, 0}, {"99", 36, 0}, {"VE", 39, 0},
};

/// The further codes of British Standard lists.
constexpr ShapeCode bsShapeCodes[] = {
    {"01", 1, 1},  {"14", 43, 3}, {"22", 44, 4}, {"23", 45, 3}, {"24", 46, 4}, {"27", 47, 4}, {"28", 48, 4},
    {"29", 49, 4}, {"32", 50, 4}, {"34", 51, 5}, {"35", 52, 5}, {"36", 53, 5}, {"47", 54, 4}, {"51", 55, 4},
    {"56", 56, 4}, {"63", 57, 4}, {"64", 58, 5}, {"75", 59, 4}, {"98", 60, 4},
};

constexpr int normDin = 0;
constexpr int normBs = 2;
// This number stands in neither code table, so no shape line yields it; SetStraightShape assigns
// it.
constexpr int straightShape = 41;
// Number of the message shown when the second value of shape 33 is more than three times its
// first.
constexpr int overlapTooLarge = 244;
using kolt::degree;
using kolt::halfPi;
using kolt::pi;
using kolt::twoLessHalfPi;
// A dimension of a variant row up to this size counts as not given, and the shape's own value
// takes its place.
constexpr double nearZero = 2.220446049250313e-10;

bool isFreeForm(int shape) { return shape >= 34 && shape <= 38; }
bool hasShapeFlag(int shape) {
    return shape == 9 || shape == 10 || shape == 12 || shape == 14 || shape == 34 || shape == 35 || shape == 36;
}
// Decides where hook lengths come from. In the new format the shape line gives them; otherwise
// they are worked out from the bar length, and without a globals instance that older way is taken.
bool newFormat() {
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    return globals != nullptr && globals->newFormat;
}

/// A value field; "-" stands for 0.
float valueField(QString& fields) {
    // The token is consumed even when it is "-", so the fields after it keep their places.
    const QString token = kolt::getNextToken(fields);
    return token == u'-' ? 0.0f : static_cast<float>(kolt::decimalOf(token));
}

/// Hook type of a letter: L 1, U 2, P 3, S 4; 0 for others.
int hookType(QChar letter) {
    const int at = QStringLiteral("LUPS").indexOf(letter);
    return at < 0 ? 0 : at + 1;
}
/// Hook side of a letter: L 1, R 2; 0 for others.
int hookSide(QChar letter) {
    const int at = QStringLiteral("LR").indexOf(letter);
    return at < 0 ? 0 : at + 1;
}

float hypotenuse(float a, float b) { return std::sqrt(a * a + b * b); }

}  // namespace

// Reads one shape line, from the code through hooks, mandrel and values to the derived values. A
// line with "-" or "--" as its code continues a free form: it adds five legs to `pendingLegs` and
// leaves `shape` and `variant` untouched. An unknown code leaves shape number 0 with every flag at
// -1, though its fields are still read.
void CKoltDoc::ReadShapeLine(QString fields, BIEGEFORM& shape, VARL& variant, std::vector<float>& pendingLegs) {
    const QString code = kolt::getNextToken(fields).toUpper();
    if (code == QLatin1String("-") || code == QLatin1String("--")) {
        // The hook and mandrel fields are skipped here, which brings the five legs to the front of
        // the line.
        kolt::getNextToken(fields);
        kolt::getNextToken(fields);
        for (int i = 0; i < 5; ++i) pendingLegs.push_back(valueField(fields));
        return;
    }
    shape.values.fill(0);
    shape.flags.fill(-1);
    shape.shapeNumber = 0;
    shape.freeForm = 0;
    int inUse = 0;
    for (const ShapeCode& known : shapeCodes) {
        if (code != QLatin1String(known.code)) continue;
        shape.shapeNumber = known.number;
        inUse = known.number == 11 && m_Norm == normDin ? 2 : known.inUse;
    }
    // The British Standard codes are looked up only when the common table has no match, so a code
    // of the common table takes precedence.
    if (m_Norm == normBs && shape.shapeNumber == 0) inUse = LookupBsShapeCode(code, shape);
    for (int i = 0; i < inUse; ++i) shape.flags[static_cast<std::size_t>(i)] = 0;
    const int number = shape.shapeNumber;
    // Set by the code alone: a mesh's shape must not keep the flag of the bar shape read before it.
    shape.shapeFlag = hasShapeFlag(number) ? 1 : 0;
    if (isFreeForm(number)) shape.freeForm = 1;
    // These shapes have sloped legs in slot 5, and shape 23 also in slot 6. The line does not give
    // them; deriveShapeValues works them out, so their flags are set apart from the table's count.
    if (number == 19 || number == 21 || number == 23) shape.flags[5] = 0;
    if (number == 23) shape.flags[6] = 0;
    // "D3A" needs its third character: cut to two it would read "D3", which is the code of another
    // shape.
    shape.code = code.left(code == QLatin1String("D3A") ? 3 : 2);

    readHooks(kolt::getNextToken(fields), shape);
    const QString mandrel = kolt::getNextToken(fields);
    shape.mandrel = mandrel == u'-' ? 0.0f : static_cast<float>(kolt::decimalOf(mandrel));
    // The first line of a free form starts a new list of legs, and continuation lines then append
    // to it. Clearing it any later would lose the legs read below.
    if (isFreeForm(number)) pendingLegs.clear();
    // The number of value fields is fixed by the shape, because the hook lengths and the extra
    // value of shape 16 are read from whatever follows them.
    const int valueCount = number == 30 || number == 31 ? 8 : 5;
    for (std::size_t i = 0; i < static_cast<std::size_t>(valueCount); ++i) {
        const float value = valueField(fields);
        if (isFreeForm(number)) {
            // Legs of a free form stay out of `values`, where such a shape keeps its first point
            // index and point count.
            pendingLegs.push_back(value);
        } else {
            shape.values[i] = value;
            // The variant starts out with the same dimensions as the shape.
            variant.values[i] = value;
        }
    }
    if (newFormat()) {
        shape.startHookLength = valueField(fields);
        shape.endHookLength = valueField(fields);
    }
    // Shape 16 may carry one more value after the hook lengths. It goes to slot 6, whose flag
    // stays at -1, and a line without it leaves the slot at 0.
    if (number == 16 && !fields.trimmed().isEmpty()) shape.values[6] = valueField(fields);
    deriveShapeValues(shape, variant);
}

// Reads a hook field in one of three notations: one character for a common pairing, three for a
// shared type and the two sides, four for type and side of each end. "ULR" gives both ends type 2,
// the start side 1 and the end side 2; "LRUL" gives the start type 1 on side 2 and the end type 2
// on side 1. A field of another length means no hooks.
void CKoltDoc::readHooks(const QString& hooks, BIEGEFORM& shape) const {
    shape.startHookType = shape.endHookType = shape.startHookSide = shape.endHookSide = 0;
    int count = 0;
    if (hooks.size() == 1) {
        struct OneLetter {
            char letter;
            int type, startSide, endSide;
        };
        // Here the case of the letter matters: "L" is a start hook of type 1 and "l" one of type
        // 2. The longer notations are turned to upper case first.
        static constexpr OneLetter oneLetter[] = {{'2', 1, 1, 1}, {'L', 1, 1, 0}, {'R', 1, 0, 1},
                                                  {'z', 2, 1, 1}, {'l', 2, 1, 0}, {'r', 2, 0, 1}};
        for (const OneLetter& form : oneLetter) {
            if (hooks[0] != QLatin1Char(form.letter)) continue;
            // The letter's hook type is the start's, and the end's where it names an end hook.
            shape.startHookType = form.type;
            shape.endHookType = form.endSide != 0 ? form.type : 0;
            shape.startHookSide = form.startSide;
            shape.endHookSide = form.endSide;
            // The sides in this table are 0 or 1, so their sum is the number of hooks.
            count = form.startSide + form.endSide;
        }
    } else if (hooks.size() == 3 || hooks.size() == 4) {
        const QString upper = hooks.toUpper();
        const bool four = upper.size() == 4;
        shape.startHookType = hookType(upper[0]);
        // With three characters the end takes the first letter's type even if it has no hook.
        // Whether an end has a hook is therefore told by its side, not by its type.
        shape.endHookType = hookType(upper[four ? 2 : 0]);
        shape.startHookSide = hookSide(upper[1]);
        shape.endHookSide = hookSide(upper[four ? 3 : 2]);
        count = (shape.startHookSide != 0 ? 1 : 0) + (shape.endHookSide != 0 ? 1 : 0);
    }
    shape.hookCount = count;
}

// Names the slot to which deriveShapeValues moves a radius: the third value of shape 5 and the
// second of shape 25. It must stay in step with those two cases, since ApplyFirstVariant uses it
// to put a variant's radius in the same slot; for other values it returns nothing.
std::optional<std::size_t> CKoltDoc::movedRadiusIndex(int shapeNumber, std::size_t given) const {
    if ((shapeNumber == 5 && given == 2) || (shapeNumber == 25 && given == 1)) return kolt::radiusValueIndex(m_Norm);
    return std::nullopt;
}

// Fills the slots that follow from the values just read, so it must run after all of them are in
// place. Sloped legs are written to the variant too, so that both hold the same lengths.
void CKoltDoc::deriveShapeValues(BIEGEFORM& shape, VARL& variant) {
    auto& v = shape.values;
    const std::size_t c = kolt::radiusValueIndex(m_Norm);
    switch (shape.shapeNumber) {
        case 5:
            v[c] = v[2];
            v[2] = 0;
            shape.flags[c] = 0;
            shape.flags[2] = -1;
            break;
        case 6:
        case 17:
            // Value 2 is the width across the round bend, so half of it is the bend's radius; slot
            // 5 holds it and is put in use.
            v[5] = v[1] / 2;
            shape.flags[5] = 0;
            break;
        case 25:
            v[c] = v[1];
            shape.flags[1] = -1;
            shape.flags[c] = 0;
            break;
        case 13:
            // The two sloped legs share the height in value 2. With values 0.3, 0.4 and, in fourth
            // place, 0.3, both slots become 0.5.
            v[5] = variant.values[5] = hypotenuse(v[0], v[1]);
            v[6] = variant.values[6] = hypotenuse(v[3], v[1]);
            break;
        case 19:
        case 21:
            v[5] = variant.values[5] = hypotenuse(v[1], v[2]);
            break;
        case 23:
            v[5] = v[6] = variant.values[5] = variant.values[6] = hypotenuse(v[1], v[2]);
            break;
        case 33:
            // An overlap beyond three times the first value is reported and replaced by that
            // value: with 0.5 first, 1.6 becomes 0.5, while 1.5 is kept.
            if (v[1] > 3 * v[0]) {
                kolt::fields::showMessage(overlapTooLarge);
                v[1] = v[0];
            }
            break;
        default:
            break;
    }
}

// Returns the number of values in use and sets the shape number. An unknown code returns 0 and
// leaves the shape as it is.
int CKoltDoc::LookupBsShapeCode(const QString& code, BIEGEFORM& shape) const {
    for (const ShapeCode& known : bsShapeCodes) {
        if (code != QLatin1String(known.code)) continue;
        shape.shapeNumber = known.number;
        return known.inUse;
    }
    return 0;
}

// The line gives the bulge before z, unlike the order of the record's fields. The leg length is
// not part of this line and is left alone.
void CKoltDoc::ReadLegLine(QString fields, XABSCHN& point, int shapeNumber) const {
    point.art = 0;
    point.x = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
    point.y = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
    point.bulge = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
    const QString z = kolt::getNextToken(fields);
    point.z = shapeNumber == 37 || shapeNumber == 38 ? static_cast<float>(kolt::decimalOf(z)) : 0.0f;
}

void CKoltDoc::ReadShapeAngles(QString fields, float& angle1, float& angle2) const {
    angle1 = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
    angle2 = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
}

// Reads which values vary, as numbers counted from 1. The order of the entries matters, because
// each variant row gives its numbers in that order. A field with an "r" belongs to the number
// before it: "2 r 3" gives value 2 two numbers per row and value 3 one, and sets flags 1 and 2 to
// 1.
void CKoltDoc::ReadVaryingDimensions(QString fields, BIEGEFORM& shape, std::vector<VaryingValue>& varying) const {
    ClearShapeSegments(varying);
    for (QString field = kolt::getNextToken(fields); !field.isEmpty(); field = kolt::getNextToken(fields)) {
        if (field.contains(u'r')) {
            if (!varying.empty()) varying.back().twoValues = true;
            continue;
        }
        const int d = kolt::wholeOf(field);
        // Value numbers without a slot, and entries beyond the slots, are passed over.
        if (d < 1 || d > kolt::segmentCount || varying.size() >= static_cast<std::size_t>(kolt::segmentCount))
            continue;
        varying.push_back({d, false});
        shape.flags[static_cast<std::size_t>(d - 1)] = 1;
        // Values 2 and 3 are the two sides of the slope, so when either varies the derived sloped
        // leg varies with it.
        const bool sloped = d == 2 || d == 3;
        if (sloped && (shape.shapeNumber == 19 || shape.shapeNumber == 21 || shape.shapeNumber == 23))
            shape.flags[5] = 1;
        if (sloped && shape.shapeNumber == 23) shape.flags[6] = 1;
    }
}

// Reads one variant row: count, name if `named`, length, then the numbers that `varying` asks for,
// so ReadVaryingDimensions must have run before. With value 1 varying and value 3 marked by r, the
// row "4 2.5 0.3 0.6 0.05" gives count 4, length 2.5, `values[0]` 0.3, `values[2]` 0.6 and
// `radii[2]` 0.05.
void CKoltDoc::ReadVariableLengthLine(bool named, QString fields, const BIEGEFORM& shape,
                                      const std::vector<VaryingValue>& varying, VARL& variant) const {
    ClearShapeDimensions(variant);
    variant.name.clear();
    variant.count = kolt::countOf(kolt::getNextToken(fields));
    if (named) variant.name = kolt::getNextToken(fields);
    variant.length = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
    // Outside DIN these two shapes keep a second copy of a value two slots further on, so a row
    // with values 1 and 2 fills slots 0 to 3.
    const bool copiedAhead = (shape.shapeNumber == 11 || shape.shapeNumber == 12) && m_Norm != normDin;
    // Looks through all entries, not just those already read, so a copy cannot overwrite a number
    // that an earlier or a later entry gives.
    const auto gives = [&](std::size_t slot) {
        return std::any_of(varying.begin(), varying.end(),
                           [&](const VaryingValue& entry) { return std::size_t(entry.number - 1) == slot; });
    };
    for (const VaryingValue& entry : varying) {
        const auto at = static_cast<std::size_t>(entry.number - 1);
        variant.values[at] = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
        if (entry.twoValues) variant.radii[at] = static_cast<float>(kolt::decimalOf(kolt::getNextToken(fields)));
        // A copy never takes the place of a value that the row gives itself, as the angle of a "B2" in c.
        if (copiedAhead && at + 2 < variant.values.size() && !gives(at + 2))
            variant.values[at + 2] = variant.values[at];
    }
    auto& v = variant.values;
    // A sloped leg is the hypotenuse of the row's dimensions; one that the row leaves out, or gives as none,
    // keeps the shape's value.
    const auto given = [&](std::size_t i) { return std::fabs(v[i]) <= nearZero ? shape.values[i] : v[i]; };
    // This has to wait until the whole row is read. If the row of a shape 13 gives only value 2 as
    // 0.4 and the shape has 0.3 as value 1, slot 5 becomes 0.5.
    switch (shape.shapeNumber) {
        case 13:
            v[5] = hypotenuse(given(0), given(1));
            v[6] = hypotenuse(given(3), given(1));
            break;
        case 19:
        case 21:
            v[5] = hypotenuse(given(1), given(2));
            break;
        case 23:
            v[5] = v[6] = hypotenuse(given(1), given(2));
            break;
        default:
            break;
    }
}

// Sets the correction to minus the developed length of the shape without hooks, so that bar length
// plus correction is what remains for the hooks. Shape 3 with legs 0.5 and 0.3 gets -0.8; a bar of
// 1.0 then leaves 0.2. Without a hook, or in the new format, the shape is left unchanged.
void CKoltDoc::ComputeLengthCorrection(BIEGEFORM& shape, float length) const {
    if (newFormat() || (shape.startHookSide == 0 && shape.endHookSide == 0)) return;
    const auto& s = shape.values;
    float k = 0;
    switch (shape.shapeNumber) {
        case 1: case 2: case 25: case 26: k = -s[0]; break;
        case 3: case 4: case 20: k = -s[0] - s[1]; break;
        // The arc is shorter than the corner by (2 - pi/2) r; British Standard lists keep r in value 4.
        case 5: k = s[kolt::radiusValueIndex(m_Norm)] * twoLessHalfPi - (s[1] + s[0]); break;
        // Each straight leg includes the radius, half of value 2, so the legs together lose value
        // 2 and the half circle over that width is added. Legs of 1 and a width of 0.4 give 0.4 -
        // 2 - 0.628, about -2.228.
        case 6: k = s[1] - (s[2] + s[0]) - s[1] * halfPi; break;
        case 7: case 8: case 15: case 22: k = -s[0] - s[1] - s[2]; break;
        case 9: case 10: case 18: k = -s[0] - s[1] - s[2] - s[3] - s[4]; break;
        case 11: k = (s[1] + s[0]) * -2; break;
        case 13: k = -s[2] - s[5] - s[6]; break;
        case 16: k = -s[0] - s[1] - s[2] - s[3]; break;
        // The sloped leg counts with its true length from slot 5, not with its two dimensions, so
        // that slot must be up to date before this runs.
        case 19: k = -s[0] - s[5]; break;
        case 21: k = -s[0] - s[3] - s[5]; break;
        case 23: k = -s[0] - s[3] - s[4] - s[5] - s[6]; break;
        case 24: k = -s[0] - 2 * s[1] - s[2] - s[4]; break;
        // An arc: the product of values 1 and 2, one of them an angle in degrees, turned to
        // radians, plus two straight legs.
        case 32: k = s[1] * s[0] * -degree - s[2] - s[3]; break;
        // A full circle with value 1 as its diameter, plus the overlap in value 2.
        case 33: k = s[0] * -pi - s[1]; break;
        default: break;
    }
    shape.lengthCorrection = k;
    ComputeHookLengths(shape, length);
}

// Shares out the length that the correction leaves: half to each of two hooks, or all of it to a
// single one. Free forms reach this without ComputeLengthCorrection, which is why the format is
// tested here as well. With no hook at either end, both lengths stay as they were.
void CKoltDoc::ComputeHookLengths(BIEGEFORM& shape, float length) const {
    if (newFormat()) return;
    const float hooks = length + shape.lengthCorrection;
    const bool start = shape.startHookSide != 0;
    const bool end = shape.endHookSide != 0;
    if (start && end) {
        shape.startHookLength = shape.endHookLength = hooks / 2;
    } else if (start) {
        shape.startHookLength = hooks;
        shape.endHookLength = 0;
    } else if (end) {
        shape.startHookLength = 0;
        shape.endHookLength = hooks;
    }
}

// Replaces number, code, values and flags; the other fields, such as hooks and mandrel, keep their
// contents.
void CKoltDoc::SetStraightShape(const SM_POS& position, BIEGEFORM& shape) const {
    shape.values.fill(0);
    shape.flags.fill(-1);
    shape.shapeNumber = straightShape;
    shape.code = QStringLiteral("M1");
    shape.values[0] = position.length;
}

void CKoltDoc::ResetCurrentShape() {
    BIEGEFORM& shape = m_CurrentShape;
    shape.shapeNumber = 0;
    shape.code = QStringLiteral("    ");
    shape.startHookType = shape.startHookSide = shape.endHookSide = 0;
    shape.startHookSign = shape.endHookSign = 1;
    shape.lengthCorrection = shape.mandrel = shape.angle2 = 0;
    shape.shapeFlag = 0;
    shape.extra1 = shape.extra2 = shape.extra3 = 0;
    shape.values.fill(0);
    shape.flags.fill(-1);
}

// The name is not cleared here; ReadVariableLengthLine does that itself.
void CKoltDoc::ClearShapeDimensions(VARL& variant) const {
    variant.count = 0;
    variant.length = 0;
    variant.values.fill(0);
    variant.radii.fill(0);
}

void CKoltDoc::ClearShapeSegments(std::vector<VaryingValue>& varying) const { varying.clear(); }

// Once a variant has replaced value 2 or 3, the sloped leg in slot 5 no longer fits them, so it is
// worked out again for shape and variant alike.
void CKoltDoc::UpdateSlopedLegs(BIEGEFORM& shape, VARL& variant) const {
    if (shape.shapeNumber != 19 && shape.shapeNumber != 21) return;
    shape.values[5] = variant.values[5] = hypotenuse(shape.values[1], shape.values[2]);
}

// Puts the dimensions of the first variant into the shape, so that the shape and its hook lengths
// describe that variant. `variant` must have been read with the same `varying`, since only the
// slots named there are taken over.
void CKoltDoc::ApplyFirstVariant(BIEGEFORM& shape, SM_POS& position, const std::vector<VaryingValue>& varying,
                                 VARL& variant, std::vector<float>& pendingLegs) const {
    if (shape.shapeNumber >= 34 && shape.shapeNumber <= 38) {
        for (const VaryingValue& entry : varying) {
            const auto at = static_cast<std::size_t>(entry.number - 1);
            if (at < pendingLegs.size()) pendingLegs[at] = variant.values[at];
        }
        float legs = 0;
        for (const float leg : pendingLegs) legs += leg;
        // For a free form the length without hooks is the sum of its legs, so the legs have to be
        // replaced by the variant's before they are added up.
        shape.lengthCorrection = -legs;
        ComputeHookLengths(shape, variant.length);
        return;
    }
    position.cutLength = variant.length;
    // Shape 33 keeps the values of its shape line, including an overlap that deriveShapeValues
    // replaced; only the length comes from the variant.
    if (shape.shapeNumber != 33)
        for (const VaryingValue& entry : varying) {
            const auto at = static_cast<std::size_t>(entry.number - 1);
            shape.values[at] = variant.values[at];
            // The radius of a round bend or an arc was moved when the shape was read; the variant's bends there.
            if (const std::optional<std::size_t> moved = movedRadiusIndex(shape.shapeNumber, at))
                shape.values[*moved] = variant.values[at];
        }
    // The order matters: the length correction of shapes 19 and 21 adds up slot 5, which this call
    // renews.
    UpdateSlopedLegs(shape, variant);
    ComputeLengthCorrection(shape, variant.length);
}

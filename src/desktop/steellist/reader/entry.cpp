// Entry of the positions and elements that the reader hands over: each is tied to its bar, mesh or spacer type
// and weighed; weights are rounded to grams, halves up, so that the sums add up the printed figures.

#include <algorithm>
#include <cmath>

#include "document/kolt_doc.h"
#include "reader/numbers.h"
#include "reader/record_fields.h"
#include "reader/value_limits.h"

namespace {

using kolt::fields::showMessage;

/// Stored weights are the grams "%12.3f" prints.
const char* const storedWeightFormat = "%12.3f";
/// The weight per metre of a diameter that the catalogue lacks: its positions print 0 kg.
constexpr float unknownBarWeight = 0.00000001f;
constexpr int barDiameterNotFound = 230;
constexpr int meshTypeNotFound = 231;

// A type with this grade is still free: AddBarPosition gives it the grade of the first position
// that asks for its diameter.
const QString noGrade = QStringLiteral("-");

/// The sum of `kind` for `grade`, appended when there is none yet; its index.
int gradeSum(std::vector<MATERIAL_TYP>& sums, const QString& grade, int kind) {
    // The kind is compared as well as the name, so a grade used by bars (kind 1) and by meshes
    // (kind 2) has two separate sums.
    const auto found = std::find_if(sums.begin(), sums.end(),
                                    [&](const MATERIAL_TYP& sum) { return sum.kind == kind && sum.name == grade; });
    if (found != sums.end()) return static_cast<int>(found - sums.begin());
    sums.push_back({grade, kind, 0, 0});
    return static_cast<int>(sums.size()) - 1;
}

}  // namespace

// Prefers a type of the same diameter and grade or one without a grade, then a copy of a type of
// that diameter, and last a new type with a message. With one type of diameter 12 and grade "-", a
// first position of grade A claims it; a later one of grade B finds only the diameter and gets a
// copy marked B. The result is the index in `positions`.
int CKoltDoc::AddBarPosition(std::vector<SM_POS>& positions, SM_POS position) {
    const std::size_t typeCount = m_BarTypes.size();
    std::size_t used = typeCount;
    std::size_t sameDiameter = typeCount;
    // `typeCount` stands for "none found" in both indices; the loop stops at the first type whose
    // grade fits, while `sameDiameter` keeps the first type of that diameter whatever its grade.
    for (std::size_t t = 0; t < typeCount && used == typeCount; ++t) {
        STAB_TYP& type = m_BarTypes[t];
        if (type.m_Durchmesser != position.diameter) continue;
        if (sameDiameter == typeCount) sameDiameter = t;
        if (type.m_Sorte == position.gradeText || type.m_Sorte == noGrade) {
            if (type.m_Sorte == noGrade) type.m_Sorte = position.gradeText;
            used = t;
        }
    }
    if (used == typeCount) {
        STAB_TYP type;
        if (sameDiameter != typeCount) {
            // The copy keeps weight, text and catalogue flag, so only the grade differs from the
            // type it came from.
            type = m_BarTypes[sameDiameter];
        } else {
            type.m_Durchmesser = position.diameter;
            type.m_Text = kolt::distinctDecimal(position.diameter).rightJustified(12);
            type.m_Gewicht = unknownBarWeight;
            type.inCatalogue = false;
            showMessage(barDiameterNotFound, ":" + type.m_Text.trimmed());
        }
        type.m_Sorte = position.gradeText;
        m_BarTypes.push_back(type);
        used = m_BarTypes.size() - 1;
    }
    // The reference is taken only now because push_back may move the elements of m_BarTypes.
    STAB_TYP& type = m_BarTypes[used];
    type.m_Benutzt = 1;
    position.weight = kolt::storedWeight(position.count, type.m_Gewicht, kolt::writtenDecimal(position.length));
    position.typeText = type.m_Text;
    position.typeIndex = static_cast<int>(used);
    positions.push_back(position);
    return static_cast<int>(positions.size()) - 1;
}

// A known type is widened and used, an unknown one is made from the weight on the line, and
// without such a weight the position is dropped with a message. kolt::none means that nothing was
// appended to `positions`.
int CKoltDoc::AddMeshPosition(std::vector<SM_POS>& positions, SM_POS position) {
    const auto found = std::find_if(m_MeshTypes.begin(), m_MeshTypes.end(),
                                    [&](const MATTEN_TYP& type) { return type.m_Name == position.typeText; });
    // For an unknown name this is one past the end; the branches below either replace it or return
    // before it is used.
    int typeIndex = static_cast<int>(found - m_MeshTypes.begin());
    if (found != m_MeshTypes.end()) {
        MATTEN_TYP& type = *found;
        m_Minimums.meshType = std::max(m_Minimums.meshType, type.m_NamenLaenge);
        // Types other than standard meshes grow to the largest sizes of their positions: 5.00 x
        // 2.00 followed by 4.00 x 2.40 leaves 5.00 x 2.40.
        if (type.m_ListenMatte != kolt::standardMesh) {
            type.m_Laenge = std::max(type.m_Laenge, position.length);
            type.m_Breite = std::max(type.m_Breite, position.width);
        }
        m_Options.m_LargestMeshDimension = std::max(m_Options.m_LargestMeshDimension, type.m_Laenge);
        type.m_Benutzt = 1;
    } else if (position.weight > 0) {
        MATTEN_TYP type;
        type.m_Name = position.typeText;
        type.m_Gewicht = static_cast<float>(position.weight);
        type.m_Laenge = position.length;
        type.m_Breite = position.width;
        type.m_Benutzt = 1;
        // Marks the type as made from its line; KltReader::listMesh replaces the mark with a row
        // number of m_ListMeshTable when a layout follows.
        type.m_ListenMatte = kolt::meshFromLine;
        type.m_NamenLaenge = static_cast<int>(type.m_Name.size());
        m_Minimums.meshType = std::max(m_Minimums.meshType, type.m_NamenLaenge);
        m_MeshTypes.push_back(type);
        typeIndex = static_cast<int>(m_MeshTypes.size()) - 1;
    } else {
        showMessage(meshTypeNotFound, ":" + position.typeText);
        return kolt::none;
    }
    const MATTEN_TYP& type = m_MeshTypes[static_cast<std::size_t>(typeIndex)];
    position.typeIndex = typeIndex;
    // From here the position carries the rounded weight of its type, not that of its pieces;
    // SumWeightsBySteelGrade multiplies the type's weight by count and area.
    position.weight = kolt::printed(type.m_Gewicht, storedWeightFormat);
    position.diameter = type.m_Durchmesser;
    position.diameter2 = type.m_Durchmesser2;
    m_SteelGrades[static_cast<std::size_t>(gradeSum(m_SteelGrades, position.gradeText, 2))].weight += position.weight;
    // A position without pieces is not stored, though its type is already marked as used and its
    // grade has an entry.
    if (position.count <= 0) return kolt::none;
    positions.push_back(position);
    return static_cast<int>(positions.size()) - 1;
}

int CKoltDoc::AddSpacer(std::vector<ABSTANDHALTER>& spacers, ABSTANDHALTER spacer) {
    m_SpacerWeight += kolt::storedWeight(spacer.count, spacer.weightPerPiece, 1);
    spacers.push_back(spacer);
    return static_cast<int>(spacers.size()) - 1;
}

// Without a type for the diameter the position keeps its old index; if that is out of range too,
// the key is just "_" and the material.
void CKoltDoc::KeyConnectingElement(VERB_ELEM& element, SM_POS& position) {
    const auto type = std::find_if(m_BarTypes.begin(), m_BarTypes.end(),
                                   [&](const STAB_TYP& bar) { return bar.m_Durchmesser == position.diameter; });
    if (type != m_BarTypes.end()) position.typeIndex = static_cast<int>(type - m_BarTypes.begin());
    const bool known = position.typeIndex >= 0 && position.typeIndex < static_cast<int>(m_BarTypes.size());
    const QString diameter = known ? FormatDiameter(2, m_BarTypes[static_cast<std::size_t>(position.typeIndex)])
                                   : QString();
    element.key = "_" + diameter + element.material;
}

std::vector<VERB_ELEM>::iterator CKoltDoc::FindConnectingElement(const VERB_ELEM& element) {
    // A thread and a collar of one description are two devices: the lists and the database name each by its kind.
    return std::find_if(m_Connectors.begin(), m_Connectors.end(), [&](const VERB_ELEM& other) {
        // The count is left out, since it is what AddConnectingElement adds up for equal elements.
        // The key has to be set before the search.
        return other.key == element.key && other.description == element.description &&
               other.material == element.material && other.orderNumber == element.orderNumber &&
               other.end == element.end && other.kind == element.kind;
    });
}

// Returns the index of the element that now holds the pieces, whether merged or new; elements are
// only appended here, so indices given out earlier stay valid.
int CKoltDoc::AddConnectingElement(VERB_ELEM element, SM_POS& position) {
    KeyConnectingElement(element, position);
    const auto equal = FindConnectingElement(element);
    if (equal != m_Connectors.end()) {
        equal->count = kolt::mergedCount(equal->count, element.count, element.description);
        return static_cast<int>(equal - m_Connectors.begin());
    }
    m_Connectors.push_back(element);
    return static_cast<int>(m_Connectors.size()) - 1;
}

// The texts are appended to the printed grade, so a second run would append them again.
// SumWeightsBySteelGrade groups by that same text, so bars marked before it runs get sums of their
// own.
void CKoltDoc::MarkOverlengthPositions() {
    const KoltOptionBlock& options = m_Options;
    for (SM_POS& position : m_BarPositions) {
        // A limit of 0 switches the overlength text off, and a bar exactly at the limit is not
        // marked.
        if (position.lengthMode != 2 && options.m_Ueberlaenge > 0 &&
            position.length > static_cast<float>(options.m_Ueberlaenge))
            position.gradeText += options.m_UeberlaengeText;
        if (position.shapeIndex < 0 || position.shapeIndex >= static_cast<int>(m_Shapes.size())) continue;
        // Overwrites the document's shared current shape, which afterwards holds the shape of the
        // last position that had one.
        m_CurrentShape = m_Shapes[static_cast<std::size_t>(position.shapeIndex)];
        const int shape = m_CurrentShape.shapeNumber;
        const bool straight = shape == 1 || shape == 2 || shape == 39;
        // A bar of shape 1 without start hook or connecting elements is unprocessed; one
        // connecting element is enough to make it processed.
        const bool processed = !straight || m_CurrentShape.startHookType != 0 || position.connectorCount > 0;
        if (processed && options.m_bTextBearbeiteteEisen == 1) position.gradeText += options.m_TextBearbeiteteEisen;
        if (!processed && options.m_bTextNichtBearbeiteteEisen == 1)
            position.gradeText += options.m_TextNichtBearbeiteteEisen;
    }
}

void CKoltDoc::SumWeightsBySteelGrade() {
    // Starting from an empty table makes repeated runs give the same sums and drops the entries
    // made by AddMeshPosition.
    m_SteelGrades.clear();
    for (const SM_POS& position : m_BarPositions)
        m_SteelGrades[static_cast<std::size_t>(gradeSum(m_SteelGrades, position.gradeText, 1))].weight += position.weight;
    // Each mesh weighs the sizes its mesh list prints, in that list's unit, whatever unit a list printed before
    // left current: a grade whose list prints no table goes into the project database with this weight.
    const MillimetreScope millimetres(m_Options, m_Options.meshMillimetres());
    // Worked out after the scope above, because it depends on the unit in force: with a unit
    // factor of 1, a printed 5120 in millimetres becomes 5.12 m.
    const double toMetres = (m_Options.m_Millimeter ? 0.001 : 1.0) / m_Options.m_Einheitenfaktor;
    // Goes through the printed text on purpose, so that the weight follows from the rounded size a
    // reader of the list sees.
    const auto shownMetres = [&](float metres) {
        return kolt::leadingDouble(FormatLength(9, inListUnit(metres))) * toMetres;
    };
    for (const SM_POS& position : m_MeshPositions) {
        MATTEN_TYP& type = m_MeshTypes.at(static_cast<std::size_t>(position.typeIndex));
        const double length = shownMetres(position.length);
        const double width = shownMetres(position.width);
        // The type's weight is per square metre: 3 pieces of 5 m x 2 m at 2 kg weigh 60 kg.
        const double weight = kolt::storedWeight(position.count, type.m_Gewicht, length * width);
        const int sum = gradeSum(m_SteelGrades, position.gradeText, 2);
        m_SteelGrades[static_cast<std::size_t>(sum)].weight += weight;
        // The index refers to the table as rebuilt in this run.
        type.m_SortenIndex = sum;
    }
}

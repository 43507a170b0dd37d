// The sums that the bar tables keep in the bar types, and the support stirrups they count.

#include <algorithm>
#include <functional>
#include <map>

#include "document/kolt_doc.h"
#include "print/list_columns.h"
#include "print/print_calls.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/options.h"

namespace {

/// Shape kinds of straight bars and of texts without a shape.
bool straightKind(int kind) {
    return kind == 1 || kind == 2 || kind == 39;
}

constexpr int supportStirrupKind = 27;

void clearSums(STAB_TYP& type) {
    type.m_Spalte = -1;
    type.m_SummeLaenge = 0;
    type.m_LaengeGerade = type.m_LaengeGebogen = 0;
    type.m_AnzahlGerade = type.m_AnzahlGebogen = type.m_PositionenGerade = type.m_PositionenGebogen = 0;
}

void copySums(const STAB_TYP& from, STAB_TYP& to) {
    to.m_Spalte = from.m_Spalte;
    to.m_SummeLaenge = from.m_SummeLaenge;
    to.m_LaengeGerade = from.m_LaengeGerade;
    to.m_LaengeGebogen = from.m_LaengeGebogen;
    to.m_AnzahlGerade = from.m_AnzahlGerade;
    to.m_AnzahlGebogen = from.m_AnzahlGebogen;
    to.m_PositionenGerade = from.m_PositionenGerade;
    to.m_PositionenGebogen = from.m_PositionenGebogen;
}

}  // namespace

std::vector<bool> CKoltDoc::barTypesOfGrade(const QString& grade) const {
    std::vector<bool> used(m_BarTypes.size(), false);
    for (const SM_POS& position : m_BarPositions)
        if (position.gradeText == grade && position.typeIndex >= 0 && position.typeIndex < int(used.size()))
            used[std::size_t(position.typeIndex)] = true;
    return used;
}

void CKoltDoc::ResetBarTypeSums(const QString& grade) {
    const std::vector<bool> used = barTypesOfGrade(grade);
    // The summary bending list of a grade named with the unprocessed-bars mark lists the bar types of the grade before
    // the mark, and would show the sums that another grade of those types, such as that of its bent bars, left there.
    const QString& mark = m_Options.m_TextNichtBearbeiteteEisen;
    const QString base = mark.isEmpty() ? grade : grade.left(int(grade.indexOf(mark)));
    for (std::size_t t = 0; t < m_BarTypes.size(); ++t)
        if (used[t] || m_BarTypes[t].m_Sorte == grade || m_BarTypes[t].m_Sorte == base)
            clearSums(m_BarTypes[t]);
}

void CKoltDoc::ClearAllBarTypeSums() {
    for (STAB_TYP& type : m_BarTypes) clearSums(type);
    m_KeptBarTypeSums.clear();
}

void CKoltDoc::KeepBarTypeSums(int gradeIndex) {
    m_KeptBarTypeSums[gradeIndex] = m_BarTypes;
}

void CKoltDoc::TakeBackBarTypeSums(int gradeIndex) {
    const auto kept = m_KeptBarTypeSums.find(gradeIndex);
    if (kept == m_KeptBarTypeSums.end() || kept->second.size() != m_BarTypes.size())
        return;
    for (std::size_t t = 0; t < m_BarTypes.size(); ++t)
        copySums(kept->second[t], m_BarTypes[t]);
}

void CKoltDoc::AddToBarTypeSums(STAB_TYP& type, const SM_POS& position, const BIEGEFORM* shape, double total) {
    const bool bent = shape && (!straightKind(shape->shapeNumber) || shape->startHookType != 0 || shape->endHookType != 0);
    const bool machined =
        bent || position.firstConnector != kolt::none || position.secondConnector != kolt::none;
    if (machined) {
        type.m_AnzahlGebogen += position.count;
        ++type.m_PositionenGebogen;
        type.m_LaengeGebogen += total;
    } else {
        type.m_AnzahlGerade += position.count;
        ++type.m_PositionenGerade;
        type.m_LaengeGerade += total;
    }
}

std::vector<double> CKoltDoc::printedBarLengths(const QString& grade) {
    const MillimetreScope millimetres(m_Options, m_Options.barMillimetres());
    const double unitFactor = m_Options.m_Millimeter ? 0.001 : 1.0;
    const int lengthWidth = barColumn(BarColumn::length).width;
    std::vector<double> lengths(m_BarTypes.size(), 0.0);
    for (const SM_POS& position : m_BarPositions) {
        if (position.gradeText != grade || !barTypeOf(position))
            continue;
        // A row weighs its length as printed, as the schedule does.
        const double length = kolt::leadingDouble(FormatLength(lengthWidth, inListUnit(kolt::writtenLength(position))));
        lengths[std::size_t(position.typeIndex)] += position.count * length * unitFactor;
    }
    return lengths;
}

void CKoltDoc::CountSupportStirrups(int shapeIndex, const SM_POS& position) {
    if (shapeIndex < 0 || shapeIndex >= int(m_Shapes.size()))
        return;
    const BIEGEFORM& shape = m_Shapes[std::size_t(shapeIndex)];
    if (shape.shapeNumber != supportStirrupKind)
        return;
    const float height = shape.values[1];
    bool found = false;
    for (STUETZ_TYP& stirrup : m_SupportTypes) {
        if (stirrup.height == height) {
            stirrup.count += position.count;
            found = true;
        }
    }
    if (!found)
        m_SupportTypes.push_back({position.count, height});
}

void CKoltDoc::PrintConnectionMarks(const SM_POS& position) {
    const int width = barColumn(BarColumn::connections).width;
    QString marks(std::max(width, 0), QLatin1Char(' '));
    // The end's mark stands right of the start's; the marks are set from the right, so that a letter of two
    // halves moves none set before it.
    std::map<int, QString, std::greater<>> letters;
    for (const int index : {position.firstConnector, position.secondConnector}) {
        const VERB_ELEM* counted = connector(index);
        if (!counted)
            continue;
        const int at = width - (counted->end == 0 ? 3 : 2);
        const QString legend = connectionLegend(counted->kind);
        if (at >= 0 && at < width && !legend.isEmpty())
            letters[at] = kolt::firstCharacter(legend);
    }
    for (const auto& [at, letter] : letters)
        marks.replace(at, 1, letter);
    kolt::prtText(0, marks);
}

QString CKoltDoc::connectionLegend(int kind) const {
    constexpr int firstLegend = 6;
    const int key = firstLegend + kind - 1;
    return kind >= 1 && kind <= 3 && key < int(m_aConnElemTexts.size()) ? m_aConnElemTexts[std::size_t(key)] : QString();
}

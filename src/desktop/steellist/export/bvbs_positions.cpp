// The BVBS records of the document's positions, and the messages for those that no machine can bend as drawn.

#include <stdexcept>
#include <utility>
#include <vector>

#include "bending/bending_geometry.h"
#include "document/kolt_doc.h"
#include "export/bvbs_record_source.h"
#include "export/bvbs_records.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "settings/string_table.h"

// Turns the document's positions into BVBS lines and tells the user what could not be sent, or is
// sent otherwise than it reads. PositionGeometry draws a position's shape as the norm has it, and
// WriteBvbsRecord takes such a geometry, or null for a mesh without a shape. Lines gather in
// m_aBvbsLines, grades and mesh types in two lists beside it. nameTextsSentOtherwise reads all
// three, so it has to run after the last record is written. nameUnsentPositions needs none of them
// and works from the position tables and the list option.
kolt::BendingGeometry CKoltDoc::PositionGeometry(const SM_POS& position, const kolt::PictureFrame& frame) const {
    // An index of -1, or one equal to the table's size, throws, so positions without a shape have
    // to be sorted out before the call.
    if (position.shapeIndex < 0 || static_cast<std::size_t>(position.shapeIndex) >= m_Shapes.size())
        throw std::invalid_argument("a bending shape outside the shape table");
    // A copy, as the norm may rewrite the shape: m_Shapes keeps it as listed, and WriteBvbsRecord
    // compares the two shape numbers.
    BIEGEFORM shape = m_Shapes[static_cast<std::size_t>(position.shapeIndex)];
    kolt::NormaliseShapeForNorm(shape, m_Norm);
    return kolt::ComputeBendingGeometry(shape, shapeSetting(), frame);
}

namespace {

// Text numbers for koltMessage. The values passed along differ from call to call, so a text put
// under another number must suit the values its calls give.
constexpr int projectTextSentOtherwiseText = 229;
constexpr int planNumberSentOtherwiseText = 232;
constexpr int planIndexSentOtherwiseText = 233;
constexpr int gradeSentOtherwiseText = 238;
constexpr int meshTypeSentOtherwiseText = 219;
constexpr int markSentOtherwiseText = 245;
constexpr int beyondFieldsText = 249;
constexpr int restInOneBarText = 304;
constexpr int variantsNotTheRestText = 315;
constexpr int variantsNotTheCountText = 328;
constexpr int variantsNotTheListedCountText = 333;
constexpr int variantsNotTheListedMetresText = 223;
constexpr int variantsNotTheAverageText = 214;
constexpr int unbendableVariantText = 273;
constexpr int unbendablePositionText = 276;
constexpr int variantNotAsDrawnText = 277;
constexpr int variantNotDrawnWithText = 278;
constexpr int shortLegAfterArcText = 279;
constexpr int shortArcChordsText = 281;
constexpr int variantShortChordsText = 282;
constexpr int unsentPositionsText = 284;
constexpr int unsentPositionText = 285;
constexpr int noLegToBendText = 286;
constexpr int notDrawnText = 298;
constexpr int legInsideBendText = 299;
constexpr int noLengthText = 146;
constexpr int variantOfNoLengthText = 147;
constexpr int noWidthText = 148;
constexpr int diameterNotInCatalogueText = 152;

/// Where `count` is 1, the text that names a bar in place of `text`, which names a count of bars; `text` otherwise.
int textForCount(int text, int count) {
    // With a count of 1, variantsNotTheAverageText becomes 150; with 2 it stays 214. A text
    // without an entry, such as variantsNotTheRestText, comes back unchanged even for one bar.
    static constexpr std::pair<int, int> singulars[] = {
        {variantsNotTheAverageText, 150}, {variantsNotTheListedCountText, 151}, {variantsNotTheCountText, 153}};
    for (const auto& [plural, singular] : singulars) {
        if (text == plural && count == 1)
            return singular;
    }
    return text;
}

/// Tells the user, with text `text`, that a record field sends `value` otherwise than it reads: characters outside
/// Latin-1 as "?", so that the marks "Ω1" and "Ψ1" both reach the machine as "?1", and an "@" as a blank. Each mark is
/// named with what is sent so as to tell the bars apart; marks that the machine reads alike are not refused, as
/// positions of one mark and other lengths are sent alike too. Letters written with combining accents are sent as the
/// letters they compose to, as they read, which needs no word.
void nameTextSentOtherwise(int text, const QString& value) {
    const QString sent = kolt::sentText(value);
    if (sent != value.normalized(QString::NormalizationForm_C))
        qvx_t_userDialogs().message(koltMessage(text, value, sent), QVX_T_UserDialogs::Ok);
}

}  // namespace

// BvbsRecords makes the lines and notes why others were refused; the lines are stored first, then
// each reason gets its message. A bar must come with a geometry, as BvbsRecords throws without
// one.
void CKoltDoc::WriteBvbsRecord(const SM_POS& position, const kolt::BendingGeometry* geometry) {
    if (m_Options.m_BewehrungsdatenBVBS != 1)
        return;
    // Stays null for a mesh, whose weight is worked out from the position itself, so the catalogue
    // check below does not concern it.
    const STAB_TYP* type = position.kind != kolt::bvbs::meshKind ? barTypeOf(position) : nullptr;
    // A diameter the catalogue lacks went out as "d0" with a mandrel of 0 and no weight: the machine has no such bar.
    if (type != nullptr && !type->inCatalogue) {
        qvx_t_userDialogs().message(koltMessage(diameterNotInCatalogueText, position.mark, type->m_Text.trimmed()),
                                    QVX_T_UserDialogs::Ok);
        return;
    }
    // Each variant is bent as the picture's shape, rewritten for the norm: its values go in that shape's slots.
    const bool rowsInTable =
        position.firstVariant >= 0 && position.variantCount > 0 &&
        std::size_t(position.firstVariant) + std::size_t(position.variantCount) <= m_Variants.size();
    // Variants that reach outside the table are not copied. BvbsRecords is then given the whole
    // table with the position's own index, and its range check throws.
    const std::vector<VARL> rows = geometry != nullptr && rowsInTable ? PictureVariants(position) : std::vector<VARL>{};
    // The copied rows begin with this position's first variant, so the index has to drop to 0:
    // with firstVariant 40 and three variants, rows 0 to 2 are read, where 40 would lie outside.
    SM_POS sent = position;
    if (!rows.empty())
        sent.firstVariant = 0;
    const double weight = type != nullptr ? double(type->m_Gewicht) : 0.0;
    kolt::BvbsPosition input{sent, geometry != nullptr ? &geometry->shape : nullptr,
                             geometry != nullptr ? &geometry->table.points : nullptr, rows.empty() ? m_Variants : rows,
                             weight};
    if (geometry != nullptr)
        input.startHookPoints = geometry->table.startHookPoints;
    const BIEGEFORM* listedShape = geometry != nullptr ? &m_Shapes.at(std::size_t(position.shapeIndex)) : nullptr;
    // The position as the list gives it, before the norm: its own firstVariant goes with the whole
    // of m_Variants, not with the copied rows.
    const kolt::BvbsPosition listed{position, listedShape, input.points, m_Variants, weight};
    // Where the norm draws another shape, a length below zero in the list's own values refuses the
    // record too. That check looks up the variant's row in m_Variants, hence the condition that
    // the rows lie in the table or that there are none.
    if (listedShape != nullptr && listedShape->shapeNumber != geometry->shape.shapeNumber &&
        (rowsInTable || position.variantCount == 0))
        input.asListed = &listed;
    const kolt::BvbsListTexts texts{m_ProjectTexts[0], m_PlanNumber, m_PlanIndexText};
    kolt::BvbsRecordSet records = kolt::BvbsRecords(input, texts);
    // Only a position that sends at least one line has its mark checked and its grade and mesh
    // type noted. Each grade or type is kept once, so that it is reported once however many
    // positions share it.
    if (!records.lines.empty()) {
        nameTextSentOtherwise(markSentOtherwiseText, position.mark);
        if (!m_BvbsGrades.contains(position.grade))
            m_BvbsGrades << position.grade;
        if (position.kind == kolt::bvbs::meshKind && !m_BvbsMeshTypes.contains(position.typeText))
            m_BvbsMeshTypes << position.typeText;
    }
    for (QByteArray& line : records.lines)
        m_aBvbsLines.push_back(std::move(line));
    // A message does not mean that the whole position was left out: of a position with variants,
    // those that can be bent may already be among the lines.
    if (records.unbendable)
        qvx_t_userDialogs().message(koltMessage(unbendablePositionText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.shortLegAfterArc)
        qvx_t_userDialogs().message(koltMessage(shortLegAfterArcText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.shortArcChords)
        qvx_t_userDialogs().message(koltMessage(shortArcChordsText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.beyondFields)
        qvx_t_userDialogs().message(koltMessage(beyondFieldsText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.noLength)
        qvx_t_userDialogs().message(koltMessage(noLengthText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.noWidth)
        qvx_t_userDialogs().message(koltMessage(noWidthText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.restInOneBar)
        qvx_t_userDialogs().message(koltMessage(restInOneBarText, position.mark), QVX_T_UserDialogs::Ok);
    if (records.variantsNotTheRest) {
        const bool inRunningMetres = position.lengthMode == kolt::runningMetres;
        const bool otherMetres = kolt::variantsFit(input.position, input.variants) == kolt::VariantsFit::otherMetres;
        // The first case that holds decides, so rest metres outrank running metres, and these
        // outrank a mere difference in metres. A position with pieces taken off, and none of the
        // earlier cases, gets variantsNotTheCountText.
        const int number = position.restMetres       ? variantsNotTheRestText
                           : inRunningMetres         ? variantsNotTheListedMetresText
                           : otherMetres             ? variantsNotTheAverageText
                           : position.piecesTakenOff ? variantsNotTheCountText
                                                     : variantsNotTheListedCountText;
        // In running metres the message gives the mark alone. Otherwise the count goes with it,
        // and for one bar after pieces were taken off, 328 turns into 153.
        const QString text = inRunningMetres ? koltMessage(number, position.mark)
                                             : koltMessage(textForCount(number, position.count), position.mark,
                                                           QString::number(position.count));
        qvx_t_userDialogs().message(text, QVX_T_UserDialogs::Ok);
    }
    if (records.noLegToBend)
        qvx_t_userDialogs().message(koltMessage(noLegToBendText, position.mark), QVX_T_UserDialogs::Ok);
    // The shape cannot be null here, as this reason arises only while the legs of a shape are
    // written.
    if (records.notDrawn)
        qvx_t_userDialogs().message(koltMessage(notDrawnText, position.mark, input.shape->code.trimmed()),
                                    QVX_T_UserDialogs::Ok);
    // 0 stands for a position without variants: mark "7" is then named "7", and its variant 3
    // "7.3", as in the record's header.
    for (const int variant : records.legsInsideBend) {
        const QString record = variant == 0 ? position.mark : QStringLiteral("%1.%2").arg(position.mark).arg(variant);
        qvx_t_userDialogs().message(koltMessage(legInsideBendText, record), QVX_T_UserDialogs::Ok);
    }
    const std::pair<const std::vector<int>&, int> namedVariants[] = {
        {records.unbendableVariants, unbendableVariantText},
        {records.variantsNotAsDrawn, variantNotAsDrawnText},
        {records.variantsNotDrawnWith, variantNotDrawnWithText},
        {records.variantsWithShortChords, variantShortChordsText},
        {records.variantsOfNoLength, variantOfNoLengthText},
    };
    // Messages are grouped by reason, not by variant. Variants keep their place in the list: where
    // the second of three has no pieces, the others are still named 1 and 3.
    for (const auto& [variants, text] : namedVariants) {
        for (const int variant : variants)
            qvx_t_userDialogs().message(koltMessage(text, position.mark, QString::number(variant)),
                                        QVX_T_UserDialogs::Ok);
    }
}

void CKoltDoc::nameTextsSentOtherwise() {
    // With no line written, none of these texts has been sent, so there is nothing to tell.
    if (m_aBvbsLines.empty())
        return;
    nameTextSentOtherwise(projectTextSentOtherwiseText, m_ProjectTexts[0]);
    nameTextSentOtherwise(planNumberSentOtherwiseText, m_PlanNumber);
    nameTextSentOtherwise(planIndexSentOtherwiseText, m_PlanIndexText);
    for (const QString& grade : m_BvbsGrades)
        nameTextSentOtherwise(gradeSentOtherwiseText, grade);
    for (const QString& type : m_BvbsMeshTypes)
        nameTextSentOtherwise(meshTypeSentOtherwiseText, type);
}

void CKoltDoc::nameUnsentPositions() {
    const int lists = m_Options.m_Biegeliste;
    // Bit 1 stands for the bar list and bit 2 for the mesh list, so 3 asks for both. The test for
    // above zero is needed because -1 has both bits set.
    const bool barList = lists > 0 && (lists & 1) != 0;
    const bool meshList = lists > 0 && (lists & 2) != 0;
    QStringList marks;
    for (const SM_POS& bar : m_BarPositions) {
        // A bar without a shape is named even when the bar list is on.
        if (!barList || bar.shapeIndex < 0)
            marks << bar.mark;
    }
    for (const SM_POS& mesh : m_MeshPositions) {
        // A mesh without a shape is never named; one with a shape is, when the mesh list is off.
        // With lists at 1, a mesh of shape index 4 is named and one of -1 is not.
        if (!meshList && mesh.shapeIndex >= 0)
            marks << mesh.mark;
    }
    if (marks.isEmpty())
        return;
    const int text = marks.size() == 1 ? unsentPositionText : unsentPositionsText;
    qvx_t_userDialogs().message(koltMessage(text, marks.join(QStringLiteral(", "))), QVX_T_UserDialogs::Ok);
}

// The position lines of a steel list and the detail lines that belong to them.

#include <algorithm>

#include "plugin/kolt_globals.h"
#include "print/text_cells.h"
#include "qvx/project/record_fields.h"
#include "qvx/t/user_dialogs.h"
#include "reader/klt_reader.h"
#include "reader/merge_index.h"
#include "reader/numbers.h"
#include "reader/record_fields.h"
#include "reader/record_lines.h"
#include "reader/tokens.h"
#include "reader/value_limits.h"
#include "settings/string_table.h"

namespace {

using namespace kolt::fields;

// In the characters the page shows; the markup tags stay whole.
constexpr int freeTextLimit = 71;
// Compared with the number of legs the shape line gave: 50 pass, 51 end the reading in point().
constexpr std::size_t legLimit = 50;
constexpr int tooManyLegs = 109;
const QString connectorMark = QStringLiteral("@V");

/// The fields of one direction of a list mesh's layout, in the order its line gives them.
struct LayoutDirection {
    // Pointers to members let one function fill either the L or the Q fields of a layout. The two
    // constants below are initialised by position, so a new or moved member must be changed in
    // both; swapped members of one type would still compile.
    int DOZE::*spacing;
    float DOZE::*innerDiameter;
    float DOZE::*edgeDiameter;
    int DOZE::*edgeBarsLeft;
    int DOZE::*edgeBarsRight;
    int DOZE::*overhangLeft;
    int DOZE::*overhangRight;
};

constexpr LayoutDirection longitudinalLayout{&DOZE::spacingL,      &DOZE::innerDiameterL, &DOZE::edgeDiameterL,
                                             &DOZE::edgeBarsLeftL, &DOZE::edgeBarsRightL, &DOZE::overhangLeftL,
                                             &DOZE::overhangRightL};
constexpr LayoutDirection transverseLayout{&DOZE::spacingQ,      &DOZE::innerDiameterQ, &DOZE::edgeDiameterQ,
                                           &DOZE::edgeBarsLeftQ, &DOZE::edgeBarsRightQ, &DOZE::overhangLeftQ,
                                           &DOZE::overhangRightQ};

/// Reads one direction of `layout` from `fields`, then checks the layout.
void readLayoutDirection(QString& fields, const LayoutDirection& direction, DOZE& layout) {
    // Each token() call takes the next field off the line, so the order of these statements is the
    // order of the fields.
    layout.*direction.spacing = kolt::wholeOf(token(fields));
    QString inner = token(fields);
    layout.*direction.innerDiameter = kolt::ParseLengthOrMultiple(inner);
    QString edge = token(fields);
    layout.*direction.edgeDiameter = kolt::ParseLengthOrMultiple(edge);
    for (int DOZE::*whole :
         {direction.edgeBarsLeft, direction.edgeBarsRight, direction.overhangLeft, direction.overhangRight})
        layout.*whole = kolt::wholeOf(token(fields));
    // The whole layout is checked, so after the longitudinal line the transverse fields still have
    // their initial values.
    kolt::requireUsable(layout);
}

/// Bar lines are equal in mark, grade as read (the printed grade text of a bar with connecting elements
/// carries "@V"), diameter, length and length mode.
kolt::MergeKey barKey(const SM_POS& bar) {
    // The count is not part of the key, because it is what equal lines add up.
    return kolt::MergeKey().text(bar.mark).text(bar.grade).number(bar.diameter).number(bar.length).whole(bar.lengthMode);
}

/// Mesh lines are equal in mark, type, grade as read (bent meshes get a text appended to their printed grade),
/// width, length and edge kind.
kolt::MergeKey meshKey(const SM_POS& mesh) {
    return kolt::MergeKey()
        .text(mesh.mark)
        .text(mesh.typeText)
        .text(mesh.grade)
        .number(mesh.width)
        .number(mesh.length)
        .whole(mesh.lengthMode);
}

kolt::MergeKey spacerKey(const ABSTANDHALTER& spacer) {
    // The weight per piece belongs to the key: spacers of one name and type but different weights
    // stay separate rows.
    return kolt::MergeKey().text(spacer.name).text(spacer.type).number(spacer.weightPerPiece);
}

/// Mount-part lines are the same part of the drawing in position, material, unit and description.
kolt::MergeKey drawingPartKey(const EINBAUTEIL& part) {
    return kolt::MergeKey().text(part.position).text(part.material).text(part.unit).text(part.description);
}

// The appendix names the segment a part belongs to. Whether the list is a segment's is known only at its end (its
// "SEG" may follow the parts), so lines of other appendices are kept apart while reading.
kolt::MergeKey mountPartKey(const EINBAUTEIL& part) { return drawingPartKey(part).text(part.appendix); }

template <class T>
void indexTable(kolt::MergeIndex& index, const std::vector<T>& table, kolt::MergeKey (*key)(const T&)) {
    // The index stores row numbers, so rows may be appended to the table afterwards but not
    // removed or reordered.
    for (std::size_t i = 0; i < table.size(); ++i) index.add(key(table[i]), static_cast<int>(i));
}

}  // namespace

// Enters the rows the document already holds, so that equal lines read afterwards are merged into
// them instead of being appended.
void KltReader::indexTables() {
    indexTable(bars_, doc_.m_BarPositions, barKey);
    indexTable(meshes_, doc_.m_MeshPositions, meshKey);
    indexTable(spacers_, doc_.m_Spacers, spacerKey);
    indexTable(mountParts_, doc_.m_MountParts, mountPartKey);
    for (const EINBAUTEIL& part : doc_.m_MountParts) addToDrawingPart(part);
}

// Keeps the quantity of each part over all appendices beside the table itself. Lines of 4 and 6
// under two appendices remain two rows in m_MountParts, while the sum here is 10.
void KltReader::addToDrawingPart(const EINBAUTEIL& part) {
    const kolt::MergeKey key = drawingPartKey(part);
    const int known = drawingParts_.find(key);
    if (known == kolt::none) {
        drawingParts_.add(key, static_cast<int>(drawingQuantities_.size()));
        drawingQuantities_.push_back(part.quantity);
        return;
    }
    // The sum is put into a copy of the part, so that requireUsable can judge it as it judges a
    // part that was read.
    EINBAUTEIL sum = part;
    sum.quantity = drawingQuantities_[static_cast<std::size_t>(known)] + part.quantity;
    drawingQuantities_[static_cast<std::size_t>(known)] = sum.quantity;
    // Whether the sum is made is known at the list's end: only a list of the whole drawing is refused for it.
    if (drawingRefusal_) return;
    try {
        kolt::requireUsable(sum);
    } catch (const kolt::UnusableValue& unusable) {
        // Only the first refusal is kept, with its line, and reading goes on. Rows entered by
        // indexTables may come without a line reader, hence the line number 0.
        drawingRefusal_ = DrawingRefusal{unusable.what(), lines_ ? lines_->lineNumber() : 0, line_};
    }
}

// A list of the whole drawing adds up the lines of one part whatever their appendices, in the order of its lines,
// into the part of the first of them; a sum past what a part holds is refused at the line that made it.
bool KltReader::addUpPartsOfTheDrawing() {
    // The refusal noted while reading is shown only here; the table of parts is then left as it
    // was.
    if (drawingRefusal_) {
        kolt::showUnusableValue(kolt::UnusableValue(drawingRefusal_->value),
                                kolt::RefusedList::steelList, drawingRefusal_->lineNumber, drawingRefusal_->line);
        return false;
    }
    std::vector<EINBAUTEIL> parts;
    kolt::MergeIndex taken;
    for (EINBAUTEIL& part : doc_.m_MountParts) {
        // The key is made before the part is moved into `parts`, since a moved-from part no longer
        // has dependable texts.
        const kolt::MergeKey key = drawingPartKey(part);
        if (taken.find(key) != kolt::none) continue;
        const int sum = drawingParts_.find(key);
        // The first row of a part takes the sum of all its lines; later rows with the same key
        // were skipped above, so nothing is counted twice.
        if (sum != kolt::none) part.quantity = drawingQuantities_[static_cast<std::size_t>(sum)];
        taken.add(key, static_cast<int>(parts.size()));
        parts.push_back(std::move(part));
    }
    // Rows have been dropped, so the row numbers in mountParts_ no longer fit; no further
    // mount-part line may be merged after this.
    doc_.m_MountParts = std::move(parts);
    return true;
}

// Lines outside a member count once, and a multiplier below 1 is treated as 1.
int KltReader::currentMultiplier() const {
    if (currentMember_ == kolt::none) return 1;
    return std::max(1, doc_.m_Members[static_cast<std::size_t>(currentMember_)].multiplier);
}

// Clears what the detail lines of the previous position left behind. A caller that finds an equal
// earlier line sets merged(kind) afterwards; calling this later would wipe that mark.
void KltReader::startPosition(Kind kind) {
    remarkTarget_ = kind;
    remarkCount_ = 0;
    pointCount_ = 0;
    pendingLegs_.clear();
    legsAtShape_ = legsTaken_ = 0;
    // Detail lines of a position must not reach the shape of the one before it.
    currentShape_ = kolt::none;
    merged(kind) = false;
}

// The pointer is good only until the table grows, so it is fetched anew for each line. Null means
// that there is no such position, and the detail lines are then skipped.
SM_POS* KltReader::currentPosition(Kind kind) {
    const int index = kind == Kind::bar ? currentBar_ : kind == Kind::mesh ? currentMesh_ : kolt::none;
    auto& table = kind == Kind::bar ? doc_.m_BarPositions : doc_.m_MeshPositions;
    if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

BIEGEFORM* KltReader::storedShape() {
    if (currentShape_ < 0 || currentShape_ >= static_cast<int>(doc_.m_Shapes.size())) return nullptr;
    return &doc_.m_Shapes[static_cast<std::size_t>(currentShape_)];
}

// An equal earlier bar takes over the pieces and weight of the line; otherwise a new position is
// stored and entered in the index. Either way currentBar_ names the position to which the
// following detail lines refer.
bool KltReader::bar(QString& fields) {
    // Has to come first: it judges the bar before this one by state that startPosition and the
    // lines below overwrite.
    requireAllRepeatedVariants();
    doc_.ResetCurrentShape();
    // Asked before parsing, which takes the mark off `fields`; the message waits until the
    // position has been found usable.
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    const kolt::BarLine line = kolt::parseBarLine(fields, doc_.m_DefaultBarGrade, currentMultiplier());
    SM_POS position = line.position;
    kolt::requireUsable(position);
    if (markCut)
        kolt::fields::nameMarkCutAtNul(position.mark, lines_->lineNumber());
    kolt::nameWordsAfterTheMarkCutAtNul(fields, lines_->lineNumber());
    kolt::requireListedCount(position.count);
    widen(doc_.m_Minimums.barMark, position.mark);
    // The line's own count, not the merged one, is handed to the connector lines that follow.
    barLineCount_ = position.count;
    if (!line.extra1.isEmpty()) {
        doc_.m_CurrentShape.extra1 = static_cast<float>(kolt::decimalOf(line.extra1));
        doc_.m_CurrentShape.extra2 = static_cast<float>(kolt::decimalOf(line.extra2));
    }
    if (!line.extra3.isEmpty()) doc_.m_CurrentShape.extra3 = static_cast<float>(kolt::decimalOf(line.extra3));
    kolt::requireUsable(doc_.m_CurrentShape);
    position.memberIndex = currentMember_;
    // An echo setting not yet known counts as off.
    if (shapeEcho_.value_or(false)) doc_.SetStraightShape(position, doc_.m_CurrentShape);
    startPosition(Kind::bar);
    connectorCount_ = 0;
    variantCount_ = 0;
    varying_.clear();
    lastPosition_ = Kind::bar;
    barMark_ = position.mark;

    const kolt::MergeKey key = barKey(position);
    const int equal = bars_.find(key);
    if (equal != kolt::none) {
        // The line's pieces count and weigh with the position; its details were given by the first line.
        SM_POS& known = doc_.m_BarPositions[static_cast<std::size_t>(equal)];
        known.count = kolt::mergedCount(known.count, position.count, known.mark);
        const bool typed = known.typeIndex >= 0 && known.typeIndex < static_cast<int>(doc_.m_BarTypes.size());
        const float perMetre = typed ? doc_.m_BarTypes[static_cast<std::size_t>(known.typeIndex)].m_Gewicht : 0;
        // Only the added pieces are weighed, and rounded by themselves: 5 pieces joining 10 give a
        // count of 15 and add the weight of 5. A position without a valid type adds no weight.
        known.weight += kolt::storedWeight(position.count, perMetre, kolt::writtenDecimal(position.length));
        currentBar_ = equal;
        merged(Kind::bar) = true;
        // Counts the variants this repeated line brings; they are compared one by one with the
        // stored ones.
        repeatedVariants_ = 0;
        return true;
    }
    currentBar_ = doc_.AddBarPosition(doc_.m_BarPositions, position);
    bars_.add(key, currentBar_);
    doc_.m_BarPositions[static_cast<std::size_t>(currentBar_)].variantCount = 0;
    return true;
}

// Works like bar(), but merged lines add only their count, since mesh weights are computed from
// counts and sizes in SumWeightsBySteelGrade.
bool KltReader::mesh(QString& fields) {
    requireAllRepeatedVariants();
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    SM_POS position = kolt::parseMeshLine(fields, doc_.m_DefaultMeshGrade, currentMultiplier(),
                                          QVX_KoltGlobals::instance()->fileFormatVersion);
    kolt::requireUsable(position);
    if (markCut)
        kolt::fields::nameMarkCutAtNul(position.mark, lines_->lineNumber());
    kolt::nameWordsAfterTheMarkCutAtNul(fields, lines_->lineNumber());
    kolt::requireListedCount(position.count);
    widen(doc_.m_Minimums.meshMark, position.mark);
    widen(doc_.m_Minimums.meshType, position.typeText);
    position.memberIndex = currentMember_;
    startPosition(Kind::mesh);
    if (shapeEcho_.value_or(false)) doc_.SetStraightShape(position, doc_.m_CurrentShape);
    lastPosition_ = Kind::mesh;
    meshMark_ = position.mark;

    const kolt::MergeKey key = meshKey(position);
    const int equal = meshes_.find(key);
    if (equal != kolt::none) {
        SM_POS& known = doc_.m_MeshPositions[static_cast<std::size_t>(equal)];
        known.count = kolt::mergedCount(known.count, position.count, known.mark);
        currentMesh_ = equal;
        merged(Kind::mesh) = true;
        // The type was dealt with at the first line, so a layout following this one is ignored.
        listMeshAllowed_ = false;
        return true;
    }
    const std::size_t typesBefore = doc_.m_MeshTypes.size();
    currentMesh_ = doc_.AddMeshPosition(doc_.m_MeshPositions, position);
    meshes_.add(key, currentMesh_);
    // Names the mesh's own type only if AddMeshPosition has just appended one. The comparison
    // below tests that, and listMesh() does not use the index without it.
    currentMeshType_ = static_cast<int>(doc_.m_MeshTypes.size()) - 1;
    listMeshAllowed_ = doc_.m_MeshTypes.size() > typesBefore;
    return true;
}

bool KltReader::spacer(QString& fields) {
    requireAllRepeatedVariants();
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    const ABSTANDHALTER spacer = kolt::parseSpacerLine(fields);
    kolt::requireUsable(spacer);
    if (markCut)
        kolt::fields::nameMarkCutAtNul(spacer.name, lines_->lineNumber());
    kolt::nameWordsAfterTheMarkCutAtNul(fields, lines_->lineNumber());
    kolt::requireListedCount(spacer.count);
    widen(doc_.m_Minimums.spacerMark, spacer.name);
    widen(doc_.m_Minimums.spacerType, spacer.type);
    // Only the target of remarks moves to the spacer. lastPosition_ stays, so a connector or shape
    // line after a spacer still refers to the last bar or mesh.
    remarkTarget_ = Kind::spacer;
    remarkCount_ = 0;
    merged(Kind::spacer) = false;
    spacerName_ = spacer.name;
    // A spacer without pieces is not stored; its remarks are still recorded under its name but are
    // tied to no row.
    if (spacer.count == 0) {
        currentSpacer_ = kolt::none;
        return true;
    }
    const kolt::MergeKey key = spacerKey(spacer);
    const int equal = spacers_.find(key);
    if (equal != kolt::none) {
        ABSTANDHALTER& known = doc_.m_Spacers[static_cast<std::size_t>(equal)];
        known.count = kolt::mergedCount(known.count, spacer.count, known.name);
        currentSpacer_ = equal;
        merged(Kind::spacer) = true;
        return true;
    }
    currentSpacer_ = doc_.AddSpacer(doc_.m_Spacers, spacer);
    spacers_.add(key, currentSpacer_);
    return true;
}

bool KltReader::mountPart(QString& fields) {
    const bool markCut = kolt::nextTokenCutAtNul(fields);
    const EINBAUTEIL part = kolt::parseMountPartLine(fields);
    kolt::requireUsable(part);
    if (markCut)
        kolt::fields::nameMarkCutAtNul(part.position, lines_->lineNumber());
    kolt::nameWordsAfterTheMarkCutAtNul(fields, lines_->lineNumber());
    kolt::requireListedQuantity(part.quantity);
    widen(doc_.m_Minimums.mountPartMark, part.position);
    widen(doc_.m_Minimums.mountPartTerm, part.description);
    // Done before the merge below, so that each line enters the drawing's sum once, whether or not
    // it opens a new row.
    addToDrawingPart(part);
    const kolt::MergeKey key = mountPartKey(part);
    const int equal = mountParts_.find(key);
    if (equal != kolt::none) {
        EINBAUTEIL& known = doc_.m_MountParts[static_cast<std::size_t>(equal)];
        known.quantity += part.quantity;
        // Two usable quantities can add up to an unusable one, so the sum is checked again.
        kolt::requireUsable(known);
        return true;
    }
    doc_.m_MountParts.push_back(part);
    mountParts_.add(key, static_cast<int>(doc_.m_MountParts.size()) - 1);
    return true;
}

bool KltReader::remark(QString& fields) {
    // Remarks of a repeated line are dropped, as the first line has already given its own.
    if (merged(remarkTarget_)) return true;
    const QString& mark = remarkTarget_ == Kind::bar ? barMark_ : remarkTarget_ == Kind::mesh ? meshMark_ : spacerName_;
    doc_.m_Remarks.push_back({remarkTarget_ == Kind::none ? QString() : qvx::project::cut(mark, markLimit), fields});
    const int index = static_cast<int>(doc_.m_Remarks.size()) - 1;
    int* first = nullptr;
    int* count = nullptr;
    if (remarkTarget_ == Kind::spacer) {
        if (currentSpacer_ != kolt::none) {
            ABSTANDHALTER& spacer = doc_.m_Spacers[static_cast<std::size_t>(currentSpacer_)];
            first = &spacer.firstRemark;
            count = &spacer.remarkCount;
        }
    } else if (SM_POS* position = currentPosition(remarkTarget_)) {
        first = &position->firstRemark;
        count = &position->remarkCount;
    }
    if (first == nullptr) return true;
    // Remarks of one position lie in a row, so a first index and a count describe them: rows 7, 8
    // and 9 give firstRemark 7 and remarkCount 3.
    if (remarkCount_++ == 0) *first = index;
    *count = remarkCount_;
    return true;
}

// Applies to bars only; after a mesh the line is skipped without an error.
bool KltReader::connector(QString& fields) {
    SM_POS* position = lastPosition_ == Kind::bar ? currentPosition(Kind::bar) : nullptr;
    if (position == nullptr) return true;
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    const VERB_ELEM element = kolt::parseConnectorLine(fields, barLineCount_);
    widen(doc_.m_Minimums.connectionText, element.description);
    // The mark is appended once, however many connecting elements the bar has.
    if (!position->gradeText.endsWith(connectorMark)) position->gradeText += connectorMark;
    const int index = doc_.AddConnectingElement(element, *position);
    // A repeated line's elements are stored with its own pieces, so its list prints them with these pieces.
    if (++connectorCount_ <= 2) kolt::addConnectorUse(*position, index, element.count);
    // The connector fields below describe the first line's elements and must not be changed by a
    // repeated line.
    if (merged(Kind::bar)) return true;
    position->connectorCount = connectorCount_;
    if (connectorCount_ == 1) position->firstConnector = index;
    // The position refers to at most two elements by index, while connectorCount goes on counting:
    // a third element makes it 3 and leaves both indices alone.
    if (connectorCount_ == 2) position->secondConnector = index;
    return true;
}

bool KltReader::headText(QString& fields) {
    // The number 1 marks a head text; tailText() stores its lines in the same table with 2.
    doc_.m_Texts.push_back({1, kolt::withinColumns(fields, freeTextLimit)});
    return true;
}

bool KltReader::tailText(QString& fields) {
    doc_.m_Texts.push_back({2, kolt::withinColumns(fields, freeTextLimit)});
    return true;
}

bool KltReader::listMesh(QString& fields) {
    if (!listMeshAllowed_ || currentMeshType_ == kolt::none) return true;
    // Cleared at once, so that a second layout line for the same mesh is ignored.
    listMeshAllowed_ = false;
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    DOZE layout;
    layout.ak = decimal(fields);
    layout.lk = decimal(fields);
    readLayoutDirection(fields, longitudinalLayout, layout);
    if (std::optional<QString> next = lines_->physicalLine()) {
        QString transverse = *next;
        // A layout without its transverse line is followed by a line of its own, such as the next mesh.
        if (token(transverse).toUpper() != QLatin1String("LIQU")) {
            // The line was read only to look at its first word; put back, it is read again as a
            // line of its own.
            lines_->putBackPhysicalLine();
        } else {
            // A value of the transverse line is named at its own line, where the user looks for it.
            kolt::fields::nameLineCutAtCarriageReturn(lines_->textAfterCarriageReturn(), lines_->physicalLineNumber());
            kolt::nameWordsCutAtNul(transverse, lines_->physicalLineNumber());
            try {
                readLayoutDirection(transverse, transverseLayout, layout);
            } catch (const kolt::UnusableValue& unusable) {
                // Shown here instead of being passed on, because the caller's line is the
                // longitudinal one. `*next` is the untouched text; `transverse` has lost the
                // fields already read.
                kolt::showUnusableValue(unusable, kolt::RefusedList::steelList, lines_->physicalLineNumber(), *next);
                return false;
            }
        }
    }
    doc_.m_ListMeshTable.push_back(layout);
    // The type refers to its layout by row number, so the layout has to be appended first.
    doc_.m_MeshTypes[static_cast<std::size_t>(currentMeshType_)].m_ListenMatte =
        static_cast<int>(doc_.m_ListMeshTable.size()) - 1;
    doc_.m_Options.m_ListMeshState = 1;
    return true;
}

bool KltReader::shape(QString& fields) {
    // Both flags are set even if the shape itself is skipped below, as for a repeated bar.
    doc_.m_ShapesPresent = true;
    shapeLineSeen_ = true;
    const Kind kind = lastPosition_ == Kind::bar ? Kind::bar : Kind::mesh;
    SM_POS* position = currentPosition(kind);
    if (merged(kind) || position == nullptr) return true;
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    doc_.ReadShapeLine(fields, doc_.m_CurrentShape, variant_, pendingLegs_);
    kolt::requireUsable(doc_.m_CurrentShape);
    for (const float leg : pendingLegs_)
        kolt::requireSize(leg);
    // Comes before the shape is stored, because m_Shapes receives a copy that later changes to
    // m_CurrentShape do not reach.
    doc_.ComputeLengthCorrection(doc_.m_CurrentShape, position->length);
    legsAtShape_ = pendingLegs_.size();
    doc_.m_Shapes.push_back(doc_.m_CurrentShape);
    currentShape_ = static_cast<int>(doc_.m_Shapes.size()) - 1;
    position->shapeIndex = currentShape_;
    if (kind == Kind::mesh && doc_.m_Options.m_SchneideskizzeBearbeiteteMatten) {
        if (doc_.m_Options.m_TextBearbeiteteMatten.isEmpty()) doc_.m_Options.m_TextBearbeiteteMatten = " ";
        position->gradeText += doc_.m_Options.m_TextBearbeiteteMatten;
    }
    // Bit 1 stands for bars and bit 2 for meshes. With a mesh, 1 becomes 3, and a list switched
    // off at -1 becomes -3, so it stays off but remembers both.
    const int bit = kind == Kind::bar ? 1 : 2;
    int& lists = doc_.m_Options.m_Biegeliste;
    // A list switched off keeps its bits negated.
    if (lists >= 0) lists |= bit;
    else if (!((-lists) & bit)) lists -= bit;
    return true;
}

bool KltReader::point(QString& fields) {
    const Kind kind = lastPosition_ == Kind::bar ? Kind::bar : Kind::mesh;
    SM_POS* position = currentPosition(kind);
    BIEGEFORM* stored = storedShape();
    if (merged(kind) || position == nullptr || stored == nullptr) return true;
    if (legsAtShape_ > legLimit) {
        qvx_t_userDialogs().message(koltMessage(tooManyLegs, position->mark), QVX_T_UserDialogs::Ok);
        return false;
    }
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    XABSCHN point;
    doc_.ReadLegLine(fields, point, doc_.m_CurrentShape.shapeNumber);
    // Points take the legs of the shape line in order; a point beyond the last leg gets length 0.
    point.laenge = legsTaken_ < pendingLegs_.size() ? pendingLegs_[legsTaken_++] : 0.0f;
    kolt::requireUsable(point);
    // Only from the second point on does the last section belong to this shape, so the first point
    // is not checked against another shape's end.
    if (pointCount_ > 0)
        kolt::requireUsableArc(doc_.m_Sections.back(), point);
    doc_.m_Sections.push_back(point);
    // The shape finds its points by first row and number: with 12 sections already stored, three
    // points leave values 12 and 3.
    if (pointCount_++ == 0) stored->values[0] = static_cast<float>(doc_.m_Sections.size() - 1);
    stored->values[1] = static_cast<float>(pointCount_);
    // Summed anew at each point, so the stored correction is right wherever the points end: legs
    // of 0.5 and 1.0 give -1.5.
    float legs = 0;
    for (std::size_t i = 0; i < legsTaken_; ++i) legs += pendingLegs_[i];
    stored->lengthCorrection = -legs;
    doc_.ComputeHookLengths(*stored, position->length);
    return true;
}

bool KltReader::angles(QString& fields) {
    BIEGEFORM* stored = storedShape();
    if (merged(lastPosition_) || stored == nullptr) return true;
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    doc_.ReadShapeAngles(fields, stored->angle1, stored->angle2);
    kolt::requireUsable(*stored);
    return true;
}

bool KltReader::varying(QString& fields) {
    if (lastPosition_ == Kind::bar && merged(Kind::bar)) {
        // The repeated line's own values, by which its variants are read; the shape stays the first line's.
        if (const BIEGEFORM* shape = repeatedShape()) {
            // Reading changes the shape it is given, so a copy takes the changes and is thrown
            // away; only varying_ is kept for the variant lines.
            BIEGEFORM scratch = *shape;
            doc_.ReadVaryingDimensions(fields, scratch, varying_);
        }
        return true;
    }
    BIEGEFORM* stored = storedShape();
    if (merged(lastPosition_) || stored == nullptr) return true;
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    doc_.ReadVaryingDimensions(fields, *stored, varying_);
    return true;
}

bool KltReader::variantLine(QString& fields) { return readVariant(false, fields); }

bool KltReader::namedVariant(QString& fields) { return readVariant(true, fields); }

// Variants of a new bar are stored, while those of a repeated bar are compared with the stored
// ones and only add their counts.
bool KltReader::readVariant(bool named, QString& fields) {
    SM_POS* position = lastPosition_ == Kind::bar ? currentPosition(Kind::bar) : nullptr;
    if (position != nullptr && merged(Kind::bar)) {
        kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
        addRepeatedVariant(named, fields, *position);
        return true;
    }
    BIEGEFORM* stored = storedShape();
    if (merged(Kind::bar) || position == nullptr || stored == nullptr) return true;
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    doc_.ReadVariableLengthLine(named, fields, *stored, varying_, variant_);
    kolt::requireUsable(variant_);
    kolt::requireListedCount(variant_.count);
    doc_.m_Variants.push_back(variant_);
    // The first variant also settles the shape and the position. ApplyFirstVariant works on the
    // current shape, which is then copied back into m_Shapes; later variants only add rows.
    if (variantCount_++ == 0) {
        position->firstVariant = static_cast<int>(doc_.m_Variants.size()) - 1;
        doc_.m_CurrentShape = *stored;
        doc_.ApplyFirstVariant(doc_.m_CurrentShape, *position, varying_, variant_, pendingLegs_);
        *stored = doc_.m_CurrentShape;
    }
    position->variantCount = variantCount_;
    return true;
}

// Null also when the first line of the bar had no variants, which tells the callers that there is
// nothing to compare.
const BIEGEFORM* KltReader::repeatedShape() {
    const SM_POS* position = currentPosition(Kind::bar);
    if (position == nullptr || position->variantCount == 0 || position->shapeIndex < 0 ||
        position->shapeIndex >= static_cast<int>(doc_.m_Shapes.size()))
        return nullptr;
    return &doc_.m_Shapes[static_cast<std::size_t>(position->shapeIndex)];
}

void KltReader::addRepeatedVariant(bool named, QString& fields, SM_POS& position) {
    const BIEGEFORM* shape = repeatedShape();
    // A bar first given without variants keeps its pieces as one length, as before.
    if (shape == nullptr) return;
    VARL repeated;
    doc_.ReadVariableLengthLine(named, fields, *shape, varying_, repeated);
    kolt::requireUsable(repeated);
    kolt::requireListedCount(repeated.count);
    // Variants must be repeated in their stored order: with firstVariant 4, the second repeated
    // line is compared with row 5.
    const auto at = static_cast<std::size_t>(position.firstVariant) + repeatedVariants_;
    // Both bounds are tested before the row is read. The lines after this rely on
    // refuseRepeatedVariants not returning.
    if (repeatedVariants_ >= static_cast<std::size_t>(position.variantCount) || at >= doc_.m_Variants.size() ||
        !kolt::sameVariant(doc_.m_Variants[at], repeated))
        kolt::refuseRepeatedVariants(position.mark);
    VARL& known = doc_.m_Variants[at];
    known.count = kolt::mergedCount(known.count, repeated.count, position.mark);
    ++repeatedVariants_;
}

// Catches a repeated bar that brought fewer variants than the first one, which shows only when the
// next position begins; surplus ones are refused in addRepeatedVariant.
void KltReader::requireAllRepeatedVariants() {
    if (lastPosition_ != Kind::bar || !merged(Kind::bar)) return;
    const SM_POS* position = currentPosition(Kind::bar);
    // A shape from repeatedShape() implies that the position exists, so it must be tested before
    // `position` is used.
    if (repeatedShape() != nullptr && repeatedVariants_ != static_cast<std::size_t>(position->variantCount))
        kolt::refuseRepeatedVariants(position->mark);
}

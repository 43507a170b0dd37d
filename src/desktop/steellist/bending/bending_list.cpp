// The bending lists of bars and of bent meshes: one table per steel grade, one row per bent position with its
// texts, shape picture and values, and the weight total of the table.

#include "bending/bending_list.h"

#include <algorithm>

#include "bending/shape_points.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "export/summary_drawing.h"
#include "plugin/kolt_globals.h"
#include "print/list_columns.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "print/text_cells.h"
#include "qvx/report/c_api.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/string_table.h"

namespace {

// These index both m_aListHeadFile and m_aListTailFile, so a table's head and tail text come from
// the same slot.
constexpr int barBendingFiles = 6, meshBendingFiles = 7;
// Positions in m_aBendTexts, read by bendingTableTitle.
constexpr int barTitle = 1, meshTitle = 2;
constexpr int threadLetter = 6;  ///< "G = Thread"; collar and anchor follow
// These two index m_aBendTexts, while numberLabel below indexes m_aLanguageTexts; the shared value
// 19 does not make them the same text.
constexpr int beginLetter = 19, endLetter = 20;
constexpr int numberLabel = 19;
constexpr int headLayer = 18;
/// Lines a bar table wants left on the page before it starts where the last one ended.
constexpr int linesForATable = 10;
/// The mesh shape that the reader gives to meshes without bending.
constexpr int flatMesh = 41;
constexpr int unbendableShapeText = 267;

/// Whether a bar of `grade` has a bending shape, and so a row in the grade's table: bars without one are only cut.
bool hasBentBar(const std::vector<SM_POS>& positions, const QString& grade) {
    return std::ranges::any_of(
        positions, [&](const SM_POS& position) { return position.gradeText == grade && position.shapeIndex >= 0; });
}

}  // namespace

// The version as one whole number: dots and hyphens are dropped and the rest is read as digits, so
// "4.1-2" gives 412. Without globals, or when anything but a number is left, the result is 0.
int fileFormatNumber() {
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    QString digits = globals ? globals->fileFormatVersion : QString();
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : 0;
}

// Prints the bar tables first and then the mesh tables, each in the order of m_SteelGrades. The
// list kind and its columns are set before the tables of that kind, because printBendingTable and
// the methods below it read listKind to choose their positions, options and texts.
void CKoltDoc::OutputBendingList() {
    m_Drawing.texts.clear();
    m_Drawing.entries.clear();
    m_AlignRecording = 1;
    koltDxf().g_DxfBlockKind = DxfBlockKind::bendingList;
    m_BendingList.listKind = BendingListKind::bars;
    placeBendingColumns(LayoutTable::barList, LayoutTable::barDimensions);
    // m_Biegeliste is a bit set: 1 asks for bars, 2 for meshes, and 3 prints both.
    if ((m_Options.m_Biegeliste & 1) && !m_BarPositions.empty()) {
        for (const MATERIAL_TYP& grade : m_SteelGrades)
            if (grade.kind == 1 && hasBentBar(m_BarPositions, grade.name))
                printBendingTable(grade.name);
    }
    if ((m_Options.m_Biegeliste & 2) && !m_MeshPositions.empty()) {
        m_BendingList.listKind = BendingListKind::meshes;
        placeBendingColumns(LayoutTable::meshList, LayoutTable::meshDimensions);
        for (const MATERIAL_TYP& grade : m_SteelGrades) {
            if (grade.kind != 2)
                continue;
            // A grade with only flat meshes gets no table, but its meshes still need their BVBS
            // records.
            if (hasBentMesh(grade.name))
                printBendingTable(grade.name);
            else
                sendFlatMeshesOf(grade.name);
        }
        OutputPicture();
        ResetDrawingOrigin();
    }
    // Moved on only after all tables are through, so every record of this run is written while the
    // option still holds 1. Other values stay as they are.
    if (m_Options.m_BewehrungsdatenBVBS == 1)
        m_Options.m_BewehrungsdatenBVBS = 2;
}

// Unlike a bar, a mesh without bends can have a valid shape index too, pointing to the flat shape,
// so the shape number has to be looked at as well.
bool CKoltDoc::hasBentMesh(const QString& grade) const {
    return std::ranges::any_of(m_MeshPositions, [&](const SM_POS& position) {
        return position.gradeText == grade && position.shapeIndex >= 0 && position.shapeIndex < int(m_Shapes.size()) &&
               m_Shapes[std::size_t(position.shapeIndex)].shapeNumber != flatMesh;
    });
}

// Writes the records of a grade that has no table. In a grade that mixes flat and bent meshes this
// is not called; printBendingPosition then sends the flat ones without a row.
void CKoltDoc::sendFlatMeshesOf(const QString& grade) {
    // Needed before the loop, because pictureFrame reads m_Millimeter, which would otherwise still
    // hold the setting of the list before.
    takeBendingListOptions(true);
    for (const SM_POS& position : m_MeshPositions) {
        if (position.gradeText != grade || position.shapeIndex < 0 || position.shapeIndex >= int(m_Shapes.size()))
            continue;
        m_Geometry = PositionGeometry(position, pictureFrame());
        if (m_Geometry.bendable)
            WriteBvbsRecord(position, &m_Geometry);
    }
}

// Copies the bar or mesh variant of each option into the common fields that the rest of the list
// reads. It must run before the columns are placed and before pictureFrame is called, and again
// whenever the kind changes.
void CKoltDoc::takeBendingListOptions(bool mesh) {
    KoltOptionBlock& o = m_Options;
    o.m_FormX1dxdy = mesh ? o.m_FormX1dxdyMatte : o.m_FormX1dxdyStab;
    o.m_FormX1Angle = mesh ? o.m_FormX1AngleMatte : o.m_FormX1AngleStab;
    o.m_Bendingshape = mesh ? o.m_BendingshapeMatte : o.m_BendingshapeStab;
    o.m_Millimeter = o.listMillimetres(mesh ? o.m_MillimeterMatte : o.m_MillimeterStab);
    const int millimetres = mesh ? o.m_BendingshapeMmMatte : o.m_BendingshapeMmStab;
    // -1 means that the shape dimensions follow the list's own unit, so m_Millimeter has to be set
    // first.
    o.m_BendingshapeMm = o.listMillimetres(millimetres == -1 ? o.m_Millimeter : millimetres);
    o.m_BLZusatz = o.m_Bendingshape ? (mesh ? o.m_BLZusatzMatte : o.m_BLZusatzStab) : 1;
}

// An empty bar title text leaves the bar table without a title, grade included; a mesh table goes
// on to graphicListTitle even then.
QString CKoltDoc::bendingTableTitle(const QString& grade, bool mesh) const {
    const QString& title = listText(m_aBendTexts, mesh ? meshTitle : barTitle);
    if (!mesh && title.isEmpty())
        return {};
    return graphicListTitle(title, grade, mesh);
}

// Prints one grade's table from head to tail. The options come first, then the dimension columns,
// the head, the rows and the total. In DXF mode the whole table lies in one block, so the opening
// and the closing call must stay paired.
void CKoltDoc::printBendingTable(const QString& grade) {
    BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const bool mesh = state.listKind == BendingListKind::meshes;
    const bool dxf = koltDxf().g_DxfMode == 1;
    if (dxf)
        DxfBeginBlock(0);
    qvx_prt_ueber_init();
    SetTextAlignment(1, 1);
    if (m_Options.m_NeueSeiteGrafik == 1) {
        ResetDrawingOrigin();
        PrintPageHead();
    }
    // Y falls towards the page bottom. With a line height of 40 and a bottom at 200, a bar table
    // starting at 590 would leave 190 after ten lines, so it gets a new origin; at 600 it stays.
    if (!mesh && page.g_CurrentY - linesForATable * page.g_LineHeight < page.g_PageBottom)
        ResetDrawingOrigin();
    takeBendingListOptions(mesh);
    placeDimensionColumns(dimensionNeeds(mesh ? m_MeshPositions : m_BarPositions));
    // A list too wide for the page is printed turned: it is made small enough to stand below the page head above it.
    kolt::summary::keepBelow(*this, page.g_CurrentY);
    state.pageTitle = bendingTableTitle(grade, mesh);
    const int files = mesh ? meshBendingFiles : barBendingFiles;
    PrintBendingListHead(m_aListHeadFile[files]);
    // The sum belongs to one table, and printBendingTotal may leave it multiplied.
    state.weightSum = 0;
    std::vector<SM_POS>& positions = mesh ? m_MeshPositions : m_BarPositions;
    for (int index = 0; index < int(positions.size()); ++index) {
        if (positions[std::size_t(index)].gradeText == grade)
            printBendingPosition(index);
    }
    DrawBendingListColumnLines();
    printBendingTotal();
    SetTextSize(1);
    PrintTextFile(true, m_aListTailFile[files]);
    if (dxf)
        DxfEndBlockAndInsert();
    OutputPicture();
}

// One position: its geometry, its row and its record. `index` counts in the list that listKind
// selects, and a position without a valid shape is passed over entirely.
void CKoltDoc::printBendingPosition(int index) {
    BendingListState& state = m_BendingList;
    const bool mesh = state.listKind == BendingListKind::meshes;
    const SM_POS& position = (mesh ? m_MeshPositions : m_BarPositions)[std::size_t(index)];
    if (position.shapeIndex < 0 || position.shapeIndex >= int(m_Shapes.size()))
        return;
    // Cleared for each row, or a bar without connectors would show those of the bar before it.
    state.startConnection = {};
    state.endConnection = {};
    state.rowTop = koltPage().g_CurrentY;
    if (!mesh)
        readRowConnections(position);
    // The geometry is worked out for every position, so that its record does not depend on its picture.
    m_Geometry = PositionGeometry(position, pictureFrame());
    // The geometry's copy is taken, as its hook signs have been set for the picture;
    // printRowTables reads the shape from here.
    m_CurrentShape = m_Geometry.shape;
    // The drawing of the lists draws them again; the user was told when the report was made.
    if (!m_Geometry.bendable && koltDxf().g_DxfMode != 1)
        qvx_t_userDialogs().message(koltMessage(unbendableShapeText, position.mark, m_CurrentShape.code),
                                    QVX_T_UserDialogs::Ok);
    // A flat mesh gets no row but still reaches the record below. A shape that cannot be bent does
    // get its row, with a point count of 0.
    if (!mesh || m_CurrentShape.shapeNumber != flatMesh) {
        prepareConnectionSymbols();
        PrintBendingListRow(state.listKind, index, int(m_Geometry.table.points.size()), m_Geometry.table.specialPoint);
        printRowTables(position, index);
        DrawHorizontalLine(koltPage().g_CurrentY);
    }
    // A shape that cannot be bent has no bends to send to the machine.
    if (m_Geometry.bendable)
        WriteBvbsRecord(position, &m_Geometry);
}

// Each symbol is given its end point and the neighbour that shows the bar's direction there. With
// 5 points the start uses 0 and 1, the end 4 and 3. Fewer than two points, as in a shape that
// cannot be bent, have no such neighbour.
void CKoltDoc::prepareConnectionSymbols() {
    const int count = int(m_Geometry.table.points.size());
    if (m_BendingList.listKind == BendingListKind::bars && count >= 2) {
        BuildConnectionSymbol(m_BendingList.startConnection, 0, 1, listText(m_aBendTexts, beginLetter));
        BuildConnectionSymbol(m_BendingList.endConnection, count - 1, count - 2, listText(m_aBendTexts, endLetter));
    }
}

// Gathers the measures the fit needs from the list state and options, so both must already be set
// for the current kind.
kolt::PictureFrame CKoltDoc::pictureFrame() const {
    const BendingListState& state = m_BendingList;
    kolt::PictureFrame frame;
    frame.oneRangeWidth = state.oneRange;
    frame.twoRangeWidth = state.twoRange;
    frame.threeRangeWidth = state.threeRange;
    frame.textHeight = state.textHeight;
    frame.pictureFactor = state.pictureFactor;
    frame.millimetre = m_Options.m_Millimeter != 0;
    frame.rangeLimit = m_SpaltenGrenzeBild;
    return frame;
}

kolt::ShapeSetting CKoltDoc::shapeSetting() const {
    kolt::ShapeSetting setting;
    setting.norm = m_Norm;
    setting.hookAngle = m_HookAngle;
    // The cast comes before the division to keep the fraction: a character height of 250 gives
    // 2.5.
    setting.rowHeight = float(koltPage().g_CharHeight) / 100.0f;
    setting.formatDeclared = m_VersionSeen;
    // Only a pointer to the document's sections: the setting must not outlive them.
    setting.sections = &m_Sections;
    return setting;
}

void CKoltDoc::readRowConnections(const SM_POS& position) {
    BendingListState& state = m_BendingList;
    const int indices[] = {position.firstConnector, position.secondConnector};
    // At most two connectors are read, whatever the position counts. If both name the same end,
    // the second replaces the first.
    for (int n = 0; n < std::min(position.connectorCount, 2); ++n) {
        const VERB_ELEM* element = connector(indices[n]);
        if (!element)
            continue;
        // End 0 is the bar's start and 1 its end; a connector with another value is left out.
        ConnectionSymbol* symbol = element->end == 1   ? &state.endConnection
                                   : element->end == 0 ? &state.startConnection
                                                       : nullptr;
        if (!symbol)
            continue;
        // Kinds outside 1 to 3 become type 0.
        symbol->type = element->kind >= 1 && element->kind <= 3 ? element->kind : 0;
        symbol->description = connectionDescription(position, *element);
    }
}

// The additions below a row, in fixed order: coordinates, variable lengths, remarks, closing
// angle. They go with the picture column, so hiding it drops them all, remarks too.
void CKoltDoc::printRowTables(const SM_POS& position, int index) {
    const BendingListState& state = m_BendingList;
    if (!state.shown(BendingColumn::picture))
        return;
    const bool bars = state.listKind == BendingListKind::bars;
    // Bars of shape 32 get no coordinate table even with free-form points; meshes are not held to
    // this.
    if (m_Geometry.fit.freeFormPointCount > 0 && (!bars || m_CurrentShape.shapeNumber != 32))
        PrintCoordinateTable(int(m_Geometry.table.points.size()), m_CurrentShape, position);
    if (bars && position.variantCount > 0) {
        PrintVariableLengthTable(index);
        if (!kolt::variantsAddUp(position, m_Variants))
            PrintVariantsNotSentLine();
    }
    if (position.remarkCount > 0)
        PrintPositionComments(index, state.listKind);
    constexpr int closedStirrup = 16, closingAngle = 6;
    if (bars && m_CurrentShape.shapeNumber == closedStirrup && m_CurrentShape.values[closingAngle] > 0)
        PrintClosingAngleLine();
}

void CKoltDoc::printBendingTotal() {
    BendingListState& state = m_BendingList;
    if (!state.shown(BendingColumn::weight))
        return;
    PageGeometry& page = koltPage();
    const int k = state.columnOf[BendingColumn::weight];
    const int H = page.g_CharHeight;
    koltDxf().g_DxfLayer = headLayer;
    const auto line = [&](const QString& label, const QString& value, int inset) {
        // Label and value are set from the two edges of the weight column, x(k - 1) and x(k), with
        // the same inset.
        SetTextAlignment(3, 1);
        m_TextBuffer = label;
        DrawText(state.x(k - 1) - inset, page.g_CurrentY);
        m_TextBuffer = value;
        DrawText(state.x(k) - inset, page.g_CurrentY);
    };
    const QString& total = listText(m_aSteelListTexts, SteelListText::totalWeight);
    page.g_CurrentY -= page.g_LineHeight;
    line(total, FormatNumber(1, state.weightSum), H / 2);
    page.g_CurrentY -= page.g_LineHeight;
    if (m_PlanMultiplier > 1) {
        line(listText(m_aLanguageTexts, numberLabel), QString::asprintf("%4i", m_PlanMultiplier), H / 6);
        page.g_CurrentY -= page.g_LineHeight;
        state.weightSum *= m_PlanMultiplier;
        line(total, FormatNumber(13, state.weightSum), H / 2);
        page.g_CurrentY -= 2 * page.g_LineHeight;
    }
    // Puts back the alignment that printBendingTable set, as the tail text follows.
    SetTextAlignment(1, 1);
}

QString CKoltDoc::connectionDescription(const SM_POS& position, const VERB_ELEM& element) const {
    // Kinds 1 to 3 pick texts 6 to 8; any other kind falls back to text 5, just before the thread.
    const int key = element.kind >= 1 && element.kind <= 3 ? threadLetter + element.kind - 1 : threadLetter - 1;
    const QString letter = kolt::firstCharacter(listText(m_aConnElemTexts, key));
    QString diameter;
    // With a bar type out of range the diameter stays empty, and the text begins with the letter
    // and the underscore alone.
    if (position.typeIndex >= 0 && position.typeIndex < int(m_BarTypes.size()))
        diameter = FormatDiameter(2, m_BarTypes[std::size_t(position.typeIndex)]);
    QString text =
        kolt::formattedText(letter + QLatin1Char('_') + diameter, connectionColumn(ConnectionColumn::type).format);
    text += kolt::formattedText(element.description, connectionColumn(ConnectionColumn::text).format);
    return text + element.material + QStringLiteral("; ") + element.orderNumber;
}

// One row of a bending list: the text cells of the position, the shape's values in the dimension columns, the
// mandrel and hook cells, then the picture.

#include <algorithm>
#include <cmath>

#include "bending/bending_list.h"
#include "bending/shape_picture.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "reader/value_limits.h"

namespace {

constexpr int headLayer = 18;
constexpr int runningMetreText = 11;
constexpr int roundBend = 5, helix = 30, roundHelix = 31, roundStirrup = 33, noShape = 39;
/// The closed stirrup "31" and its angle g.
constexpr int closedStirrup = 16, closingAngle = 6;

/// Whether slot `k` of the shape `number` is the angle g of a "31". Written where it varies, it is left out of a
/// layout without a column of its own for it, where it would stand beside the hook lengths or in the last column as
/// another value; the variable table and the angle line show it.
bool isClosingAngle(int number, int k) {
    return number == closedStirrup && k == closingAngle;
}

/// "%1.3f" without trailing zeros and decimal point: 4.500 is "4.5", 7.000 is "7".
QString trimmedFactor(float value) {
    // The three decimals put a point in the text, and the point stops the loop: 10.000 shrinks to
    // "10." and keeps the zero of its ten. A value of 0 ends as "0".
    QString text = QString::asprintf("%1.3f", value);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Maps a hook type to the number printed in the hook cell. Type 4 prints as 3, and a type without
// a case, such as 3, gives 0, which printHookCell takes as no hook.
int hookCode(int type) {
    switch (type) {
    case 4: return 3;
    case 2: return 2;
    case 1: return 1;
    default: return 0;
    }
}

}  // namespace

// Draws on the row's current line and leaves g_CurrentY alone, so the cells of a row can be drawn
// one after another. `x` is the anchor the text is aligned to: 1 puts its left edge there, 2 its
// middle, 3 its right edge. The alignment and m_TextBuffer stay set afterwards.
void CKoltDoc::drawCell(int alignHorizontal, int x, const QString& text) {
    SetTextAlignment(alignHorizontal, 1);
    m_TextBuffer = text;
    DrawText(x, koltPage().g_CurrentY);
}

// Splits the mesh type to fit its column. Row printing counts these lines to reserve space and
// printRowCells draws them, so both must get them from here or the reserved height no longer
// matches the drawn text.
QStringList CKoltDoc::meshTypeLines(const SM_POS& position) const {
    const BendingListState& state = m_BendingList;
    if (!state.shown(BendingColumn::diameter))
        return {position.typeText};
    // Example: a column 200 wide with a character height of 20 and a character width of 10 gives
    // (200 - 10) / 10 - 1 = 18 characters. The lower bound of 1 keeps a character width of 0 from
    // dividing by zero.
    const PageGeometry& page = koltPage();
    const int k = state.columnOf[BendingColumn::diameter];
    // The type stands half a text height in from the column's left edge, with a blank after it.
    const int characters =
        (state.x(k) - state.x(k - 1) - page.g_CharHeight / 2) / std::max(1, printedCharWidth(page)) - 1;
    if (position.typeText.size() <= characters)
        return {position.typeText};
    // Broken between its words where it has some, so that no line after the first starts with a blank.
    return joinedInLines(position.typeText.split(u' ', Qt::SkipEmptyParts), characters);
}

// Draws one position from top to bottom; y falls down the page. Space is reserved first, because
// that may change the page and with it g_CurrentY. The value columns come before the picture
// branch, which needs the valueRowHeight they set. `index` must be valid in the list that `kind`
// selects, as it is not checked here.
void CKoltDoc::PrintBendingListRow(int kind, int index, int pointCount, int specialPoint) {
    BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const bool mesh = kind == BendingListKind::meshes;
    const SM_POS& position = (mesh ? m_MeshPositions : m_BarPositions)[std::size_t(index)];
    koltDxf().g_DxfLayer = headLayer;
    const int typeLines = mesh ? int(meshTypeLines(position).size()) : 1;
    const bool valueRow = state.shown(BendingColumn::picture) && m_Options.m_BLZusatz == 1;
    // Asks ahead, with the same function PrintShapeValueColumns uses, whether a value will move to
    // a second line below the hook lengths, so that this line is part of the reserved height.
    const int linesUnderHooks = valueRow && valueUnderHookLengths(m_CurrentShape, position.diameter) ? 1 : 0;
    // For meshes the first note line and the first type line are not counted as extra: three note
    // lines and a type broken into two reserve 2 + 1 = 3 lines. The sum can fall to -1 without
    // notes; reserveRowSpace treats that as 0.
    reserveRowSpace(linesUnderHooks + (mesh ? int(meshBendingNoteLines(position).size()) - 1 + typeLines - 1
                                            : kolt::shapeTableLinesUnder(*this) +
                                                  kolt::sideNoteLinesOverPicture(*this, valueRow)));
    page.g_CurrentY -= page.g_CharHeight / 3;
    // The height is reset here because PrintShapeValueColumns runs only with the value row
    // switched on; otherwise the height of the row before would still count.
    state.valueRowHeight = 0;
    const float diameter = position.diameter;
    if (state.shown(BendingColumn::picture) && m_Options.m_BLZusatz == 1)
        PrintShapeValueColumns(diameter);
    SetTextSize(2);
    // A type broken over lines reaches below the row's other cells.
    const int typeBottom = page.g_CurrentY - typeLines * page.g_LineHeight;
    // Uses the same g_CurrentY as the mandrel and hook cells below; none of the three moves it, so
    // the cells share one line.
    printRowCells(position);
    float mandrelRadius = 0;
    QString mandrelText;
    const bool mandrel = printMandrelCell(position, mandrelRadius, mandrelText);
    printHookCell();
    // Null for a mesh and for a type index outside the catalogue; the picture is then given a
    // diameter of 0.
    const STAB_TYP* type =
        !mesh && position.typeIndex >= 0 && position.typeIndex < int(m_BarTypes.size()) ? &m_BarTypes[position.typeIndex]
                                                                                        : nullptr;
    // A result of 0 from the picture is read as no lower limit, so it must not take part in the
    // minimum below.
    int lowest = 0;
    if (m_Geometry.bendable)
        lowest = DrawShapePicture(kind, mandrelRadius, index, pointCount, specialPoint, mandrel ? -1 : 0, mandrelText,
                                  type ? type->m_Durchmesser : 0.0f);
    else  // no picture: the row keeps the line of its cells and that of its values
        page.g_CurrentY -= state.valueRowHeight + page.g_LineHeight;
    page.g_CurrentY -= page.g_LineHeight / 3;
    if (lowest != 0)
        page.g_CurrentY = std::min(page.g_CurrentY, lowest);
    // The smaller y is the lower one, so the row ends at whichever reaches further down, the
    // picture or the broken type text.
    if (typeLines > 1)
        page.g_CurrentY = std::min(page.g_CurrentY, typeBottom);
}

// Starts a new page when the row would not fit above the bottom edge. It must run before anything
// of the row is drawn, or the row would be split.
void CKoltDoc::reserveRowSpace(int noteLines) {
    PageGeometry& page = koltPage();
    const BendingListState& state = m_BendingList;
    const int H = page.g_CharHeight;
    const kolt::PictureFit& fit = m_Geometry.fit;
    float height = fit.height;
    const int number = m_CurrentShape.shapeNumber;
    // Dividing by the scale cancels the multiplication below, so a helix gets at least the text
    // height whatever its scale.
    if (number == helix || number == roundHelix)
        height = std::max(height, state.textHeight / fit.scale);
    if (number == noShape)
        height = state.textHeight;
    // Example: a character height of 20, a fitted height of 1.5 and a scale of 0.5 need 140 + 75 =
    // 215 units with the value row and 80 + 75 = 155 without it.
    int needed = (m_Options.m_BLZusatz == 1 ? 7 * H : 4 * H) + int(height * fit.scale * 100);
    // This changes the shared geometry and not a local copy, so the point count stays 0 after this
    // call.
    if (m_Options.m_FormX1dxdy == 0)
        m_Geometry.fit.freeFormPointCount = 0;
    // The coordinate table goes on over the next pages where it must, so a row keeps only its first lines
    // with the picture; a drawing keeps it whole in the form's block.
    constexpr int coordinateRowsWithThePicture = 3;
    // With 12 points a page reserves 3 + 2 = 5 character heights for the table, a drawing 12 + 2 =
    // 14.
    const int count = koltDxf().g_DxfMode == 1 ? m_Geometry.fit.freeFormPointCount
                                                : std::min(m_Geometry.fit.freeFormPointCount, coordinateRowsWithThePicture);
    if (m_Options.m_Bendingshape || m_CurrentShape.freeForm == 1) {
        if (count >= 1)
            needed += (count + 2) * H;
        needed += std::max(noteLines, 0) * page.g_LineHeight;
    } else {
        // Without a picture the sum so far is dropped, including the picture height, and no note
        // lines are added.
        needed = 2 * H;
    }
    // A row that ends exactly on the bottom edge still fits.
    if (page.g_CurrentY - needed < page.g_PageBottom)
        ContinuePictureOnNewPage();
}

// Computes with the length and width as they are printed, read back from their texts, so the total
// agrees with the figures beside it. In millimetres, 4 bars of "2500" give 4 * 2500 * 0.001 = 10.
// The weight comes from the unrounded total and is left at its initial value when the type index
// is outside the catalogue.
CKoltDoc::RowAmounts CKoltDoc::rowAmounts(const SM_POS& position) const {
    const bool mesh = m_BendingList.listKind == BendingListKind::meshes;
    const STAB_TYP* barType = !mesh && position.typeIndex >= 0 && position.typeIndex < int(m_BarTypes.size())
                                  ? &m_BarTypes[std::size_t(position.typeIndex)]
                                  : nullptr;
    // Lengths print in the list's unit, inches in inch mode; the weights per metre and per square metre of the
    // catalogue take metres.
    const double factor = m_Options.m_Einheitenfaktor;
    RowAmounts amounts;
    amounts.length = FormatLength(1, inListUnit(kolt::writtenLength(position)));
    const double length = kolt::leadingDouble(amounts.length);
    const double unit = m_Options.m_Millimeter ? 0.001 : 1.0;
    if (mesh) {
        amounts.width = FormatLength(1, inListUnit(position.width));
        // An area takes the unit factor twice: 4 meshes of 2500 by 2000 give 20. For the same
        // reason the weight is divided by the square of the list's unit factor.
        const double total = position.count * length * kolt::leadingDouble(amounts.width) * unit * unit;
        amounts.total = FormatFixed2(1, total);
        if (position.typeIndex >= 0 && position.typeIndex < int(m_MeshTypes.size()))
            amounts.weight = total * kolt::writtenDecimal(m_MeshTypes[std::size_t(position.typeIndex)].m_Gewicht) /
                             (factor * factor);
    } else {
        const double total = position.count * length * unit;
        amounts.total = FormatLength(1, total);
        if (barType)
            amounts.weight = total * kolt::writtenDecimal(barType->m_Gewicht) / factor;
    }
    return amounts;
}

// Collects texts and alignment without drawing or checking whether a column is shown;
// printRowCells does that. The mark and the mesh type are missing here because they need their own
// text size or several lines.
std::vector<CKoltDoc::RowCell> CKoltDoc::rowCells(const SM_POS& position, const BIEGEFORM& shape) const {
    const bool mesh = m_BendingList.listKind == BendingListKind::meshes;
    const int H = koltPage().g_CharHeight;
    std::vector<RowCell> cells;
    // The running-metre text replaces the count only when the count is 1; any other count would be
    // lost.
    const bool runningMetre = !mesh && position.lengthMode == kolt::runningMetres && position.count == 1;
    cells.push_back({BendingColumn::count, 3, H / 4,
                     runningMetre ? listText(m_aLanguageTexts, runningMetreText) : QString::number(position.count)});
    const STAB_TYP* barType = !mesh && position.typeIndex >= 0 && position.typeIndex < int(m_BarTypes.size())
                                  ? &m_BarTypes[std::size_t(position.typeIndex)]
                                  : nullptr;
    if (barType)
        cells.push_back({BendingColumn::diameter, 3, H / 2, FormatDiameter(0, *barType)});
    const RowAmounts amounts = rowAmounts(position);
    // One positive flag is enough to print "--" for a bar's length, since no single length then
    // holds. The total and the weight are still computed from the position's length.
    const bool variable = std::ranges::any_of(shape.flags, [](int flag) { return flag > 0; });
    cells.push_back({BendingColumn::length, 3, H / 2,
                     !mesh && variable && shape.shapeNumber != noShape ? QStringLiteral("--") : amounts.length});
    // Shape number 0 gets no code cell, and shapes 37 and 38 print "99" instead of their stored
    // code.
    if (shape.shapeNumber != 0)
        cells.push_back({BendingColumn::shapeCode, 2, 0,
                         shape.shapeNumber == 37 || shape.shapeNumber == 38 ? QStringLiteral("99") : shape.code});
    cells.push_back({BendingColumn::total, 3, H / 2, amounts.total});
    if (mesh)
        cells.push_back({BendingColumn::width, 3, H / 2, amounts.width});
    cells.push_back({BendingColumn::weight, 3, H / 2, FormatNumber(1, amounts.weight)});
    const MEMBER* member = !mesh && position.memberIndex >= 0 && position.memberIndex < int(m_Members.size())
                               ? &m_Members[std::size_t(position.memberIndex)]
                               : nullptr;
    if (member) {
        cells.push_back({BendingColumn::member, 1, H / 4, member->name});
        cells.push_back({BendingColumn::memberCount, 3, H / 4, QString::number(member->multiplier)});
        cells.push_back({BendingColumn::perMember, 3, H / 4, QString::number(position.countPerMember)});
    }
    cells.push_back({BendingColumn::material, 1, H / 4, position.gradeText});
    // Joins the first character of the grade and the diameter: a grade starting with "B" and a
    // diameter text of "12" give "B12".
    if (barType)
        cells.push_back({BendingColumn::typeSize, 1, H / 2,
                         kolt::firstCharacter(position.gradeText) + FormatDiameter(0, *barType).trimmed()});
    return cells;
}

void CKoltDoc::printRowCells(const SM_POS& position) {
    const BendingListState& state = m_BendingList;
    const bool mesh = state.listKind == BendingListKind::meshes;
    const int H = koltPage().g_CharHeight;
    const auto cell = [&](int kind, int alignHorizontal, int inset, const QString& text) {
        if (!state.shown(kind))
            return;
        const int k = state.columnOf[std::size_t(kind)];
        // With column edges at 100 and 180 and an inset of 5, left-aligned text starts at 105,
        // right-aligned text ends at 175 and centred text stands at 140; the inset plays no part
        // in centring.
        const int x = alignHorizontal == 1   ? state.x(k - 1) + inset
                      : alignHorizontal == 3 ? state.x(k) - inset
                                             : (state.x(k - 1) + state.x(k)) / 2;
        drawCell(alignHorizontal, x, text);
    };
    SetTextSize(mesh ? 4 : 3);
    cell(BendingColumn::mark, 1, H / 4, position.mark);
    SetTextSize(2);
    if (mesh && state.shown(BendingColumn::diameter)) {
        // The inset of H / 2 is the one meshTypeLines subtracts from the column width; change both
        // together.
        const int x = state.x(state.columnOf[BendingColumn::diameter] - 1) + H / 2;
        const QStringList lines = meshTypeLines(position);
        for (qsizetype line = 0; line < lines.size(); ++line)
            drawCellAt(1, x, koltPage().g_CurrentY - int(line) * koltPage().g_LineHeight, lines[line]);
    }
    for (const RowCell& each : rowCells(position, m_CurrentShape))
        cell(each.kind, each.alignHorizontal, each.inset, each.text);
    // Added even when the weight column is hidden, and once per call, so printing a position twice
    // counts it twice.
    m_BendingList.weightSum += rowAmounts(position).weight;
}

// Returns whether a mandrel factor was printed and hands its text and the picture's radius to the
// caller. On false the radius is 0 and the text is untouched. The column must be shown, and either
// the stored and the extra factor are both set and differ, or the option asks for the factor on
// every row.
bool CKoltDoc::printMandrelCell(const SM_POS& position, float& radius, QString& text) {
    const BendingListState& state = m_BendingList;
    const BIEGEFORM& shape = m_CurrentShape;
    radius = 0;
    const float stored = shape.mandrel, extra = shape.extra1;
    const bool written = state.shown(BendingColumn::mandrel) &&
                         ((stored != 0 && extra != 0 && stored != extra) || m_Options.m_BiegeRollenDurchmesser == 1);
    if (!written)
        return false;
    // The stored factor wins, then the extra one, then a default: 4 for meshes, and for bent or
    // hooked bars 7 from a diameter of 20 up, else 4. Shapes 1, 2 and the one without a shape stay
    // at 0 without a start hook and print "0".
    float shown = stored;
    if (shown == 0) {
        const int number = shape.shapeNumber;
        if (extra != 0)
            shown = extra;
        else if (state.listKind == BendingListKind::meshes)
            shown = 4;
        else if ((number != 1 && number != 2 && number != noShape) || shape.startHookType != 0)
            shown = position.diameter >= 20 ? 7 : 4;
    }
    text = trimmedFactor(shown);
    const int k = state.columnOf[BendingColumn::mandrel];
    drawCell(3, state.x(k) - koltPage().g_CharHeight / 2, text);
    // The picture's radius in hundredths of a metre at scale 1: the diameter in millimetres times the factor.
    radius = position.diameter * stored * 0.05f;
    return true;
}

// The start hook stands in the left half of the column and the end hook in the right half, each
// multiplied by its sign: code 3 with sign -1 prints "-3". Without a hook code at either end the
// cell stays empty and undivided.
void CKoltDoc::printHookCell() {
    const BendingListState& state = m_BendingList;
    const BIEGEFORM& shape = m_CurrentShape;
    if (!state.shown(BendingColumn::hooks))
        return;
    const int start = hookCode(shape.startHookType), end = hookCode(shape.endHookType);
    if (start == 0 && end == 0)
        return;
    const PageGeometry& page = koltPage();
    const int H = page.g_CharHeight;
    const int k = state.columnOf[BendingColumn::hooks];
    const int middle = (state.x(k - 1) + state.x(k)) / 2;
    if (shape.startHookSide > 0)
        drawCell(3, middle - H / 2, QString::number(start * shape.startHookSign));
    if (shape.endHookSide > 0)
        drawCell(3, state.x(k) - H / 2, QString::number(end * shape.endHookSign));
    const bool picture = m_Options.m_Bendingshape || shape.freeForm == 1;
    // Without a picture the row is closed a third of a line lower, and the dividing line has to
    // reach that far.
    const int below = page.g_CurrentY - page.g_LineHeight - (picture ? 0 : page.g_LineHeight / 3);
    drawTableLine(state.x(k - 1), below, state.x(k), below);
    drawTableLine(middle, state.rowTop, middle, below);
}

// Draws the shape's values into the dimension columns and leaves the height they take in
// valueRowHeight. Free forms return with height 0; a position without a shape keeps one line, and
// only when no picture is drawn.
void CKoltDoc::PrintShapeValueColumns(float diameter) {
    BendingListState& state = m_BendingList;
    PageGeometry& page = koltPage();
    const BIEGEFORM& shape = m_CurrentShape;
    const int number = shape.shapeNumber;
    const int LH = page.g_LineHeight, H = page.g_CharHeight;
    state.valueRowHeight = 0;
    if (isFreeFormShape(number))
        return;
    if (number == noShape) {
        if (m_Options.m_Bendingshape == 0)
            state.valueRowHeight = LH;
        return;
    }
    SetTextAlignment(3, 1);
    const int last = state.dimensions.last();
    const bool hookColumn = showsHookLengths(shape);
    for (int k = 0; k < kolt::segmentCount; ++k) {
        if (shape.flags[std::size_t(k)] < 0)
            continue;
        const auto [column, text] = shapeValueCell(shape, k, diameter);
        // When hook lengths are shown they occupy the last column, so a value belonging there is
        // held back and drawn on the line below. With 6 columns, slot 5 maps to column 6 and is
        // moved down.
        const bool ownColumn = column < last || (column == last && !hookColumn);
        if (column > 0 && (ownColumn || (column > last && !isClosingAngle(number, k))))
            drawCell(3, dimensionRight(column) - H / 4, text);
    }
    const std::optional<QString> underHooks = valueUnderHookLengths(shape, diameter);
    const int lineUnderHooks = underHooks ? LH : 0;
    // With a line height of 30, a value under the hook lengths and a picture, this is 30 + 30 + 10
    // = 70.
    state.valueRowHeight = LH + lineUnderHooks + (m_Options.m_Bendingshape ? LH / 3 : 0);
    const int end = page.g_CurrentY - LH - lineUnderHooks - (m_Options.m_Bendingshape ? 0 : LH / 3);
    if (hookColumn) {
        const int left = state.dimensionLeft[std::size_t(last)], right = dimensionRight(last);
        const auto [startHook, endHook] = hookLengthTexts(shape);
        drawCell(1, left + H / 4, startHook);
        drawCell(3, right - H / 4, endHook);
        // The line between the two hook lengths stops after the first line when a value follows,
        // which leaves that value the full column width.
        drawTableLine((left + right) / 2, state.rowTop, (left + right) / 2, underHooks ? page.g_CurrentY - LH : end);
        if (underHooks) {
            // drawCell writes at g_CurrentY, so it is lowered for this one text and put back; the
            // cells drawn later rely on the row's own line.
            page.g_CurrentY -= LH;
            drawCell(3, right - H / 4, *underHooks);
            page.g_CurrentY += LH;
        }
    }
    DrawDimensionColumnLines(1, state.rowTop, end);
}

// Hook lengths need a dimension column to stand in. Requiring a last index of at least 1 also
// keeps an empty table, whose last index is -1, from being used as an index.
bool CKoltDoc::showsHookLengths(const BIEGEFORM& shape) const {
    return shape.hookCount > 0 && m_Norm != 2 && m_BendingList.dimensions.last() >= 1;
}

// Finds the first shown value that maps to the last dimension column while hook lengths occupy it.
// The closing angle is passed over, so it never claims the extra line.
std::optional<QString> CKoltDoc::valueUnderHookLengths(const BIEGEFORM& shape, float diameter) const {
    if (isFreeFormShape(shape.shapeNumber) || shape.shapeNumber == noShape || !showsHookLengths(shape))
        return std::nullopt;
    const int last = m_BendingList.dimensions.last();
    for (int k = 0; k < kolt::segmentCount; ++k) {
        if (shape.flags[std::size_t(k)] < 0 || isClosingAngle(shape.shapeNumber, k))
            continue;
        auto [column, text] = shapeValueCell(shape, k, diameter);
        if (column == last)
            return std::move(text);
    }
    return std::nullopt;
}

// Gives the dimension column and the text of value slot `k`; column 0 means the slot is not
// printed. The special cases come first because each returns before the general rule at the end.
std::pair<int, QString> CKoltDoc::shapeValueCell(const BIEGEFORM& shape, int k, float diameter) const {
    const int number = shape.shapeNumber;
    float v = shape.values[std::size_t(k)];
    const auto length = [&](float metres) { return FormatLength(1, inListUnit(metres)); };
    // A helix uses its own order: slots 0, 1 and 3 go to columns 1, 3 and 2, and slot 1 prints as
    // a whole number. For the round one slot 0 is doubled, so 0.25 is shown as the length 0.5.
    if (number == helix || number == roundHelix) {
        if (k == 0)
            return {1, length(number == roundHelix ? 2 * v : v)};
        if (k == 1)
            return {3, QString::number(int(v))};
        if (k == 3)
            return {2, length(v)};
        return {0, {}};
    }
    if (number == 25 && k == 1)
        return {0, {}};
    if (k >= 5 && (number == 6 || number == 17 || number == 19 || number == 21 || number == 23))
        return {0, {}};
    // The diameter is in millimetres and the value in metres: 0.10 with a 20 mm bar becomes 0.08.
    // A version that gives no number counts as 0 and is therefore treated as an old file.
    if (number == roundBend && k == int(kolt::radiusValueIndex(m_Norm)) && fileFormatNumber() <= outsideRadiusVersion)
        v -= diameter * 0.001f;
    // Column 1 gets the first value times pi plus the second, 0.30 and 0.20 giving about 1.142,
    // and column 6 half the first, 0.15. The other slots go on to the rules below.
    if (number == roundStirrup && m_Norm != 0) {
        if (k == 0)
            return {1, length(shape.values[0] * float(M_PI) + shape.values[1])};
        if (k == 1)
            return {6, length(shape.values[0] / 2)};
    }
    // These slots print as rounded whole numbers and must be caught before the last line, which
    // would convert them as lengths.
    if ((number == 12 && k == 2) || (number == 14 && k == 4) || (number == 16 && k == 6))
        return {k + 1, QString::number(kolt::roundToInt(v))};
    // The bent-up bars give their angle in degrees as their fourth value, "E2" as its second.
    if (kolt::isAngleValue(number, std::size_t(k)))
        return {k + 1, FormatAngle(v)};
    // The general rule: slots count from 0 and columns from 1, so slot 0 stands in column 1.
    return {k + 1, length(v)};
}

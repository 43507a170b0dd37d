// The texts beside and under a shape picture: hook lengths, the round-stirrup and spiral tables, the stirrup
// angle, the connecting elements and the bending axis of a mesh.

#include <algorithm>
#include <cmath>

#include "bending/bending_list.h"
#include "bending/shape_picture.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/report/c_api.h"
#include "reader/numbers.h"

namespace kolt {

namespace {

/// Keys of the bending-list texts.
namespace BendText {
constexpr int hookLength = 3, radius = 4, turns = 5, pitch = 6, partLengths = 7, begin = 8, middle = 9, end = 10,
              roundStirrup = 11, diameter = 12, cover = 13, angle = 14, degree = 15, closed = 16, connections = 18,
              connectionBegin = 19, connectionEnd = 20;
}
/// Keys of the mesh-list texts.
constexpr int bendsAcross = 20, bendsAlong = 21;
/// A stirrup whose closing angle is at most this is closed.
constexpr float closedAngle = 10;
/// Horizontal alignments of the notes.
constexpr int alignLeft = 1, alignCentre = 2;
/// A table stands beside its picture only where the column leaves the picture this many text heights of room;
/// else it stands under the picture.
constexpr float smallestPicture = 2;

/// The width that the picture has beside a table whose left end is `tableLeft`, display units.
float pictureRoomBeside(const CKoltDoc& doc, int tableLeft) {
    const BendingListState& state = doc.m_BendingList;
    const int H = koltPage().g_CharHeight;
    return float(tableLeft - H / 2 - (state.x(state.pictureBefore) + H));
}

/// The left end of `cell` as printed, display units from its table's right edge.
int printedLeft(const NoteCell& cell) {
    return cell.alignHorizontal == alignLeft ? cell.x : cell.x - int(cell.text.size()) * printedCharWidth(koltPage());
}

/// The left end of `cells` as printed, display units from their right edge.
int printedLeft(const std::vector<NoteCell>& cells) {
    int left = 0;
    for (const NoteCell& cell : cells)
        left = std::min(left, printedLeft(cell));
    return left;
}

}  // namespace

std::vector<NoteCell> shapeTable(const CKoltDoc& doc, const BIEGEFORM& shape) {
    const int cw = koltPage().g_CharWidth;
    const auto text = [&](int key) { return CKoltDoc::listText(doc.m_aBendTexts, key); };
    const auto value = [&](int k) { return shape.values[std::size_t(k)]; };
    const auto length = [&](float metres) { return doc.FormatLength(1, doc.inListUnit(metres)); };
    std::vector<NoteCell> cells;
    if (shape.shapeNumber == 30 || shape.shapeNumber == 31) {
        const bool round = shape.shapeNumber == 31;
        const QString& partLengths = text(BendText::partLengths);
        const int labels = -std::max(6, int(partLengths.size()) + 1) * cw;
        const int names = labels - 6 * cw;
        cells = {{labels, 0, text(round ? BendText::diameter : BendText::radius)},
                 {0, 0, length(round ? 2 * value(0) : value(0))},
                 {labels, 1, text(BendText::turns)},
                 {0, 1, QString::number(int(value(1)))},
                 {labels, 2, text(BendText::pitch)},
                 {0, 2, partLengths}};
        const struct {
            int name, pitch, part;
        } rows[] = {{BendText::begin, 2, 5}, {BendText::middle, 3, 6}, {BendText::end, 4, 7}};
        int line = 2;
        for (const auto& row : rows) {
            if (value(row.pitch) <= 0)
                continue;
            ++line;
            cells.push_back({names, line, text(row.name)});
            cells.push_back({labels, line, length(value(row.pitch))});
            cells.push_back({0, line, length(value(row.part))});
        }
    } else if (shape.shapeNumber == 33) {
        const QString& diameter = text(BendText::diameter);
        const QString& cover = text(BendText::cover);
        const int left = -(6 + int(std::max(diameter.size(), cover.size()))) * cw;
        cells = {{left, 0, text(BendText::roundStirrup), alignLeft},
                 {left, 1, diameter, alignLeft},
                 {0, 1, length(value(0))},
                 {left, 2, cover, alignLeft},
                 {0, 2, length(value(1))}};
    }
    return cells;
}

int shapeTableWidth(const std::vector<NoteCell>& cells) {
    const int character = printedCharWidth(koltPage());
    int right = 0;
    for (const NoteCell& cell : cells)
        right = std::max(right, printedLeft(cell) + int(cell.text.size()) * character);
    return right - printedLeft(cells);
}

bool shapeTableBeside(const CKoltDoc& doc, const std::vector<NoteCell>& cells) {
    const BendingListState& state = doc.m_BendingList;
    const PageGeometry& page = koltPage();
    const int right = state.x(state.columnOf[BendingColumn::picture]) - page.g_CharWidth / 3;
    return pictureRoomBeside(doc, right + printedLeft(cells)) >= smallestPicture * float(page.g_CharHeight);
}

int shapeTableLinesUnder(const CKoltDoc& doc) {
    const std::vector<NoteCell> cells = shapeTable(doc, doc.m_CurrentShape);
    if (cells.empty() || shapeTableBeside(doc, cells))
        return 0;
    // The half line of room above the table is counted whole.
    return std::ranges::max(cells, {}, &NoteCell::line).line + 2;
}

QStringList sideNoteLines(const CKoltDoc& doc, const BIEGEFORM& shape, bool valueRow) {
    const auto text = [&](int key) { return CKoltDoc::listText(doc.m_aBendTexts, key); };
    switch (shape.shapeNumber) {
    case 11:
    case 16: {
        if (valueRow)
            return {};
        const KoltOptionBlock& options = doc.m_Options;
        const float start = shape.startHookLength, end = shape.endHookLength;
        const auto length = [&](float metres) {
            // Each rounds as it was written, as the columns do: 0.0105 m is 11 mm.
            if (options.m_Inch)
                return printedText(roundedAsWritten(doc.inListUnit(metres), 1), "%1.1f");
            // Centimetres with a decimal; two hooks of none print as whole millimetres, a plain 0. Both lengths
            // take one unit, so that a start hook of none does not print the end hook in millimetres.
            const int millimetres = roundToInt(1000 * roundedAsWritten(metres, 3));
            if (options.m_Millimeter || (start == 0 && end == 0))
                return QString::number(millimetres);
            return QString::asprintf("%1.1f", millimetres / 10.0);
        };
        QString note = text(BendText::hookLength) + length(start);
        if (start != end)
            note += QLatin1Char('/') + length(end);
        return {note};
    }
    case 12:
    case 14: {
        const float angle = shape.values[shape.shapeNumber == 12 ? 2 : 4];
        QStringList lines = {text(BendText::angle) + QLatin1Char(' ') + QString::number(roundToInt(angle)) +
                             QLatin1Char(' ') + text(BendText::degree)};
        if (angle > 0 && angle <= closedAngle)
            lines << text(BendText::closed);
        return lines;
    }
    default: return {};
    }
}

int sideNoteLinesOverPicture(const CKoltDoc& doc, bool valueRow) {
    const QStringList lines = sideNoteLines(doc, doc.m_CurrentShape, valueRow);
    if (lines.isEmpty())
        return 0;
    const BendingListState& state = doc.m_BendingList;
    const PageGeometry& page = koltPage();
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max<qsizetype>(longest, line.size());
    const int noteLeft =
        state.x(state.columnOf[BendingColumn::picture]) - page.g_CharWidth / 3 - int(longest) * printedCharWidth(page);
    // The picture from its column's left edge, with room for a label turned upright at its right.
    const PictureFit& fit = doc.m_Geometry.fit;
    const float width = (fit.extents.maxX - fit.extents.minX) * 100.0f * fit.scale;
    const float pictureRight = float(state.x(state.pictureBefore) + 2 * page.g_CharHeight) + width;
    return float(noteLeft) < pictureRight ? int(lines.size()) : 0;
}

int ShapePicture::drawNoteText(int x, int y, const QString& text, int alignHorizontal) {
    doc_.SetTextAlignment(alignHorizontal, 1);
    doc_.m_TextBuffer = text;
    doc_.DrawText(x, y);
    const int width = int(text.size()) * printedCharWidth(koltPage());
    return alignHorizontal == alignLeft ? x : alignHorizontal == alignCentre ? x - width / 2 : x - width;
}

void ShapePicture::keepClearOfTable() {
    if (!tableLeft_ || geometry_.fit.widthRange != 1)
        return;
    const Extents& fitted = geometry_.fit.extents;
    const float width = (fitted.maxX - fitted.minX) * 100.0f * scale_;
    const float room = pictureRoomBeside(doc_, *tableLeft_);
    if (width <= room)
        return;
    scale_ *= room / width;
    geometry_.fit.scale = scale_;
    TraceOutline(points_, scale_, geometry_.outline, geometry_.segmentEnds);
    labels_.reset(H_, scale_);
}

int ShapePicture::drawNotes() {
    const BendingListState& state = doc_.m_BendingList;
    const PageGeometry& page = koltPage();
    const int right = state.x(state.columnOf[BendingColumn::picture]) - page.g_CharWidth / 3;
    const int y = page.g_CurrentY;
    doc_.SetTextSize(2);
    table_ = shapeTable(doc_, shape_);
    tableLayer_ = koltDxf().g_DxfLayer;
    switch (shape_.shapeNumber) {
    case 30:
    case 31:
    case 33: {
        if (!shapeTableBeside(doc_, table_))
            return 0;
        // A picture of no height, such as a round stirrup of no diameter, leaves the row as deep as its table.
        besideBottom_ = drawTableBeside(right, y);
        return besideBottom_;
    }
    default: break;
    }
    const bool valueRow = state.valueRowHeight != 0;
    const QStringList lines = sideNoteLines(doc_, shape_, valueRow);
    for (qsizetype line = 0; line < lines.size(); ++line)
        drawNoteText(right, y - int(line) * page.g_LineHeight, lines[line]);
    if (!lines.isEmpty())
        besideBottom_ = y - int(lines.size()) * page.g_LineHeight;
    // A picture as wide as the column would run under the note: it starts below it.
    koltPage().g_CurrentY -= sideNoteLinesOverPicture(doc_, valueRow) * page.g_LineHeight;
    return 0;
}

int ShapePicture::drawTableBeside(int right, int top) {
    const int LH = koltPage().g_LineHeight;
    int lines = 0;
    for (const NoteCell& cell : table_) {
        const int left = drawNoteText(right + cell.x, top - cell.line * LH, cell.text, cell.alignHorizontal);
        tableLeft_ = std::min(left, tableLeft_.value_or(left));
        lines = std::max(lines, cell.line + 1);
    }
    return top - lines * LH;
}

void ShapePicture::drawTableUnder() {
    if (table_.empty() || shapeTableBeside(doc_, table_))
        return;
    PageGeometry& page = koltPage();
    BendingListState& state = doc_.m_BendingList;
    const int H = H_, LH = page.g_LineHeight;
    const int width = shapeTableWidth(table_);
    // From the picture's left edge, as the coordinate table stands; moved left where it would pass the last column.
    const int left = std::min(state.x(state.pictureBefore) + H, state.columnsWidth - H / 3 - width);
    const int right = left + width;
    const int top = page.g_CurrentY;
    const int first = top - H / 2;
    koltDxf().g_DxfLayer = tableLayer_;
    doc_.SetTextSize(2);
    int lines = 0;
    for (const NoteCell& cell : table_) {
        drawNoteText(right + cell.x, first - cell.line * LH, cell.text, cell.alignHorizontal);
        lines = std::max(lines, cell.line + 1);
    }
    page.g_CurrentY = first - lines * LH;
    // A table wider than its column reaches over the columns beside the picture: their lines stop above it.
    state.lineGaps.push_back({left - H / 3, right, top, page.g_CurrentY});
}

void ShapePicture::drawConnections() {
    BendingListState& state = doc_.m_BendingList;
    if (state.startConnection.type == 0 && state.endConnection.type == 0)
        return;
    for (const ConnectionSymbol* symbol : {&state.startConnection, &state.endConnection})
        if (symbol->type != 0)
            DrawConnectionSymbol(*symbol);
    PageGeometry& page = koltPage();
    const int H = H_;
    if (page.g_CurrentY - 7 * H < page.g_PageBottom) {
        doc_.drawTableLine(0, page.g_CurrentY - 3 * H / 2, page.g_TableWidth, page.g_CurrentY - 3 * H / 2);
        doc_.ContinuePictureOnNewPage();
    }
    const int x = state.x(state.pictureBefore) + H / 2;
    const int top = page.g_CurrentY;
    page.g_CurrentY -= H;
    QStringList lines = {CKoltDoc::listText(doc_.m_aBendTexts, BendText::connections)};
    const QString& begin = CKoltDoc::listText(doc_.m_aBendTexts, BendText::connectionBegin);
    const QString& end = CKoltDoc::listText(doc_.m_aBendTexts, BendText::connectionEnd);
    const int width = int(std::max(begin.size(), end.size()));
    for (const auto& [symbol, name] : {std::pair{&state.startConnection, &begin}, std::pair{&state.endConnection, &end}})
        if (symbol->type != 0)
            lines << name->leftJustified(width) + QStringLiteral(": ") + symbol->description;
    int longest = 0;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line > 0)
            page.g_CurrentY -= page.g_LineHeight;
        drawNoteText(x, page.g_CurrentY, lines[line], 1);
        longest = std::max(longest, int(lines[line].size()));
    }
    // The lines hang below their y; the row ends under the last of them.
    page.g_CurrentY -= page.g_LineHeight;
    // Lines longer than the picture column reach over the columns after it, whose lines stop above them.
    state.lineGaps.push_back({x - H / 3, x + longest * printedCharWidth(page), top, page.g_CurrentY});
    state.startConnection = {};
    state.endConnection = {};
}

void ShapePicture::drawMeshBendingAxis() {
    PageGeometry& page = koltPage();
    const SM_POS& position = doc_.m_MeshPositions[std::size_t(request_.position)];
    // Below what stands beside a picture lower than it, as beside one of no height.
    if (besideBottom_ != 0)
        page.g_CurrentY = std::min(page.g_CurrentY, besideBottom_);
    page.g_CurrentY -= H_;
    const BendingListState& state = doc_.m_BendingList;
    doc_.SetTextSize(2);
    for (const QString& line : doc_.meshBendingNoteLines(position)) {
        drawNoteText(state.x(state.pictureBefore) + H_ / 2, page.g_CurrentY, line, 1);
        page.g_CurrentY -= page.g_LineHeight;
    }
}

}  // namespace kolt

QStringList CKoltDoc::meshBendingNoteLines(const SM_POS& position) const {
    const PageGeometry& page = koltPage();
    const BendingListState& state = m_BendingList;
    const int left = state.x(state.pictureBefore) + page.g_CharHeight / 2;
    const int right = state.x(state.columnOf[BendingColumn::picture]) - page.g_CharWidth / 3;
    const int characters = (right - left) / std::max(1, printedCharWidth(page));
    const QString& note = listText(m_aMeshListTexts, position.lengthMode == 1 ? kolt::bendsAcross : kolt::bendsAlong);
    return joinedInLines(note.split(u' ', Qt::SkipEmptyParts), characters);
}

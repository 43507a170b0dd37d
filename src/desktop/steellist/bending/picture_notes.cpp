// The texts beside and under a shape picture: hook lengths, the round-stirrup and spiral tables, the stirrup
// angle, the connecting elements and the bending axis of a mesh.

#include <algorithm>
#include <cmath>

#include "bending/bending_list.h"
#include "bending/shape_picture.h"
#include "document/kolt_doc.h"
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
/// A picture is made no smaller than this many text heights to keep clear of its table; in a column narrower
/// than that and the table, it keeps its size.
constexpr float smallestPicture = 2;

}  // namespace

int ShapePicture::drawNoteText(int x, int y, const QString& text, int alignHorizontal) {
    doc_.SetTextAlignment(alignHorizontal, 1);
    doc_.m_TextBuffer = text;
    doc_.DrawText(x, y);
    const int width = int(text.size()) * printedCharWidth(koltPage());
    return alignHorizontal == alignLeft ? x : alignHorizontal == alignCentre ? x - width / 2 : x - width;
}

void ShapePicture::drawTableText(int x, int y, const QString& text, int alignHorizontal) {
    const int left = drawNoteText(x, y, text, alignHorizontal);
    tableLeft_ = std::min(left, tableLeft_.value_or(left));
}

void ShapePicture::keepClearOfTable() {
    if (!tableLeft_ || geometry_.fit.widthRange != 1)
        return;
    const Extents& fitted = geometry_.fit.extents;
    const float width = (fitted.maxX - fitted.minX) * 100.0f * scale_;
    const BendingListState& state = doc_.m_BendingList;
    const float room = float(*tableLeft_ - H_ / 2 - (state.x(state.pictureBefore) + H_));
    if (width <= room || room < smallestPicture * float(H_))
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
    switch (shape_.shapeNumber) {
    case 11:
    case 16:
        if (state.valueRowHeight == 0)
            drawHookLengthNote(right, y);
        return 0;
    case 30:
    case 31: return drawSpiralNote(right, y);
    case 33: drawRoundStirrupNote(right, y); return 0;
    case 12:
    case 14: drawStirrupAngleNote(right, y); return 0;
    default: return 0;
    }
}

void ShapePicture::drawHookLengthNote(int x, int y) {
    const KoltOptionBlock& options = doc_.m_Options;
    const float start = shape_.startHookLength, end = shape_.endHookLength;
    const auto length = [&](float metres) {
        // Each rounds as it was written, as the columns do: 0.0105 m is 11 mm.
        if (options.m_Inch)
            return printedText(roundedAsWritten(doc_.inListUnit(metres), 1), "%1.1f");
        // Centimetres with a decimal; two hooks of none print as whole millimetres, a plain 0. Both lengths take
        // one unit, so that a start hook of none does not print the end hook in millimetres.
        const int millimetres = roundToInt(1000 * roundedAsWritten(metres, 3));
        if (options.m_Millimeter || (start == 0 && end == 0))
            return QString::number(millimetres);
        return QString::asprintf("%1.1f", millimetres / 10.0);
    };
    QString text = CKoltDoc::listText(doc_.m_aBendTexts, BendText::hookLength) + length(start);
    if (start != end)
        text += QLatin1Char('/') + length(end);
    drawNoteText(x, y, text);
}

int ShapePicture::drawSpiralNote(int x, int y) {
    const PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight, cw = page.g_CharWidth;
    const bool round = shape_.shapeNumber == 31;
    const QString& partLengths = CKoltDoc::listText(doc_.m_aBendTexts, BendText::partLengths);
    const int labelRight = x - std::max(6, int(partLengths.size()) + 1) * cw;
    const int namesRight = labelRight - 6 * cw;
    const auto length = [&](float metres) { return doc_.FormatLength(1, doc_.inListUnit(metres)); };
    drawTableText(labelRight, y, CKoltDoc::listText(doc_.m_aBendTexts, round ? BendText::diameter : BendText::radius));
    drawTableText(x, y, length(round ? 2 * value(0) : value(0)));
    y -= LH;
    drawTableText(labelRight, y, CKoltDoc::listText(doc_.m_aBendTexts, BendText::turns));
    drawTableText(x, y, QString::number(int(value(1))));
    y -= LH;
    drawTableText(labelRight, y, CKoltDoc::listText(doc_.m_aBendTexts, BendText::pitch));
    drawTableText(x, y, partLengths);
    const struct {
        int name, pitch, part;
    } rows[] = {{BendText::begin, 2, 5}, {BendText::middle, 3, 6}, {BendText::end, 4, 7}};
    for (const auto& row : rows) {
        if (value(row.pitch) <= 0)
            continue;
        y -= LH;
        drawTableText(namesRight, y, CKoltDoc::listText(doc_.m_aBendTexts, row.name));
        drawTableText(labelRight, y, length(value(row.pitch)));
        drawTableText(x, y, length(value(row.part)));
    }
    return y - LH;
}

void ShapePicture::drawRoundStirrupNote(int x, int y) {
    const PageGeometry& page = koltPage();
    const QString& diameter = CKoltDoc::listText(doc_.m_aBendTexts, BendText::diameter);
    const QString& cover = CKoltDoc::listText(doc_.m_aBendTexts, BendText::cover);
    const int left = x - (6 + int(std::max(diameter.size(), cover.size()))) * page.g_CharWidth;
    const auto length = [&](float metres) { return doc_.FormatLength(1, doc_.inListUnit(metres)); };
    drawTableText(left, y, CKoltDoc::listText(doc_.m_aBendTexts, BendText::roundStirrup), 1);
    y -= page.g_LineHeight;
    drawTableText(left, y, diameter, 1);
    drawTableText(x, y, length(value(0)));
    y -= page.g_LineHeight;
    drawTableText(left, y, cover, 1);
    drawTableText(x, y, length(value(1)));
}

void ShapePicture::drawStirrupAngleNote(int x, int y) {
    const float angle = shape_.shapeNumber == 12 ? value(2) : value(4);
    drawNoteText(x, y,
                 CKoltDoc::listText(doc_.m_aBendTexts, BendText::angle) + QLatin1Char(' ') +
                     QString::number(roundToInt(angle)) + QLatin1Char(' ') +
                     CKoltDoc::listText(doc_.m_aBendTexts, BendText::degree));
    if (angle > 0 && angle <= closedAngle)
        drawNoteText(x, y - koltPage().g_LineHeight, CKoltDoc::listText(doc_.m_aBendTexts, BendText::closed));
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

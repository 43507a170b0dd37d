// The mesh cutting sketch: per steel grade a heading, then the standard meshes of the cutting list in rows,
// drawn to scale with their pieces dimensioned and marked, and at the grade's end its gross steel table and
// list-mesh table.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "mesh/mesh_cutting.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/report/c_api.h"
#include "reader/numbers.h"

namespace {

/// Layers of the sketch.
constexpr int textLayer = DxfLayer::text, measureLayer = DxfLayer::measure, outlineLayer = DxfLayer::meshContour,
              cutLayer = DxfLayer::cut, markLayer = DxfLayer::position, markFrameLayer = DxfLayer::positionFrame;
/// The list kind of the cutting sketch's head and tail text files.
constexpr int meshCutFiles = 5;
/// Texts of the "Mattenschneideskizze/MeshCutList" section.
constexpr int sketchTitle = 0;
/// Fewer free lines than this start a grade on a new page.
constexpr int linesForAGrade = 20;
/// A grade ending with fewer free lines than the types it uses and this goes on on a new page.
constexpr int linesAfterAGrade = 8;
/// A piece narrower than this has its length text one text height higher.
constexpr int narrowPiece = 60;
/// The margins of a piece's position mark box and of its texts.
constexpr int markMargin = 20, textInset = 5, markGap = 25;

void setLayer(int layer) {
    koltDxf().g_DxfLayer = layer;
}

/// A side of a piece in metres: as its position gives it, so that it rounds as the mesh list rounds it, while it
/// is the side the cutting made of it; from the cutting's whole millimetres otherwise.
double sideMetres(int millimetres, float written) {
    return kolt::millimetres(written) == millimetres ? double(written) : millimetres / 1000.0;
}

bool inDxfExport() {
    return koltDxf().g_DxfMode == 1;
}

/// A length in page units: centimetres of mesh times the drawing factor, truncated.
int scaled(double centimetres, double factor) {
    return int(centimetres * factor);
}

/// Whether a mesh type's name is turned up along the mesh's right side, being too long to stand across the mesh
/// drawn `width` page units wide.
bool nameTurned(const QString& name, int width) {
    const int charWidth = koltPage().g_CharWidth;
    const int widthInCharacters = charWidth > 0 ? width / charWidth : 0;
    return int(name.size()) >= widthInCharacters - 2;
}

/// The lines of a piece's position mark: the mark whole where it fits `room` page units printed `charWidth` a
/// character, else broken after the "/" between joined marks into lines that do, as far as a single mark allows.
/// Lines that would stand taller than `lineRoom` lines are not made: the mark stays whole.
QStringList markLines(const QString& mark, int room, int charWidth, int lineRoom) {
    const auto fits = [&](const QString& line) { return int(line.size()) * charWidth <= room; };
    if (fits(mark))
        return {mark};
    QStringList lines;
    QString line;
    for (const QString& part : mark.split(QLatin1Char('/'))) {
        const QString joined = line.isEmpty() ? part : line + QLatin1Char('/') + part;
        if (line.isEmpty() || fits(joined + QLatin1Char('/'))) {
            line = joined;
        } else {
            lines << line + QLatin1Char('/');
            line = part;
        }
    }
    lines << line;
    return int(lines.size()) <= lineRoom ? lines : QStringList{mark};
}

}  // namespace

void CKoltDoc::OutputMeshCutSketch() {
    // The meshes print in the mesh list's unit, also where a bar list was drawn last.
    const MillimetreScope millimetres(m_Options, m_Options.meshMillimetres());
    koltDxf().g_DxfBlockKind = DxfBlockKind::meshSketch;
    m_AlignRecording = 1;
    m_Drawing.texts.clear();
    m_Drawing.entries.clear();
    m_Drawing.resetExtents(koltPage().g_UsableWidth);
    if (m_MeshPositions.empty())
        return;
    MeshCutList();
    drawSketchEntries();
    kolt::clearHeadings();
}

void CKoltDoc::DrawCutListSketch(int gradeIndex, const std::vector<B_MAT>& entries) {
    std::vector<B_MAT> kept = std::move(m_MattenB);
    m_MattenB = {{CutEntry::gradeStart, gradeIndex, {}, 0, 0, 0, 0, 0}};
    m_MattenB.insert(m_MattenB.end(), entries.begin(), entries.end());
    m_MattenB.push_back({CutEntry::gradeEnd, gradeIndex, {}, 0, 0, 0, 0, 0});
    drawSketchEntries();
    m_MattenB = std::move(kept);
}

void CKoltDoc::drawSketchEntries() {
    // The page breaks of the sketch are its own, also after a bending list of an earlier report.
    const int listKind = std::exchange(m_BendingList.listKind, GraphicListKind::sketch);
    m_Sketch.m_Skizzenfaktor = 1.0f;
    m_Sketch.m_RahmenOffen = false;
    const int count = int(m_MattenB.size());
    for (int at = 0; at < count; ++at) {
        const B_MAT& entry = m_MattenB[std::size_t(at)];
        switch (entry.art) {
            case CutEntry::gradeStart:
                startSketchGrade(entry.index, at, count);
                break;
            case CutEntry::standardMesh:
                DrawStandardMesh(at, count);
                break;
            case CutEntry::piece:
                DrawMeshPiece(at);
                break;
            case CutEntry::gradeEnd:
                endSketchGrade(entry.index, at + 1 < count);
                break;
            default:
                break;
        }
    }
    m_BendingList.listKind = listKind;
}

void CKoltDoc::startSketchGrade(int gradeIndex, int entry, int count) {
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    if (inDxfExport()) {
        DxfBeginBlock(0);
    } else if (m_Options.m_NeueSeiteGrafik == 1 || kolt::freeLines() < linesForAGrade) {
        ResetDrawingOrigin();
        PrintPageHead();
    }
    SetTextAlignment(1, 1);
    page.g_CurrentY -= LH;
    const int y = page.g_CurrentY;
    m_SketchX = 0;
    const QString grade = m_SteelGrades.at(std::size_t(gradeIndex)).name;
    const QString& title = listText(m_aMeshCutTexts, sketchTitle);
    m_Sketch.continuationHeading = graphicListTitle(title, grade, true, GradeInHeading::withTitle);
    setLayer(textLayer);
    SetTextSize(1);
    page.g_CurrentY = y - LH;
    m_TextBuffer = m_Sketch.continuationHeading;
    DrawText(0, page.g_CurrentY);
    PrintTextFile(true, m_aListHeadFile[meshCutFiles]);
    m_Sketch.m_SkizzeY = page.g_CurrentY - sketchRowLabelRoom(entry + 1, count, 2 * LH);
    m_Sketch.m_Skizzenfaktor = fittingFactor(m_Sketch.m_SkizzeY - page.g_PageBottom);
    m_Sketch.rowBottom = m_Sketch.m_SkizzeY;
    m_Sketch.m_LetzteBreite = 0;
    m_Sketch.m_MaxX = 0;
    TakeMeshCountsOfGrade(gradeIndex);
}

int CKoltDoc::sketchRowLabelRoom(int first, int count, int least) const {
    const PageGeometry& page = koltPage();
    const double factor = m_Options.m_Mattenmasstab;
    const int gap = 3 * page.g_LineHeight / 2;
    // The least room holds a name across the mesh, a line high; a turned name rises from the mesh's top by its
    // length instead, and keeps half a line from the text above, whose letters reach a little below their line.
    const int advance = charWidthAt(page.g_LineHeight);
    int room = least, x = 0;
    for (int next = first; next < count; ++next) {
        const B_MAT& mesh = m_MattenB[std::size_t(next)];
        if (mesh.art == CutEntry::gradeEnd)
            break;
        if (mesh.art != CutEntry::standardMesh)
            continue;
        const int width = scaled(mesh.breite, factor);
        x += width + gap;
        if (x > page.g_UsableWidth && next > first)
            break;
        if (nameTurned(mesh.text, width))
            room = std::max(room, least - page.g_LineHeight / 2 + int(mesh.text.size()) * advance);
    }
    return room;
}

float CKoltDoc::fittingFactor(int room) const {
    // The tallest mesh at the sketch's scale, in page units.
    const double tallest = m_Options.m_LargestMeshDimension * 100.0 * m_Options.m_Mattenmasstab;
    return tallest > 0 ? std::min(1.0f, float(room / tallest)) : 1.0f;
}

void CKoltDoc::endSketchGrade(int gradeIndex, bool more) {
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    const int top = page.g_CurrentY;
    if (m_Sketch.m_RahmenOffen)
        DrawMeshFrame();
    SetTextSize(1);
    page.g_CurrentY = m_Sketch.rowBottom;
    PrintTextFile(true, m_aListTailFile[meshCutFiles]);
    OutputPicture();
    page.g_CurrentY -= 2 * LH;
    const std::vector<bool> used = meshTypesOfGrade(gradeIndex);
    const int typesUsed = int(std::count(used.begin(), used.end(), true));
    if (more && kolt::freeLines() < typesUsed + linesAfterAGrade) {
        ContinuePictureOnNewPage();
        page.g_CurrentY -= 2 * LH;
    } else if (inDxfExport()) {
        DxfEndBlockAndInsert();
        DxfBeginBlock(0);
    }
    // The tables below the meshes start at the left edge.
    m_SketchX = 0;
    if (m_Options.m_MattenBruttoGewicht & 2)
        DrawListTable(true, gradeIndex);
    if (usesListMeshes(used)) {
        OutputListMeshTable(gradeIndex);
        koltDxf().g_DxfBlockKind = DxfBlockKind::meshSketch;
    }
    m_Sketch.graphicHeight += std::max(0, top - page.g_CurrentY);
    page.g_CurrentY -= 2 * LH;
}

bool CKoltDoc::usesListMeshes(const std::vector<bool>& used) const {
    for (std::size_t t = 0; t < used.size(); ++t)
        if (used[t] && m_MeshTypes[t].m_ListenMatte >= 0)
            return true;
    return false;
}

std::vector<bool> CKoltDoc::meshTypesOfGrade(int gradeIndex) const {
    std::vector<bool> used(m_MeshTypes.size(), false);
    const QString& grade = m_SteelGrades.at(std::size_t(gradeIndex)).name;
    for (const SM_POS& position : m_MeshPositions)
        if (position.gradeText == grade && position.typeIndex >= 0 && position.typeIndex < int(used.size()))
            used[std::size_t(position.typeIndex)] = true;
    return used;
}

void CKoltDoc::DrawStandardMesh(int entry, int count) {
    const PageGeometry& page = koltPage();
    MeshSketchState& sketch = m_Sketch;
    const B_MAT& mesh = m_MattenB.at(std::size_t(entry));
    const double factor = m_Options.m_Mattenmasstab;
    const double vertical = factor * sketch.m_Skizzenfaktor;
    const int LH = page.g_LineHeight;
    const int gap = 3 * LH / 2;
    if (sketch.m_RahmenOffen)
        DrawMeshFrame();
    const int width = scaled(mesh.breite, factor);
    if (sketch.m_LetzteBreite > 0)
        m_SketchX += sketch.m_LetzteBreite + gap;
    if (m_SketchX + width + gap > page.g_UsableWidth) {
        // A new row below the lowest mesh of the last one, with room for the labels above it.
        m_SketchX = 0;
        sketch.m_SkizzeY = sketch.rowBottom - sketchRowLabelRoom(entry, count, 3 * LH);
        int x = 0, lowest = sketch.m_SkizzeY;
        for (int next = entry; next < count; ++next) {
            const B_MAT& other = m_MattenB[std::size_t(next)];
            if (other.art == CutEntry::gradeEnd)
                break;
            if (other.art != CutEntry::standardMesh)
                continue;
            x += scaled(other.breite, factor) + gap;
            if (x > page.g_UsableWidth && next > entry)
                break;
            lowest = std::min(lowest, sketch.m_SkizzeY - scaled(other.laenge, vertical));
        }
        if (lowest < page.g_PageBottom) {
            ContinuePictureOnNewPage();
            sketch.m_SkizzeY = page.g_CurrentY - sketchRowLabelRoom(entry, count, 2 * LH);
        }
        sketch.rowBottom = sketch.m_SkizzeY;
    }
    const int y = sketch.m_SkizzeY;
    setLayer(textLayer);
    SetTextSize(1);
    SetTextAlignment(1, 1);
    m_TextBuffer = kolt::printedText(mesh.anzahl, "%-4i");
    DrawText(m_SketchX, y + LH);
    m_TextBuffer = mesh.text;
    if (!nameTurned(mesh.text, width)) {
        SetTextAlignment(3, 1);
        DrawText(m_SketchX + width, y + LH);
    } else {
        SetTextAlignment(1, 5);
        DrawRotatedText(m_SketchX + width, y, std::numbers::pi / 2);
    }
    SetTextAlignment(1, 1);
    sketch.frameLeft = m_SketchX;
    sketch.frameRight = m_SketchX + width;
    sketch.frameTop = y;
    sketch.frameBottom = y - scaled(mesh.laenge, vertical);
    sketch.m_RahmenOffen = true;
    sketch.m_LetzteBreite = width;
    sketch.m_MaxX = std::max(sketch.m_MaxX, sketch.frameRight);
    sketch.rowBottom = std::min(sketch.rowBottom, sketch.frameBottom);
}

void CKoltDoc::DrawMeshFrame() {
    const MeshSketchState& sketch = m_Sketch;
    SetLineWidth(false);
    setLayer(outlineLayer);
    PlotTo(PictureEntry::move, sketch.frameLeft, sketch.frameTop);
    PlotTo(PictureEntry::draw, sketch.frameRight, sketch.frameTop);
    PlotTo(PictureEntry::draw, sketch.frameRight, sketch.frameBottom);
    PlotTo(PictureEntry::draw, sketch.frameLeft, sketch.frameBottom);
    PlotTo(PictureEntry::draw, sketch.frameLeft, sketch.frameTop);
    m_Sketch.m_RahmenOffen = false;
}

void CKoltDoc::DrawMeshPiece(int entry) {
    const PageGeometry& page = koltPage();
    const B_MAT& piece = m_MattenB.at(std::size_t(entry));
    const double factor = m_Options.m_Mattenmasstab;
    const double vertical = factor * m_Sketch.m_Skizzenfaktor;
    const int left = m_SketchX + scaled(piece.x / 10, factor);
    const int top = m_Sketch.m_SkizzeY - scaled(piece.y / 10, vertical);
    const int height = scaled(piece.laenge / 10, vertical);
    const int bottom = top - height;
    const int right = left + scaled(piece.breite / 10, factor);

    SetLineWidth(false);
    setLayer(cutLayer);
    PlotTo(PictureEntry::move, left, bottom);
    PlotTo(PictureEntry::draw, right, bottom);
    PlotTo(PictureEntry::draw, right, top);
    PlotTo(PictureEntry::draw, left, top);
    PlotTo(PictureEntry::draw, left, bottom);

    const int textHeight = page.g_LineHeight;
    // Joined marks too wide for a narrow piece stand in lines, so that they run over no other piece.
    const int markLineRoom = page.g_CharHeight > 0 ? (height - markMargin) / page.g_CharHeight : 1;
    const int markCharWidth = printedCharWidth(page);
    const QStringList marks = markLines(piece.text, right - left - 2 * textInset, markCharWidth, markLineRoom);
    int longestMark = 0;
    for (const QString& line : marks)
        longestMark = std::max(longestMark, int(line.size()));
    const int markHeight = int(marks.size()) * page.g_CharHeight;
    // The box holds the mark as it prints, which may be wider than its half character widths.
    const int markWidth =
        std::max(markMargin + longestMark * page.g_CharWidth / 2, 2 * textInset + longestMark * markCharWidth);
    const int markBottom = top - markHeight - markMargin;
    setLayer(measureLayer);
    SetTextSize(1);
    SetTextAlignment(1, 1);
    // A dimension is written only where its text fits along its side inside the piece, so that no number stands
    // over another piece's or its own other one; the mesh list gives every size.
    const auto textLength = [&] { return int(m_TextBuffer.trimmed().size()) * page.g_CharWidth; };
    const int widthSpan = right - left;
    const int markBelow = markWidth > widthSpan - textHeight ? markBottom : top;
    FormatMeshDimension(sideMetres(piece.breite, piece.writtenBreite));
    const QString widthText = m_TextBuffer;
    int widthAt = left + textInset;
    if (height - markHeight - markMargin < textHeight)
        widthAt += markWidth + markGap - markMargin;
    const int widthEnd = widthAt + textLength();
    const bool widthFits = height >= textHeight && widthEnd <= right;
    // The length stands along the right side; above the width where the width reaches into its column.
    const bool aboveWidth = widthSpan < narrowPiece || (widthFits && widthEnd > right - textHeight);
    FormatMeshDimension(sideMetres(piece.laenge, piece.writtenLaenge));
    const int lengthY = bottom + textHeight / 4 + (aboveWidth ? textHeight : 0);
    if (widthSpan >= textHeight && lengthY + textLength() <= markBelow)
        DrawRotatedText(right - textHeight, lengthY, std::numbers::pi / 2);
    m_TextBuffer = widthText;
    if (widthFits)
        DrawText(widthAt, bottom + textHeight);

    setLayer(markFrameLayer);
    SetTextSize(2);
    PlotTo(PictureEntry::move, left, markBottom);
    PlotTo(PictureEntry::draw, left + markWidth, markBottom);
    PlotTo(PictureEntry::draw, left + markWidth, top);
    setLayer(markLayer);
    SetTextAlignment(2, 5);
    for (int at = 0; at < int(marks.size()); ++at) {
        m_TextBuffer = marks[at];
        DrawText(left + markWidth / 2, markBottom + textInset + (int(marks.size()) - 1 - at) * page.g_CharHeight);
    }
    SetTextAlignment(1, 1);
}

void CKoltDoc::DrawRotatedText(int x, int y, double radians) {
    SetTextDirection(radians);
    DrawText(x, y);
    SetTextDirection(0);
}

void CKoltDoc::FormatMeshDimension(double metres) {
    // Halves round away from zero as written, as the list's columns round the same mesh: 1.125 m is 1.13 m.
    const auto whole = [&](int decimals) {
        return kolt::roundToInt(kolt::roundedAsWritten(metres, decimals) * std::pow(10.0, decimals));
    };
    const int millimetres = whole(3);
    if (m_Options.m_Inch)
        m_TextBuffer = kolt::printedText(kolt::roundedAsWritten(inListUnit(metres), 1), "%1.1f");
    else if (m_Options.m_Millimeter)
        m_TextBuffer = kolt::printedText(millimetres, "%-5i");
    else if (m_Options.m_MattenmaszeInM)
        m_TextBuffer = kolt::printedText(kolt::roundedAsWritten(metres, m_Options.m_NachkommaStelle),
                                         "%1." + std::to_string(m_Options.m_NachkommaStelle) + "f");
    else if (millimetres % 10 != 0)
        // A side is cut in whole millimetres: 2995 mm shows as 299.5 cm, not as 300 cm, a size never cut.
        m_TextBuffer = kolt::printedText(millimetres / 10.0, "%-5.1f");
    else
        m_TextBuffer = kolt::printedText(whole(2), "%-5i");
}

// The table of the list meshes of a steel grade, drawn after its cutting sketch: per list-mesh type its
// designation, the standard meshes cut, the bar spacings, diameters, edge bars, dimensions, overhangs and
// weights, the longitudinal values on the first line of the row and the transverse ones on the second.

#include <algorithm>
#include <cmath>
#include <string>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/report/c_api.h"
#include "reader/numbers.h"

namespace {

constexpr int textLayer = DxfLayer::text, measureLayer = DxfLayer::measure, shapeLayer = DxfLayer::bendingForm;
/// The list kind of the table's head and tail text files.
constexpr int listMeshFiles = 10;
/// Texts of the "Listenmatte/ListMeshes" section; the head's captions start at `firstCaption`.
constexpr int tableTitle = 0, weightUnit = 1, secondTitle = 2, firstCaption = 3, millimetreUnit = 27;
/// Fewer free lines than this start the table on a new page.
constexpr int linesForATable = 20;
/// Column borders.
enum Border {
    designation = 1,
    number = 2,
    spacing = 3,
    innerDiameter = 4,
    edgeDiameter = 5,
    barsLeft = 6,
    barsRight = 7,
    lengthWidth = 8,
    overhangLeft = 9,
    overhangRight = 10,
    weight = 11,
    totalWeight = 12,
    tableEnd = 13
};
/// The head's height below its top rule, page units, before its last line.
constexpr int headDepth = 265;
/// The "ak=" line is left out for the usual values.
constexpr float usualLk = 12;

/// One caption of the head: text `caption` centred between two borders at `depth` below the head's top.
struct HeadCaption {
    int caption;  ///< index among the captions; -1 the millimetre unit, -2 the weight unit, -3 the mesh sizes' unit
    Border from, to;
    int depth;
};

constexpr int millimetres = -1, kilograms = -2, sizeUnit = -3;
constexpr HeadCaption headCaptions[] = {
    {0, designation, number, 117},
    {1, designation, number, 143},
    {2, number, spacing, 117},
    {3, number, spacing, 143},
    {4, spacing, barsLeft, 20},
    {5, barsLeft, lengthWidth, 7},
    {6, barsLeft, lengthWidth, 33},
    {7, spacing, innerDiameter, 95},
    {8, spacing, innerDiameter, 125},
    {9, innerDiameter, edgeDiameter, 95},
    {10, innerDiameter, edgeDiameter, 125},
    {9, edgeDiameter, barsLeft, 95},
    {11, edgeDiameter, barsLeft, 125},
    {12, barsLeft, lengthWidth, 95},
    {18, barsLeft, barsRight, 125},
    {19, barsRight, lengthWidth, 125},
    {13, lengthWidth, overhangLeft, 47},
    {14, lengthWidth, overhangLeft, 73},
    {15, overhangLeft, weight, 20},
    {16, overhangLeft, overhangRight, 70},
    {17, overhangRight, weight, 70},
    {20, weight, totalWeight, 70},
    {21, weight, totalWeight, 250},
    {22, totalWeight, tableEnd, 55},
    {23, totalWeight, tableEnd, 85},
    {millimetres, spacing, innerDiameter, 250},
    {millimetres, innerDiameter, edgeDiameter, 250},
    {millimetres, edgeDiameter, barsLeft, 250},
    {sizeUnit, lengthWidth, overhangLeft, 250},
    {millimetres, overhangLeft, overhangRight, 250},
    {millimetres, overhangRight, weight, 250},
    {kilograms, totalWeight, tableEnd, 250},
};

/// A stroke of the head: from `from` to `to` at `depth`, or a vertical border from `depth` down. Each group's
/// rule runs below its caption.
struct HeadStroke {
    Border from, to;
    int depth;
};
constexpr HeadStroke headRules[] = {
    {barsLeft, lengthWidth, 70},  {spacing, lengthWidth, 90},  {overhangLeft, weight, 70},
    {barsLeft, lengthWidth, 200}, {spacing, weight, 200},
};
/// Borders that run through the whole head, and those that start lower.
constexpr Border fullBorders[] = {designation,  number, spacing,     lengthWidth,
                                  overhangLeft, weight, totalWeight, tableEnd};
constexpr HeadStroke lowBorders[] = {{innerDiameter, innerDiameter, 90},
                                     {edgeDiameter, edgeDiameter, 90},
                                     {barsRight, barsRight, 100},
                                     {overhangRight, overhangRight, 70}};

void setLayer(int layer) {
    koltDxf().g_DxfLayer = layer;
}

bool inDxfExport() {
    return koltDxf().g_DxfMode == 1;
}

/// A bar diameter: its magnitude, with one decimal or as many more as it was written with and `characters` hold,
/// "d" behind it when the file marks it negative; nothing for 0.
QString diameterText(float diameter, int characters) {
    if (diameter == 0)
        return {};
    const QString mark = diameter < 0 ? QStringLiteral("d") : QString();
    const QString written = kolt::distinctDecimal(std::abs(diameter)) + mark;
    // Rounded to the decimals that fit, never fewer than one, so that it does not run into what stands before it.
    QString text = written;
    for (int decimals = int(written.size() - written.indexOf(u'.') - 1 - mark.size()) - 1;
         decimals >= 1 && text.size() > characters; --decimals)
        text = kolt::printedText(kolt::roundedAsWritten(std::abs(diameter), decimals),
                                 "%1." + std::to_string(decimals) + "f") +
               mark;
    return text;
}

/// How far right of its column border a separator of a row's paired values stands.
int separatorOffset(const PageGeometry& page) {
    return page.g_CharWidth / 2;
}

QString countText(int count) {
    return count > 0 ? QString::number(count) : QString();
}

}  // namespace

void CKoltDoc::OutputListMeshTable(int gradeIndex) {
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    const std::vector<bool> used = meshTypesOfGrade(gradeIndex);
    if (!usesListMeshes(used) || m_MeshPositions.empty())
        return;
    koltDxf().g_DxfBlockKind = DxfBlockKind::listMesh;
    if (inDxfExport())
        DxfBeginBlock(0);
    const int start = page.g_CurrentY;
    SetLineWidth(false);
    if (m_Options.m_NeueSeiteGrafik == 1 || kolt::freeLines() < linesForATable)
        ResetDrawingOrigin();
    const QString grade = m_SteelGrades.at(std::size_t(gradeIndex)).name;
    qvx_prt_temp_clear();
    kolt::prtTempText(0, listText(m_aListMeshTexts, tableTitle) + QStringLiteral("  ") +
                             listText(m_aListMeshTexts, secondTitle) + QLatin1Char(' ') + grade);
    if (m_PlanMultiplier > 1)
        kolt::prtTempText(
            0, QStringLiteral("   ") + listText(m_aLanguageTexts, 19) + QString::asprintf("%4i", m_PlanMultiplier));
    m_Sketch.continuationHeading = kolt::prtTempGetLine(255);
    qvx_prt_temp_clear();
    setLayer(textLayer);
    SetTextSize(1);
    SetTextAlignment(1, 1);
    page.g_CurrentY -= LH;
    m_TextBuffer = m_Sketch.continuationHeading;
    DrawText(0, page.g_CurrentY);
    page.g_CurrentY -= page.g_CharHeight / 2;
    PrintTextFile(true, m_aListHeadFile[listMeshFiles]);
    DrawListMeshHead();

    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) {
        const MATTEN_TYP& type = m_MeshTypes.at(std::size_t(sorted.m_Index));
        if (!used.at(std::size_t(sorted.m_Index)))
            continue;
        if (kolt::freeLines() < 2 || page.g_CurrentY - 2 * LH < page.g_PageBottom) {
            ContinuePictureOnNewPage();
            DrawListMeshHead();
        }
        if (type.m_ListenMatte >= 0 && type.m_ListenMatte < int(m_ListMeshTable.size()))
            drawListMeshRow(type, m_ListMeshTable[std::size_t(type.m_ListenMatte)]);
    }
    SetTextSize(1);
    PrintTextFile(true, m_aListTailFile[listMeshFiles]);
    m_Sketch.graphicHeight += std::max(0, start - page.g_CurrentY);
    OutputPicture();
    if (inDxfExport())
        DxfEndBlockAndInsert();
}

void CKoltDoc::drawListMeshRow(const MATTEN_TYP& type, const DOZE& bars) {
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    const auto& border = m_ListenmatteSpalten;
    const int top = page.g_CurrentY;
    const int line1 = top - LH / 8;
    const int line2 = line1 - LH;
    const int nameLine = line1 - LH / 2;
    const auto right = [&](Border column, int y, const QString& text) {
        if (text.isEmpty())
            return;
        SetTextAlignment(3, 1);
        m_TextBuffer = text;
        DrawText(border[std::size_t(column) + 1] - LH / 2, y);
    };
    const auto left = [&](int x, int y, const QString& text) {
        SetTextAlignment(1, 1);
        m_TextBuffer = text;
        DrawText(x, y);
    };

    setLayer(measureLayer);
    SetTextSize(2);
    left(border[0] + LH / 2, nameLine, type.m_Name);
    if (!(bars.ak == 0 && (bars.lk == 0 || bars.lk == usualLk)))
        left(border[0] + LH / 2, line2,
             QString::asprintf("ak=%1.2f, lk=%1.2f", kolt::roundedAsWritten(bars.ak, 2),
                               kolt::roundedAsWritten(bars.lk, 2)));
    right(number, nameLine, QString::asprintf("%i", type.m_AnzahlMatten));
    right(spacing, line1, QString::asprintf("%i", bars.spacingL));
    right(spacing, line2, QString::asprintf("%i", bars.spacingQ));
    // A diameter keeps clear of the separator that opens its column: the dots over and under the row, whose ink
    // ends half a character in, and the "/". The printed characters are a little narrower than they are reckoned,
    // which leaves a gap between the two.
    const int characterWidth = printedCharWidth(page);
    const auto diameterCharacters = [&](Border column, int separatorEnd) {
        const int end = border[std::size_t(column) + 1] - LH / 2;
        return (end - border[std::size_t(column)] - separatorEnd) / characterWidth;
    };
    const int inner = diameterCharacters(innerDiameter, characterWidth / 2);
    const int edge = diameterCharacters(edgeDiameter, separatorOffset(page) + characterWidth);
    right(innerDiameter, line1, diameterText(bars.innerDiameterL, inner));
    right(innerDiameter, line2, diameterText(bars.innerDiameterQ, inner));
    right(edgeDiameter, line1, diameterText(bars.edgeDiameterL, edge));
    right(edgeDiameter, line2, diameterText(bars.edgeDiameterQ, edge));
    right(barsLeft, line1, countText(bars.edgeBarsLeftL));
    right(barsLeft, line2, countText(bars.edgeBarsLeftQ));
    right(barsRight, line1, countText(bars.edgeBarsRightL));
    right(barsRight, line2, countText(bars.edgeBarsRightQ));
    {
        // The mesh sizes print without the millimetre switch: in metres, or inches in an inch list.
        const MillimetreScope metres(m_Options, 0);
        right(lengthWidth, line1, FormatLength(1, inListUnit(type.m_Laenge)).trimmed());
        right(lengthWidth, line2, FormatLength(1, inListUnit(type.m_Breite)).trimmed());
    }
    right(overhangLeft, line1, countText(bars.overhangLeftL));
    right(overhangLeft, line2, countText(bars.overhangLeftQ));
    right(overhangRight, line1, countText(bars.overhangRightL));
    right(overhangRight, line2, countText(bars.overhangRightQ));
    const double factor = m_Options.m_Einheitenfaktor;
    const double areaFactor = factor * factor;
    const double oneMesh = kolt::writtenDecimal(type.m_Breite) * factor *
                           (kolt::writtenDecimal(type.m_Laenge) * factor) * kolt::writtenDecimal(type.m_Gewicht) /
                           areaFactor;
    right(weight, nameLine, FormatNumber(1, oneMesh).trimmed());
    right(totalWeight, nameLine, FormatNumber(1, type.m_AnzahlMatten * oneMesh).trimmed());

    // The separators between the paired values of a row.
    SetTextAlignment(1, 1);
    const auto mark = [&](Border at, int dx, const char* text) {
        for (const int y : {line1, line2}) {
            m_TextBuffer = QString::fromLatin1(text);
            DrawText(border[std::size_t(at)] + dx, y);
        }
    };
    const int sign = separatorOffset(page);
    for (const int y : {top + LH / 4, top - 3 * LH / 4}) {
        m_TextBuffer = QStringLiteral(".");
        DrawText(border[innerDiameter], y);
    }
    mark(edgeDiameter, sign, "/");
    mark(barsLeft, sign, "-");
    mark(barsRight, sign, "/");

    setLayer(shapeLayer);
    PlotTo(PictureEntry::move, border[spacing], top - LH);
    PlotTo(PictureEntry::draw, border[weight], top - LH);
    const int bottom = top - 2 * LH;
    page.g_TableWidth = border[tableEnd];
    setLayer(textLayer);
    for (const Border at :
         {designation, number, spacing, lengthWidth, overhangLeft, overhangRight, weight, totalWeight, tableEnd}) {
        PlotTo(PictureEntry::move, border[std::size_t(at)], top);
        PlotTo(PictureEntry::draw, border[std::size_t(at)], bottom);
    }
    DrawHorizontalLine(bottom);
    page.g_CurrentY = bottom;
}

void CKoltDoc::DrawListMeshHead() {
    PageGeometry& page = koltPage();
    const int LH = page.g_LineHeight;
    const auto& border = m_ListenmatteSpalten;
    page.g_TableWidth = border[tableEnd];
    const int top = page.g_CurrentY - LH;
    const int bottom = top - headDepth - LH;
    DrawHorizontalLine(top);
    setLayer(textLayer);
    SetTextSize(2);
    SetTextAlignment(2, 1);
    for (const HeadCaption& caption : headCaptions) {
        // The mesh sizes print in metres, or inches in an inch list, whatever the millimetre switch.
        m_TextBuffer = caption.caption == millimetres ? listText(m_aListMeshTexts, millimetreUnit)
                       : caption.caption == kilograms ? listText(m_aListMeshTexts, weightUnit)
                       : caption.caption == sizeUnit
                           ? QString::fromLatin1(m_Options.m_Inch != 0 ? "inch" : "m")
                           : listText(m_aListMeshTexts, firstCaption + caption.caption);
        DrawText((border[std::size_t(caption.from)] + border[std::size_t(caption.to)]) / 2, top - caption.depth);
    }
    for (const HeadStroke& rule : headRules) {
        PlotTo(PictureEntry::move, border[std::size_t(rule.from)], top - rule.depth);
        PlotTo(PictureEntry::draw, border[std::size_t(rule.to)], top - rule.depth);
    }
    for (const Border at : fullBorders) {
        PlotTo(PictureEntry::move, border[std::size_t(at)], top);
        PlotTo(PictureEntry::draw, border[std::size_t(at)], bottom);
    }
    for (const HeadStroke& low : lowBorders) {
        PlotTo(PictureEntry::move, border[std::size_t(low.from)], top - low.depth);
        PlotTo(PictureEntry::draw, border[std::size_t(low.from)], bottom);
    }
    DrawHorizontalLine(bottom);
    SetTextAlignment(1, 1);
    page.g_CurrentY = bottom;
}

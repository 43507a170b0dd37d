// The table of the gross steel of meshes: one row per mesh type the cutting uses, printed as text lines
// under the mesh list or drawn as a picture beside the cutting sketch.

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "print/text_cells.h"
#include "qvx/report/c_api.h"
#include "reader/numbers.h"

namespace {

/// Texts of the "Mattenschneideskizze/MeshCutList" section.
constexpr int grossTitle = 1, grossTotal = 7;
constexpr int numberText = 19;

/// The cells of one line of the table, and where the picture puts them.
struct TableLine {
    std::array<QString, 5> cells;
};

/// The columns of the mesh sizes, which print in metres, or inches in an inch list.
constexpr int lengthColumn = 2, widthColumn = 3;

/// A caption line of a mesh size's column: its unit of metres, "m" as the shipped texts write it, names inches in
/// an inch list. The line keeps its width where its blanks allow.
QString sizeCaption(const QString& line, bool inch) {
    if (!inch || line.trimmed() != QLatin1String("m"))
        return line;
    QString inches = QString(line).replace(QLatin1Char('m'), QStringLiteral("inch"));
    while (inches.size() > line.size() && inches.endsWith(QLatin1Char(' ')))
        inches.chop(1);
    return inches;
}

}  // namespace

QString CKoltDoc::grossWeightCell(const MATTEN_TYP& type) const {
    using kolt::writtenDecimal;
    const double weight = type.m_AnzahlMatten * writtenDecimal(type.m_Laenge) * writtenDecimal(type.m_Breite) *
                          writtenDecimal(type.m_Gewicht);
    return kolt::printedHalfUp(weight, column(ColumnTable::meshCut, 4).format.toStdString());
}

void CKoltDoc::DrawListTable(bool graphic, int gradeIndex) {
    PageGeometry& page = koltPage();
    const DxfContext& dxf = koltDxf();
    const bool dxfMode = dxf.g_DxfMode == 1;
    if (!dxfMode)
        page.g_CurrentY = 0;
    const int half = page.g_LineHeight / 2;
    const int offset = -page.g_LineHeight / 6;
    const auto col = [&](int index) -> const ColumnRecord& { return column(ColumnTable::meshCut, index); };
    const int nameWidth = meshNameWidth();

    // The column borders in characters; n is the length of a line.
    const int c1 = col(0).width + 1;
    const int c2 = c1 + col(1).width + 2 + (nameWidth - col(1).width + 1);
    const int c3 = c2 + col(2).width;
    const int c4 = c3 + col(3).width;
    const int n = c4 + col(4).width + 1 + 1;
    page.g_TableWidth = dxfMode ? int(n * dxf.parameters.textHeight1 * 0.8)
                                : (page.g_CharsPerLine > 0 ? n * page.g_UsableWidth / page.g_CharsPerLine : 0);
    const int cw = n > 0 ? page.g_TableWidth / n : 0;
    const std::array<int, 6> x{0, c1 * half + cw / 2, c2 * half + cw / 2, c3 * half + cw / 2, c4 * half + cw / 2,
                               page.g_TableWidth};

    const auto textLine = [&](const TableLine& line) {
        return line.cells[0] + QStringLiteral("  ") + line.cells[1].leftJustified(nameWidth + 1) + line.cells[2] +
               line.cells[3] + line.cells[4] + QLatin1Char(' ');
    };
    const auto drawLine = [&](const TableLine& line) {
        const std::array<std::pair<int, int>, 5> places{std::pair{x[1] - cw, 3}, {x[1] + cw, 1}, {x[3] - cw, 3},
                                                         {x[4] - cw, 3}, {x[5] - cw, 3}};
        for (std::size_t c = 0; c < line.cells.size(); ++c) {
            SetTextAlignment(places[c].second, 1);
            m_TextBuffer = line.cells[c].trimmed();
            DrawText(places[c].first, page.g_CurrentY);
        }
        page.g_CurrentY -= half + page.g_LineHeight;
    };
    const auto captions = [&](QString ColumnRecord::*text) {
        TableLine line;
        for (int c = 0; c < 5; ++c) line.cells[std::size_t(c)] = col(c).*text;
        for (const int size : {lengthColumn, widthColumn})
            line.cells[std::size_t(size)] = sizeCaption(line.cells[std::size_t(size)], m_Options.m_Inch != 0);
        return line;
    };
    const bool twoCaptionLines = m_Columns[int(ColumnTable::meshCut)].twoLines;
    // The title and the captions, at the table's start and on every page it goes on to. In a picture, where
    // the frame starts. The table's texts stand on the text layer whatever the sketch drew last; its lines set
    // their own layer and give this one back.
    const auto head = [&] {
        koltDxf().g_DxfLayer = DxfLayer::text;
        SetTextSize(1);
        SetTextAlignment(1, 1);
        m_TextBuffer = listText(m_aMeshCutTexts, grossTitle);
        if (graphic) {
            DrawText(m_SketchX, page.g_CurrentY);
            page.g_CurrentY -= half + page.g_LineHeight;
        } else {
            kolt::prtUeberText(0, m_TextBuffer, 0, kolt::titleAttribute);
            kolt::endHeading();
        }
        SetTextSize(2);
        m_Drawing.printSwitch = 0;
        SetLineWidth(false);
        const auto captionLine = [&](QString ColumnRecord::*line) {
            if (graphic) {
                drawLine(captions(line));
            } else {
                kolt::prtUeberText(0, textLine(captions(line)));
                kolt::endHeading();
            }
        };
        const int top = page.g_CurrentY - offset;
        if (graphic)
            DrawHorizontalLine(top);
        captionLine(&ColumnRecord::firstLine);
        if (twoCaptionLines)
            captionLine(&ColumnRecord::secondLine);
        if (graphic)
            DrawHorizontalLine(page.g_CurrentY - offset);
        return top;
    };
    // The frame's borders from its top: the outer ones down to `bottom`, the inner ones to `innerBottom`.
    const auto drawBorders = [&](int top, int bottom, int innerBottom) {
        koltDxf().g_DxfLayer = DxfLayer::table;
        for (std::size_t b = 0; b < x.size(); ++b) {
            PlotTo(0, x[b], top);
            PlotTo(1, x[b], b == 0 || b == x.size() - 1 ? bottom : innerBottom);
        }
    };

    int top = head();
    double sum = 0;
    {
        // The mesh sizes print without the millimetre switch: in metres, or inches in an inch list.
        const MillimetreScope metres(m_Options, 0);
        for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) {
            const MATTEN_TYP& type = m_MeshTypes.at(std::size_t(sorted.m_Index));
            if (type.m_AnzahlMatten == 0)
                continue;
            if (graphic && page.g_CurrentY - 2 * page.g_LineHeight < page.g_PageBottom) {
                drawBorders(top, page.g_CurrentY - offset, page.g_CurrentY - offset);
                OutputPicture();
                ResetDrawingOrigin();
                if (dxfMode) {
                    DxfEndBlockAndInsert();
                    DxfBeginBlock(0);
                }
                top = head();
            }
            SetTextSize(2);
            TableLine line;
            line.cells[0] = kolt::formattedNumber(type.m_AnzahlMatten, col(0).format);
            line.cells[1] = type.m_Name;
            line.cells[lengthColumn] = FormatLength(col(lengthColumn).width, inListUnit(type.m_Laenge));
            line.cells[widthColumn] = FormatLength(col(widthColumn).width, inListUnit(type.m_Breite));
            line.cells[4] = grossWeightCell(type);
            sum += kolt::leadingDouble(line.cells[4]);
            if (graphic) {
                drawLine(line);
                DrawHorizontalLine(page.g_CurrentY - offset);
            } else {
                kolt::prtText(0, textLine(line));
                kolt::endLine();
            }
        }
    }
    const int rowsEnd = page.g_CurrentY - offset;

    if (sum > 0) {
        if (gradeIndex >= 0 && gradeIndex < int(m_SteelGrades.size()))
            m_SteelGrades[std::size_t(gradeIndex)].grossWeight = sum;
        const QString& total = listText(m_aMeshCutTexts, grossTotal);
        const QString& number = listText(m_aSteelListTexts, numberText);
        if (graphic) {
            SetTextAlignment(1, 1);
            m_TextBuffer = total;
            DrawText(0, page.g_CurrentY);
            SetTextAlignment(3, 1);
            m_TextBuffer = FormatNumber(13, sum).trimmed();
            DrawText(x[5] - cw, page.g_CurrentY);
            page.g_CurrentY -= half + page.g_LineHeight;
            if (m_PlanMultiplier > 1) {
                SetTextAlignment(1, 1);
                m_TextBuffer = number + kolt::printedText(m_PlanMultiplier, "%4i");
                DrawText(0, page.g_CurrentY);
                SetTextAlignment(3, 1);
                m_TextBuffer = FormatNumber(13, sum * m_PlanMultiplier).trimmed();
                DrawText(x[5] - cw, page.g_CurrentY);
                page.g_CurrentY -= half + page.g_LineHeight;
            }
        } else {
            kolt::printRun(QLatin1Char('-'), n - 2);
            kolt::endLine();
            kolt::prtText(0, total);
            kolt::printBlanks(n - int(total.size()) - 15);
            PrintNumber(13, sum);
            kolt::endLine();
            kolt::printRun(QLatin1Char('-'), n - 2);
            kolt::endLine();
            if (m_PlanMultiplier > 1) {
                kolt::prtText(0, number + kolt::printedText(m_PlanMultiplier, "%4i"));
                kolt::printBlanks(n - int(number.size()) - 19);
                PrintNumber(13, sum * m_PlanMultiplier);
                kolt::endLine();
                kolt::printRun(QLatin1Char('-'), n - 2);
                kolt::endLine();
            }
        }
    }
    if (graphic) {
        const int bottom = page.g_CurrentY - offset;
        DrawHorizontalLine(bottom);
        drawBorders(top, bottom, rowsEnd);
        OutputPicture();
        if (dxfMode)
            DxfEndBlockAndInsert();
    }
    m_Drawing.printSwitch = 1;
}

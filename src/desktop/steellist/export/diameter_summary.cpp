// The project total by diameter: per bar steel grade of the project one row per plan and one column per bar
// type with the weights, the column sums and the total.

#include "export/diameter_summary.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "export/summary_drawing.h"
#include "print/page_geometry.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"
#include "settings/module_settings.h"

using kolt::summary::Align;

namespace {

constexpr int dxfCellMargin = 50;

DiameterSummaryLayout diameterLayout(const KoltDiameterSummary& settings, std::size_t barTypes) {
    DiameterSummaryLayout layout;
    layout.borders.push_back(settings.planWidth);
    for (std::size_t at = 0; at < barTypes; ++at)
        layout.borders.push_back(layout.borders.back() + settings.diameterWidth);
    layout.step = kolt::summary::textMargin();
    layout.columnSums.assign(barTypes, 0);
    return layout;
}

/// The lowest height of a row before the table goes on in a new part.
int lowestRowHeight(int tableWidth) {
    const PageGeometry& page = koltPage();
    const int usableWidth = page.g_UsableWidth, usableHeight = page.g_UsableHeight;
    if (kolt::summary::drawingDxf())
        return -usableHeight;
    if (usableWidth < usableHeight)
        return 2 * page.g_LineHeight - std::min(usableWidth, tableWidth);
    return 5 * page.g_LineHeight - std::min(usableHeight, tableWidth);
}

}  // namespace

void CKoltDoc::DrawProjectTotalHead(bool closeOnly, DiameterSummaryLayout& layout) {
    PageGeometry& page = koltPage();
    const KoltDiameterSummary& settings = koltDiameterSummary();
    const int s = layout.step;
    const std::vector<int>& b = layout.borders;
    if (page.g_CurrentY < 0) {
        page.g_CurrentY -= s;
        DrawHorizontalLine(page.g_CurrentY);
        kolt::summary::frameLine(*this, 0, layout.frameTop, page.g_CurrentY);
        kolt::summary::frameLine(*this, layout.width(), layout.frameTop, page.g_CurrentY);
        for (std::size_t at = 0; at + 1 < b.size(); ++at)
            kolt::summary::frameLine(*this, b[at], layout.underTitle, page.g_CurrentY);
    }
    if (closeOnly)
        return;
    OutputPicture();
    if (kolt::summary::drawingDxf()) {
        DxfEndBlockAndInsert();
        DxfBeginBlock(0);
    }
    page.g_CurrentY = 0;
    layout.frameTop = 0;
    DrawHorizontalLine(page.g_CurrentY);
    page.g_CurrentY -= page.g_LineHeight;
    SetTextSize(1);
    const int titleAt = b.size() > 1 ? b[b.size() - 2] / 2 : 0;
    kolt::summary::placeText(*this, layout.title, titleAt, page.g_CurrentY, Align::centre);
    page.g_CurrentY -= s;
    layout.underTitle = page.g_CurrentY;
    DrawHorizontalLine(page.g_CurrentY);
    page.g_CurrentY -= page.g_CharHeight;
    SetTextSize(2);
    kolt::summary::placeText(*this, settings.planCaption, s, page.g_CurrentY, Align::left);
    koltDxf().g_DxfLayer = DxfLayer::text;
    for (std::size_t at = 0; at + 1 < b.size() && at < m_BarTypes.size(); ++at)
        kolt::summary::placeText(*this, settings.diameterSign + m_BarTypes[at].m_Text.trimmed(), (b[at] + b[at + 1]) / 2,
                                 page.g_CurrentY, Align::centre);
    page.g_CurrentY -= s;
    DrawHorizontalLine(page.g_CurrentY);
}

void CKoltDoc::OutputProjectTotalByDiameter() {
    const KoltDiameterSummary& settings = koltDiameterSummary();
    PageGeometry& page = koltPage();
    DxfContext& dxf = koltDxf();
    kolt::summary::startTable(*this);
    dxf.g_DxfBlockKind = DxfBlockKind::projectTotal;
    const std::string format = "%." + std::to_string(settings.weightDecimals()) + "f";
    std::vector<SUM_DIM> rows = m_SumDimRows;
    if (m_SortProjects == 1)
        kolt::shellSort(rows, [](const SUM_DIM& a, const SUM_DIM& b) { return a.label > b.label; });
    DiameterSummaryLayout layout = diameterLayout(settings, m_BarTypes.size());
    const std::vector<int>& b = layout.borders;
    const int a = layout.step;
    page.g_TableWidth = layout.width();
    const int lowest = lowestRowHeight(layout.width());
    if (kolt::summary::drawingDxf())
        dxf.parameters.distanceX = layout.width() + dxfCellMargin;
    // Places each weight above 0 right-aligned in its column; the weights as printed, 0 where none is.
    const auto placeWeights = [&](const std::vector<double>& weights) {
        std::vector<double> shown(layout.columnSums.size(), 0.0);
        for (std::size_t at = 0; at < weights.size() && at < shown.size(); ++at) {
            if (!(weights[at] > 0))
                continue;
            const QString text = kolt::printedText(weights[at], format);
            shown[at] = kolt::leadingDouble(text);
            kolt::summary::placeText(*this, text, b[at + 1] - a, page.g_CurrentY, Align::right);
        }
        return shown;
    };

    for (const MATERIAL_TYP& grade : m_ProjectSteelGrades) {
        if (grade.kind != 1)
            continue;
        SetTextSize(1);
        dxf.g_DxfLayer = DxfLayer::text;
        layout.title = settings.header + QLatin1Char(' ') + grade.name;
        std::fill(layout.columnSums.begin(), layout.columnSums.end(), 0.0);
        if (kolt::summary::drawingDxf())
            DxfBeginBlock(1);
        page.g_CurrentY = 0;
        DrawProjectTotalHead(false, layout);
        for (const SUM_DIM& row : rows) {
            if (row.grade != grade.name)
                continue;
            if (page.g_CurrentY < lowest)
                DrawProjectTotalHead(false, layout);
            page.g_CurrentY -= page.g_CharHeight;
            dxf.g_DxfLayer = DxfLayer::text;
            kolt::summary::placeText(*this, row.label, a, page.g_CurrentY, Align::left);
            dxf.g_DxfLayer = DxfLayer::measure;
            const std::vector<double> shown = placeWeights(row.weights);
            for (std::size_t at = 0; at < shown.size(); ++at)
                layout.columnSums[at] += shown[at];
        }
        DrawProjectTotalHead(true, layout);

        const int sumsTop = page.g_CurrentY;
        page.g_CurrentY -= page.g_CharHeight;
        dxf.g_DxfLayer = DxfLayer::text;
        kolt::summary::placeText(*this, settings.sumsCaption, a, page.g_CurrentY, Align::left);
        dxf.g_DxfLayer = DxfLayer::measure;
        const std::vector<double> sums = placeWeights(layout.columnSums);
        const double total = std::accumulate(sums.begin(), sums.end(), 0.0);
        page.g_CurrentY -= a;
        DrawHorizontalLine(page.g_CurrentY);
        for (const int border : b)
            kolt::summary::frameLine(*this, border, sumsTop, page.g_CurrentY);

        page.g_CurrentY -= page.g_CharHeight;
        dxf.g_DxfLayer = DxfLayer::text;
        kolt::summary::placeText(*this, settings.totalCaption, a, page.g_CurrentY, Align::left);
        dxf.g_DxfLayer = DxfLayer::measure;
        kolt::summary::placeText(*this, kolt::printedText(total, format), b.front() + a, page.g_CurrentY, Align::left);
        page.g_CurrentY -= a;
        DrawHorizontalLine(page.g_CurrentY);
        kolt::summary::frameLine(*this, 0, sumsTop, page.g_CurrentY);
        kolt::summary::frameLine(*this, layout.width(), sumsTop, page.g_CurrentY);
        if (kolt::summary::drawingDxf())
            DxfEndBlockAndInsert();
        OutputPicture();
    }
}

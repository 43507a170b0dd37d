// The spacer table: the spacer types with their counts, beside the support stirrups with count and height.

#include <algorithm>
#include <array>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "export/summary_drawing.h"
#include "print/page_geometry.h"
#include "reader/numbers.h"
#include "settings/options.h"

using kolt::summary::Align;

namespace {

constexpr int newPageAfterwards = 4;  ///< bit of `g_SummeBiegeListe`

/// The borders x0 to x5: type, pieces, stirrup count, stirrup height, comment.
std::array<int, 6> countBorders(const KoltModuleOptions& module) {
    const auto& width = module.summaryWidths;
    const int pieces = width[5], type = width[6], height = width[8], comment = width[9];
    const int x3 = type + 2 * pieces;
    return {0, type, type + pieces, x3, x3 + height, x3 + height + comment};
}

}  // namespace

void CKoltDoc::OutputCountTable() {
    using kolt::summary::placeText;
    const KoltModuleOptions& module = koltModuleOptions();
    PageGeometry& page = koltPage();
    kolt::summary::startTable(*this);
    SetTextSize(2);
    koltDxf().g_DxfBlockKind = DxfBlockKind::summary;
    const auto x = countBorders(module);
    page.g_TableWidth = x[5];
    const int a = kolt::summary::textMargin();
    const int lineH = page.g_LineHeight;
    const auto spacers = std::count_if(m_SpacerTypes.begin(), m_SpacerTypes.end(),
                                       [](const ABST_TYP& type) { return type.m_Anzahl > 0; });
    const auto stirrups = std::count_if(m_SupportTypes.begin(), m_SupportTypes.end(),
                                        [](const STUETZ_TYP& type) { return type.count > 0; });
    const bool begun = (spacers > 0 || stirrups > 0) && kolt::summary::drawingDxf();
    if (begun)
        DxfBeginBlock(0);
    if (spacers > 0 || stirrups > 0) {
        if (page.g_CurrentY - (int(std::max(spacers, stirrups)) + 8) * lineH < page.g_PageBottom)
            kolt::summary::newPage(*this);
        else
            page.g_CurrentY -= 2 * lineH;
        const auto caption = [&](int key) { return listText(m_aSumBendTexts, key); };
        const int start = page.g_CurrentY;
        const int y0 = start + a;
        placeText(*this, caption(SumBendText::spacer), x[2] / 2, start - lineH, Align::centre);
        placeText(*this, caption(SumBendText::stirrup), (x[2] + x[4]) / 2, start - lineH, Align::centre);
        placeText(*this, caption(SumBendText::comment), x[4] + a, start - lineH, Align::left);
        const int y1 = start - 2 * lineH;
        placeText(*this, caption(SumBendText::spacerType), a, y1 - lineH, Align::left);
        placeText(*this, caption(SumBendText::spacerCount), x[2] - a, y1 - lineH, Align::right);
        placeText(*this, caption(SumBendText::spacerCount), x[3] - a, y1 - lineH, Align::right);
        placeText(*this, caption(SumBendText::stirrupHeight), x[4] - a, y1 - lineH, Align::right);
        const int y2 = y1 - lineH - lineH / 2;

        int left = y2;
        for (const ABST_TYP& type : m_SpacerTypes) {
            if (type.m_Anzahl <= 0)
                continue;
            left -= lineH;
            placeText(*this, type.m_Name, a, left, Align::left);
            placeText(*this, QString::number(type.m_Anzahl), x[2] - a, left, Align::right);
        }
        int right = y2;
        for (const STUETZ_TYP& stirrup : m_SupportTypes) {
            if (stirrup.count <= 0)
                continue;
            right -= lineH;
            placeText(*this, QString::number(stirrup.count), x[3] - a, right, Align::right);
            placeText(*this, kolt::printedText(stirrup.height * 100.0, "%1.1f"), x[4] - a, right, Align::right);
        }
        const int y3 = std::min(left, right) - a;

        for (const int y : {y0, y1, y2, y3})
            DrawHorizontalLine(y);
        for (const int border : {x[0], x[2], x[4], x[5]})
            kolt::summary::frameLine(*this, border, y0, y3);
        for (const int border : {x[1], x[3]})
            kolt::summary::frameLine(*this, border, y1, y3);
        page.g_CurrentY = y3;
        OutputPicture();
    }
    PrintRemarks(2);
    if (begun)
        DxfEndBlockAndInsert();
    if (module.g_SummeBiegeListe & newPageAfterwards)
        kolt::summary::newPage(*this);
}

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

/// The height of a support stirrup as the table prints it, in centimetres.
QString stirrupHeight(const STUETZ_TYP& stirrup) {
    return kolt::printedText(stirrup.height * 100.0, "%1.1f");
}

/// The characters of the widest of `texts`.
int widest(const QStringList& texts) {
    int characters = 0;
    for (const QString& text : texts)
        characters = std::max(characters, int(text.size()));
    return characters;
}

/// The texts of each column: the types and their counts, the stirrups' counts and heights, each under its caption,
/// and the comment's caption.
std::array<QStringList, 5> columnTexts(const std::vector<ABST_TYP>& spacers, const std::vector<STUETZ_TYP>& stirrups,
                                       const std::vector<QString>& captions) {
    const auto caption = [&](int key) { return CKoltDoc::listText(captions, key); };
    std::array<QStringList, 5> texts{
        QStringList{caption(SumBendText::spacerType)}, QStringList{caption(SumBendText::spacerCount)},
        QStringList{caption(SumBendText::spacerCount)}, QStringList{caption(SumBendText::stirrupHeight)},
        QStringList{caption(SumBendText::comment)}};
    for (const ABST_TYP& type : spacers) {
        if (type.m_Anzahl > 0) {
            texts[0] << type.m_Name;
            texts[1] << QString::number(type.m_Anzahl);
        }
    }
    for (const STUETZ_TYP& stirrup : stirrups) {
        if (stirrup.count > 0) {
            texts[2] << QString::number(stirrup.count);
            texts[3] << stirrupHeight(stirrup);
        }
    }
    return texts;
}

/// The borders x0 to x5: type, pieces, stirrup count, stirrup height, comment. Each column is as wide as its setting
/// or as its widest text, `texts` of it, needs; the second column of the spacers' and of the stirrups' pair widens
/// further where the pair's caption, of `pairCaptions`, needs it. The columns after a widened one move right.
std::array<int, 6> countBorders(const KoltModuleOptions& module, const std::array<QStringList, 5>& texts,
                                const std::array<QString, 2>& pairCaptions, int margin) {
    const auto& width = module.summaryWidths;
    const std::array<int, 5> shipped{width[6], width[5], width[5], width[8], width[9]};
    std::array<int, 5> widths{};
    for (std::size_t column = 0; column < shipped.size(); ++column)
        widths[column] = kolt::summary::columnWidthFor(shipped[column], widest(texts[column]), margin);
    for (const std::size_t pair : {0u, 1u}) {
        const std::size_t first = 2 * pair;
        const int both = widths[first] + widths[first + 1];
        widths[first + 1] += kolt::summary::centredWidthFor(both, int(pairCaptions[pair].size())) - both;
    }
    std::array<int, 6> borders{};
    for (std::size_t column = 0; column < widths.size(); ++column)
        borders[column + 1] = borders[column] + widths[column];
    return borders;
}

}  // namespace

void CKoltDoc::OutputCountTable() {
    using kolt::summary::placeText;
    const KoltModuleOptions& module = koltModuleOptions();
    PageGeometry& page = koltPage();
    kolt::summary::startTable(*this);
    SetTextSize(2);
    koltDxf().g_DxfBlockKind = DxfBlockKind::summary;
    const int a = kolt::summary::textMargin();
    const int lineH = page.g_LineHeight;
    const auto caption = [&](int key) { return listText(m_aSumBendTexts, key); };
    const auto x = countBorders(module, columnTexts(m_SpacerTypes, m_SupportTypes, m_aSumBendTexts),
                                {caption(SumBendText::spacer), caption(SumBendText::stirrup)}, a);
    page.g_TableWidth = x[5];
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
            placeText(*this, stirrupHeight(stirrup), x[4] - a, right, Align::right);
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

// The page of the printed lists.

#include "print/page_geometry.h"

#include <cmath>

PageGeometry& koltPage() {
    static PageGeometry page;
    return page;
}

int printedCharWidth(const PageGeometry& page) {
    return charWidthAt(page.g_CharHeight);
}

int charWidthAt(int height) {
    // The fixed-pitch fonts the report prints in advance by six tenths of their height, a little more than the
    // pictures' texts take up.
    constexpr double advance = 0.6;
    return int(std::ceil(advance * height));
}

int widthHolding(int characters, int charWidth) {
    return (characters + 1) * charWidth;
}

void applyPageMeasures(PageGeometry& page, const PageMeasures& measures, float sizeFactor1, float sizeFactor2) {
    const QRectF& area = measures.area;
    page.g_CharsPerLine = measures.columns - 1;
    page.g_LinesPerPage = measures.lines;
    page.g_LineHeight = int(measures.lineHeightMM * 10);
    const double proportion = area.right() != 0 ? area.height() / area.right() : 0;
    page.g_LineUnit = proportion != 0 ? int(page.g_LineHeight / proportion) : 0;
    page.g_CharHeight = int(float(page.g_LineHeight) * sizeFactor2);
    page.g_CharWidth = int(float(page.g_LineUnit) * sizeFactor2);
    page.g_ColumnScale = sizeFactor1 * float(measures.pointSize) * 0.125f * sizeFactor2;
    page.g_UsableWidth = int(area.width() * 10);
    page.g_UsableHeight = int(area.height() * 10);
}

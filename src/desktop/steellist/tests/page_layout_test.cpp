#include <gtest/gtest.h>

#include <QFontInfo>

#include "document/kolt_doc.h"
#include "print/page_geometry.h"
#include "qvx/t/page_layout.h"

namespace {

// Without a printer and a page layout in the defaults files the page is the default layout's, printed in
// the default printer font: DejaVu Sans Mono 10. The figures depend on that font being installed.
TEST(PageLayout, TheDefaultPageInTheDefaultFont) {
    const QFont font = QVX_T_PageLayout::getPrinterFont();
    if (QFontInfo(font).family() != QLatin1String("DejaVu Sans Mono") || font.pointSize() != 10)
        GTEST_SKIP() << "the page figures are those of DejaVu Sans Mono 10";
    CKoltDoc document;
    document.InitPageLayout();
    const PageGeometry& page = koltPage();
    // A 180 x 262.5 mm usable area of 80 columns and 66 lines of 4.5 mm.
    EXPECT_EQ(page.g_CharsPerLine, 79);
    EXPECT_EQ(page.g_LinesPerPage, 66);
    EXPECT_EQ(page.g_LineHeight, 45);
    EXPECT_EQ(page.g_LineUnit, 34);
    EXPECT_EQ(page.g_CharHeight, 31);  // with the text-size factor 0.7
    EXPECT_EQ(page.g_CharWidth, 23);
    EXPECT_FLOAT_EQ(page.g_ColumnScale, 0.875f);
    EXPECT_EQ(page.g_UsableWidth, 1800);
    EXPECT_EQ(page.g_UsableHeight, 2625);
}

}  // namespace

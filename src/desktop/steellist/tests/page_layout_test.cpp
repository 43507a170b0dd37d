#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QFontInfo>
#include <QTemporaryDir>

#include "document/kolt_doc.h"
#include "print/page_geometry.h"
#include "qvx/t/defaults_file.h"
#include "qvx/t/environment.h"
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

// A printer font set in pixels, as "Liberation Mono,-1,16,..." in the defaults file, has no point size of its own:
// the tables' columns were scaled by its -1 points, below zero, and stood left of each other. They are scaled by the
// points it shows in, as a font of that size in points would be.
TEST(PageLayout, APrinterFontSetInPixelsScalesTheColumnsByThePointsItShowsIn) {
    QTemporaryDir project;
    CloseQuorvexDef();
    GetQuorvex()->setProjectFolder(project.path());
    QFile defaults(project.filePath(QStringLiteral("quorvex.def")));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write("[PageLayout]\nPrinterFont=Liberation Mono,-1,16,5,50,0,0,0,0,0\n");
    defaults.close();
    const QFont font = QVX_T_PageLayout::getPrinterFont();
    ASSERT_LT(font.pointSize(), 0);
    CKoltDoc document;
    document.InitPageLayout();
    const float columnScale = koltPage().g_ColumnScale;
    CloseQuorvexDef();
    GetQuorvex()->setProjectFolder(QString());
    // 0.875 for 10 points, with the list's size factors of 1 and 0.7.
    EXPECT_FLOAT_EQ(columnScale, float(std::lround(QFontInfo(font).pointSizeF())) * 0.125f * 0.7f);
    EXPECT_GT(columnScale, 0);
}

}  // namespace

/*
 * Checks the settings behind a printed page's head: frame type, page numbers, heading lines and
 * text height. Free functions change a PrintLayout, and the tests read the result back through its
 * getters. Flags decide the frame, a module's page label may change them for a while, and drawing
 * the head on screen updates the text height. Most layouts here have no document, which these
 * settings do not need.
 */
#include "pgrview/print_layout.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

#include "pgrview/pgr_doc.h"
#include "qvx/qt/painter.h"
#include "qvx/t/page_layout.h"

namespace {

using Type = QVX_G_LayoutStructure::BoundaryType;

// Several frame bits may be set at once, and their precedence decides. 0x7003 holds both 0x2000
// and 0x4000 and gives HeadBox, so 0x2000 wins; 0x13003 adds 0x10000 to 0x3003 and gives Ztvk.
TEST(PageHead, TypeFollowsTheFirstMatchingFlag) {
    const struct {
        int flags;
        Type type;
    } rows[] = {
        {0x13003, Type::Ztvk},     {0x3003, Type::HeadBox},   {0x1003, Type::NoLines},
        {0x5003, Type::FullFrame}, {0x7003, Type::HeadBox},   {0x21003, Type::ZtvIng},
    };
    // One layout serves all rows, so the type must follow each new set of flags and keep nothing
    // of the row before.
    PrintLayout print(nullptr, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        setPrintFlags(print, row.flags);
        EXPECT_EQ(print.flags(), row.flags);
        EXPECT_EQ(print.pageHead().getType(), row.type);
    }
}

TEST(PageHead, ReportWindowsSetTheirFlagsAndTitle) {
    PgrDoc document;
    PrintLayout print(&document, nullptr);
    // The mask demands both bits, 0x1000 and 0x2, and leaves the others open.
    EXPECT_EQ(print.flags() & 0x1002, 0x1002);
    EXPECT_EQ(print.headTextHeight(), 3.0);
}

TEST(PageHead, PageNumberLabelSwitchesTheZtvkFrame) {
    PrintLayout print(nullptr, nullptr);
    setPrintFlags(print, 0x3003);
    // The value 3 adds 0x10000 to the window's flags: 0x3003 becomes 0x13003. The addition is
    // temporary, as the next label or a clear takes it away.
    setPageNumberLabel(print, QString(), 3);
    EXPECT_EQ(print.flags(), 0x13003);
    EXPECT_EQ(print.pageHead().getType(), Type::Ztvk);
    setPageNumberLabel(print, QStringLiteral("Sheet"), 0);
    EXPECT_EQ(print.flags(), 0x3003) << "the next module's label starts from the window's flags";
    setPageNumberLabel(print, QString(), 2);
    clearPageNumberLabel(print);
    EXPECT_EQ(print.flags(), 0x3003) << "a module without a label prints with the window's head";
    EXPECT_EQ(print.pageHead().getType(), Type::HeadBox);

    // Here 0x10000 belongs to the window's own flags, so a label must not remove it; the layout
    // has to tell it from a bit that a label added.
    setPrintFlags(print, 0x11003);
    setPageNumberLabel(print, QStringLiteral("Sheet"), 0);
    EXPECT_EQ(print.flags(), 0x11003) << "a ZTV-K frame stays while the flags hold it";

    setPrintFlags(print, 0x1003);
    setPageNumberLabel(print, QStringLiteral("Sheet"), 0);
    EXPECT_EQ(print.flags(), 0x1003);
    EXPECT_EQ(print.pageHead().getType(), Type::NoLines);
}

TEST(PageHead, PrintedNumbersCountFromThePageOffset) {
    PrintLayout print(nullptr, nullptr);
    ASSERT_NE(print.pageLayout(), nullptr);
    print.pageLayout()->setPageOffset(5);
    // Printed number = index + offset - 1, so page 1 with offset 5 prints 5; pageIndex is the
    // inverse, 5 - 5 + 1 = 1.
    EXPECT_EQ(printedNumber(print, 1), 5);
    EXPECT_EQ(pageIndex(print, 5), 1);
    print.pageLayout()->setPageOffset(1);
    EXPECT_EQ(printedNumber(print, 7), 7);
}

TEST(PageHead, HeadingLinesReachTheTextPrintingAndThePageHead) {
    PrintLayout print(nullptr, nullptr);
    addHeadingLine(print, QStringLiteral("Beam 1"));
    addHeadingLine(print, QStringLiteral("Span 2"));
    // Each heading line is kept in two places, and adding or clearing must change both together.
    EXPECT_EQ(print.getKopfZeilen(), (QStringList{QStringLiteral("Beam 1"), QStringLiteral("Span 2")}));
    EXPECT_EQ(print.headingTexts().size(), 2u);
    clearHeadingLines(print);
    EXPECT_EQ(print.countKopfZeilen(), 0);
    EXPECT_TRUE(print.headingTexts().empty());
}

TEST(PageHead, NameModuleAndDateLines) {
    PrintLayout print(nullptr, nullptr);
    setNameLine(print, QStringLiteral("Bridge"));
    setModuleLine(print, QStringLiteral("BEAM"));
    setDate(print, QStringLiteral("29.12.2026"));
    EXPECT_EQ(print.getNameZeile(), QStringLiteral("Bridge"));
    EXPECT_EQ(print.getModulZeile(), QStringLiteral("BEAM"));
    EXPECT_EQ(print.getDateString(), QStringLiteral("29.12.2026"));
}

TEST(PageHead, ScreenHeadTextHeightFollowsTheFixedFont) {
    const struct {
        int points;
        // The height grows by 0.39 mm a point, as from 2.39 at 7 points to 2.78 at 8.
        double mm;
    } rows[] = {{7, 2.39}, {8, 2.78}, {9, 3.17}, {10, 3.56}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.points);
        PrintLayout print(nullptr, nullptr);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(row.points);
        print.setFixedFont(font);
        QImage sheet(800, 1100, QImage::Format_RGB32);
        QVX_QT_Painter painter(&sheet);
        drawPageHead(print, painter, 1);
        EXPECT_DOUBLE_EQ(print.headTextHeight(), row.mm);
    }
}

TEST(PageHead, PrintingKeepsTheLastScreenHeight) {
    PrintLayout print(nullptr, nullptr);
    QImage sheet(800, 1100, QImage::Format_RGB32);
    QVX_QT_Painter painter(&sheet);
    painter.setPrinting(true);
    drawPageHead(print, painter, 1);
    // No screen drawing came before, so the height is still the 3.0 a layout starts with.
    EXPECT_EQ(print.headTextHeight(), 3.0);
}

}  // namespace

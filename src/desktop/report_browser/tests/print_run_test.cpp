/*
 * Checks the arithmetic of a print run: which pages share a sheet, which range is preselected, and
 * which output names mean RTF.
 */
#include "pgrview/print_run.h"

#include <gtest/gtest.h>

namespace {

// Resulting pages are indexes from 1: page 7 of a report numbered from 5 gives 7 - 5 + 1 = 3. A
// sheet the range cannot fill is incomplete, as when 9 is the last page and two are wanted.
TEST(PrintRun, ASheetTakesItsPagesInThePrintersOrderWithinTheRange) {
    struct Case {
        SheetRequest request;
        std::vector<int> pages;
        bool complete;
    };
    const Case cases[] = {
        {{3, 1, 1, 1, 9, true}, {3}, true},
        {{3, 1, 2, 1, 9, true}, {3, 4}, true},
        {{4, 1, 2, 1, 9, false}, {4, 3}, true},
        {{9, 1, 2, 1, 9, true}, {9}, false},
        {{7, 5, 2, 5, 9, true}, {3, 4}, true},
        {{10, 1, 1, 1, 9, true}, {}, false},
    };
    for (const Case& c : cases) {
        const SheetPages sheet = pagesOfSheet(c.request);
        EXPECT_EQ(sheet.pages, c.pages) << "page " << c.request.currentPage;
        EXPECT_EQ(sheet.complete, c.complete) << "page " << c.request.currentPage;
    }
}

TEST(PrintRun, TheOwnPrintCommandPreselectsTheCurrentPageUnlessAllAreWanted) {
    EXPECT_EQ(preselectedPrintRange(1, false), 3);
    EXPECT_EQ(preselectedPrintRange(1, true), 0);
    EXPECT_EQ(preselectedPrintRange(5, false), 0) << "the PDF export prints all pages";
}

TEST(PrintRun, AnRtfExtensionInAnyCaseMakesAnRtfDocument) {
    EXPECT_TRUE(isRtfOutput("/out/out.RTF"));
    EXPECT_TRUE(isRtfOutput("out.rtf"));
    EXPECT_FALSE(isRtfOutput("out.pdf"));
    // Without a dot, "rtf" is a base name, not an extension.
    EXPECT_FALSE(isRtfOutput("rtf"));
    EXPECT_FALSE(isRtfOutput(""));
}

}  // namespace

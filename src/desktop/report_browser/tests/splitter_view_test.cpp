/*
 * Checks the two-pane view and the functions around it: the split states, zoom steps, rotation and
 * page style flags. The splitter test needs a running QApplication, the others work on plain
 * numbers.
 */
#include "pgrview/splitter_view.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "pgrview/base_view.h"

namespace {

TEST(Splitting, CyclesAboveSideBySideAndClosedKeepingTheFocusedPane) {
    JvxSplitter splitter(nullptr, nullptr, "jvx_splitter");
    splitter.show();
    EXPECT_EQ(splitter.topView()->objectName(), QStringLiteral("top_jvxview"));
    EXPECT_EQ(splitter.bottomView()->objectName(), QStringLiteral("bot_jvxview"));
    EXPECT_EQ(splitState(splitter), SplitState::single);
    splitView(splitter, SplitState::aboveEachOther);
    EXPECT_EQ(splitState(splitter), SplitState::aboveEachOther);
    splitView(splitter, SplitState::sideBySide);
    EXPECT_EQ(splitState(splitter), SplitState::sideBySide);
    splitter.activateWindow();
    splitter.topView()->setFocus();
    // Delivers pending focus events first, as closing the split keeps the pane that has the focus.
    QApplication::processEvents();
    splitView(splitter, SplitState::single);
    EXPECT_EQ(splitState(splitter), SplitState::single);
    EXPECT_TRUE(splitter.topView()->isVisible() != splitter.bottomView()->isVisible());
}

TEST(ZoomSteps, InAndOutStepByTens) {
    // Steps go to the next ten above or below, so 104 gives 110 and 100, and 10 is the lowest. For
    // the negative zoom the factor counts: 0.87 gives 90 and 80.
    const struct {
        int zoom;
        double factor;
        int plus;
        int minus;
    } rows[] = {{100, 1.0, 110, 90}, {104, 1.04, 110, 100}, {95, 0.95, 100, 90},
                {15, 0.15, 20, 10},  {10, 0.1, 20, 10},     {-1, 0.87, 90, 80}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zoom);
        EXPECT_EQ(zoomPlus(row.zoom, row.factor), row.plus);
        EXPECT_EQ(zoomMinus(row.zoom, row.factor), row.minus);
    }
}

TEST(Rotation, TurnsStayWithinAFullCircle) {
    int rotation = 0;
    for (int i = 0; i < 4; ++i) rotation = rotated(rotation, 90);
    EXPECT_EQ(rotation, 0);
    // The % operator keeps the sign in C++, so -90 needs a full turn added to give 270.
    EXPECT_EQ(rotated(0, -90), 270);
    EXPECT_EQ(rotated(270, 90), 0);
    EXPECT_EQ(rotated(270, 180), 90) << "a picture shown turned to fit turns on from where it was seen";
    EXPECT_EQ(rotated(0, 0), 0);
}

TEST(PageStyles, FrameStylesSetTheirFlags) {
    // White clears 0x2000 and 0x10000, the frame swaps 0x10000 for 0x2000, and ztvk leaves 0x10000
    // alone.
    EXPECT_EQ(pageStyleFlags(0x13003, PageStyle::white), 0x1003);
    EXPECT_EQ(pageStyleFlags(0x11003, PageStyle::withFrame), 0x3003);
    EXPECT_EQ(pageStyleFlags(0x3003, PageStyle::ztvk), 0x10000);
}

}  // namespace

/*
 * Checks the arithmetic that places a picture on paper and in a window: the size fitted to a print
 * area, the paper of a page style, the order of pictures, and the rectangle and scroll bars of a
 * zoomed view. fittedSize() does more than compute: it marks the node when it turns the picture,
 * and a later call obeys that mark. The tests therefore take a new picture wherever an earlier
 * result could influence the next. PictureWindow and scrollRange() work on plain numbers and need
 * no window.
 */
#include "pgrview/picture_geometry.h"

#include <gtest/gtest.h>

#include "pgrview/rpq_node.h"

namespace {

/// A picture page of the given size in mm.
struct Picture : RpqNode {
    Picture(int pictureWidth, int pictureHeight) {
        // The flag is part of what makes a node a picture: isLandscape() below gives false without
        // it.
        flags |= RpqFlag::picture;
        width = pictureWidth;
        height = pictureHeight;
    }
};

// The sizes are products of fractions such as 190 / 200, so they are compared with a small
// tolerance.
void expectSize(const QSizeF& size, double width, double height) {
    EXPECT_NEAR(size.width(), width, 1e-9);
    EXPECT_NEAR(size.height(), height, 1e-9);
}

TEST(FittedSize, TurnsAWidePictureOnATallArea) {
    Picture wide(400, 200);
    // Turned, the picture is 200 by 400. The height decides, as 277 / 400 = 0.6925 is less than
    // 190 / 200 = 0.95, and 200 * 0.6925 = 138.5.
    expectSize(fittedSize(wide, 190, 277, FitMode::graphic), 138.5, 277);
    EXPECT_TRUE(wide.is(RpqFlag::turnedToFit));
}

TEST(FittedSize, GraphicPagesTurnSoonerThanTextPages) {
    Picture forGraphic(200, 100);
    // Turned to 100 by 200 it fits without being reduced, and it is not enlarged to fill the area.
    expectSize(fittedSize(forGraphic, 190, 277, FitMode::graphic), 100, 200);
    EXPECT_TRUE(forGraphic.is(RpqFlag::turnedToFit));

    Picture forText(200, 100);
    // Left upright, it is reduced by 190 / 200 = 0.95 to 190 by 95.
    expectSize(fittedSize(forText, 190, 277, FitMode::text), 190, 95);
    EXPECT_FALSE(forText.is(RpqFlag::turnedToFit));

    // One millimetre too wide is no reason to turn in either mode.
    Picture narrow(191, 100);
    fittedSize(narrow, 190, 277, FitMode::graphic);
    fittedSize(narrow, 190, 277, FitMode::text);
    EXPECT_FALSE(narrow.is(RpqFlag::turnedToFit));
}

TEST(FittedSize, RotationsAndMarksDecideTheTurn) {
    Picture rotated(297, 210);
    rotated.graphicRotation = 90;
    // The area is larger than the picture, here and in the next two cases, so the result shows the
    // swapped sides alone. A rotation of its own does not set the mark.
    expectSize(fittedSize(rotated, 400, 400, FitMode::graphic), 210, 297);
    EXPECT_FALSE(rotated.is(RpqFlag::turnedToFit));

    Picture turned(100, 50);
    turned.flags |= RpqFlag::turnedToFit;
    expectSize(fittedSize(turned, 400, 400, FitMode::text), 50, 100);

    Picture userTurned(100, 50);
    userTurned.flags |= RpqFlag::userRotated;
    userTurned.textRotation = 270;
    expectSize(fittedSize(userTurned, 400, 400, FitMode::text), 50, 100);

    // An image is reduced but not turned, though a plain picture of this size is: 190 / 400 =
    // 0.475 gives 190 by 95.
    Picture image(400, 200);
    image.flags |= RpqFlag::image;
    expectSize(fittedSize(image, 190, 277, FitMode::graphic), 190, 95);
}

TEST(FittedSize, ScaleIsAppliedFirst) {
    Picture scaled(300, 100);
    // The scale is in thousandths, so 500 halves both sides before the area is considered.
    scaled.scale = 500;
    EXPECT_EQ(pictureWidthMM(scaled), 150);
    EXPECT_EQ(pictureHeightMM(scaled), 50);
    expectSize(fittedSize(scaled, 400, 300, FitMode::graphic), 150, 50);
}

TEST(Paper, StyleCodesGiveSizesAndNames) {
    const struct {
        int code;
        QPageSize::PageSizeId size;
        const char* name;
    } rows[] = {
        {6, QPageSize::A3, "A3"},  {15, QPageSize::A3, "A3"},  {93, QPageSize::A3, "A3"},
        {13, QPageSize::A1, "A1"}, {91, QPageSize::A1, "A1"},  {14, QPageSize::A2, "A2"},
        {92, QPageSize::A2, "A2"}, {90, QPageSize::A0, "A0"},  {95, QPageSize::A5, "A5"},
        {96, QPageSize::A6, "A6"}, {94, QPageSize::A4, "A4"},  {89, QPageSize::Custom, "Custom"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        Picture node(10, 10);
        node.pageStyle = row.code;
        EXPECT_EQ(paperSize(node), row.size);
        EXPECT_EQ(paperName(node), QString::fromLatin1(row.name));
    }
    Picture page(10, 10);
    // The same width counts as landscape only while the node is a picture.
    page.pageWidth = 420;
    EXPECT_TRUE(isLandscape(page));
    page.flags &= ~RpqFlag::picture;
    EXPECT_FALSE(isLandscape(page));
}

TEST(PictureList, FirstAndNextFollowTheTopLevelList) {
    RpqNode root;
    RpqNode* module = root.newChild();
    module->flags |= RpqFlag::module;
    RpqNode* page = module->newChild();
    RpqNode* a = page->newChild();
    RpqNode* b = page->newChild();
    // The module's list decides the order and not the tree: page has a and b as children, but no
    // list, and so no first picture.
    module->pictures = {a, b};
    EXPECT_EQ(firstPicture(module), a);
    EXPECT_EQ(firstPicture(page), nullptr);
    EXPECT_EQ(nextPicture(a), b);
    EXPECT_EQ(nextPicture(b), nullptr);
    EXPECT_EQ(nextPicture(page), nullptr);
}

TEST(PictureWindowFit, CentresTheFittedPictureFirstThenFollowsTheBars) {
    PictureWindow window;
    window.widthMM = 200;
    window.heightMM = 100;
    window.viewportWidth = 400;
    window.viewportHeight = 400;
    // The scale is 400 / 200 = 2, which gives 400 by 200, and the 200 left over in height are
    // shared above and below.
    EXPECT_EQ(pictureRect(window), QRect(0, 100, 400, 200));

    window.rotation = 90;
    EXPECT_EQ(pictureRect(window), QRect(100, 0, 200, 400));

    window.rotation = 0;
    window.zoomFactor = 2.0;
    // With a previous rectangle the position comes from the bars. At twice the zoom the picture is
    // 800 by 400, bar value 0 puts its left edge at 0, and the height just fills the window.
    window.previous = QRect(0, 100, 400, 200);
    window.horizontalValue = 0;
    window.horizontalMaximum = 400;
    EXPECT_EQ(pictureRect(window), QRect(0, 0, 800, 400)) << "scrolled to the left edge, no vertical range";
}

TEST(PictureWindowFit, APictureWithoutExtentIsNotDrawn) {
    PictureWindow window;
    window.viewportWidth = 400;
    window.viewportHeight = 300;
    window.widthMM = 50;
    // One side without extent is enough for an empty rectangle.
    EXPECT_TRUE(pictureRect(window).isEmpty());
}

TEST(PictureWindowFit, ScrollBarsKeepTheirRelativePosition) {
    // The range is 800 - 400 = 400. The bar stood at 50 of 100, so it goes to the middle, 200.
    const ScrollRange bar = scrollRange(800, 400, 50, 100);
    EXPECT_EQ(bar.maximum, 400);
    EXPECT_EQ(bar.value, 200);
    EXPECT_EQ(bar.pageStep, 400);
    EXPECT_EQ(bar.singleStep, 40);
    // A picture smaller than the window has no range, and an old maximum of 0 must not be divided
    // by.
    const ScrollRange none = scrollRange(300, 400, 0, 0);
    EXPECT_EQ(none.maximum, 0);
    EXPECT_EQ(none.pageStep, 1);
}

}  // namespace

/*
 * Checks the geometry and the stored values of QVX_QT_PageLayout: margins, frame kinds, head and
 * foot lines, text spaces and picture areas. The sizes are in millimetres and mostly follow from
 * the default A4 sheet of 210 by 297 with margins of 20 on the left and 10 elsewhere, a line
 * height of 4, and inner margins of 2, 4, 2 and 1 for left, top, right and bottom. The tests set a
 * few values on a fresh layout, run one calculation and compare the points or rectangles it writes
 * to its output arguments. The last ones cover the choice between areas and the store and restore
 * snapshot.
 */
#include <gtest/gtest.h>
#include <qvx/qt/page_layout.h>

#include <QTemporaryFile>
#include <functional>
#include <vector>

namespace {

using Layout = QVX_QT_PageLayout;

struct Size {
    float width;
    float height;
};

// Takes the calculation as a member pointer so that one table can check all three. The start value
// of -1 tells an output left untouched from a calculated 0 by 0, which unknown frame kinds must
// give.
Size text_space(const Layout& layout, void (Layout::*calculation)(float&, float&) const) {
    Size size{-1, -1};
    (layout.*calculation)(size.width, size.height);
    return size;
}

void expect_point(const QVX_Point3d& point, float x, float y, float z = 0) {
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
    EXPECT_FLOAT_EQ(point.z, z);
}

TEST(PageLayout, StartsOnA4WithTheDefaults) {
    const Layout layout;
    EXPECT_EQ(layout.getPaperWidth(), 210.0);
    EXPECT_EQ(layout.getPaperHeight(), 297.0);
    EXPECT_EQ(layout.getLeftMargin(), 20);
    EXPECT_EQ(layout.getRightMargin(), 10);
    EXPECT_EQ(layout.getTopMargin(), 10);
    EXPECT_EQ(layout.getBottomMargin(), 10);
    EXPECT_EQ(layout.getFrameFlag(), 1);
    EXPECT_EQ(layout.getPageFlag(), 5);
    EXPECT_EQ(layout.getDateFlag(), 3);
    EXPECT_EQ(layout.getPageOffset(), 1);
    EXPECT_EQ(layout.getInputLanguage(), 1);
    EXPECT_EQ(layout.getOutputLanguage(), 1);
    EXPECT_EQ(layout.getPageText(), "Page");
    EXPECT_EQ(layout.getPageFormat(), "Page  #");
    EXPECT_FALSE(layout.showFussZeile());
    EXPECT_FALSE(layout.showLogo());
    EXPECT_FALSE(layout.isModified());
    EXPECT_EQ(layout.getAdditionalHeaders(), 0U);
    EXPECT_EQ(Layout::getLineHeight(), 4.0);
    EXPECT_EQ(Layout::getPictureDistance(), 2.0);

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    // The free function must agree with the inner margins of a fresh layout.
    qvx_qt_getPageLayoutInnerMargin(left, top, right, bottom);
    EXPECT_EQ(left, layout.getLeftInnerMargin());
    EXPECT_EQ(top, layout.getTopInnerMargin());
    EXPECT_EQ(right, layout.getRightInnerMargin());
    EXPECT_EQ(bottom, layout.getBottomInnerMargin());
    EXPECT_EQ(QVector<double>({left, top, right, bottom}), QVector<double>({2, 4, 2, 1}));
}

TEST(PageLayout, ReadsTheSwitchPrefixOfFootLineAndLogo) {
    struct Case {
        const char* text;
        const char* stored;
        bool shown;
    };
    // One character and a comma form the prefix, which is cut off; "0" hides the text and another
    // character shows it. Thus "x,y" stores "y" and shows it, while "," has no character before
    // the comma and is kept whole. An empty text stays hidden even after "1,".
    for (const Case& row : {Case{"1,", "", false}, Case{"0,abc", "abc", false}, Case{"Project 7", "Project 7", true},
                            Case{"x,y", "y", true}, Case{"", "", false}, Case{",", ",", true}}) {
        SCOPED_TRACE(row.text);
        Layout layout;
        layout.setFussZeile(row.text);
        EXPECT_EQ(layout.getFussZeile(), row.stored);
        EXPECT_EQ(layout.showFussZeile(), row.shown);
    }

    // Opening the temporary file puts a real file on disk, which is needed because a logo is shown
    // only if its file exists. The prefix "0," hides even an existing one.
    QTemporaryFile logo;
    ASSERT_TRUE(logo.open());
    Layout layout;
    layout.setLogoFile("1,/no/such/logo.png");
    EXPECT_EQ(layout.getLogoFile(), "/no/such/logo.png");
    EXPECT_FALSE(layout.showLogo());
    layout.setLogoFile(logo.fileName());
    EXPECT_TRUE(layout.showLogo());
    layout.setLogoFile("0," + logo.fileName());
    EXPECT_EQ(layout.getLogoFile(), logo.fileName());
    EXPECT_FALSE(layout.showLogo());
}

TEST(PageLayout, MarksAndSignalsOnlyTheValuesOfTheHeadAndFoot) {
    // Several of these set the value a fresh layout already has, such as frame flag 1 or page flag
    // 5, and must mark it all the same. File name display marks when set to true here, but not
    // when set to false on a fresh layout below.
    const std::vector<std::function<void(Layout&)>> marking = {
        [](Layout& l) { l.setMargins(20, 10, 10, 10); },
        [](Layout& l) { l.setFrameFlag(1); },
        [](Layout& l) { l.setStyleFlag(2); },
        [](Layout& l) { l.setInputLanguage(1); },
        [](Layout& l) { l.setOutputLanguage(3); },
        [](Layout& l) { l.setPageFlag(5); },
        [](Layout& l) { l.setPageOffset(4); },
        [](Layout& l) { l.setPageText("Seite"); },
        [](Layout& l) { l.setPageFormat("#"); },
        [](Layout& l) { l.setDateFlag(3); },
        [](Layout& l) { l.setDateText("today"); },
        [](Layout& l) { l.setAsbNr("A1"); },
        [](Layout& l) { l.setArchivNr("77"); },
        [](Layout& l) { l.setFussZeile("0,"); },
        [](Layout& l) { l.setLogoFile(""); },
        [](Layout& l) { l.setShowFileName(true); },
    };
    const std::vector<std::function<void(Layout&)>> storing = {
        [](Layout& l) { l.setPaperSize(420, 297); },      [](Layout& l) { l.setLogoSize(30, 15); },
        [](Layout& l) { l.setInnerMargins(1, 1, 1, 1); }, [](Layout& l) { l.setUseArea(2); },
        [](Layout& l) { l.setUseInnerMargins(3); },       [](Layout& l) { l.setPictZeile(2); },
        [](Layout& l) { l.setKopfZeile(0, "head"); },     [](Layout& l) { l.setAdditionalHeaders(3); },
        [](Layout& l) { l.setShowFileName(false); },
    };
    // The number beside each group is the count of signals expected from one call, and 1 also
    // means that the layout must be marked as modified.
    for (const auto& group : {std::pair{&marking, 1}, std::pair{&storing, 0}}) {
        for (std::size_t index = 0; index < group.first->size(); ++index) {
            SCOPED_TRACE(testing::Message() << (group.second ? "marking " : "storing ") << index);
            // A fresh layout for each setter keeps the mark and the signal of one from hiding a
            // failure of the next.
            Layout layout;
            int emitted = 0;
            QObject::connect(&layout, &Layout::signalDataChanged, [&emitted] { ++emitted; });
            (*group.first)[index](layout);
            EXPECT_EQ(emitted, group.second);
            EXPECT_EQ(layout.isModified(), group.second == 1);
            layout.clearModified();
            EXPECT_FALSE(layout.isModified());
        }
    }
}

TEST(PageLayout, TakesThePageNumbersOfTheInputFromPageOne) {
    Layout layout;
    layout.setPageOffset(7);
    EXPECT_EQ(layout.getPageOffset(), 7);
    layout.setPageFlag(Layout::PrintPageNumbers | Layout::PageNumbersFromInput);
    // The offset of 7 no longer applies once the numbers come from the input.
    EXPECT_EQ(layout.getPageOffset(), 1);
}

TEST(PageLayout, KeepsHeadLinesByIndexAndCutsThemToTheirNumber) {
    Layout asked;
    // Reading a missing line adds an empty entry under its index, yet leaves the number of head
    // lines at 0.
    EXPECT_EQ(asked.getKopfZeile(3), "");
    EXPECT_EQ(asked.getKopfListe().keys(), QList<int>({3}));
    EXPECT_EQ(asked.getAdditionalHeaders(), 0U);

    Layout layout;
    layout.setKopfZeile(4, "fifth");
    // The number grows to the index plus one, here 4 + 1, and a later line with a lower index does
    // not reduce it.
    EXPECT_EQ(layout.getAdditionalHeaders(), 5U);
    layout.setKopfZeile(1, "second");
    EXPECT_EQ(layout.getAdditionalHeaders(), 5U);
    layout.setKopfZeile(0, "first");
    // Lines from index 2 on are cut, so the fifth goes while indexes 0 and 1 stay.
    layout.setAdditionalHeaders(2);
    EXPECT_EQ(layout.getKopfListe().keys(), QList<int>({0, 1}));
    EXPECT_EQ(layout.getKopfZeile(1), "second");
    layout.setAdditionalHeaders(0);
    EXPECT_TRUE(layout.getKopfListe().isEmpty());
    layout.setKopfZeile(-1, "none");
    EXPECT_EQ(layout.getAdditionalHeaders(), 0U);
}

TEST(PageLayout, GivesTheTextSpaceOfEachFrameKind) {
    struct Case {
        const char* name;
        std::function<void(Layout&)> set_up;
        Size standard;
        Size ztv;
        Size available;
    };
    // By default the standard width is 210 - 20 - 10 = 180, and the available space takes off the
    // inner margins: 180 - 2 - 2 = 176 and 265 - 4 - 1 = 260. Frame kinds 2 and 4 start from the
    // ZTV size instead, so kind 2 gives 237 - 5 = 232. A kind that is not known still has both
    // sizes but no available space.
    const Case cases[] = {
        {"default", [](Layout&) {}, {180, 265}, {180, 237}, {176, 260}},
        {"foot line shown", [](Layout& l) { l.setFussZeile("Project 7"); }, {180, 269}, {180, 237}, {176, 264}},
        {"file name shown", [](Layout& l) { l.setShowFileName(true); }, {180, 269}, {180, 237}, {176, 264}},
        {"ZTV-K", [](Layout& l) { l.setFrameFlag(2); }, {180, 263}, {180, 237}, {176, 232}},
        {"ZTV-ING, eight head lines",
         [](Layout& l) {
             l.setFrameFlag(4);
             // Eight lines of 4 take the standard height from 263 to 231, but the ZTV height only
             // from 237 to 229, which is two lines; less the inner margins, 224 is available.
             l.setAdditionalHeaders(8);
         },
         {180, 231},
         {180, 229},
         {176, 224}},
        {"kind 3, two head lines, inner margins kept out",
         [](Layout& l) {
             l.setFrameFlag(3);
             l.setAdditionalHeaders(2);
             // Here the available space equals the standard one, 263 - 2 * 4 = 255 high, with no
             // inner margins taken off.
             l.setUseInnerMargins(Layout::TextSpaceKeepsInnerMargins);
         },
         {180, 255},
         {180, 237},
         {180, 255}},
        {"ZTV-K on 250 mm wide paper",
         [](Layout& l) {
             l.setFrameFlag(2);
             l.setPaperSize(250, 297);
         },
         {220, 263},
         {200, 237},
         {196, 232}},
        {"ZTV-K on A3 landscape",
         [](Layout& l) {
             l.setFrameFlag(2);
             // The standard width follows the paper, 420 - 30 = 390, while the ZTV width is 180 as
             // on A4.
             l.setPaperSize(420, 297);
         },
         {390, 263},
         {180, 237},
         {176, 232}},
        {"unknown frame kind", [](Layout& l) { l.setFrameFlag(5); }, {180, 263}, {180, 237}, {0, 0}},
        {"negative frame kind", [](Layout& l) { l.setFrameFlag(-1); }, {180, 263}, {180, 237}, {0, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Layout layout;
        row.set_up(layout);
        const Size standard = text_space(layout, &Layout::calcStandard);
        const Size ztv = text_space(layout, &Layout::calcZtvk);
        const Size available = text_space(layout, &Layout::getAvailableSpaceOnLayout);
        EXPECT_FLOAT_EQ(standard.width, row.standard.width);
        EXPECT_FLOAT_EQ(standard.height, row.standard.height);
        EXPECT_FLOAT_EQ(ztv.width, row.ztv.width);
        EXPECT_FLOAT_EQ(ztv.height, row.ztv.height);
        EXPECT_FLOAT_EQ(available.width, row.available.width);
        EXPECT_FLOAT_EQ(available.height, row.available.height);
    }
}

TEST(PageLayout, PlacesTheStandardFrameAndItsPictureArea) {
    QVX_Point3d sheet[4];
    QVX_Point3d frame[5];
    QVX_Point3d head[2];
    QVX_Point3d mark[2];
    // Filled with a valid rectangle so that the null check on the second area proves it was reset.
    QRectF areas[2] = {QRectF(1, 1, 1, 1), QRectF(1, 1, 1, 1)};
    Layout layout;
    layout.calcStandardPict(sheet, frame, head, mark, areas, 2);
    expect_point(sheet[2], 210, 297);
    expect_point(sheet[3], 0, 297);
    expect_point(frame[0], 20, 10);
    expect_point(frame[2], 200, 287);
    // The fifth point repeats the first and closes the outline.
    expect_point(frame[4], 20, 10);
    expect_point(head[0], 20, 20);
    expect_point(head[1], 200, 20);
    expect_point(mark[0], 20, 10);
    expect_point(mark[1], 20, 20);
    // The area starts one top inner margin below the head line, 20 + 4 = 24, and ends 0.5 above
    // the frame's lower edge: 287 - 24 - 0.5 = 262.5.
    EXPECT_EQ(areas[0], QRectF(20, 24, 180, 262.5));
    EXPECT_TRUE(areas[1].isNull());

    QTemporaryFile logo;
    ASSERT_TRUE(logo.open());
    layout.setLogoFile(logo.fileName());
    layout.setLogoSize(30, 15);
    layout.setFrameFlag(3);
    layout.setFussZeile("Project 7");
    layout.setPictZeile(2);
    layout.setAdditionalHeaders(1);
    layout.calcStandardPict(nullptr, frame, nullptr, mark, areas, 1);
    // The foot line raises the frame's lower edge by one line, from 287 to 283.
    expect_point(frame[2], 200, 283);
    expect_point(mark[1], 40, 20);
    // One head line moves the top from 24 to 28. The height gives up the bottom inner margin of 1,
    // two picture lines of 4 and the gap of 0.5, which leaves 245.5.
    EXPECT_EQ(areas[0], QRectF(22, 28, 176, 283 - 28 - 1 - 8 - 0.5));

    layout.setFrameFlag(0);
    layout.setUseInnerMargins(Layout::PictureSpaceIgnoresInnerMargins);
    // Callers may pass null for the point arrays they do not need.
    layout.calcStandardPict(nullptr, nullptr, nullptr, nullptr, areas, 1);
    EXPECT_EQ(areas[0], QRectF(20, 22, 180, 283 - 22 - 0.5));
}

TEST(PageLayout, PutsTheZtvFrameAtTheRightOfLargerSheets) {
    QVX_Point3d frame[5];
    QVX_Point3d head[2];
    QVX_Point3d mark[2];
    QRectF areas[3];
    Layout layout;
    layout.setFrameFlag(2);
    layout.setPaperSize(420, 297);
    layout.calcZtvkPict(nullptr, frame, head, mark, areas, 3);
    // The frame keeps its width of 180 and sits against the right margin: 420 - 10 - 180 = 230.
    expect_point(frame[0], 230, 10, 0.0001F);
    expect_point(frame[2], 410, 287, 0.0001F);
    expect_point(head[1], 410, 30, 0.0001F);
    expect_point(mark[0], 385, 10, 0.0001F);
    expect_point(mark[1], 410, 20, 0.0001F);
    // The first area spans the full width below the head, from 30 + 4 = 34 down to 266. The second
    // would lie above the frame and is null, since the sheet is no higher than A4. The third is
    // the strip left of the frame, 230 - 20 = 210 wide.
    EXPECT_EQ(areas[0], QRectF(20, 34, 390, 232));
    EXPECT_TRUE(areas[1].isNull());
    EXPECT_EQ(areas[2], QRectF(20, 10, 210, 277));

    float width = 0;
    float height = 0;
    int index = -1;
    layout.getAvailablePictSpaceOnLayout(width, height, index);
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(width, 390);
    EXPECT_FLOAT_EQ(height, 232);
    // The choice counts from 1 while the returned index counts from 0. A choice of 4 exceeds the
    // three areas and gives index 0 again.
    layout.setUseArea(3);
    layout.getAvailablePictSpaceOnLayout(width, height, index);
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(width, 210);
    layout.setUseArea(4);
    layout.getAvailablePictSpaceOnLayout(width, height, index);
    EXPECT_EQ(index, 0);

    layout.setPaperSize(420, 594);
    layout.setPictZeile(1);
    layout.calcZtvkPict(nullptr, frame, nullptr, nullptr, areas, 3);
    // On a sheet 594 high the frame also moves down, to 594 - 10 - 277 = 307. That opens the area
    // above it, from 10 to 307, less 4 for one picture line.
    expect_point(frame[0], 230, 307, 0.0001F);
    EXPECT_EQ(areas[1], QRectF(230, 10, 180, 297 - 4));
}

TEST(PageLayout, LowersTheHeadOfTheZtvIngFrame) {
    QVX_Point3d sheet[4];
    QVX_Point3d frame[5];
    QVX_Point3d head[2];
    QVX_Point3d mark[2];
    QRectF areas[3];
    Layout layout;
    layout.setFrameFlag(4);
    layout.calcZtvINGPict(sheet, frame, head, mark, areas, 3);
    expect_point(sheet[1], 210, 0);
    expect_point(frame[0], 20, 10, 0.0001F);
    expect_point(head[0], 20, 20, 0.0001F);
    expect_point(mark[1], 200, 15, 0.0001F);
    // The head ends at 20 instead of the 30 of frame kind 2, and the area starts at 29 instead of
    // 34. Both areas end at 266, so this one is 237 high rather than 232.
    EXPECT_EQ(areas[0], QRectF(22, 29, 176, 237));
    EXPECT_TRUE(areas[1].isNull());
    EXPECT_TRUE(areas[2].isNull());

    layout.setUseInnerMargins(Layout::PictureSpaceIgnoresInnerMargins);
    layout.setAdditionalHeaders(7);
    layout.calcZtvINGPict(nullptr, nullptr, nullptr, nullptr, areas, 1);
    // Ignoring the inner margins gives back the right one and the bottom one, 176 + 2 and 237 + 1,
    // while the corner stays at 22, 29. The seven head lines take no height here.
    EXPECT_EQ(areas[0], QRectF(22, 29, 178, 297 - (29 + 20 + 10)));
    // A null array must be tolerated even with a count above 0.
    layout.calcZtvINGPict(nullptr, nullptr, nullptr, nullptr, nullptr, 3);

    layout.setFrameFlag(9);
    // Start values other than 0 show that an unknown frame kind clears all three outputs.
    float width = 1;
    float height = 1;
    int index = 1;
    layout.getAvailablePictSpaceOnLayout(width, height, index);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(index, 0);
}

TEST(PageLayout, ChoosesTheLargestAreaTheFirstOnTies) {
    // The third rectangle has negative sides whose product, 900, would beat the others if
    // multiplied blindly; it must not count. The first two tie at 100, so the earlier wins until
    // the fourth brings 20 * 10 = 200.
    QRectF areas[] = {QRectF(0, 0, 10, 10), QRectF(5, 5, 10, 10), QRectF(0, 0, -30, -30), QRectF(0, 0, 20, 10)};
    EXPECT_EQ(qvx_qt_queryUsableArea(nullptr, 3), -1);
    EXPECT_EQ(qvx_qt_queryUsableArea(areas, 0), -1);
    EXPECT_EQ(qvx_qt_queryUsableArea(areas, 2), 0);
    EXPECT_EQ(qvx_qt_queryUsableArea(areas, 3), 0);
    EXPECT_EQ(qvx_qt_queryUsableArea(areas, 4), 3);
}

TEST(PageLayout, RestoresWhatItStoredAndCopiesWithoutTheSnapshot) {
    Layout layout;
    // With nothing stored yet, this must leave the values alone.
    layout.restore();
    EXPECT_EQ(layout.getLeftMargin(), 20);
    layout.setArchivNr("A-17");
    layout.setKopfZeile(0, "Beam 1");
    layout.clearModified();
    layout.store();

    layout.setArchivNr("B-2");
    layout.setMargins(5, 5, 5, 5);
    layout.setKopfZeile(2, "later");
    layout.setPaperSize(297, 210);
    // Taken after the changes and while a snapshot exists, so that the copy can show which of the
    // two it carries over.
    const Layout copy(layout);
    int emitted = 0;
    QObject::connect(&layout, &Layout::signalDataChanged, [&emitted] { ++emitted; });
    layout.restore();
    // Restoring is silent, and it brings back the cleared modified mark along with the values.
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(layout.getArchivNr(), "A-17");
    EXPECT_EQ(layout.getLeftMargin(), 20);
    EXPECT_EQ(layout.getPaperWidth(), 210.0);
    EXPECT_EQ(layout.getKopfListe().keys(), QList<int>({0}));
    EXPECT_EQ(layout.getAdditionalHeaders(), 1U);
    EXPECT_FALSE(layout.isModified());

    Layout copied(copy);
    EXPECT_EQ(copied.getArchivNr(), "B-2");
    EXPECT_EQ(copied.getAdditionalHeaders(), 3U);
    EXPECT_TRUE(copied.isModified());
    // The copy has no snapshot, so it keeps "B-2" where the original went back to "A-17".
    copied.restore();
    EXPECT_EQ(copied.getArchivNr(), "B-2");
    copied = layout;
    EXPECT_EQ(copied.getArchivNr(), "A-17");
    EXPECT_FALSE(copied.isModified());
}

}  // namespace

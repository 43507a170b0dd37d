/*
 * Drives CQvxGksDraw and checks what reaches the GKS layer, either as state read through
 * attributes() or as the stream of items that the recorder collects. The drawer works on the one
 * layer that gks::layer() answers, so the effect of a setter can be read there at once. Tests that
 * compare the stream clear the recorder after constructing the drawer and making their preparing
 * calls, so that only what follows is matched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "qvx/g/gks_draw.h"
#include "qvx/q/gks.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/gks_recorder.h"

using namespace qvx::q;
using ::testing::ElementsAre;

namespace {

gks::Item value_item(int code, std::vector<std::int32_t> values) {
    return {code, 0, std::move(values), {}};
}

class GksDraw : public ::testing::Test {
  protected:
    const gks::Attributes& attributes() const { return gks::layer().attributes(); }

    // Declared before the recorder, so it is constructed first and destroyed last, and the
    // recorder lives wholly within it.
    testkit::FreshProcess process;
    testkit::GksRecorder recorder;
};

TEST_F(GksDraw, SetsTheHeightWithoutItsSign) {
    CQvxGksDraw drawer;
    drawer.setTextHeight(-3);
    EXPECT_FLOAT_EQ(attributes().char_height, 3);
}

TEST_F(GksDraw, TurnsTheWritingDirectionIntoTheUpVector) {
    CQvxGksDraw drawer;
    drawer.setTextDirection({0, 0, 0});
    EXPECT_EQ(attributes().char_up, (std::array<float, 2>{0, 0}));
    // The z of 7 plays no part: (2, 0) is scaled to length 1 and turned a quarter to the left,
    // which gives (0, 1). In the same way (0, -1) gives (1, 0) below.
    drawer.setTextDirection({2, 0, 7});
    EXPECT_NEAR(attributes().char_up[0], 0, 1e-7);
    EXPECT_FLOAT_EQ(attributes().char_up[1], 1);
    drawer.setTextDirection({0, -1, 0});
    EXPECT_FLOAT_EQ(attributes().char_up[0], 1);
    EXPECT_NEAR(attributes().char_up[1], 0, 1e-7);
    // A direction that is no finite vector has none, as one of no length.
    const float inf = INFINITY;
    for (const QVX_Point3d direction : {QVX_Point3d{inf, 0, 0}, QVX_Point3d{-inf, inf, 0}, QVX_Point3d{1, NAN, 0}}) {
        drawer.setTextDirection(direction);
        EXPECT_EQ(attributes().char_up, (std::array<float, 2>{0, 0})) << direction.x << " " << direction.y;
    }
}

TEST_F(GksDraw, EstimatesTextExtentsFromTheCharacterHeight) {
    CQvxGksDraw drawer;
    drawer.setTextHeight(2);
    // At height 2 a text that counts as a number takes 1 per byte and any other 1.6: "-12" is 3 ×
    // 1, "abc" is 3 × 1.6 = 4.8, and a two-byte digit followed by x is still 3 × 1.
    struct Case {
        const char* text;
        float width;
    };
    // Widths by bytes: an Arabic-Indic three and a mathematical bold zero (four bytes, beyond 16 bits) are numbers.
    for (const Case& c : {Case{"-12", 3}, Case{"abc", 4.8f}, Case{"7", 1}, Case{"", 0}, Case{"\u0663x", 3},
                          Case{"\U0001D7CE", 4}, Case{"\U0001D400", 6.4f}}) {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that the empty text has to write its width of 0.
        float width = -1;
        float height = -1;
        drawer.getTextExtents(c.text, width, height);
        EXPECT_FLOAT_EQ(width, c.width);
        EXPECT_FLOAT_EQ(height, 2);
    }
}

TEST_F(GksDraw, GivesRgbaColoursIndex15OfWorkstation2) {
    CQvxGksDraw drawer;
    recorder.clear();
    drawer.setLineColor(255, 0, 0, 255);
    EXPECT_EQ(attributes().line_colour, 15);
    EXPECT_THAT(recorder.items(),
                ElementsAre(gks::Item{56, 2, {15, 1000, 0, 0, 1000}, {}}, value_item(24, {15})));
    // Line, fill and text colours share index 15, so a new definition replaces the one before it.
    drawer.setFillareaColor(0, 255, 0, 0);
    EXPECT_EQ(attributes().fill_colour, 15);
    drawer.setMarkerColor(1, 2, 3, 4);
    drawer.setTextColor(1, 2, 3, 4);
    EXPECT_EQ(recorder.items().back(), value_item(33, {15}));
}

TEST_F(GksDraw, DrawsAPolylineInTheFillColourSetLast) {
    CQvxGksDraw drawer;
    drawer.setFillareaColor(4);
    recorder.clear();
    QVX_Point3d line[] = {{0, 0, 0}, {1, 1, 0}};
    // The polyline is the first item after the clear, so no colour item is written in front of it
    // while drawing.
    drawer.Polyline(2, line);
    EXPECT_EQ(attributes().line_colour, 4);
    EXPECT_EQ(recorder.items().at(0).code, gks::item_code::polyline);
}

TEST_F(GksDraw, WritesEscapesOnlyForOnAndOff) {
    CQvxGksDraw drawer;
    recorder.clear();
    drawer.setMetafileESC(CQvxBaseDraw::ESC_On);
    drawer.setMetafileESC(CQvxBaseDraw::ESC_Off);
    // A value that is neither on nor off writes no item at all.
    drawer.setMetafileESC(static_cast<CQvxBaseDraw::ESC_Type>(2));
    EXPECT_THAT(recorder.items(), ElementsAre(gks::Item{6, 300, {}, {}}, gks::Item{6, 301, {}, {}}));
}

TEST_F(GksDraw, PutsTheCapturedAttributesBackWhenDestroyed) {
    // These go to the layer before the drawer exists, because the drawer puts back what it found.
    // Line width, fill colour and text colour are left alone, so their expected 1 is the value of
    // the fresh layer.
    gks::layer().set_line_colour(3);
    gks::layer().set_char_height(0.5f);
    gks::layer().set_text_alignment({2, 3});
    gks::layer().set_fill_style(1);
    {
        CQvxGksDraw drawer;
        drawer.setLineColor(7);
        drawer.setLineWidth(4);
        drawer.setFillareaColor(5);
        drawer.setFillareaStyle(3);
        drawer.setTextColor(6);
        drawer.setTextHeight(9);
        drawer.setTextAlignment(1, 4);
    }
    EXPECT_EQ(attributes().line_colour, 3);
    EXPECT_FLOAT_EQ(attributes().line_width, 1);
    EXPECT_EQ(attributes().fill_colour, 1);
    EXPECT_EQ(attributes().fill_style, 1);
    EXPECT_EQ(attributes().text_colour, 1);
    EXPECT_FLOAT_EQ(attributes().char_height, 0.5f);
    EXPECT_EQ(attributes().text_alignment.horizontal, 2);
    EXPECT_EQ(attributes().text_alignment.vertical, 3);
}

TEST_F(GksDraw, WritesTheItemsOfAShortDrawing) {
    CQvxGksDraw drawer;
    recorder.clear();
    QVX_Point3d square[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
    drawer.setLineType(2);
    // Travels in thousandths of a millimetre: 0.25 becomes 250.
    drawer.setLineWidth_mm(0.25f);
    drawer.setMarkerType(4);
    drawer.setTextAlignment(2, 4);
    drawer.Fillarea(3, square);
    drawer.Marker(1, square);
    drawer.Text({1, 2, 3}, "A");
    EXPECT_THAT(recorder.items(),
                ElementsAre(value_item(22, {2}), value_item(44, {250}), value_item(26, {4}), value_item(36, {2, 4}),
                            gks::Item{14, 0, {}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
                            gks::Item{12, 0, {}, {{0, 0, 0}}}, gks::Item{13, 0, {'A'}, {{1, 2, 0}}}));
}

TEST_F(GksDraw, FillsShellsAndOutlinesThemInBlack) {
    CQvxGksDraw drawer;
    drawer.setLineColor(6);
    drawer.setFillareaColor(3);
    // Set again because setFillareaColor changes the line colour too; the last item expects 6 to
    // be put back after the black outline.
    drawer.setLineColor(6);
    recorder.clear();
    QVX_Point3d points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Two faces, each a count of 3 followed by its point indices, winding opposite ways. Just one
    // of them yields items.
    int clockwise[] = {3, 0, 1, 2, 3, 0, 2, 1};
    drawer.Shell(3, points, 8, clockwise);
    std::vector<int> codes;
    for (const auto& item : recorder.items()) {
        codes.push_back(item.code);
    }
    EXPECT_THAT(codes, ElementsAre(14, 24, 11, 24));
    EXPECT_EQ(recorder.items()[1].values, std::vector<std::int32_t>{1});
    // Three corners and the first one again, which closes the outline.
    EXPECT_EQ(recorder.items()[2].points.size(), 4u);
    EXPECT_EQ(recorder.items()[3].values, std::vector<std::int32_t>{6});
}

}  // namespace

/*
 * Drives the drawing calls of the C interface and checks the items that the layer hands to
 * attached sinks. Setters both store an attribute, which the inquiry calls read back, and emit an
 * item, while output calls such as polyline and text emit an item from their arguments. The
 * recorder gathers these items in call order, so comparisons cover order as well as content. The
 * last test leaves drawing aside and covers settings addressed by number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "qvx/q/c_api.h"
#include "qvx/q/gks.h"
#include "qvx/q/gks_c_api.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/gks_recorder.h"

using namespace qvx::q;
using namespace qvx::q::gks;
using ::testing::ElementsAre;

namespace {

// The identifier comes last here, though second in Item, because it is 0 for all but colour tables
// and escapes.
Item item(int code, std::vector<std::int32_t> values, std::vector<VDI_Koord> points = {}, int identifier = 0) {
    return {code, identifier, std::move(values), std::move(points)};
}

// Members are built in order and destroyed in reverse, so the recorder exists only within the life
// of the fresh process.
class DrawingLayer : public ::testing::Test {
  protected:
    testkit::FreshProcess process;
    testkit::GksRecorder recorder;
};

TEST_F(DrawingLayer, TurnsEachCallIntoOneItem) {
    const std::array<QVX_Point3d, 2> line{{{0, 0, 5}, {1, 2, 5}}};
    const QVX_GksPointList list{2, line.data()};
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    const float up[2] = {0.0f, 2.0f};
    const int alignment[2] = {2, 2};

    gks_set_line_colour(4);
    gks_set_line_type(3);
    gks_set_line_width(1.5f);
    gks_set_line_width_mm(0.35f);
    gks_set_marker_colour(2);
    gks_set_marker_type(5);
    gks_set_marker_size(0.01f);
    gks_set_text_colour(7);
    gks_set_text_align(alignment);
    gks_set_char_height(0.5f);
    gks_set_char_up(up);
    gks_set_fill_style(1);
    gks_set_fill_colour(3);
    gks_set_colour_rep(2, 15, red);
    gks_polyline(&list);
    gks_marker(&list);
    gks_fill_area(&list);
    gks_text(&line[1], "Hi");
    gks_escape(300, 0, nullptr);

    // Real attributes travel as whole thousandths: width 1.5 becomes 1500 and red 0.5 becomes 500.
    // The up vector {0, 2} yields the same item 34 as the default direction, since only its
    // direction counts and the height 0.5 gives the length. Points lose their z, 5 becoming 0, and
    // alignment {2, 2} leaves as {2, 1}.
    EXPECT_THAT(recorder.items(),
                ElementsAre(item(24, {4}), item(22, {3}), item(23, {1500}), item(44, {350}), item(28, {2}),
                            item(26, {5}), item(27, {2000}), item(33, {7}), item(36, {2, 1}),
                            item(34, {}, {{0, 0.5f, 0}, {0.5f, 0, 0}}), item(34, {}, {{0, 0.5f, 0}, {0.5f, 0, 0}}),
                            item(38, {1}), item(40, {3}), item(56, {15, 1000, 0, 0, 500}, {}, 2),
                            item(11, {}, {{0, 0, 0}, {1, 2, 0}}), item(12, {}, {{0, 0, 0}, {1, 2, 0}}),
                            item(14, {}, {{0, 0, 0}, {1, 2, 0}}), item(13, {'H', 'i'}, {{1, 2, 0}}),
                            item(6, {}, {}, 300)));
}

// Without a recorder, inquiries must still answer from the stored attributes, and with the
// caller's own values: a negative height comes back unchanged.
TEST(DrawingLayerInquiries, AnswerWithNothingAttached) {
    testkit::FreshProcess process;
    int index = 0;
    float real = 0;
    int alignment[2] = {-1, -1};
    gks_inq_line_colour(&index);
    EXPECT_EQ(index, 1);
    gks_inq_char_height(&real);
    EXPECT_FLOAT_EQ(real, 0.01f);

    gks_set_line_colour(9);
    gks_set_line_width(2.5f);
    gks_set_fill_colour(6);
    gks_set_fill_style(2);
    gks_set_text_colour(3);
    gks_set_char_height(-3.0f);
    const int set_alignment[2] = {3, 4};
    gks_set_text_align(set_alignment);

    gks_inq_line_colour(&index);
    EXPECT_EQ(index, 9);
    gks_inq_line_width(&real);
    EXPECT_FLOAT_EQ(real, 2.5f);
    gks_inq_fill_colour(&index);
    EXPECT_EQ(index, 6);
    gks_inq_fill_style(&index);
    EXPECT_EQ(index, 2);
    gks_inq_text_colour(&index);
    EXPECT_EQ(index, 3);
    gks_inq_char_height(&real);
    EXPECT_FLOAT_EQ(real, -3.0f);
    gks_inq_text_align(alignment);
    EXPECT_THAT(alignment, ElementsAre(3, 4));
}

TEST_F(DrawingLayer, KeepsTheUpDirectionOfItemsWhenGivenNone) {
    const float turned[2] = {-3.0f, 0.0f};
    const float none[2] = {0.0f, 0.0f};
    gks_set_char_height(2.0f);
    gks_set_char_up(turned);
    gks_set_char_up(none);

    ASSERT_EQ(recorder.items().size(), 3u);
    // The first point is the up vector scaled to the height, {-3, 0} to {-2, 0}; the second is it
    // turned a quarter clockwise, {0, 2}.
    EXPECT_EQ(recorder.items()[1].points, (std::vector<VDI_Koord>{{-2, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(recorder.items()[2].points, recorder.items()[1].points);
    // The stored attribute does take the zero vector; only the emitted item falls back to the last
    // usable direction.
    EXPECT_EQ(layer().attributes().char_up, (std::array<float, 2>{0, 0}));
}

TEST_F(DrawingLayer, SizesMarkersByTheWindowWidth) {
    layer().set_window({0, 200, 0, 100});
    gks_set_marker_size(2.0f);
    // 2 of a window 200 wide is 0.01 of its width, which gives 2000, as size 0.01 does in the
    // unset window.
    EXPECT_EQ(recorder.items().back(), item(27, {2000}));
}

TEST_F(DrawingLayer, DecodesTextAndReplacesBadBytes) {
    const QVX_Point3d at{};
    // The literal is split because "\xA4a" would be read as one longer hex escape. The cut-off
    // sequence E2 82 gives one replacement per byte, not one in all.
    gks_text(&at, "\xC3\xA4" "a\xFF" "\xE2\x82");
    EXPECT_EQ(recorder.items().back().values, (std::vector<std::int32_t>{0xE4, 'a', 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST_F(DrawingLayer, StartsAPictureWithTheCurrentAttributes) {
    const float green[4] = {0, 1, 0, 1};
    gks_set_line_width_mm(0.5f);
    gks_set_colour_rep(2, 15, green);
    // Drops the items of the two setters, so that the last check proves attribute_items returns
    // its list without sending it to sinks.
    recorder.clear();

    const std::vector<Item> items = layer().attribute_items();
    EXPECT_THAT(items, ElementsAre(item(24, {1}), item(22, {1}), item(44, {500}), item(28, {1}), item(26, {3}),
                                   item(27, {1000}), item(33, {1}), item(36, {0, 0}),
                                   item(34, {}, {{0, 0.01f, 0}, {0.01f, 0, 0}}), item(38, {0}), item(40, {1}),
                                   item(56, {15, 0, 1000, 0, 1000}, {}, 2)));
    EXPECT_TRUE(recorder.items().empty());
}

TEST_F(DrawingLayer, HandsItemsToEverySinkUntilDetached) {
    int seen = 0;
    const int id = layer().attach([&](const Item&) { ++seen; });
    gks_set_fill_style(3);
    layer().detach(id);
    gks_set_fill_style(2);
    // The detached sink saw only style 3, while the recorder saw both.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(recorder.items().size(), 2u);
}

TEST(NumberedParameters, AreTheNumberedSettings) {
    testkit::FreshProcess process;
    const int output_language = 101;
    // A number tests as 0 until it is set, and a null pointer also answers 0.
    EXPECT_EQ(qvx_q_test_param(&output_language), 0);
    qvx_q_set_param(101, 1);
    qvx_q_set_param(1101, 42);
    EXPECT_NE(qvx_q_test_param(&output_language), 0);
    EXPECT_EQ(qvx_q_get_param(1101), 42);
    EXPECT_EQ(qvx_q_setting(&output_language), 1);
    EXPECT_EQ(qvx_q_test_param(nullptr), 0);
}

}  // namespace

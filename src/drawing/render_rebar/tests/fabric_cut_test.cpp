// The scene of a fabric cut plan: the sheet, and each piece with its framed name.

#include "fabric_cut.h"

#include <gtest/gtest.h>

namespace {

namespace vg = qvx::gs::vg;
using quorvex::model::bin_packing::RectsOutput;

// Sets only the placement, size and name; the other members keep their defaults.
RectsOutput piece(double x, double y, double width, double height, const std::string& name) {
    RectsOutput made;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    made.name = name;
    return made;
}

TEST(FabricCutScene, DrawsTheSheetThenEachPieceWithItsLabel) {
    quorvex::model::bin_packing::ReferenceRectangle sheet;
    sheet.width = 6;
    sheet.height = 2.5;
    const std::vector<RectsOutput> pieces = {piece(0, 0, 2, 1.5, "A"), piece(2, 0, 3, 2, "B7"),
                                             piece(0, 1.5, 1, 1, "")};
    const vg::Scene scene = qvx::model::cad::fabric_cut_scene(sheet, pieces);
    ASSERT_EQ(scene.groups.size(), 1u);
    const vg::Group& group = scene.groups[0];
    // One path for the sheet and three for each of the three pieces, in the order fill, label
    // frame, label text. Piece i, counted from 0, therefore starts at path 1 + 3 * i, which puts
    // B7 at 4 to 6 and the unnamed piece's frame at 8.
    ASSERT_EQ(group.paths.size(), 10u);
    ASSERT_EQ(group.patterns.size(), 3u);
    EXPECT_EQ(group.paths[0].rect->size, (vg::Size{6, 2.5}));
    // The sheet takes pattern 2, the pieces 0 and the text 1, while a frame has no pattern and is
    // only outlined.
    EXPECT_EQ(group.paths[0].pattern, 2);

    EXPECT_EQ(group.paths[4].rect->origin, (vg::Point{2, 0}));
    EXPECT_EQ(group.paths[4].rect->size, (vg::Size{3, 2}));
    EXPECT_EQ(group.paths[4].pattern, 0);
    EXPECT_FLOAT_EQ(group.paths[2].rect->size.width, 0.4f);   // one character
    EXPECT_FLOAT_EQ(group.paths[5].rect->size.width, 0.55f);  // two characters
    EXPECT_FLOAT_EQ(group.paths[8].rect->size.width, 0.4f);   // no name gets the one-character frame
    EXPECT_FALSE(group.paths[5].pattern.has_value());

    const vg::Path& label = group.paths[6];
    ASSERT_TRUE(label.text.has_value());
    EXPECT_EQ(label.text->text, "B7");
    // The text sits half a frame's width in from the piece's left side: 2 + 0.55 / 2.
    EXPECT_FLOAT_EQ(label.text->position.x, 2.275f);
    EXPECT_FLOAT_EQ(label.text->position.y, 0.2f);
    EXPECT_FLOAT_EQ(label.text->size, 0.12f);
    EXPECT_EQ(label.pattern, 1);
    // Holds for the text paths as well as the rectangles.
    for (const vg::Path& path : group.paths) {
        EXPECT_EQ(path.stroke, 0);
    }
}

}  // namespace

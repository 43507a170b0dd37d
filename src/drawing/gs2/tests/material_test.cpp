// Materials reach their kit segments at the end of a frame, and again after every change.

#include "qvx/gs/v2/material.h"

#include <gtest/gtest.h>

#include "model_fixture.h"

namespace qvx::gs::v2 {
namespace {

class MaterialTest : public testing::ModelFixture {
  protected:
    std::shared_ptr<Material> material = draw.create_material();
    // Members are initialised in the order they stand here, so by now the material exists and has
    // made the model's first segment; with the two swapped, `at(0)` would throw on an empty list.
    kit3d::SegmentKey segment = material_segments().at(0);
};

TEST_F(MaterialTest, AppliesWhatWasGivenAtTheEndOfTheFrame) {
    material->set_visible(Material::Visibility::Lines, true);
    material->set_visible(Material::Visibility::Faces, false);
    material->set_visible(Material::Visibility::CutGeometry, true);
    material->lines().set_linetype("dashed").set_weight(3);
    EXPECT_FALSE(segment.line_pattern().has_value()) << "nothing before the end of the frame";
    draw.end();
    EXPECT_EQ(segment.line_pattern(), "dashed");
    EXPECT_EQ(segment.line_weight(), (kit3d::Size{3, kit3d::SizeUnit::ScaleFactor}));
    EXPECT_EQ(segment.visibility(kit3d::Visibility::Lines), true);
    EXPECT_EQ(segment.visibility(kit3d::Visibility::Faces), false);
    EXPECT_EQ(segment.visibility(kit3d::Visibility::CutGeometry), true);
    // Edges were never mentioned, so the segment must hold no value for them, not a default
    // written by the material.
    EXPECT_FALSE(segment.visibility(kit3d::Visibility::Edges).has_value());
}

TEST_F(MaterialTest, LeavesTheSegmentAloneWhenNothingWasGiven) {
    draw.end();
    EXPECT_FALSE(segment.line_pattern().has_value());
    // A weight of 1 is what the segment reports of itself when no weight was set on it.
    EXPECT_EQ(segment.line_weight(), (kit3d::Size{1, kit3d::SizeUnit::ScaleFactor}));
}

TEST_F(MaterialTest, BringsChangesAfterTheFirstFrameToTheKit) {
    material->lines().set_linetype("dashed");
    draw.end();
    material->lines().set_linetype("solid").set_weight(2);
    material->set_visible(Material::Visibility::Lines, false);
    draw.end();
    EXPECT_EQ(segment.line_pattern(), "solid");
    EXPECT_EQ(segment.line_weight(), (kit3d::Size{2, kit3d::SizeUnit::ScaleFactor}));
    EXPECT_EQ(segment.visibility(kit3d::Visibility::Lines), false);
}

TEST_F(MaterialTest, AppliesAnUnchangedMaterialOnlyOnce) {
    material->lines().set_linetype("dashed");
    draw.end();
    // This goes past the material, straight to the segment. If the second frame applied the
    // material again, "dashed" would come back, so "dotted" surviving shows that an unchanged
    // material is skipped.
    segment.set_line_pattern("dotted");
    draw.end();
    EXPECT_EQ(segment.line_pattern(), "dotted");
}

TEST_F(MaterialTest, HandsAnUnknownPatternNameToTheKitWithoutFailing) {
    material->lines().set_linetype("no such pattern");
    EXPECT_NO_THROW(draw.end());
    // The name arrives word for word; it is neither dropped nor replaced by a default.
    EXPECT_EQ(segment.line_pattern(), "no such pattern");
}

}  // namespace
}  // namespace qvx::gs::v2

// The modified flag of renderables and the two drawing passes.

#include "qvx/gs/v2/renderable.h"

#include <gtest/gtest.h>

#include "qvx/gs/v2/draw.h"

namespace qvx::gs::v2 {
namespace {

// Counts the passes that really reach the overrides, which tells a skipped rendering from one that
// ran.
class Counting : public Renderable {
  public:
    int world = 0;
    int viewport = 0;

  private:
    void sub_render_world(Draw&) override { ++world; }
    void sub_render_viewport(Draw&) override { ++viewport; }
};

class Plain : public Renderable {};

TEST(Renderable, IsModifiedFromItsConstructionUntilAWorldRenderingAndAgainAfterUpdate) {
    // A `Draw` without model data is enough here, because the renderables never call it.
    Draw draw(nullptr);
    Counting r;
    EXPECT_TRUE(r.modified());
    r.render_world(draw);
    EXPECT_FALSE(r.modified());
    r.render_world(draw);
    EXPECT_EQ(r.world, 1) << "a current renderable is not drawn again";
    r.update();
    EXPECT_TRUE(r.modified());
    r.render_world(draw);
    EXPECT_EQ(r.world, 2);
    r.set_modified(true);
    EXPECT_TRUE(r.modified());
    // Clearing the flag by hand cancels the pending drawing, so the count stays at 2.
    r.set_modified(false);
    r.render_world(draw);
    EXPECT_EQ(r.world, 2);
}

TEST(Renderable, DrawsTheViewportPassWhateverTheFlag) {
    Draw draw(nullptr);
    Counting r;
    r.render_viewport(draw);
    r.set_modified(false);
    r.render_viewport(draw);
    EXPECT_EQ(r.viewport, 2);
    EXPECT_EQ(r.world, 0);
    EXPECT_FALSE(r.modified());
}

TEST(Renderable, SharesItsFlagWithItsCopies) {
    Counting original;
    original.set_modified(false);
    Counting copy(original);
    copy.update();
    EXPECT_TRUE(original.modified());

    Counting assigned;
    // Assignment gives up the flag `assigned` was constructed with and joins the one that
    // `original` and `copy` already share, so clearing it through `assigned` shows in all three.
    assigned = original;
    assigned.set_modified(false);
    EXPECT_FALSE(original.modified());
    EXPECT_FALSE(copy.modified());
}

TEST(Renderable, DrawsNothingWithoutOverrides) {
    Draw draw(nullptr);
    Plain r;
    EXPECT_NO_THROW(r.render_world(draw));
    EXPECT_NO_THROW(r.render_viewport(draw));
    // The world pass clears the flag even when there is no override to run.
    EXPECT_FALSE(r.modified());
}

}  // namespace
}  // namespace qvx::gs::v2

// Scenes: which renderables a frame draws again, and which kit geometry each of them keeps.

#include "qvx/gs/v2/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "model_fixture.h"
#include "qvx/gs/v2/global_context.h"
#include "qvx/gs/v2/renderable.h"

namespace qvx::gs::v2 {
namespace {

/// Draws `count` lines from (0, 0) to (x, 1), x = 1 to count, in its material; throws instead when it has
/// no material.
class Lines : public Renderable {
  public:
    Lines(std::shared_ptr<Material> material, int count) : material(std::move(material)), count(count) {}

    std::shared_ptr<Material> material;
    int count;
    int drawn = 0;

  private:
    void sub_render_world(Draw& draw) override {
        // Counted before the material is set, so an attempt that throws on a null material counts
        // as well.
        ++drawn;
        draw.set_current_material(material);
        for (int x = 1; x <= count; ++x) {
            draw.line({0, 0}, {static_cast<double>(x), 1});
        }
    }
};

class SceneTest : public testing::ModelFixture {
  protected:
    std::size_t geometry_count() const { return segment.geometry().size(); }

    std::shared_ptr<Material> material = draw.create_material();
    // Needs `material` declared above it: creating the material is what makes the segment found at
    // index 0.
    kit3d::SegmentKey segment = material_segments().at(0);
    Scene scene;
};

TEST_F(SceneTest, DrawsANewRenderableAtTheFirstFrameAndACurrentOneNeverAgain) {
    auto lines = std::make_shared<Lines>(material, 2);
    EXPECT_EQ(scene.add_renderable(lines).lock(), lines);
    scene.render(draw);
    EXPECT_EQ(lines->drawn, 1);
    EXPECT_FALSE(lines->modified());
    EXPECT_EQ(geometry_count(), 2u);
    scene.render(draw);
    EXPECT_EQ(lines->drawn, 1);
    EXPECT_EQ(geometry_count(), 2u);
}

TEST_F(SceneTest, ReplacesExactlyTheGeometryOfAModifiedRenderable) {
    auto changing = std::make_shared<Lines>(material, 3);
    auto staying = std::make_shared<Lines>(material, 1);
    scene.add_renderable(changing);
    scene.add_renderable(staying);
    scene.render(draw);
    // Geometry stands in drawing order: the three lines of `changing` take indexes 0 to 2, so
    // index 3 is the only line of `staying`.
    const kit3d::Key kept = segment.geometry().at(3);

    changing->count = 2;
    changing->update();
    scene.render(draw);
    EXPECT_EQ(changing->drawn, 2);
    EXPECT_EQ(staying->drawn, 1);
    // The three old lines of `changing` are gone and its two new ones come after the line that
    // stayed, which makes 1 + 2 = 3 and moves the kept line from index 3 to 0.
    const auto geometry = segment.geometry();
    ASSERT_EQ(geometry.size(), 3u);
    EXPECT_EQ(geometry.at(0), kept) << "the other renderable's line stays as it was";
}

TEST_F(SceneTest, GivesTheSecondEntryOfARenderableAddedTwiceNoGeometry) {
    auto lines = std::make_shared<Lines>(material, 1);
    scene.add_renderable(lines);
    scene.add_renderable(lines);
    scene.render(draw);
    EXPECT_EQ(lines->drawn, 1);
    // Both entries point to one object with one modified flag. The first entry draws and clears
    // the flag, so the second finds it current and is passed over: one update adds one drawing,
    // not two.
    lines->update();
    scene.render(draw);
    EXPECT_EQ(lines->drawn, 2);
    EXPECT_EQ(geometry_count(), 1u);

    // Removes one entry, not both, and takes its geometry out of the kit at once, without waiting
    // for a frame.
    scene.remove_renderable(lines);
    EXPECT_EQ(geometry_count(), 0u) << "the first entry held the line";
    // The flag is still clear from the last drawing, so without this update the remaining entry
    // would not be drawn.
    lines->update();
    scene.render(draw);
    EXPECT_EQ(geometry_count(), 1u) << "the second entry draws now";
}

TEST_F(SceneTest, ReturnsARenderableRemovedThatItDoesNotHoldAndChangesNothing) {
    auto lines = std::make_shared<Lines>(material, 1);
    scene.add_renderable(lines);
    scene.render(draw);
    const auto stranger = std::make_shared<Lines>(material, 1);
    // The argument comes back even though the scene never held it, so the return value does not
    // tell whether something was removed.
    EXPECT_EQ(scene.remove_renderable(stranger), stranger);
    EXPECT_EQ(geometry_count(), 1u);
    lines->update();
    scene.render(draw);
    EXPECT_EQ(lines->drawn, 2);
}

TEST_F(SceneTest, TakesOwnershipOfARawPointer) {
    auto* lines = new Lines(material, 1);
    // The scene holds the only owning pointer from here on. The weak one does not keep the object
    // alive, and deleting `lines` here would free it twice.
    const std::weak_ptr<Renderable> held = scene.add_renderable(lines);
    scene.render(draw);
    EXPECT_EQ(held.lock().get(), lines);
    EXPECT_EQ(geometry_count(), 1u);
}

TEST_F(SceneTest, LogsAFrameOnlyWhenItDrewSomething) {
    auto lines = std::make_shared<Lines>(material, 1);
    scene.add_renderable(lines);
    testing::CapturedLog log;
    scene.render(draw);
    scene.render(draw);
    // The second frame finds nothing modified and logs nothing, so two frames leave one record.
    EXPECT_EQ(log.count("gs: invalidate model"), 1u);
}

TEST_F(SceneTest, SkipsANullEntryAndGoesOnPastAThrowerWhichItTriesAgainOnlyAfterAnUpdate) {
    auto failing = std::make_shared<Lines>(nullptr, 1);
    auto after = std::make_shared<Lines>(material, 2);
    scene.add_renderable(std::shared_ptr<Renderable>());
    scene.add_renderable(failing);
    scene.add_renderable(after);
    testing::CapturedLog log;
    EXPECT_NO_THROW(scene.render(draw));
    EXPECT_EQ(after->drawn, 1);
    EXPECT_EQ(geometry_count(), 2u);
    // The failed attempt also cleared the flag of `failing`, so this frame passes it over and the
    // error stays logged once.
    EXPECT_NO_THROW(scene.render(draw));
    EXPECT_EQ(failing->drawn, 1) << "not retried at every frame";
    EXPECT_EQ(log.count("invalid map<K, T> key"), 1u);

    failing->material = material;
    failing->update();
    scene.render(draw);
    EXPECT_EQ(failing->drawn, 2);
    // Two lines of `after`, which was not drawn again, and the one that `failing` can draw now
    // that it has a material.
    EXPECT_EQ(geometry_count(), 3u);
}

TEST(GlobalContext, IsMadeOnceInAProcess) {
    // This has to be the first context made in the process, since a second is refused.
    auto context = GlobalContext::create();
    ASSERT_TRUE(context);
    EXPECT_THROW(
        {
            try {
                GlobalContext::create();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "There can be only one!");
                // Thrown on after its text was checked, so that the outer `EXPECT_THROW` still
                // sees it.
                throw;
            }
        },
        std::runtime_error);
    context.reset();
    // Destroying the context does not free the place: the limit is one for the whole process, not
    // one at a time.
    EXPECT_THROW(GlobalContext::create(), std::runtime_error);
}

}  // namespace
}  // namespace qvx::gs::v2

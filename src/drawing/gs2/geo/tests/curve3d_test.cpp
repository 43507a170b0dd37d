// The curve renderable: its tessellation, its drawing and who owns the curve.

#include "qvx/gs/v2/curve3d.h"

#include <gtest/gtest.h>

#include "qvx/geo/classes/curves3d.h"
#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/model_view_data.h"
#include "qvx/gs/v2/scene.h"
#include "qvx/kit3d/model.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::gs::v2 {
namespace {

// The members depend on their order: `data` holds the address of `model`, `draw` needs `data`, and
// `segment` can be fetched only after `material` has made it.
class CurveRenderable : public ::testing::Test {
  protected:
    static std::shared_ptr<geo::Curve3d> line(double length) { return geo::Line3d::create({0, 0, 0}, {length, 0, 0}); }

    q::testkit::FreshProcess process;
    kit3d::Model model = kit3d::Model::create();
    std::shared_ptr<detail::ModelViewData> data =
        std::make_shared<detail::ModelViewData>(detail::ModelViewData{&model, {}, {}, {}, {}});
    Draw draw{data};
    std::shared_ptr<Material> material = draw.create_material();
    kit3d::SegmentKey segment = model.segment().subsegments().at(0);
};

TEST_F(CurveRenderable, TessellatesTheCurveWhenItIsSetAndEmptiesForNone) {
    Curve3d shown;
    shown.set_curve(line(4));
    // The number of points is left to the tessellation; only the two ends are fixed.
    ASSERT_GE(shown.points().size(), 2u);
    EXPECT_DOUBLE_EQ(shown.points().front().x(), 0);
    EXPECT_DOUBLE_EQ(shown.points().back().x(), 4);
    // Typed, because a bare `nullptr` would choose the raw pointer overload.
    shown.set_curve(std::shared_ptr<geo::Curve3d>());
    EXPECT_TRUE(shown.points().empty());
    EXPECT_FALSE(shown.curve());
}

TEST_F(CurveRenderable, DrawsItsPointsAsOnePolylineAndRedrawsOnlyAfterAnUpdate) {
    auto shown = std::make_shared<Curve3d>();
    shown->set_curve(line(4));
    shown->set_material(material);
    Scene scene;
    scene.add_renderable(shown);
    scene.render(draw);
    ASSERT_EQ(segment.geometry().size(), 1u);
    const kit3d::Key first = segment.geometry()[0];
    EXPECT_EQ(model.bounds().max.x, 4);

    shown->set_curve(line(6));
    // The first render cleared the flag and `set_curve` left it so: `points` already ends at x = 6
    // while the model still shows 4.
    EXPECT_FALSE(shown->modified());
    scene.render(draw);
    EXPECT_EQ(segment.geometry().at(0), first) << "a new curve alone changes nothing on screen";
    shown->update();
    scene.render(draw);
    // The count shows that the old polyline was replaced: with both present the largest x would be
    // 6 as well.
    ASSERT_EQ(segment.geometry().size(), 1u);
    EXPECT_EQ(model.bounds().max.x, 6);
}

TEST_F(CurveRenderable, DrawsAnEmptyPolylineWithoutACurve) {
    auto shown = std::make_shared<Curve3d>();
    shown->set_material(material);
    Scene scene;
    scene.add_renderable(shown);
    scene.render(draw);
    // An empty point list still inserts one key, but adds nothing to the bounds.
    EXPECT_EQ(segment.geometry().size(), 1u);
    EXPECT_TRUE(model.bounds().empty());
}

TEST_F(CurveRenderable, OwnsARawCurveUntilItsLastOwnerLetsGo) {
    std::weak_ptr<geo::Curve3d> watched;
    {
        Curve3d shown;
        shown.set_curve(geo::Line3d::create({0, 0, 0}, {1, 1, 0}).release());
        // A weak pointer adds no owner, so the end of the block destroys the curve.
        watched = shown.curve();
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}

TEST_F(CurveRenderable, KeepsItsOwnPointsInACopyButSharesTheFlag) {
    Curve3d original;
    original.set_curve(line(2));
    // A new renderable starts modified; without this line the check after `copy.update()` would
    // hold anyway.
    original.set_modified(false);
    Curve3d copy(original);
    original.set_curve(line(5));
    EXPECT_DOUBLE_EQ(copy.points().back().x(), 2);
    copy.update();
    EXPECT_TRUE(original.modified());

    // `Renderable` declares a copy constructor and no move constructor, so the moved object copies
    // the shared flag and still reaches `original`.
    Curve3d moved(std::move(copy));
    moved.set_modified(false);
    EXPECT_FALSE(original.modified());
}

}  // namespace
}  // namespace qvx::gs::v2

#include "qvx/gs/vg/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/qvm/error.hpp>
#include <cmath>
#include <limits>
#include <numbers>

#include "qvx/gs/vg/xform.h"
#include "recording_renderer.h"

namespace qvx::gs::vg {
namespace {

using testing::RecordingRenderer;

Group line_group(Point from, Point to) {
    Group group;
    Path path;
    path.line = Segment{from, to};
    group.paths.push_back(path);
    return group;
}

CommonRendererImpl view_of(float width, float height) {
    CommonRendererImpl view;
    view.viewport.width = width;
    view.viewport.height = height;
    view.scene.settings = {false, false, false};
    return view;
}

TEST(ZoomExtents, FitsALineWithATenthMargin) {
    CommonRendererImpl view = view_of(800, 600);
    view.scene.groups.push_back(line_group({0, 0}, {200, 100}));
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    EXPECT_FALSE(view.zoom_extents_pending);
    EXPECT_FLOAT_EQ(view.viewport.offset.x, -100);
    EXPECT_FLOAT_EQ(view.viewport.offset.y, -50);
    EXPECT_FLOAT_EQ(view.viewport.zoom, 3.6f);
    // Two measuring passes and the frame itself.
    EXPECT_EQ(renderer.begins, 3);
    EXPECT_EQ(renderer.ends, 3);
}

TEST(ZoomExtents, CountsTextsOfUntransformedGroupsAndSkipsInvisibleOnes) {
    CommonRendererImpl view = view_of(800, 600);
    view.scene.groups.push_back(line_group({0, 0}, {200, 100}));
    Group label;
    label.transformable = false;
    Path text;
    text.text = Text{};
    text.text->position = {1000, 300};  // logical pixels, right of the line's picture
    label.paths.push_back(text);
    view.scene.groups.push_back(label);
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    EXPECT_LT(view.viewport.zoom, 3.6f);

    CommonRendererImpl hidden = view_of(800, 600);
    hidden.scene.groups.push_back(line_group({0, 0}, {200, 100}));
    label.visible = false;
    hidden.scene.groups.push_back(label);
    hidden.zoom_extents_pending = true;
    RecordingRenderer second;
    hidden.render_one_frame(&second);
    EXPECT_FLOAT_EQ(hidden.viewport.zoom, 3.6f);
    EXPECT_EQ(second.groups.size(), 1u);  // the invisible group is not drawn
}

// A text at no finite place has no extent to fit; the other texts are fitted as without it.
TEST(ZoomExtents, FitsTheTextsAtFinitePlacesBesideOneThatIsNot) {
    const auto zoom_with = [](std::optional<Point> odd_text) {
        CommonRendererImpl view = view_of(800, 600);
        view.scene.groups.push_back(line_group({0, 0}, {200, 100}));
        Group labels;
        labels.transformable = false;
        for (const std::optional<Point> at : {std::optional<Point>{Point{1000, 300}}, odd_text}) {
            if (at) {
                labels.paths.emplace_back().text = Text{};
                labels.paths.back().text->position = *at;
            }
        }
        view.scene.groups.push_back(labels);
        view.zoom_extents_pending = true;
        RecordingRenderer renderer;
        view.render_one_frame(&renderer);
        return view.viewport;
    };
    const Viewport plain = zoom_with(std::nullopt);
    ASSERT_LT(plain.zoom, 3.6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Point odd : {Point{inf, 300}, Point{-inf, 0}, Point{0, inf}, Point{nan, 300}, Point{nan, inf}}) {
        SCOPED_TRACE(::testing::Message() << odd.x << " " << odd.y);
        EXPECT_EQ(zoom_with(odd), plain);
    }
}

// A scene far larger than the surface is fitted as the scene itself, its texts in pixels included, also where the
// square of its zoom vanishes below the floats.
TEST(ZoomExtents, FitsASceneOfAnyScaleAsItsOriginal) {
    const auto fitted_line = [](float scale) {
        CommonRendererImpl view = view_of(800, 600);
        view.scene.groups.push_back(line_group({0, 0}, {200 * scale, 100 * scale}));
        Group label;
        label.transformable = false;
        label.paths.emplace_back().text = Text{};
        label.paths[0].text->position = {1000, 300};
        view.scene.groups.push_back(label);
        view.zoom_extents_pending = true;
        RecordingRenderer renderer;
        view.render_one_frame(&renderer);
        return *renderer.groups.at(0).paths.at(0).line;
    };
    const Segment original = fitted_line(1);
    for (const float scale : {1e30f, 1e20f, 1e10f}) {
        SCOPED_TRACE(scale);
        const Segment scaled = fitted_line(scale);
        EXPECT_NEAR(scaled.from.x, original.from.x, 1e-3);
        EXPECT_NEAR(scaled.from.y, original.from.y, 1e-3);
        EXPECT_NEAR(scaled.to.x, original.to.x, 1e-3);
        EXPECT_NEAR(scaled.to.y, original.to.y, 1e-3);
    }
}

// A scene wider than the largest float, though each of its points is within the floats, is fitted as any other.
TEST(ZoomExtents, FitsASceneWiderThanTheFloats) {
    CommonRendererImpl view = view_of(800, 600);
    view.scene.groups.push_back(line_group({-3e38f, -1.5e38f}, {3e38f, 1.5e38f}));
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    const Segment drawn = *renderer.groups.at(0).paths.at(0).line;
    EXPECT_NEAR(drawn.from.x, 40, 1e-3);
    EXPECT_NEAR(drawn.from.y, 120, 1e-3);
    EXPECT_NEAR(drawn.to.x, 760, 1e-3);
    EXPECT_NEAR(drawn.to.y, 480, 1e-3);
}

TEST(ZoomExtents, FitsTheBoundsOfInvisibleGroupsWithoutDrawingThem) {
    CommonRendererImpl view = view_of(800, 600);
    view.scene.groups.push_back(line_group({0, 0}, {200, 100}));
    view.scene.groups.push_back(line_group({0, 0}, {400, 100}));
    view.scene.groups[1].visible = false;
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    EXPECT_FLOAT_EQ(view.viewport.zoom, 1.8f);
    EXPECT_FLOAT_EQ(view.viewport.offset.x, -200);
    ASSERT_EQ(renderer.groups.size(), 1u);
    EXPECT_EQ(renderer.groups[0].paths[0].line->to, (Point{400, 390}));
}

TEST(ZoomExtents, FitsTheDefaultBoxForAnEmptyScene) {
    CommonRendererImpl view = view_of(800, 600);
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    EXPECT_FLOAT_EQ(view.viewport.zoom, 7.2f);
    EXPECT_FLOAT_EQ(view.viewport.offset.x, -50);
}

TEST(ZoomExtents, LeavesTheViewForASinglePoint) {
    CommonRendererImpl view = view_of(800, 600);
    view.scene.groups.push_back(line_group({5, 5}, {5, 5}));
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    EXPECT_EQ(view.viewport, view_of(800, 600).viewport);
}

TEST(FitToBox, MeasuresHeightWithTheAbsoluteYScale) {
    for (const float y_scale : {2.0f, -2.0f}) {
        CommonRendererImpl view = view_of(800, 600);
        view.viewport.y_scale = y_scale;
        ASSERT_TRUE(view.fit_to_box({0, 0, 200, 100}));
        EXPECT_FLOAT_EQ(view.viewport.zoom, 3);
    }
}

TEST(FitToBox, LeavesTheViewForABoxWithoutExtent) {
    CommonRendererImpl view = view_of(800, 600);
    EXPECT_FALSE(view.fit_to_box({5, 5, 5, 5}));
    EXPECT_EQ(view.viewport, (view_of(800, 600).viewport));
    EXPECT_TRUE(view.fit_to_box({0, 5, 100, 5}));
    EXPECT_FLOAT_EQ(view.viewport.zoom, 8);
}

// A box with a corner that is not finite has no place to centre on; one at the floats' ends is fitted whole.
TEST(FitToBox, LeavesTheViewForABoxNotFiniteAndFitsOneAtTheFloatsEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Box& box : {Box{nan, 0, 10, 10}, Box{0, 0, 10, nan}, Box{0, 0, inf, 10}, Box{0, -inf, 10, 10},
                           Box{nan, nan, nan, nan}, Box{0, 0, 10, inf}}) {
        SCOPED_TRACE(::testing::Message() << box.xmin << " " << box.ymin << " " << box.xmax << " " << box.ymax);
        CommonRendererImpl view = view_of(800, 600);
        EXPECT_FALSE(view.fit_to_box(box));
        EXPECT_EQ(view.viewport, view_of(800, 600).viewport);
    }
    CommonRendererImpl view = view_of(800, 600);
    ASSERT_TRUE(view.fit_to_box({-3e38f, -1, 3e38f, 1}));
    const Point right = apply(view.view_transform(), Point{3e38f, 0});
    EXPECT_NEAR(right.x, 800, 1e-2);
    EXPECT_NEAR(right.y, 300, 1e-2);
}

TEST(GroupBounds, IncludeTheAxisPointsOfAnArc) {
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        float start;
        float sweep;
        Box box;
    };
    const Case cases[] = {
        {0, pi / 2, {0, 0, 1, 1}},
        {1.5f * pi, pi, {0, -1, 1, 1}},                   // through 2 pi
        {-pi / 2, -pi, {-1, -1, 0, 1}},                   // backwards through -pi
        {3 * pi, pi / 2, {-1, -1, 0, 0}},                 // from 3 pi to 7 pi / 2
        {0.25f, 0.5f, {0.732f, 0.247f, 0.969f, 0.682f}},  // no axis point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.sweep);
        Group group;
        Path path;
        path.arc = CircleArc{{0, 0}, 1, c.start, c.sweep};
        group.paths.push_back(path);
        const auto box = CommonRendererImpl::group_bounds(group);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->xmin, c.box.xmin, 0.01);
        EXPECT_NEAR(box->ymin, c.box.ymin, 0.01);
        EXPECT_NEAR(box->xmax, c.box.xmax, 0.01);
        EXPECT_NEAR(box->ymax, c.box.ymax, 0.01);
    }
    Group untransformed;
    untransformed.transform_size = false;
    untransformed.paths.emplace_back();
    untransformed.paths[0].arc = CircleArc{};
    EXPECT_FALSE(CommonRendererImpl::group_bounds(untransformed));
}

/// A view of 800 x 600 zoomed to the extents of an arc of radius 100 about the origin.
CommonRendererImpl fitted_to_arc(float start, float sweep) {
    CommonRendererImpl view = view_of(800, 600);
    Group group;
    Path path;
    path.arc = CircleArc{{0, 0}, 100, start, sweep};
    group.paths.push_back(path);
    view.scene.groups.push_back(group);
    view.zoom_extents_pending = true;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    return view;
}

// An arc is fitted whole wherever its angles lie: one turned by many revolutions has its axis points too.
TEST(ZoomExtents, FitsAnArcWhoseAnglesLieBeyondTheFirstRevolutions) {
    constexpr double pi = std::numbers::pi;
    const struct {
        float start;
        float sweep;
    } cases[] = {
        {20, 1.5f},           // through 13 pi / 2, its highest point
        {-12, 4},             // through -7 pi / 2, -3 pi and -5 pi / 2
        {1e6f, 2 * pi},       // a whole circle, a million radians on
        {-1e4f, -pi},         // half a circle, backwards
        {4 * pi, 2.5f * pi},  // from the rightmost point round past the top and left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.sweep);
        const CommonRendererImpl view = fitted_to_arc(c.start, c.sweep);
        float xmin = 800, ymin = 600, xmax = 0, ymax = 0;
        for (int i = 0; i <= 1000; ++i) {
            const double angle = static_cast<double>(c.start) + c.sweep * (i / 1000.0);
            const Point on_arc{static_cast<float>(100 * std::cos(angle)), static_cast<float>(100 * std::sin(angle))};
            const Point seen = apply(view.view_transform(), on_arc);
            xmin = std::min(xmin, seen.x);
            ymin = std::min(ymin, seen.y);
            xmax = std::max(xmax, seen.x);
            ymax = std::max(ymax, seen.y);
        }
        // Within the window and filling it, less the margin, in one direction at least.
        EXPECT_GE(xmin, -0.5f);
        EXPECT_GE(ymin, -0.5f);
        EXPECT_LE(xmax, 800.5f);
        EXPECT_LE(ymax, 600.5f);
        EXPECT_GT(std::max((xmax - xmin) / 800, (ymax - ymin) / 600), 0.8f);
    }
}

// An arc starting far more revolutions on than a double holds to a tenth of a turn is fitted by where it lies:
// a short arc is zoomed to, and half a circle is fitted as half. The boxes are worked out apart in exact
// arithmetic from the float start and sweep.
TEST(ZoomExtents, FitsAnArcStartingFarOnByWhereItLies) {
    const struct {
        float start;
        float sweep;
        float xmin, ymin, xmax, ymax;
    } cases[] = {
        {1e15f, 0.01f, 9.5409f, 99.4434f, 10.5358f, 99.5438f},
        {-1e15f, 0.01f, 10.5358f, -99.4434f, 11.5297f, -99.3331f},
        {1e17f, 0.01f, -82.1664f, -57.8160f, -81.5924f, -56.9972f},
        {1e17f, 3.14159f, -82.1664f, -100.0f, 100.0f, 56.9970f},
        {-2e16f, -1, 50.6827f, 3.9286f, 99.9228f, 86.2048f},
        {1e20f, -0.5f, 75.4259f, 21.4589f, 97.6704f, 65.6577f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.sweep);
        const CommonRendererImpl view = fitted_to_arc(c.start, c.sweep);
        const Point low = apply(view.view_transform(), Point{c.xmin, c.ymin});
        const Point high = apply(view.view_transform(), Point{c.xmax, c.ymax});
        const float left = std::min(low.x, high.x), right = std::max(low.x, high.x);
        const float top = std::min(low.y, high.y), bottom = std::max(low.y, high.y);
        // Within the window, in its middle, and filling it but for the margin in one direction at least.
        EXPECT_GE(left, -0.5f);
        EXPECT_GE(top, -0.5f);
        EXPECT_LE(right, 800.5f);
        EXPECT_LE(bottom, 600.5f);
        EXPECT_NEAR((left + right) / 2, 400, 4);
        EXPECT_NEAR((top + bottom) / 2, 300, 4);
        EXPECT_GT(std::max((right - left) / 800, (bottom - top) / 600), 0.85f);
    }
}

// A point that is not finite has no place in the extents, also where it comes first.
TEST(GroupBounds, LeaveOutPointsThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Path> odd(6);
    odd[0].line = Segment{{nan, 0}, {nan, 1}};
    odd[1].circle = Circle{{0, 0}, inf};
    odd[2].polyline = std::vector<Point>{{-inf, 3}, {nan, nan}};
    odd[3].arc = CircleArc{{0, 0}, nan, 0, 1};
    odd[4].arc = CircleArc{{0, 0}, 5, 0, inf};
    odd[5].arc = CircleArc{{0, 0}, 5, -inf, 1};
    for (const Path& first : odd) {
        Group group;
        group.paths.push_back(first);
        group.paths.emplace_back().line = Segment{{10, 20}, {14, 24}};
        const auto box = CommonRendererImpl::group_bounds(group);
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, (Box{10, 20, 14, 24}));
    }
    Group only_odd;
    only_odd.paths = odd;
    EXPECT_FALSE(CommonRendererImpl::group_bounds(only_odd));
}

TEST(TransformPath, ReversesArcsUnderAMirror) {
    Path path;
    path.arc = CircleArc{{0, 0}, 1, 0, 1};
    CommonRendererImpl::transform_path(path, true, true, scaling(1, -2));
    EXPECT_FLOAT_EQ(path.arc->sweep_angle, -1);
    EXPECT_FLOAT_EQ(path.arc->start_angle, 0);
    EXPECT_FLOAT_EQ(path.arc->radius, 1);
}

TEST(TransformPath, MapsARectAsAPolygonUnderATurn) {
    const Rect rect{{0, 0}, {2, 1}, {}};
    Path quarter;
    quarter.rect = rect;
    // atan2 gives 1.5707964 for a quarter turn, not exactly pi/2.
    CommonRendererImpl::transform_path(quarter, true, true, rotation(std::atan2(1.0f, 0.0f)));
    ASSERT_TRUE(quarter.rect);
    EXPECT_NEAR(quarter.rect->size.width, -1, 1e-6);
    EXPECT_NEAR(quarter.rect->size.height, 2, 1e-6);

    Path slanted;
    slanted.rect = rect;
    CommonRendererImpl::transform_path(slanted, true, true, rotation(0.5f));
    EXPECT_FALSE(slanted.rect);
    ASSERT_TRUE(slanted.polygon);
    ASSERT_EQ(slanted.polygon->size(), 4u);
    const Point far = (*slanted.polygon)[2];
    EXPECT_NEAR(far.x, 2 * std::cos(0.5f) - std::sin(0.5f), 1e-6);
    EXPECT_NEAR(far.y, 2 * std::sin(0.5f) + std::cos(0.5f), 1e-6);

    // A shear keeps the x axis but tilts the y axis: the rectangle becomes a parallelogram.
    Path sheared;
    sheared.rect = rect;
    CommonRendererImpl::transform_path(sheared, true, true, Xform{{1, 0.5f, 0, 0, 1, 0, 0, 0, 1}});
    EXPECT_FALSE(sheared.rect);
    ASSERT_TRUE(sheared.polygon);
    EXPECT_EQ(*sheared.polygon, (std::vector<Point>{{0, 0}, {2, 0}, {2.5f, 1}, {0.5f, 1}}));
}

// The scene point under a pixel is found at every zoom the floats hold, as the closed form of the view gives it:
// (pixel - half the surface) / zoom - offset.
TEST(ViewTransform, IsInvertedAtAnyZoom) {
    for (const float zoom : {1e30f, 1e25f, 1e-25f, 1e-30f}) {
        SCOPED_TRACE(zoom);
        CommonRendererImpl view = view_of(800, 600);
        view.viewport.zoom = zoom;
        view.viewport.offset = {3 / zoom, -4 / zoom};
        const Point scene = apply(inverse(view.view_transform()), {500, 250});
        EXPECT_NEAR(scene.x * zoom, 97, 1e-4);
        EXPECT_NEAR(scene.y * zoom, -46, 1e-4);
    }
}

// Sizes follow the zoom at every scale: a circle fitted to the surface at any size the floats hold has the same
// radius on the screen, 0.9 of half the surface's height.
TEST(ZoomExtents, ScalesSizesAtAnyZoom) {
    for (const float radius : {1e30f, 1e20f, 1.0f, 1e-20f, 1e-30f}) {
        SCOPED_TRACE(radius);
        CommonRendererImpl view = view_of(800, 600);
        Group group;
        group.paths.emplace_back().circle = Circle{{radius, -radius}, radius};
        view.scene.groups.push_back(group);
        view.zoom_extents_pending = true;
        RecordingRenderer renderer;
        view.render_one_frame(&renderer);
        const Circle& drawn = *renderer.groups.at(0).paths.at(0).circle;
        EXPECT_NEAR(drawn.radius, 270, 1e-3);
        EXPECT_NEAR(drawn.center.x, 400, 1e-3);
        EXPECT_NEAR(drawn.center.y, 300, 1e-3);
    }
}

TEST(RenderOneFrame, ThrowsForASingularView) {
    CommonRendererImpl view = view_of(800, 600);
    view.viewport.zoom = 0;
    RecordingRenderer renderer;
    EXPECT_THROW(view.render_one_frame(&renderer), boost::qvm::zero_determinant_error);
}

// The axes symbol keeps its size on the screen: at a zoom whose square is beyond the floats, or below their
// normal numbers, its axes still run 30 pixels from the origin with their arrowheads at the ends.
TEST(RenderOneFrame, DrawsTheAxesSymbolAtAnyZoom) {
    for (const float zoom : {1e30f, 3e19f, 1e-20f}) {
        SCOPED_TRACE(zoom);
        CommonRendererImpl view = view_of(800, 600);
        view.viewport.zoom = zoom;
        Group group;
        group.paths.emplace_back();
        group.paths[0].axes = Axes{{0, 0}, {1, 0}, {0, -2}, "X", "Y", 10};
        view.scene.groups.push_back(group);
        RecordingRenderer renderer;
        view.render_one_frame(&renderer);
        ASSERT_EQ(renderer.groups.size(), 2u) << "the scene's group and the pieces of its axes";
        const std::vector<Path>& pieces = renderer.groups[1].paths;
        ASSERT_EQ(pieces.size(), 6u);
        EXPECT_EQ(*pieces[0].polyline, (std::vector<Point>{{400, 300}, {430, 300}}));
        EXPECT_EQ(*pieces[1].polyline, (std::vector<Point>{{400, 300}, {400, 270}}));
        EXPECT_EQ(pieces[2].polygon->front(), (Point{430, 300}));
        EXPECT_EQ(pieces[3].polygon->front(), (Point{400, 270}));
    }
}

TEST(RenderOneFrame, MapsTransformableGroupsOnly) {
    CommonRendererImpl view = view_of(800, 600);
    view.viewport.zoom = 2;
    view.scene.groups.push_back(line_group({0, 0}, {10, 0}));
    view.scene.groups.push_back(line_group({0, 0}, {10, 0}));
    view.scene.groups[1].transformable = false;
    RecordingRenderer renderer;
    view.render_one_frame(&renderer);
    ASSERT_EQ(renderer.groups.size(), 2u);
    EXPECT_EQ(renderer.groups[0].paths[0].line->to, (Point{420, 300}));
    EXPECT_EQ(renderer.groups[1].paths[0].line->to, (Point{10, 0}));
    EXPECT_EQ(view.scene.groups[0].paths[0].line->to, (Point{10, 0}));
}

}  // namespace
}  // namespace qvx::gs::vg

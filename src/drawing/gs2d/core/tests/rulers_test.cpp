#include "qvx/gs/vg/rulers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "qvx/gs/vg/view.h"
#include "qvx/gs/vg/xform.h"
#include "recording_renderer.h"

namespace qvx::gs::vg {
namespace {

TEST(MinorTickStep, RoundsUpInTheSeriesOneTwoFive) {
    const std::pair<float, float> cases[] = {{10, 10},
                                             {0.37f, 0.5f},
                                             {1.5f, 2},
                                             {3, 5},
                                             {12, 20},
                                             {5, 10},
                                             {0.0001f, 0.001f},
                                             // Far out, where ten to the power of the step leaves the floats
                                             // before the step does.
                                             {3e35f, 5e35f},
                                             {3e36f, 5e36f},
                                             {1.5e37f, 2e37f}};
    for (const auto& [f, step] : cases) {
        SCOPED_TRACE(f);
        EXPECT_FLOAT_EQ(minor_tick_step(f), step);
    }
}

TEST(DefaultTickLabel, DropsTrailingZeros) {
    EXPECT_EQ(default_tick_label(5), "5");
    EXPECT_EQ(default_tick_label(2.5), "2.5");
    EXPECT_EQ(default_tick_label(0.125), "0.125");
    EXPECT_EQ(default_tick_label(1000), "1000");
}

CommonRendererImpl view_of(float width, float height, float zoom) {
    CommonRendererImpl view;
    view.viewport.width = width;
    view.viewport.height = height;
    view.viewport.zoom = zoom;
    return view;
}

AxisTicks ticks_of(const CommonRendererImpl& view, std::int32_t orientation) {
    AxisTicks ticks;
    ticks.orientation = orientation;
    const Xform m = view.view_transform();
    compute_ticks(ticks, view, m, inverse(m));
    return ticks;
}

TEST(ComputeTicks, StepsByTenPixelsAtZoomOne) {
    const AxisTicks ticks = ticks_of(view_of(400, 300, 1), 0);
    // The scene runs from -200 to 200: majors every 50 from one step before to one step after.
    ASSERT_FALSE(ticks.major.empty());
    EXPECT_FLOAT_EQ(ticks.major.front().value, -250);
    EXPECT_FLOAT_EQ(ticks.major.back().value, 250);
    EXPECT_EQ(ticks.major.size(), 11u);
    EXPECT_FLOAT_EQ(ticks.major[1].position, 0);
    EXPECT_EQ(ticks.minor.size(), 10u * 6u);
    EXPECT_FLOAT_EQ(ticks.minor[1].value, -240);
}

TEST(ComputeTicks, EndsFarFromTheOriginAtAnyZoom) {
    CommonRendererImpl view = view_of(800, 600, 1);
    view.viewport.offset = {-1e6f, 0};
    for (int step = 0; step < 200; ++step) {
        view.viewport.zoom *= 1.2f;
        const AxisTicks ticks = ticks_of(view, 0);
        EXPECT_LE(ticks.major.size(), max_major_ticks);
    }
    view.viewport.zoom = INFINITY;
    EXPECT_TRUE(ticks_of(view, 0).major.empty());
}

TEST(ComputeTicks, MarksAViewZoomedOutAlmostToTheEndOfTheFloats) {
    // Majors every 2.5e37 from one step beyond either end. At 1200 pixels the surface's far end lies at 2.9e38,
    // though a float cannot hold 1200 times the scene length of one pixel on the way there.
    struct Case {
        float width, zoom;
        std::size_t majors;
        float second;
    };
    // Closer to the end, a step beyond either end would lie beyond the floats, and is left out.
    for (const Case& c : {Case{400, 3e-36f, 7, -5e37f}, Case{1200, 2.0646e-36f, 25, -2.75e38f},
                          Case{400, 6.2e-37f, 7, -2e38f}, Case{1200, 1.85e-36f, 13, -2.5e38f}}) {
        SCOPED_TRACE(c.width);
        const AxisTicks ticks = ticks_of(view_of(c.width, 300, c.zoom), 0);
        ASSERT_EQ(ticks.major.size(), c.majors);
        for (const Tick& tick : ticks.minor) {
            EXPECT_TRUE(std::isfinite(tick.value) && std::isfinite(tick.position)) << tick.value;
        }
        EXPECT_FLOAT_EQ(ticks.major[1].value, c.second);
        EXPECT_NEAR(ticks.major[1].position, c.width / 2 + static_cast<double>(c.second) * c.zoom, 1e-3);
    }
}

TEST(ComputeTicks, StepsByTenPixelsFarFromTheOrigin) {
    // Far from the origin the floats round a scene point to steps near a pixel's length; the step still follows
    // the scene length of ten pixels, not that rounded to the floats' steps there.
    struct Case {
        float centre, zoom, major;
    };
    for (const Case& c : {Case{1e6f, 4.9f, 25}, Case{-1e6f, 4.9f, 25}, Case{33000, 187.888f, 0.5f},
                          Case{-2.5e5f, 12.7f, 5}}) {
        for (const std::int32_t axis : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.centre) + " at zoom " + std::to_string(c.zoom) + ", axis " +
                         std::to_string(axis));
            CommonRendererImpl view = view_of(400, 400, c.zoom);
            view.viewport.offset = axis == 0 ? Vector{-c.centre, 0} : Vector{0, -c.centre};
            const AxisTicks ticks = ticks_of(view, axis);
            ASSERT_GE(ticks.major.size(), 2u);
            EXPECT_FLOAT_EQ(ticks.major[1].value - ticks.major[0].value, c.major);
        }
    }
}

TEST(ComputeTicks, GivesNoneWhenTenPixelsSpanMoreThanAFloat) {
    EXPECT_EQ(minor_tick_step(INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(minor_tick_step(NAN)));
    // A surface of no size, where one logical pixel is 3e38 scene units.
    const CommonRendererImpl view = view_of(0, 0, 1);
    AxisTicks ticks;
    compute_ticks(ticks, view, scaling(1 / 3e38f, 1 / 3e38f), scaling(3e38f, 3e38f));
    EXPECT_TRUE(ticks.major.empty());
    EXPECT_TRUE(ticks.minor.empty());
}

TEST(ComputeTicks, TicksAnAxisThatRunsUpwards) {
    CommonRendererImpl view = view_of(400, 300, 1);
    view.viewport.y_scale = -1;
    const AxisTicks ticks = ticks_of(view, 1);
    // The scene runs from 150 at the top to -150 at the bottom: majors every 50, in rising value.
    ASSERT_EQ(ticks.major.size(), 9u);
    EXPECT_FLOAT_EQ(ticks.major.front().value, -200);
    EXPECT_FLOAT_EQ(ticks.major.front().position, 350);
    EXPECT_FLOAT_EQ(ticks.major[4].value, 0);
    EXPECT_FLOAT_EQ(ticks.major[4].position, 150);
    EXPECT_FLOAT_EQ(ticks.minor[1].value, -190);
    Group group;
    build_grid_group(Grid{{}, ticks}, group);
    EXPECT_TRUE(group.paths.at(0).segments->empty());  // no x ticks, so no grid
}

TEST(BuildRulerGroup, LabelsMajorTicksBesideTheEdge) {
    Ruler ruler;
    ruler.orientation = 1;
    ruler.ticks = ticks_of(view_of(400, 300, 1), 1);
    ruler.value_formatter = [](double value) { return std::to_string(value) + "0"; };
    Group group;
    build_ruler_group(ruler, group);
    build_ruler_group(ruler, group);
    EXPECT_FALSE(group.transformable);
    EXPECT_EQ(group.strokes.size(), 1u);
    ASSERT_EQ(group.paths.size(), ruler.ticks.major.size() + 1);
    const Text& label = *group.paths[1].text;
    EXPECT_EQ(label.text, "-150");
    EXPECT_EQ(label.position, (Point{12, 0}));
    EXPECT_EQ(label.halign, 0);
    EXPECT_FLOAT_EQ(label.size, 9);
    const auto& marks = *group.paths.back().segments;
    EXPECT_EQ(marks.size(), ruler.ticks.major.size() + ruler.ticks.minor.size());
    EXPECT_EQ(marks[1], (Segment{{0, 0}, {7, 0}}));
}

TEST(BuildRulerGroup, KeepsAFormattersTextWithoutTrailingZeros) {
    for (const auto& [text, shown] :
         {std::pair{"12.50 m", "12.50 m"}, std::pair{"3.10", "3.1"}, std::pair{"40.", "40"}}) {
        Ruler ruler;
        ruler.ticks.major = {Tick{1, 1}};
        ruler.value_formatter = [text = std::string(text)](double) { return text; };
        Group group;
        build_ruler_group(ruler, group);
        EXPECT_EQ(group.paths[0].text->text, shown);
    }
}

TEST(Grid, KeepsTwoStrokesOverManyFrames) {
    CommonRendererImpl view = view_of(400, 300, 1);
    view.scene.settings.enable_grid = true;
    testing::RecordingRenderer renderer;
    for (int frame = 0; frame < 100; ++frame) {
        view.render_one_frame(&renderer);
    }
    EXPECT_EQ(view.grid_group.strokes.size(), 2u);
    EXPECT_EQ(view.grid_group.paths.size(), 2u);
    // The grid lies below the rulers: grid, horizontal ruler, vertical ruler.
    EXPECT_EQ(renderer.groups.size(), 300u);
}

}  // namespace
}  // namespace qvx::gs::vg

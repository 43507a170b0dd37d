// The camera fit: queued for the end of the widget's next frame.

#include "qvx/gs/v2/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "model_fixture.h"
#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/material.h"
#include "qvx/kit3d/view.h"

namespace qvx::gs::v2 {
namespace {

class ViewTest : public testing::ModelFixture {
  protected:
    // The base class has already built the model, its data and the draw. The line from (10, 20) to
    // (14, 20) has its middle at (12, 20), which is the target a fit has to give.
    ViewTest() {
        kit_view.attach_model(model);
        data->view = &kit_view;
        draw.set_current_material(draw.create_material());
        draw.line({10, 20}, {14, 20});
    }

    kit3d::View kit_view = kit3d::View::create();
    // Declared after `kit_view`, which it reads, and taken before the constructor body attaches
    // the model.
    const kit3d::Camera unfitted = kit_view.camera();
};

TEST_F(ViewTest, FitsTheCameraOnlyWhenTheFrameRunsTheQueuedAction) {
    View view(data);
    view.fit();
    EXPECT_EQ(kit_view.camera(), unfitted) << "returns at once";
    ASSERT_EQ(data->post_frame_actions.size(), 1u);
    testing::CapturedLog log;
    // Stands in for the end of a frame, as no widget is there to run the queue.
    data->post_frame_actions.front()();
    EXPECT_EQ(kit_view.camera().target, (kit3d::Point{12, 20, 0}));
    EXPECT_EQ(log.count("gs: applying fit"), 1u);
}

TEST_F(ViewTest, DoesNothingWhenTheWidgetIsGoneBeforeTheFrame) {
    std::function<void()> fit;
    {
        // The copy keeps the pointers to the model and to `kit_view`, which outlive the block, so
        // an action that wrongly ran would move the camera and be noticed.
        auto widget_data = std::make_shared<detail::ModelViewData>(*data);
        View view(widget_data);
        view.fit();
        // Moved out because the queue dies with its data. At the end of the block the view and
        // `widget_data`, the only owners, are gone, and the action is left with an expired weak
        // pointer.
        fit = std::move(widget_data->post_frame_actions.front());
    }
    testing::CapturedLog log;
    fit();
    EXPECT_EQ(kit_view.camera(), unfitted);
    EXPECT_EQ(log.count("gs: applying fit"), 0u);
}

// A point that is not finite has no place to fit: the camera takes in what was drawn at finite points, also where
// such a point came first.
TEST_F(ViewTest, FitsTheCameraToWhatIsDrawnAtFinitePoints) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::function<void(Draw&)> odd_drawings[] = {
        [&](Draw& d) {
            d.line({nan, 0}, {nan, 1});
        },
        [&](Draw& d) {
            d.line({-inf, 0}, {0, inf});
        },
        [&](Draw& d) {
            d.polyline({{0, nan}, {inf, 2}, {nan, inf}});
        },
        [&](Draw& d) {
            d.circle({0, 0}, inf);
        },
        [&](Draw& d) {
            d.text({nan, 5}, "odd", TextAlignment::TopCenter, boost::none);
        },
    };
    for (const auto& odd : odd_drawings) {
        // Each case gets a model, view and data of its own, so no odd point carries over to the
        // next.
        kit3d::Model fresh = kit3d::Model::create();
        kit3d::View fresh_view = kit3d::View::create();
        fresh_view.attach_model(fresh);
        auto fresh_data =
            std::make_shared<detail::ModelViewData>(detail::ModelViewData{&fresh, &fresh_view, {}, {}, {}});
        Draw d{fresh_data};
        d.set_current_material(d.create_material());
        odd(d);
        d.line({10, 20}, {14, 20});
        // The temporary view is gone after this statement; the queued action depends on the data
        // alone, so it still runs.
        View(fresh_data).fit();
        fresh_data->post_frame_actions.front()();
        EXPECT_EQ(fresh_view.camera().target, (kit3d::Point{12, 20, 0}));
        // A right target says nothing about the camera's distance, which an infinite or NaN extent
        // could spoil by itself.
        EXPECT_TRUE(std::isfinite(fresh_view.camera().position.z));
    }
}

}  // namespace
}  // namespace qvx::gs::v2

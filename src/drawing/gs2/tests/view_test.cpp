// The camera fit: queued for the end of the widget's next frame.

#include "qvx/gs/v2/view.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "model_fixture.h"
#include "qvx/gs/v2/material.h"
#include "qvx/kit3d/view.h"

namespace qvx::gs::v2 {
namespace {

class ViewTest : public testing::ModelFixture {
  protected:
    ViewTest() {
        kit_view.attach_model(model);
        data->view = &kit_view;
        draw.set_current_material(draw.create_material());
        draw.line({10, 20}, {14, 20});
    }

    kit3d::View kit_view = kit3d::View::create();
    const kit3d::Camera unfitted = kit_view.camera();
};

TEST_F(ViewTest, FitsTheCameraOnlyWhenTheFrameRunsTheQueuedAction) {
    View view(data);
    view.fit();
    EXPECT_EQ(kit_view.camera(), unfitted) << "returns at once";
    ASSERT_EQ(data->post_frame_actions.size(), 1u);
    testing::CapturedLog log;
    data->post_frame_actions.front()();
    EXPECT_EQ(kit_view.camera().target, (kit3d::Point{12, 20, 0}));
    EXPECT_EQ(log.count("gs: applying fit"), 1u);
}

TEST_F(ViewTest, DoesNothingWhenTheWidgetIsGoneBeforeTheFrame) {
    std::function<void()> fit;
    {
        auto widget_data = std::make_shared<detail::ModelViewData>(*data);
        View view(widget_data);
        view.fit();
        fit = std::move(widget_data->post_frame_actions.front());
    }
    testing::CapturedLog log;
    fit();
    EXPECT_EQ(kit_view.camera(), unfitted);
    EXPECT_EQ(log.count("gs: applying fit"), 0u);
}

}  // namespace
}  // namespace qvx::gs::v2

#pragma once
// What a graphics widget shares with its `Draw` and `View`.

#include <functional>
#include <vector>

namespace qvx::kit3d {
class Model;
class View;
struct Point;
}  // namespace qvx::kit3d

namespace qvx::gs::v2::detail {

/// The kit model and view of one widget, and the hooks of its frame. The widget owns the kit objects and
/// makes one of these when it sets them up.
struct ModelViewData {
    kit3d::Model* model = nullptr;
    kit3d::View* view = nullptr;
    /// Run by the frame before the scene pass, then cleared.
    std::vector<std::function<void()>> pre_frame_actions;
    /// Run by the frame after `Draw::end`, then cleared.
    std::vector<std::function<void()>> post_frame_actions;
    /// The world length of one pixel step in x at a world point; set only while the widget paints a frame.
    std::function<double(const kit3d::Point&)> pixel_size;
};

}  // namespace qvx::gs::v2::detail

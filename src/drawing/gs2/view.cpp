/*
 * Puts off a camera fit: the request goes into the queue of the shared model view data, and the
 * camera moves only when that queue is run.
 */
#include "qvx/gs/v2/view.h"

#include "qvx/gs/v2/model_view_data.h"
#include "qvx/kit3d/view.h"
#include "qvx/log/record.h"

namespace qvx::gs::v2 {

struct View::Impl {};

View::View(const std::shared_ptr<detail::ModelViewData>& data) : data_(data), impl_(std::make_shared<Impl>()) {}

View::~View() = default;

void View::fit() {
    if (!data_) {
        return;
    }
    // Captured weakly, because the data owns this queue: a shared pointer here would let it keep
    // itself alive for as long as the action is queued.
    data_->post_frame_actions.push_back([weak = std::weak_ptr<detail::ModelViewData>(data_)] {
        const auto data = weak.lock();
        if (!data || !data->view) {
            return;
        }
        QVX_LOG(0) << "gs: applying fit";
        data->view->fit_world();
    });
}

}  // namespace qvx::gs::v2

/*
 * Turns events of the kit into log records or a callback, and tells the kit through the return
 * value whether the event is dealt with.
 */
#include "widget/kit_handlers.h"

#include "qvx/log/record.h"

namespace qvx::gs::v2::detail {

kit3d::HandleResult ErrorHandler::handle_error(const kit3d::ErrorEvent& event) {
    QVX_LOG(3) << "gs2: " << event.message;
    return kit3d::HandleResult::Handled;
}

kit3d::HandleResult WarningHandler::handle_warning(const kit3d::WarningEvent& event) {
    QVX_LOG(2) << "gs2: " << event.message;
    return kit3d::HandleResult::Handled;
}

kit3d::HandleResult CameraChangedHandler::handle_camera_changed(const kit3d::CameraChangedEvent& event) {
    // The callback must hold a function: the default does nothing, but an empty one assigned to it
    // would throw `std::bad_function_call` here.
    callback(event.view);
    return kit3d::HandleResult::NotHandled;
}

}  // namespace qvx::gs::v2::detail

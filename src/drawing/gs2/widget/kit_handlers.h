#pragma once
// The handlers of the kit's events that a graphics widget subscribes: errors and warnings go to the process
// log, camera changes to a callback. The kit may call them on a thread of its own; they touch nothing but
// the thread-safe logger and the callback.

#include <functional>

#include "qvx/kit3d/events.h"
#include "qvx/kit3d/view.h"

namespace qvx::gs::v2::detail {

class ErrorHandler : public kit3d::EventHandler {
  public:
    kit3d::HandleResult handle_error(const kit3d::ErrorEvent& event) override;
};

class WarningHandler : public kit3d::EventHandler {
  public:
    kit3d::HandleResult handle_warning(const kit3d::WarningEvent& event) override;
};

class CameraChangedHandler : public kit3d::EventHandler {
  public:
    std::function<void(const kit3d::View&)> callback = [](const kit3d::View&) {};
    kit3d::HandleResult handle_camera_changed(const kit3d::CameraChangedEvent& event) override;
};

}  // namespace qvx::gs::v2::detail

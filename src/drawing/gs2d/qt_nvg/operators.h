#pragma once
// Mouse and wheel handling of the NanoVG views.

#include <functional>

#include "qvx/gs/vg/scene.h"

class QEvent;

namespace qvx::gs::vg::detail {

class Operator {
  public:
    virtual ~Operator() = default;
    /// True when the operator used the event.
    virtual bool handle_event(QEvent* event);
};

/// Pans while the middle button is held.
class PanOperator : public Operator {
  public:
    explicit PanOperator(std::function<void(Vector)> on_pan) : on_pan_(std::move(on_pan)) {}
    bool handle_event(QEvent* event) override;

  private:
    std::function<void(Vector)> on_pan_;
    bool dragging_ = false;
    float last_x_ = 0;
    float last_y_ = 0;
};

/// Zooms by the wheel (one step an event) and by a drag with the right button (half a step a move: in when
/// the pointer moves down, else out), about the pointer or the press position.
class ZoomOperator : public Operator {
  public:
    explicit ZoomOperator(std::function<void(float, float, float)> on_zoom) : on_zoom_(std::move(on_zoom)) {}
    bool handle_event(QEvent* event) override;

  private:
    std::function<void(float, float, float)> on_zoom_;
    bool dragging_ = false;
    float anchor_x_ = 0;
    float anchor_y_ = 0;
    float last_x_ = 0;
    float last_y_ = 0;
};

}  // namespace qvx::gs::vg::detail

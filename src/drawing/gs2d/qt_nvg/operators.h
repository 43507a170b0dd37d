#pragma once
// Mouse and wheel handling of the NanoVG views.

#include <Qt>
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

/// Follows the mouse while one button is held: takes the press and release of that button and the moves
/// between them.
class DragOperator : public Operator {
  public:
    explicit DragOperator(Qt::MouseButton button) : button_(button) {}
    bool handle_event(QEvent* event) override;

  protected:
    virtual void pressed(float x, float y) = 0;
    /// The pointer moved from (last_x, last_y) to (x, y) while the button was held.
    virtual void dragged(float x, float y, float last_x, float last_y) = 0;

  private:
    Qt::MouseButton button_;
    bool dragging_ = false;
    float last_x_ = 0;
    float last_y_ = 0;
};

/// Pans while the middle button is held.
class PanOperator : public DragOperator {
  public:
    explicit PanOperator(std::function<void(Vector)> on_pan)
        : DragOperator(Qt::MiddleButton), on_pan_(std::move(on_pan)) {}

  protected:
    void pressed(float, float) override {}
    void dragged(float x, float y, float last_x, float last_y) override { on_pan_({x - last_x, y - last_y}); }

  private:
    std::function<void(Vector)> on_pan_;
};

/// Zooms by the wheel (one step an event) and by a drag with the right button (half a step a move: in when
/// the pointer moves down, else out), about the pointer or the press position.
class ZoomOperator : public DragOperator {
  public:
    explicit ZoomOperator(std::function<void(float, float, float)> on_zoom)
        : DragOperator(Qt::RightButton), on_zoom_(std::move(on_zoom)) {}
    bool handle_event(QEvent* event) override;

  protected:
    void pressed(float x, float y) override {
        anchor_x_ = x;
        anchor_y_ = y;
    }
    void dragged(float x, float y, float last_x, float last_y) override;

  private:
    std::function<void(float, float, float)> on_zoom_;
    float anchor_x_ = 0;
    float anchor_y_ = 0;
};

}  // namespace qvx::gs::vg::detail

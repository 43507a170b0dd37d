#pragma once
// The frame of a diagram: the axis arrows, their tick marks and the grid lines across the plot area.

#include <QWeakPointer>
#include <utility>

#include "diagram/component.h"

namespace qvx::diagram::draw {

/// The arrow of one axis (orientation 0 the x axis, 1 the y axis) from its first to beyond its last value.
class Axis : public PartialValueComponent {
  public:
    Axis(QSharedPointer<CoordinateProvider> provider, int orientation, float startValue, float endValue);

    /// The value on the other coordinate where the axis lies.
    void setCrossing(float value, int unit);
    /// Head length in device units and width as a multiple of it; signs are dropped.
    void setArrowHead(float length, float ratio);
    std::pair<float, float> range() const { return {startValue_, endValue_}; }
    /// The device point of `value` on the axis.
    Point pointAt(float value) const;
    /// Start and end of the arrow: the end lies a head length beyond the last value. An axis of one value
    /// spans the whole plot area there.
    std::pair<Point, Point> endPoints() const;

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    float crossValue_ = 0;
    int crossUnit_ = 0;
    float startValue_;
    float endValue_;
    float arrowHeadLength_ = 10.0f;
    float arrowHeadRatio_ = 1.0f;
};

/// A line across the whole plot area at one value of its coordinate.
class GridLine : public PartialValueComponent {
  public:
    GridLine(QSharedPointer<CoordinateProvider> provider, int orientation, float value);
    std::pair<Point, Point> endPoints() const;

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    float value_;
};

/// The sides of an axis a tick or a text lies on, seen along the axis.
enum AxisSide : int { AlongAxis = 0, LeftOfAxis = 1, RightOfAxis = 2 };

/// `v` turned a quarter to the left for side 1, to the right for side 2, unchanged otherwise.
qvx::geo::Vector2d towardSide(const qvx::geo::Vector2d& v, int side);

/// A tick mark on an axis. It draws nothing once its axis is gone.
class Tick : public PartialValueComponent {
  public:
    Tick(const QSharedPointer<Axis>& axis, float value, bool withText, int side);

    float value() const { return value_; }
    float length() const { return length_; }
    /// A negative length is taken as 0.
    void setLength(float length);
    bool withText() const { return withText_; }
    int side() const { return side_; }
    /// The point on the axis at the tick's value.
    Point basePoint() const;
    /// The base point and the far end of the mark.
    std::pair<Point, Point> points() const;
    bool hasAxis() const { return !axis_.isNull(); }

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    QWeakPointer<Axis> axis_;
    float value_;
    float length_ = 10.0f;
    int side_;
    bool withText_;
};

}  // namespace qvx::diagram::draw

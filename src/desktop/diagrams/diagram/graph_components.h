#pragma once
// The data of a diagram: the curve of a graph, drawn in one style where it lies on or above its base axis
// and another where it lies below, and single markers at value points.

#include <QWeakPointer>
#include <vector>

#include "diagram/axis_components.h"
#include "diagram/curve_data.h"

namespace qvx::diagram::draw {

/// The curve of one graph, split at its base axis. It draws nothing once the axis is gone.
class Graph : public ValueBasedComponent {
  public:
    Graph(QSharedPointer<CoordinateProvider> provider, QSharedPointer<IValueSource> source,
          QWeakPointer<Axis> baseAxis);
    /// The line style on and above the base axis.
    void setPositiveStyle(const DrawStyle& style) { positiveStyle_ = style; }
    /// The line style below it.
    void setNegativeStyle(const DrawStyle& style) { negativeStyle_ = style; }
    /// The curve's points in device coordinates, in order.
    std::vector<Point> devicePoints() const;

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    /// The device box of the curve's value range.
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    QSharedPointer<IValueSource> source_;
    DrawStyle positiveStyle_;
    DrawStyle negativeStyle_;
    QWeakPointer<Axis> baseAxis_;
};

/// One marker symbol at a value point.
class SingleMarker : public ValueBasedComponent {
  public:
    SingleMarker(QSharedPointer<CoordinateProvider> provider, const ValuePoint& point);
    void setColour(int colour) { colour_ = colour; }
    /// A marker type code of the drawing interface.
    void setType(int type) { markerType_ = type; }
    /// In device units.
    void setSize(float size) { size_ = size; }

  protected:
    void prepareAttributes(CQvxBaseDraw* target) override;
    void drawComponent(CQvxBaseDraw* target) override;
    /// The square of the marker's size about its point.
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    ValuePoint point_;
    int colour_ = 1;
    int markerType_ = 3;
    float size_ = 0;
};

/// The square of side `size` centred on `p`.
ValueBox markerBox(const Point& p, float size);

}  // namespace qvx::diagram::draw

#pragma once
// The draw components of a diagram: a tree drawn onto any drawing interface. Each component draws itself,
// then its children in order; a child without a style of its own draws with its parent's. The box pass gives
// the device box of a component and everything below it.

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <vector>

#include "diagram/coordinate_provider.h"
#include "diagram/draw_style.h"
#include "diagram/geometry.h"

class CQvxBaseDraw;

namespace qvx::diagram::draw {

class DiagramComponent {
  public:
    DiagramComponent() = default;
    virtual ~DiagramComponent() = default;
    DiagramComponent(const DiagramComponent&) = delete;
    DiagramComponent& operator=(const DiagramComponent&) = delete;

    /// Appends `child`, which takes this component's style unless it has its own.
    void addChild(const QSharedPointer<DiagramComponent>& child);
    const QList<QSharedPointer<DiagramComponent>>& children() const { return children_; }
    /// Takes `child` out of the children; nothing where it is none of them.
    void removeChild(const QSharedPointer<DiagramComponent>& child) { children_.removeAll(child); }
    /// Gives the component a style of its own and passes it on to the children without one.
    void setStyle(const DrawStyle& style);
    /// Takes `style` unless the component has its own.
    void inheritStyle(const DrawStyle& style);
    DrawStyle style() const { return style_; }
    /// The segment the component draws into; empty for none.
    void setName(const QString& name) { name_ = name; }
    QString name() const { return name_; }

    /// Draws the component and its subtree.
    void draw(CQvxBaseDraw* target);
    /// The device box of the component and its subtree.
    ValueBox boundingBox(CQvxBaseDraw* target);

  protected:
    virtual void drawComponent(CQvxBaseDraw* target) = 0;
    virtual ValueBox componentBox(CQvxBaseDraw* target) = 0;
    /// Sets attributes just before `drawComponent`.
    virtual void prepareAttributes(CQvxBaseDraw*) {}

  private:
    QList<QSharedPointer<DiagramComponent>> children_;
    bool hasOwnStyle_ = false;
    DrawStyle style_;
    QString name_;
};

/// A component placed by value points through the diagram's shared coordinate provider.
class ValueBasedComponent : public DiagramComponent {
  public:
    explicit ValueBasedComponent(QSharedPointer<CoordinateProvider> provider) : provider_(std::move(provider)) {}
    Point map(const ValuePoint& point) const { return provider_->map(point); }
    const QSharedPointer<CoordinateProvider>& provider() const { return provider_; }

  private:
    QSharedPointer<CoordinateProvider> provider_;
};

/// A value-based component whose values lie on one coordinate: x for orientation 0, y otherwise.
class PartialValueComponent : public ValueBasedComponent {
  public:
    PartialValueComponent(QSharedPointer<CoordinateProvider> provider, int orientation)
        : ValueBasedComponent(std::move(provider)), orientation_(orientation)
    {
    }
    int orientation() const { return orientation_; }
    int unit() const { return unit_; }
    void setUnit(int unit) { unit_ = unit; }
    /// (1, 0) for orientation 0, (0, 1) otherwise.
    qvx::geo::Vector2d direction() const;
    /// The device point of `value` on this coordinate at the high end of the other one.
    Point pointAtMax(float value) const;
    /// The same at the low end of the other coordinate.
    Point pointAtMin(float value) const;

  private:
    Point pointAt(ValuePoint base, float value) const;

    int orientation_;
    int unit_ = 0;
};

/// A group that draws nothing itself; its name opens a segment around its children.
class Segment : public DiagramComponent {
  public:
    explicit Segment(const QString& name) { setName(name); }

  protected:
    void drawComponent(CQvxBaseDraw*) override {}
    ValueBox componentBox(CQvxBaseDraw*) override { return {}; }
};

/// The root of a diagram's tree; its box is the diagram's device box.
class Diagram : public DiagramComponent {
  public:
    explicit Diagram(const ValueBox& deviceBox) : deviceBox_(deviceBox) {}

  protected:
    void drawComponent(CQvxBaseDraw*) override {}
    ValueBox componentBox(CQvxBaseDraw*) override { return deviceBox_; }

  private:
    ValueBox deviceBox_;
};

/// A filled polygon of device points.
class Fillarea : public DiagramComponent {
  public:
    void setPoints(const std::vector<Point>& points);

  protected:
    void drawComponent(CQvxBaseDraw* target) override;
    ValueBox componentBox(CQvxBaseDraw* target) override;

  private:
    std::vector<Point> points_;
    std::vector<QVX_Point3d> corners_;
};

/// Draws the polyline through `points`; fewer than two draw nothing.
void drawPolyline(CQvxBaseDraw* target, const std::vector<Point>& points);
void drawLine(CQvxBaseDraw* target, const Point& a, const Point& b);
/// The box of the points, widened to 1 across where it has no height, or else no width.
ValueBox boxOfPoints(const std::vector<Point>& points);
ValueBox boxOfLine(const Point& a, const Point& b);

}  // namespace qvx::diagram::draw

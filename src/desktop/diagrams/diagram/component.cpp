/*
 * Draws a tree of components, or unites their device boxes, by the same walk: a component handles
 * itself first, then its children in list order. Both passes open the same segment and style
 * scopes, so boxes are worked out under the styles used for drawing. Styles are pushed down the
 * tree when they are set or a child is added, so neither pass has to look up a parent. The free
 * functions at the end turn device points into polylines and boxes.
 */
#include "diagram/component.h"

#include <optional>

#include "qvx/g/base_draw.h"

namespace qvx::diagram::draw {

void DiagramComponent::addChild(const QSharedPointer<DiagramComponent>& child)
{
    children_.append(child);
    child->inheritStyle(style_);
}

void DiagramComponent::setStyle(const DrawStyle& style)
{
    hasOwnStyle_ = true;
    style_ = style;
    for (const auto& child : children_)
        child->inheritStyle(style_);
}

void DiagramComponent::inheritStyle(const DrawStyle& style)
{
    // A component with its own style also ends the walk here, so its whole subtree keeps that
    // style when an ancestor's changes.
    if (hasOwnStyle_)
        return;
    style_ = style;
    for (const auto& child : children_)
        child->inheritStyle(style_);
}

namespace {

/// The segment and the own style a component's passes run in. The segment opens before the style is
/// applied and closes before the style ends.
class PassScopes {
  public:
    PassScopes(CQvxBaseDraw* target, const QString& name, bool ownStyle, const DrawStyle& style)
    {
        if (!name.isEmpty())
            segment_.emplace(target, name);
        // An inherited style is not applied here: the parent has already opened a scope with it
        // around this child.
        if (ownStyle)
            style_.emplace(target, style);
    }
    ~PassScopes()
    {
        // Members would be destroyed in reverse order, ending the style first; the explicit resets
        // close the segment before it.
        segment_.reset();
        style_.reset();
    }
    PassScopes(const PassScopes&) = delete;
    PassScopes& operator=(const PassScopes&) = delete;

  private:
    std::optional<SegmentScope> segment_;
    std::optional<StyleScope> style_;
};

}  // namespace

void DiagramComponent::draw(CQvxBaseDraw* target)
{
    PassScopes scopes(target, name_, hasOwnStyle_, style_);
    prepareAttributes(target);
    drawComponent(target);
    for (const auto& child : children_) {
        StyleScope scope(target, style_);
        child->draw(target);
    }
}

ValueBox DiagramComponent::boundingBox(CQvxBaseDraw* target)
{
    PassScopes scopes(target, name_, hasOwnStyle_, style_);
    ValueBox box = componentBox(target);
    for (const auto& child : children_) {
        StyleScope scope(target, style_);
        box = unite(box, child->boundingBox(target));
    }
    return box;
}

qvx::geo::Vector2d PartialValueComponent::direction() const
{
    return orientation_ == 0 ? qvx::geo::Vector2d(1, 0) : qvx::geo::Vector2d(0, 1);
}

Point PartialValueComponent::pointAt(ValuePoint base, float value) const
{
    // Only the coordinate along the orientation is replaced. With orientation 0, pointAtMax(5)
    // maps x = 5 together with the y of the provider's maximum.
    if (orientation_ == 0) {
        base.x = value;
        base.unitX = unit_;
    } else {
        base.y = value;
        base.unitY = unit_;
    }
    return map(base);
}

Point PartialValueComponent::pointAtMax(float value) const { return pointAt(provider()->maxValuePoint(), value); }

Point PartialValueComponent::pointAtMin(float value) const { return pointAt(provider()->minValuePoint(), value); }

void Fillarea::setPoints(const std::vector<Point>& points)
{
    points_ = points;
    // Rebuilt with every change of points_, since drawing reads corners_ while the box reads
    // points_.
    corners_.clear();
    for (const Point& p : points_)
        corners_.push_back(toPoint3d(p));
}

void Fillarea::drawComponent(CQvxBaseDraw* target)
{
    StyleScope scope(target, style());
    target->Fillarea(static_cast<int>(corners_.size()), corners_.data());
}

ValueBox Fillarea::componentBox(CQvxBaseDraw*) { return boxOfPoints(points_); }

void drawPolyline(CQvxBaseDraw* target, const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    std::vector<QVX_Point3d> corners;
    corners.reserve(points.size());
    for (const Point& p : points)
        corners.push_back(toPoint3d(p));
    target->Polyline(static_cast<int>(corners.size()), corners.data());
}

void drawLine(CQvxBaseDraw* target, const Point& a, const Point& b) { drawPolyline(target, {a, b}); }

ValueBox boxOfPoints(const std::vector<Point>& points)
{
    if (points.empty())
        return {};
    ValueBox box = ValueBox::fromPoints(points.front(), points.size() > 1 ? points[1] : points.front());
    // A single point returns before the widening below, so its box keeps zero size.
    if (points.size() == 1)
        return box;
    for (const Point& p : points)
        box = unite(box, ValueBox::fromPoints(p, p));
    // Points (2, 5) and (8, 5) give a box from y 4.5 to 5.5. Coinciding points gain height only,
    // as the width is tested second.
    if (nearlyEqual(box.height(), 0.0f)) {
        box.minY -= 0.5f;
        box.maxY += 0.5f;
    } else if (nearlyEqual(box.width(), 0.0f)) {
        box.minX -= 0.5f;
        box.maxX += 0.5f;
    }
    return box;
}

ValueBox boxOfLine(const Point& a, const Point& b) { return boxOfPoints({a, b}); }

}  // namespace qvx::diagram::draw

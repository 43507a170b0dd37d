// The elements of plane drawings: attributes, transformations and the visits of a render context.

#include "qvx/geo/classes/svg_elements.h"

#include "qvx/geo/classes/svg_renderer.h"

namespace qvx::geo::render2d {

Element& Element::attr(const std::string& key, const std::string& value) {
    // Replaces the value of a key that is already set.
    properties[key] = value;
    return *this;
}

Element& Element::attr(const std::map<std::string, std::string>& values) {
    // A key that is already set keeps its value, as insert does not overwrite.
    properties.insert(values.begin(), values.end());
    return *this;
}

// Scaling and translating both go through transform, so each class decides what a matrix changes
// in it.
Element& Element::scale(double f) { return transform(Xform::scaling(f)); }

Element& Element::scale(double sx, double sy) { return transform(Xform::scaling(Vector2d(sx, sy))); }

Element& Element::translate(double dx, double dy) { return transform(Xform::translation(dx, dy, 0.0)); }

// --- Group ---

std::unique_ptr<Group> Group::create() { return std::make_unique<Group>(); }

// The group keeps no matrix: the children's own geometry changes at once, through nested groups
// too, and a child added afterwards is not affected. No child may be null.
Group& Group::transform(const Xform& x) {
    for (auto& child : children) {
        child->transform(x);
    }
    return *this;
}

void Group::render(RenderContext* context) const {
    // Open and close must enclose the children: SVGRenderer keeps the namespace prefixes a group
    // declares from one call to the other, and the children's attributes may use them.
    context->render_group_open(*this);
    for (const auto& child : children) {
        child->render(context);
    }
    context->render_group_close(*this);
}

// --- Text ---

Text::Text(const std::string& text, const Point2d& position, const Vector2d& direction)
    : position(position), direction(direction), text(text) {}

std::unique_ptr<Text> Text::create(const std::string& text, const Point2d& position, const Vector2d& direction) {
    return std::make_unique<Text>(text, position, direction);
}

std::unique_ptr<Text> Text::duplicate() const { return std::make_unique<Text>(*this); }

Text& Text::transform(const Xform& x) {
    position.transform(x);
    // SVGRenderer takes only the angle of the direction, as a rotation about the position, so
    // scaling a text moves it but writes no other size.
    direction.transform(x);
    return *this;
}

// The element picks the context's method for its own class, so the context needs no type test.
void Text::render(RenderContext* context) const { context->render_text(*this); }

// --- Line ---

Line::Line(const Point2d& a, const Point2d& b) : first(a), second(b) {}

std::unique_ptr<Line> Line::create(const Point2d& a, const Point2d& b) { return std::make_unique<Line>(a, b); }

std::unique_ptr<Line> Line::duplicate() const { return std::make_unique<Line>(*this); }

Line& Line::transform(const Xform& x) {
    first.transform(x);
    second.transform(x);
    return *this;
}

void Line::render(RenderContext* context) const { context->render_line(*this); }

// --- Circle ---

Circle::Circle(const Point2d& centre, double radius) : center(centre), radius(radius, 0) {}

std::unique_ptr<Circle> Circle::create(const Point2d& centre, double radius) {
    return std::make_unique<Circle>(centre, radius);
}

std::unique_ptr<Circle> Circle::duplicate() const { return std::make_unique<Circle>(*this); }

Circle& Circle::transform(const Xform& x) {
    center.transform(x);
    // The radius is held as a vector, at first (radius, 0), so that a matrix can act on it;
    // SVGRenderer writes its length. Radius 2 scaled by 3 becomes (6, 0), written as 6.
    radius.transform(x);
    return *this;
}

void Circle::render(RenderContext* context) const { context->render_circle(*this); }

// --- PolyLine ---

PolyLine::PolyLine(std::vector<Point2d> points) : points(std::move(points)) {}

std::unique_ptr<PolyLine> PolyLine::create(std::vector<Point2d> points) {
    return std::make_unique<PolyLine>(std::move(points));
}

std::unique_ptr<PolyLine> PolyLine::duplicate() const { return std::make_unique<PolyLine>(*this); }

PolyLine& PolyLine::transform(const Xform& x) {
    for (Point2d& p : points) {
        p.transform(x);
    }
    return *this;
}

void PolyLine::render(RenderContext* context) const { context->render_polyline(*this); }

// --- Path ---

Path::Path(std::unique_ptr<PolyCurve2d> curve) : curve(std::move(curve)) {}

std::unique_ptr<Path> Path::create(std::unique_ptr<PolyCurve2d> curve) {
    return std::make_unique<Path>(std::move(curve));
}

std::unique_ptr<Path> Path::duplicate() const {
    // The path owns its curve through a unique_ptr and so cannot be copied as the other elements
    // are; the curve is duplicated, and a null one stays null.
    return create(curve ? std::unique_ptr<PolyCurve2d>(curve->duplicate()) : nullptr);
}

Path& Path::transform(const Xform& x) {
    if (curve) {
        curve->transform(x);
    }
    return *this;
}

// A path without a curve is still passed on; SVGRenderer writes it as a lone move to 0 0.
void Path::render(RenderContext* context) const { context->render_path(*this); }

// --- SVGElement ---

std::unique_ptr<SVGElement> SVGElement::create() const { return std::make_unique<SVGElement>(); }

SVGElement& SVGElement::setText(const std::string& line) {
    // Adds a line after the earlier ones and replaces none. SVGRenderer writes the lines
    // unescaped, so they must already be valid markup.
    lines.push_back(line);
    return *this;
}

// Raw lines hold no geometry to change, so they stay as they are when their group is transformed.
SVGElement& SVGElement::transform(const Xform&) { return *this; }

void SVGElement::render(RenderContext* context) const {
    // Any other context gives a null pointer here, and the raw lines are left out of its drawing.
    if (auto* svg = dynamic_cast<SVGRenderer*>(context)) {
        svg->render_element(*this);
    }
}

}  // namespace qvx::geo::render2d

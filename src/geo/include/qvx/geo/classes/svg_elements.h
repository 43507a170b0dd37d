#pragma once

// The elements of simple plane drawings: groups, lines, circles, polylines, paths of a plane chain, texts and
// verbatim SVG lines, each with free-form attributes. `RenderContext` visits them; the SVG writer
// (qvx/geo/classes/svg_renderer.h) is the one context there is.
//
// Transformations change an element's geometry in place; attributes stay as given (a stroke width is not
// scaled). Every modifier returns the element, so that calls chain.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/geo/classes/poly_curve2d.h"
#include "qvx/geo/classes/xform.h"

namespace qvx::geo::render2d {

class RenderContext;

struct Element {
    /// The element's attributes, written in key order.
    std::map<std::string, std::string> properties;

    virtual Element& transform(const Xform& x) = 0;
    virtual void render(RenderContext* context) const = 0;
    virtual ~Element() = default;

    /// Sets attribute `key`, replacing an earlier value.
    Element& attr(const std::string& key, const std::string& value);
    /// Adds the given attributes; keys already present keep their values.
    Element& attr(const std::map<std::string, std::string>& values);
    /// Scales about the origin by `f`.
    Element& scale(double f);
    /// Scales about the origin by `sx` along x and `sy` along y.
    Element& scale(double sx, double sy);
    Element& translate(double dx, double dy);

  protected:
    Element() = default;
    Element(const Element&) = default;
    Element(Element&&) = default;
    Element& operator=(const Element&) = default;
    Element& operator=(Element&&) = default;
};

/// Elements drawn together, owned by the group.
struct Group : Element {
    std::vector<std::unique_ptr<Element>> children;

    Group() = default;
    static std::unique_ptr<Group> create();

    /// Takes `element` over as the last child and returns it. A null element throws std::invalid_argument.
    template <class T>
    T& append(std::unique_ptr<T> element) {
        if (!element) {
            throw std::invalid_argument("no element to append");
        }
        T& added = *element;
        children.push_back(std::move(element));
        return added;
    }

    /// Transforms every child.
    Group& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

/// A text at a position, running along a direction.
struct Text : Element {
    Point2d position;
    Vector2d direction;
    std::string text;

    Text(const std::string& text, const Point2d& position, const Vector2d& direction);
    static std::unique_ptr<Text> create(const std::string& text, const Point2d& position, const Vector2d& direction);
    std::unique_ptr<Text> duplicate() const;

    Text& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

struct Line : Element {
    Point2d first;
    Point2d second;

    Line(const Point2d& a, const Point2d& b);
    static std::unique_ptr<Line> create(const Point2d& a, const Point2d& b);
    std::unique_ptr<Line> duplicate() const;

    Line& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

/// A circle; the radius is the length of `radius`, which transformations treat as a vector.
struct Circle : Element {
    Point2d center;
    Vector2d radius;

    Circle(const Point2d& centre, double radius);
    static std::unique_ptr<Circle> create(const Point2d& centre, double radius);
    std::unique_ptr<Circle> duplicate() const;

    Circle& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

struct PolyLine : Element {
    std::vector<Point2d> points;

    explicit PolyLine(std::vector<Point2d> points);
    static std::unique_ptr<PolyLine> create(std::vector<Point2d> points);
    std::unique_ptr<PolyLine> duplicate() const;

    PolyLine& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

/// A plane chain of lines and arcs, owned by the path. It moves but does not copy.
struct Path : Element {
    std::unique_ptr<PolyCurve2d> curve;

    explicit Path(std::unique_ptr<PolyCurve2d> curve);
    Path(Path&&) = default;
    Path& operator=(Path&&) = default;
    static std::unique_ptr<Path> create(std::unique_ptr<PolyCurve2d> curve);
    /// A path of a copy of the curve, without the attributes.
    std::unique_ptr<Path> duplicate() const;

    Path& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

/// Lines of SVG written as they stand, markup included; only the SVG writer writes them.
struct SVGElement : Element {
    std::vector<std::string> lines;

    SVGElement() = default;
    /// A new, empty element; this one is not used.
    std::unique_ptr<SVGElement> create() const;
    /// Appends `line`.
    SVGElement& setText(const std::string& line);

    /// Changes nothing.
    SVGElement& transform(const Xform& x) override;
    void render(RenderContext* context) const override;
};

/// The visitor the elements render through.
class RenderContext {
  public:
    virtual void render_group_open(const Group& group) = 0;
    virtual void render_group_close(const Group& group) = 0;
    virtual void render_text(const Text& text) = 0;
    virtual void render_line(const Line& line) = 0;
    virtual void render_circle(const Circle& circle) = 0;
    virtual void render_path(const Path& path) = 0;
    virtual void render_polyline(const PolyLine& polyline) = 0;
    virtual ~RenderContext() = default;

  protected:
    RenderContext() = default;
};

}  // namespace qvx::geo::render2d

#pragma once

// Writes plane drawings as SVG 1.1 Tiny text to a caller's stream.
//
// Numbers are written with the stream's own digits and notation (six significant digits unless the caller changed
// it), but always with a decimal point and ungrouped, whatever the stream's locale, and in the default notation where
// the stream's is hexadecimal, which no reader takes; path coordinates are rounded to integers in plain decimal
// digits, whatever the stream's base or grouping; a number near the largest double that those digits would round past
// it, which a reader takes as infinite, is written in seventeen. Attribute values and texts are escaped for XML; an attribute whose key is no XML name is left out, since a
// name cannot be escaped, and so is one whose namespace prefix neither the element nor a group around it declares
// ("xml" and the link prefix "xlink" aside, the latter declared where it is used), a declaration of the reserved xml or
// xmlns namespace, a second attribute of one namespace and local name under another prefix, and one that the element's
// tag writes itself (a circle's r, a path's d), which would stand twice. The lines of an `SVGElement` are written as
// they stand. A path step that no reader can draw, with an end, a radius or a turn that is no number or infinite, is
// left out, and so is a line, circle, polyline or text with such a point or radius. Nothing is reported: stream errors
// stay in the stream's state. Every line ends with the stream's end of line and a flush.

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/geo/classes/bounding_box.h"
#include "qvx/geo/classes/svg_elements.h"

namespace qvx::geo::render2d {

class SVGRenderer : public RenderContext {
  public:
    /// Writes to `out`, which must outlive the renderer.
    explicit SVGRenderer(std::ostream& out);

    /// Extends the page's view box by the two points; calls accumulate. A view box without width or height is left
    /// out, and so is one with a corner or a size that is no number or infinite.
    void setViewBox(Point2d a, Point2d b);
    /// Writes a whole document of the elements in order.
    void render_page(const std::vector<const Element*>& elements);
    /// Writes the element's lines, each ending a line.
    void render_element(const SVGElement& element);

    void render_group_open(const Group& group) override;
    void render_group_close(const Group& group) override;
    void render_text(const Text& text) override;
    void render_line(const Line& line) override;
    void render_circle(const Circle& circle) override;
    void render_path(const Path& path) override;
    void render_polyline(const PolyLine& polyline) override;

  private:
    /// The element's attributes but those whose key is no XML name or one of `own`, the attributes its tag
    /// has written already: a name may stand once in a tag.
    void write_properties(const Element& element, std::initializer_list<std::string_view> own = {});
    /// The namespace that the element or the innermost group around it declares for the prefix, if any.
    std::optional<std::string_view> declared_namespace(std::string_view prefix, const Element& element) const;
    /// The namespace of the prefix where the element stands: a declared one, else the format's own for "xml"
    /// and "xlink".
    std::optional<std::string_view> namespace_of(std::string_view prefix, const Element& element) const;

    std::ostream& m_out;
    BoundingBox m_view_box;
    /// The namespaces that each open group declares, by prefix, outermost group first.
    std::vector<std::map<std::string, std::string, std::less<>>> m_group_namespaces;
};

}  // namespace qvx::geo::render2d

#pragma once
// The scene model: a drawing as plain values. A Scene holds Groups; a Group holds Paths and the tables of
// strokes, fill patterns and dimension styles that its paths name by 0-based index.
//
// Numbers are floats, angles radians measured from +x towards +y, colours four floats from 0 to 1. Geometry of
// a transformable group is in scene units, otherwise in logical pixels (x to the right, y downwards).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvx::gs::vg {

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A displacement or direction; registered with Boost.QVM as a 2-vector (qvx/gs/vg/qvm.h).
struct Vector {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vector&, const Vector&) = default;
};

struct Size {
    float width = 0;
    float height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

/// Red, green, blue and alpha; alpha 1 is opaque.
struct RGBA {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

/// How outlines are drawn. The width is in logical pixels: the view does not scale it.
struct Stroke {
    float line_width = 1;
    RGBA color;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

/// How areas are filled. Without `solid` a QPainter fills nothing and NanoVG fills with the colour in force.
struct Pattern {
    std::optional<RGBA> solid;
    friend bool operator==(const Pattern&, const Pattern&) = default;
};

/// The look of dimensions and callouts. `arrow_size` is also the spacing that the label fit test keeps;
/// `extend_beyond_dim_line` also the size of the ticks; `show_dim_line` also enables the fit test.
struct DimensionStyle {
    float arrow_size = 10;
    bool show_arrows = true;
    float extend_beyond_dim_line = 7;
    bool show_ticks = false;
    std::string font;
    float font_size = 10;
    std::int32_t text_orientation = 1;
    bool show_dim_line = true;
    bool show_extension_lines = true;
    friend bool operator==(const DimensionStyle&, const DimensionStyle&) = default;
};

/// One line of text, anchored at `position`: horizontally by `halign` (0 left end, 2 right end, else the
/// middle), vertically always at its middle. With `orientation` 1 a renderer turns text that would read
/// leftwards by half a turn; any other value draws at `angle` as it stands. `font` is not read by the
/// renderers of this system.
struct Text {
    std::string font;
    float size = 10;
    std::int32_t orientation = 1;
    std::string text;
    Point position;
    float angle = 0;
    std::int32_t halign = 1;
    friend bool operator==(const Text&, const Text&) = default;
};

struct Segment {
    Point from;
    Point to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

/// An axis-parallel rectangle from `origin` to `origin` + `size`, rounded when `corner_radius` is present.
struct Rect {
    Point origin;
    Size size;
    std::optional<float> corner_radius;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Circles and arcs of radius 1e-6 or less draw nothing.
inline constexpr double smallest_radius = 1e-6;

struct Circle {
    Point center;
    float radius = 0;
    friend bool operator==(const Circle&, const Circle&) = default;
};

/// The arc from `start_angle` through the signed `sweep_angle`.
struct CircleArc {
    Point center;
    float radius = 1;
    float start_angle = 0;
    float sweep_angle = 0;
    friend bool operator==(const CircleArc&, const CircleArc&) = default;
};

/// An aligned dimension between two points, drawn in the group's dimension style `dimstyle`.
struct LinearDimension {
    std::int32_t dimstyle = 0;
    Point start;
    Point end;
    std::string text;
    friend bool operator==(const LinearDimension&, const LinearDimension&) = default;
};

/// A coordinate-system symbol. The composite expansion draws it at fixed sizes and does not read `size`.
struct Axes {
    Point origin;
    Vector x_axis;
    Vector y_axis;
    std::string x_label;
    std::string y_label;
    float size = 10;
    friend bool operator==(const Axes&, const Axes&) = default;
};

/// A leader arrow to `tip` along `direction` with up to three stacks of text lines. `side` points towards the
/// top of the texts, whose baseline runs a quarter turn from it.
struct Callout {
    std::int32_t dimstyle = 0;
    Vector side;
    Point tip;
    std::vector<std::string> tail_lines;
    std::vector<std::string> side_lines;
    std::vector<std::string> opposite_lines;
    Vector direction;
    friend bool operator==(const Callout&, const Callout&) = default;
};

/// One drawable item. It holds at most one shape: renderers test `polygon`, `line`, `circle`, `arc`,
/// `segments`, `polyline`, `rect`, `text` in this order and draw the first present one; a path with none of
/// them goes to the composite expansion, which tests `axes`, `callout`, `linear_dimension`.
///
/// `pattern` and `stroke` index the owning group's tables. An index past the end draws in a fallback colour;
/// a negative one makes the renderers throw std::out_of_range. Only polygon, circle and rect `holes` have
/// area; the other members of a hole are ignored.
struct Path {
    std::optional<Segment> line;
    std::optional<Rect> rect;
    std::optional<std::vector<Point>> polyline;
    std::optional<std::vector<Point>> polygon;
    std::optional<LinearDimension> linear_dimension;
    std::optional<Text> text;
    std::optional<Circle> circle;
    std::optional<Axes> axes;
    std::optional<Callout> callout;
    std::optional<std::vector<Segment>> segments;
    std::optional<CircleArc> arc;
    std::optional<std::int32_t> pattern;
    std::optional<std::int32_t> stroke;
    std::vector<Path> holes;
    friend bool operator==(const Path&, const Path&) = default;
};

/// Paths with the tables they refer to. Only groups with all three transform flags set count towards the
/// extents of a scene. `visible` and the transform flags are honoured by the view (qvx/gs/vg/view.h);
/// renderers draw any group they are given.
struct Group {
    std::vector<Stroke> strokes;
    std::vector<Pattern> patterns;
    std::vector<Path> paths;
    bool visible = true;
    std::vector<DimensionStyle> dimstyles;
    bool transformable = true;
    bool transform_position = true;
    bool transform_size = true;
    friend bool operator==(const Group&, const Group&) = default;
};

struct SceneSettings {
    bool enable_horizontal_ruler = true;
    bool enable_vertical_ruler = true;
    bool enable_grid = false;
    friend bool operator==(const SceneSettings&, const SceneSettings&) = default;
};

struct Scene {
    std::vector<Group> groups;
    SceneSettings settings;
    friend bool operator==(const Scene&, const Scene&) = default;
};

/// The box of a text in its own frame: `origin` is its top-left corner, `u` runs along the baseline (its
/// length is the width), `v` a quarter turn towards the bottom (its length is the height).
struct OBB {
    Point origin;
    Vector u;
    Vector v;
    friend bool operator==(const OBB&, const OBB&) = default;
};

/// The view state of one frame. A scene point q is drawn at logical pixel
/// (width/(2 pixel_ratio) + zoom x_scale/pixel_ratio (q.x + offset.x),
///  height/(2 pixel_ratio) + zoom y_scale/pixel_ratio (q.y + offset.y)).
struct Viewport {
    float width = 0;        ///< surface width in device pixels
    float height = 0;       ///< surface height in device pixels
    float pixel_ratio = 1;  ///< device pixels per logical pixel
    Vector offset;          ///< minus the scene point shown at the centre
    float zoom = 1;         ///< device pixels per scene unit
    float x_scale = 1;
    float y_scale = 1;  ///< negative turns the scene's y axis upwards
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

/// A 2D affine transform, a 3x3 matrix stored row by row acting on column vectors (x, y, 1). The default is
/// the identity. Registered with Boost.QVM as a 3x3 matrix (qvx/gs/vg/qvm.h), so that a product A * B
/// applies B first and inverting a singular matrix throws boost::qvm::zero_determinant_error.
struct Xform {
    std::array<float, 9> a{1, 0, 0, 0, 1, 0, 0, 0, 1};
    friend bool operator==(const Xform&, const Xform&) = default;
};

}  // namespace qvx::gs::vg

/*
 * Gives Lua scripts the vg namespace, in which a drawing is a scene of groups and a group holds
 * paths and the strokes, patterns and dimension styles for them. Factories that take a group
 * append to one of its lists and return the new entry's index, counted from 0. Factories for
 * lines, arcs, rectangles and dimensions return a separate path, which the script has to put into
 * a group's paths itself. The held_extra functions add up memory along the same ownership, from
 * scene to group to path to text.
 */
#include <lua.hpp>
#include <optional>

#include "lua_types.h"
#include "qvx/geo/v2/curves.h"
#include "qvx/lua/binder.h"

namespace qvx::gs::vg {
namespace {

using lua::Class;
using NullableInt = std::optional<std::int32_t>;

// Red, green, blue and alpha in that order; a stroke's text contains this one.
std::string color_text(const RGBA& c) {
    return "{" + lua::format_number(c.r) + "," + lua::format_number(c.g) + "," + lua::format_number(c.b) + "," +
           lua::format_number(c.a) + "}";
}

template <class T>
double append(std::vector<T>& list, T value) {
    // The push comes first, so size() - 1 cannot wrap and is the new entry's index: 0 in a list
    // that was empty, 1 in one that held a single entry. The index stays right as long as nothing
    // before it is removed.
    list.push_back(std::move(value));
    return static_cast<double>(list.size() - 1);
}

// Keeps `stroke` as given: no group is known here, so the number is not tested against a list of
// strokes.
Path line_path(Point a, Point b, std::int32_t stroke) {
    Path path;
    path.line = Segment{a, b};
    path.stroke = stroke;
    return path;
}

// CircleArc takes a start and a sweep, not an end: an arc from 1 to 3 radians is stored as 1 and
// 2. The stroke is 0 until the script sets the path's own.
Path arc_path(const Arc2d& arc) {
    Path path;
    path.arc = CircleArc{arc.center, arc.radius, arc.start_angle, arc.end_angle() - arc.start_angle};
    path.stroke = 0;
    return path;
}

// The sweep keeps its sign and is not folded into one turn: from 3 to 1 gives -2, and from 0 to 7
// gives 7.
Path centred_arc_path(Point center, float radius, float start, float end, std::int32_t stroke) {
    Path path;
    path.arc = CircleArc{center, radius, start, end - start};
    path.stroke = stroke;
    return path;
}

// Takes a corner and a size, not two corners: x = 10 with width = 5 spans 10 to 15. No radius and
// a radius of 0 are stored as different values, and the stroke stays at the default of Path.
Path rect_path(float x, float y, float width, float height, std::optional<float> radius) {
    Path path;
    path.rect = Rect{{x, y}, {width, height}, radius};
    return path;
}

// Point and Vector are the C++ types that lua_curves.cpp registers as geo.Point2d and geo.Vector.
// Their constructors here take no coordinates; make_point and make_vector do.
void register_values(lua::Namespace& vg) {
    Class<Point>(vg, "Point")
        .constructor([] { return Point{}; })
        .property("x", &Point::x)
        .property("y", &Point::y)
        .meta("__add", [](const Point& p, const Vector& v) { return p + v; })
        .meta("__tostring", [](const Point& p) { return point_text(p.x, p.y); })
        .value_equality();
    Class<Vector>(vg, "Vector")
        .constructor([] { return Vector{}; })
        .property("x", &Vector::x)
        .property("y", &Vector::y)
        .meta("__mul", [](const Vector& v, float factor) { return factor * v; })
        .meta("__tostring", [](const Vector& v) { return point_text(v.x, v.y); })
        .value_equality();
    Class<Size>(vg, "Size")
        .constructor([] { return Size{}; })
        .property("width", &Size::width)
        .property("height", &Size::height)
        .value_equality();
    Class<RGBA>(vg, "RGBA")
        .constructor([] { return RGBA{}; })
        .property("r", &RGBA::r)
        .property("g", &RGBA::g)
        .property("b", &RGBA::b)
        .property("a", &RGBA::a)
        .meta("__tostring", &color_text)
        .value_equality();
    Class<Stroke>(vg, "Stroke")
        .constructor([] { return Stroke{}; })
        .property("line_width", &Stroke::line_width)
        .property("color", &Stroke::color)
        .meta("__tostring",
              [](const Stroke& s) {
                  return "{color=" + color_text(s.color) + ",line_width=" + lua::format_number(s.line_width) + "}";
              })
        .value_equality();
    Class<DimensionStyle>(vg, "DimensionStyle")
        .constructor([] { return DimensionStyle{}; })
        .property("arrow_size", &DimensionStyle::arrow_size)
        .property("show_arrows", &DimensionStyle::show_arrows)
        .property("extend_beyond_dim_line", &DimensionStyle::extend_beyond_dim_line)
        .property("show_ticks", &DimensionStyle::show_ticks)
        .value_equality();
    // An integer that may be absent. Reading value while it is empty gives 0, so a script has to
    // ask hasvalue to tell an absent number from a real 0. Assigning value fills it, and no member
    // empties it again.
    Class<NullableInt>(vg, "bond_nullable_int32_t")
        .constructor(lua::raw(
            [](lua_State* s) {
                lua::push_value(s, NullableInt{});
                return 1;
            },
            0))
        .readonly("hasvalue", [](const NullableInt& n) { return n.has_value(); })
        .property(
            "value", [](const NullableInt& n) { return n.value_or(0); },
            [](NullableInt& n, std::int32_t value) { n = value; })
        .value_equality();
}

void register_containers(lua::Namespace& vg) {
    // A script can reach a path's stroke and pattern but not its shape, which is settled by the
    // factory that made it.
    Class<Path>(vg, "Path")
        .constructor([] { return Path{}; })
        .property("stroke", &Path::stroke)
        .property("pattern", &Path::pattern)
        .value_equality();
    // patterns is left out of the properties: a script adds to it with make_solid_pattern and
    // knows an entry by the index this returns.
    Class<Group>(vg, "Group")
        .constructor([] { return Group{}; })
        .property("visible", &Group::visible)
        .property("transformable", &Group::transformable)
        .property("transform_position", &Group::transform_position)
        .property("transform_size", &Group::transform_size)
        .property("strokes", &Group::strokes)
        .property("paths", &Group::paths)
        .property("dimstyles", &Group::dimstyles)
        .whole_list("strokes", &Group::strokes)
        .whole_list("paths", &Group::paths)
        .whole_list("dimstyles", &Group::dimstyles)
        .value_equality();
    Class<SceneSettings>(vg, "SceneSettings")
        .constructor([] { return SceneSettings{}; })
        .property("enable_horizontal_ruler", &SceneSettings::enable_horizontal_ruler)
        .property("enable_vertical_ruler", &SceneSettings::enable_vertical_ruler)
        .property("enable_grid", &SceneSettings::enable_grid)
        .value_equality();
    // Strokes, patterns and dimension styles are lists of a group, not of the scene, so an index
    // from make_stroke counts within that one group.
    Class<Scene>(vg, "Scene")
        .constructor([] { return Scene{}; })
        .property("groups", &Scene::groups)
        .property("settings", &Scene::settings)
        .whole_list("groups", &Scene::groups)
        .value_equality();
}

// A factory that appends to a list of the group it is given first, which counts against the script's memory.
template <class E, class F>
lua::Overload adding_to(std::vector<E> Group::*list, F form) {
    // The return type `const auto&` matters: without it the lambda would return a copy of the
    // whole list at every call.
    return lua::appending<Group>(
        std::move(form), [list](const Group& group) -> const auto& { return group.*list; });
}

// Where a name has several forms, the number and types of the arguments tell them apart, so a new
// form has to differ from the others in one or the other.
void register_factories(lua::Namespace& vg) {
    vg.function("make_point", [](float x, float y) { return Point{x, y}; });
    vg.function("make_vector", [](float x, float y) { return Vector{x, y}; });
    vg.function("make_color_4f", [](float r, float g, float b, float a) { return RGBA{r, g, b, a}; });
    // The script gives the colour first, while Stroke holds the width first, so the lambda swaps
    // them. In a group that already holds one stroke, as insertion.cpp prepares it, the first call
    // returns 1, and stroke 0 stays the one that make_line uses by default.
    vg.function("make_stroke", adding_to(&Group::strokes, [](Group& group, const RGBA& color, float width) {
                    return append(group.strokes, Stroke{width, color});
                }));
    // Patterns are counted apart from strokes: the first one has index 0 however many strokes the
    // group holds.
    vg.function("make_solid_pattern", adding_to(&Group::patterns, [](Group& group, const RGBA& color) {
                    return append(group.patterns, Pattern{color});
                }));
    vg.function("make_dimstyle", adding_to(&Group::dimstyles, [](Group& group) {
                    DimensionStyle style;
                    // Ticks take the place of arrows; the remaining settings keep the defaults of
                    // DimensionStyle.
                    style.show_arrows = false;
                    style.show_ticks = true;
                    return append(group.dimstyles, style);
                }));
    // The four forms differ in their number of arguments, from 2 to 5; those without a stroke use
    // 0.
    vg.function(
        "make_line", [](const Point& a, const Point& b) { return line_path(a, b, 0); },
        [](const Point& a, const Point& b, std::int32_t stroke) { return line_path(a, b, stroke); },
        [](float x1, float y1, float x2, float y2) {
            return line_path({x1, y1}, {x2, y2}, 0);
        },
        [](float x1, float y1, float x2, float y2, std::int32_t stroke) {
            return line_path({x1, y1}, {x2, y2}, stroke);
        });
    // Two forms take three arguments and differ in the last: a number means two points and a
    // radius, a point means a centre and two points. The longer forms take centre, radius, start
    // and end angle.
    vg.function(
        "make_arc",
        [](const Point& c, float radius, float start, float end) { return centred_arc_path(c, radius, start, end, 0); },
        [](const Point& c, float radius, float start, float end, std::int32_t stroke) {
            return centred_arc_path(c, radius, start, end, stroke);
        },
        [](const Point& p1, const Point& p2, float radius) {
            // The geometry helper returns an arc of the curve types, which arc_path turns into
            // centre, radius, start and sweep.
            return arc_path(geo::v2::arc_through_points<VgGeoTraits>(p1, p2, radius));
        },
        [](const Point& c, const Point& p1, const Point& p2) {
            return arc_path(geo::v2::arc_about_center<VgGeoTraits>(c, p1, p2));
        });
    vg.function(
        "make_rect", [](float x, float y, float w, float h) { return rect_path(x, y, w, h, std::nullopt); },
        [](float x, float y, float w, float h, float radius) { return rect_path(x, y, w, h, radius); });
    vg.function("make_linear_dimension", [](float x1, float y1, float x2, float y2, const std::string& text) {
        Path path;
        // The text is stored as given; the distance between the points is not measured here, so an
        // empty text stays empty in the path.
        path.linear_dimension = LinearDimension{0, {x1, y1}, {x2, y2}, text};
        return path;
    });
    // Points of geo and vg are one C++ type, so the point form hands its argument on without
    // converting it.
    vg.function(
        "to_vg", [](const Point& p) { return p; }, [](const Group&, const PolyCurve2d&) {});
}

}  // namespace

std::size_t held_extra(const DimensionStyle& style) {
    return lua::extra_bytes(style.font);
}

std::size_t held_extra(const Text& text) {
    return lua::extra_bytes(text.font) + lua::extra_bytes(text.text);
}

std::size_t held_extra(const LinearDimension& dimension) {
    return lua::extra_bytes(dimension.text);
}

std::size_t held_extra(const Axes& axes) {
    return lua::extra_bytes(axes.x_label) + lua::extra_bytes(axes.y_label);
}

std::size_t held_extra(const Callout& callout) {
    return lua::extra_bytes(callout.tail_lines) + lua::extra_bytes(callout.side_lines) +
           lua::extra_bytes(callout.opposite_lines);
}

// Sums the members that can own further memory. The line, arc and rect that the factories set are
// absent, as they hold plain numbers inside the path. A new shape with a text or a list has to be
// added here, or its memory goes uncounted.
std::size_t held_extra(const Path& path) {
    return lua::extra_bytes(path.polyline) + lua::extra_bytes(path.polygon) + lua::extra_bytes(path.linear_dimension) +
           lua::extra_bytes(path.text) + lua::extra_bytes(path.axes) + lua::extra_bytes(path.callout) +
           lua::extra_bytes(path.segments) + lua::extra_bytes(path.holes);
}

// patterns counts too, although scripts have no property for it, because make_solid_pattern lets
// them lengthen it.
std::size_t held_extra(const Group& group) {
    return lua::extra_bytes(group.strokes) + lua::extra_bytes(group.patterns) + lua::extra_bytes(group.paths) +
           lua::extra_bytes(group.dimstyles);
}

std::size_t held_extra(const Scene& scene) {
    return lua::extra_bytes(scene.groups);
}

// The factories come last and return types that the two calls before them have registered.
void register_scene_types(lua_State* state) {
    lua::Namespace vg(state, "vg");
    register_values(vg);
    register_containers(vg);
    register_factories(vg);
}

}  // namespace qvx::gs::vg

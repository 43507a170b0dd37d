/*
 * Gives Lua scripts the geo types for bar shapes: points, vectors, line and arc segments, curves,
 * and the maker that builds a curve step by step. A script steers a maker with set_start,
 * set_direction and the line and arc calls, then takes a copy of its curve with get or curve. That
 * curve hands out its segments by index from 0 and can have a corner filleted in place. Calls that
 * may lengthen a curve are wrapped in lua::appending with access to the segment list, so that the
 * growth counts against the script's memory.
 */
#include <lua.hpp>
#include <variant>

#include "lua_types.h"
#include "qvx/geo/v2/curves.h"
#include "qvx/lua/binder.h"

namespace qvx::gs::vg {
namespace {

using lua::Class;
using lua::loose;
using lua::raw;

// Reads table[key] past any metamethod and leaves the stack as it found it. A missing entry gives
// 0, and so does a numeric string such as "3", because the type itself is tested and not whether
// it converts.
float number_at(lua_State* s, int table, int key) {
    lua_rawgeti(s, table, key);
    const float value = lua_type(s, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(s, -1)) : 0.0f;
    lua_pop(s, 1);
    return value;
}

// A point or vector from a table's entries `first` and `first` + 1.
template <class T>
T from_table(lua_State* s, int index, int first) {
    // A missing second entry counts as 0: from entry 1 on, {3, 4} gives (3, 4) and {3} gives (3,
    // 0).
    return {number_at(s, index, first), number_at(s, index, first + 1)};
}

// The three forms of `new` of geo.Point2d and geo.Vector: none, two numbers, or the entries 0 and 1 of the
// first argument.
template <class T>
int make_from_arguments(lua_State* s) {
    const int count = lua_gettop(s);
    T value{};
    // Two numbers must be the whole argument list: three numbers, or two numeric strings, match
    // neither branch and give the default value.
    if (count == 2 && lua_type(s, 1) == LUA_TNUMBER && lua_type(s, 2) == LUA_TNUMBER) {
        value = {static_cast<float>(lua_tonumber(s, 1)), static_cast<float>(lua_tonumber(s, 2))};
    } else if (count > 0 && (lua_istable(s, 1) || lua_isuserdata(s, 1))) {
        // Keys start at 0 here, while value_or_table reads from 1: the plain list {3, 4} gives x =
        // 0, as it has no entry 0, and y = 3.
        for (int key = 0; key < 2; ++key) {
            lua_pushnumber(s, key);
            // Swaps the key for its value and honours __index, so a userdata can answer too; one
            // pop per round then keeps the stack level.
            lua_gettable(s, 1);
            const float number = lua_type(s, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(s, -1)) : 0.0f;
            (key == 0 ? value.x : value.y) = number;
            lua_pop(s, 1);
        }
    }
    lua::push_value(s, value);
    return 1;
}

// A form that takes a value of T or a table {t[1], t[2]} after the builder.
template <class T, class Apply>
lua::Overload value_or_table(Apply apply) {
    return raw(
        [apply](lua_State* s) {
            auto* builder = lua::to_object<CreatePolyCurve>(s, 1);
            if (builder == nullptr) {
                throw std::invalid_argument("PolyCurveMakerState expected");
            }
            // An object of T is tried before a table. Anything else is refused before `apply`
            // runs, so a wrong argument leaves the maker unchanged.
            if (const T* value = lua::to_object<T>(s, 2)) {
                apply(*builder, *value);
            } else if (lua_istable(s, 2)) {
                apply(*builder, from_table<T>(s, 2, 1));
            } else {
                throw std::invalid_argument("no matching function for call to a PolyCurveMakerState member");
            }
            return 0;
        },
        2);
}

// Visits the variant so that the script receives a geo.Line or a geo.Arc, whichever the segment
// holds. The 1 is the number of results, as Lua expects from a C function.
int push_segment(lua_State* s, const PolyCurve2d::Segment& segment) {
    std::visit([s](const auto& piece) { lua::push_value(s, piece); }, segment);
    return 1;
}

template <class T>
void add_vector_members(Class<T>& type) {
    type.property("x", &T::x)
        .property("y", &T::y)
        .meta("__tostring", [](const T& v) { return point_text(v.x, v.y); })
        .value_equality();
}

template <class T>
void add_segment_members(Class<T>& type) {
    type.is()
        .readonly("domain", [](const T& x) { return x.domain(); })
        .readonly("length", [](const T& x) { return x.length(); })
        .readonly("start_point", [](const T& x) { return x.start_point(); })
        .readonly("end_point", [](const T& x) { return x.end_point(); })
        .identity_equality();
}

// The operators take their operands in one order: point + vector, and vector * number, where the
// lambda turns the two round for the C++ operator.
void register_values(lua::Namespace& geo) {
    Class<Point> point(geo, "Point2d");
    point.constructor(raw(&make_from_arguments<Point>)).meta("__add", [](const Point& p, const Vector& v) {
        return p + v;
    });
    add_vector_members(point);
    Class<Vector> vector(geo, "Vector");
    vector.constructor(raw(&make_from_arguments<Vector>)).meta("__mul", [](const Vector& v, float factor) {
        return factor * v;
    });
    add_vector_members(vector);
    // Has no constructor: a script meets an interval as a result, such as the domain of a segment.
    Class<Interval>(geo.state(), "Interval")
        .meta("__tostring",
              [](const Interval& i) {
                  // Summed in double, since two large floats can add up beyond the float range:
                  // 3e38 and 3e38 make 6e38, whose half fits again. For 0 to 5 the middle shown is
                  // 2.5.
                  const auto mid = static_cast<float>((static_cast<double>(i.lower) + i.upper) * 0.5);
                  return "{" + lua::format_number(i.lower) + "," + lua::format_number(mid) + "," +
                         lua::format_number(i.upper) + "}";
              })
        .identity_equality();
}

void register_segments(lua::Namespace& geo) {
    Class<Line2d> line(geo, "Line");
    line.constructor([] { return Line2d{}; });
    add_segment_members(line);
    Class<Arc2d> arc(geo, "Arc");
    arc.constructor([] { return Arc2d{}; })
        .readonly("mid_point", [](const Arc2d& a) { return a.mid_point(); })
        .readonly("radius", [](const Arc2d& a) { return a.radius; })
        .readonly("signed_radius", [](const Arc2d& a) { return a.signed_radius(); })
        .readonly("start_angle", [](const Arc2d& a) { return a.start_angle; })
        .readonly("end_angle", [](const Arc2d& a) { return a.end_angle(); })
        .readonly("center", [](const Arc2d& a) { return a.center; });
    add_segment_members(arc);
}

// The Lua form of the fillet: (false, reason) for a bad second index or a fillet that does not exist.
int lua_fillet(lua_State* s) {
    auto* curve = lua::to_object<PolyCurve2d>(s, 1);
    // Wants exactly the curve, two indices and a radius; a fifth argument is refused as well.
    if (curve == nullptr || lua_gettop(s) != 4) {
        throw std::invalid_argument("no matching function for call to 'geo.PolyCurve:fillet'");
    }
    const auto i = lua::detail::rounded_integer(luaL_checknumber(s, 2));
    const auto j = lua::detail::rounded_integer(luaL_checknumber(s, 3));
    const auto radius = static_cast<float>(luaL_checknumber(s, 4));
    auto failure = [s](const char* reason) {
        // Two results, which a script reads as ok and reason; failures reported this way do not
        // raise an error.
        lua_pushboolean(s, 0);
        lua_pushstring(s, reason);
        return 2;
    };
    // j is tested for its range and takes no further part: the corner is the one between segments
    // i and i + 1, counted from 0. In a curve of 3 segments j may be 0 to 2.
    if (j < 0 || static_cast<std::size_t>(j) >= curve->size()) {
        return failure("index out of bounds");
    }
    // Both segments must be lines: an arc raises the access error of the alternative.
    const auto at = static_cast<std::size_t>(static_cast<std::uint32_t>(i));
    // An i of -1 has become 4294967295 through the unsigned cast, which at() refuses with an
    // exception. For the last segment, at + 1 equals the size and throws here, before the curve is
    // touched.
    static_cast<void>(std::get<Line2d>(curve->segments.at(at + 1)));
    static_cast<void>(std::get<Line2d>(curve->segments.at(at)));
    if (!curve->fillet(at, radius)) {
        return failure("failed to create fillet");
    }
    lua_pushboolean(s, 1);
    return 1;
}

// `#curve` is the number of segments while get counts from 0, so the valid indices end at #curve -
// 1.
void register_curve(lua::Namespace& geo) {
    Class<PolyCurve2d> curve(geo, "PolyCurve");
    curve.constructor([] { return PolyCurve2d{}; })
        .is()
        .readonly("domain", [](const PolyCurve2d& c) { return c.domain(); })
        .readonly("length", [](const PolyCurve2d& c) { return c.length(); })
        .readonly("start_point", [](const PolyCurve2d& c) { return c.start_point(); })
        .readonly("end_point", [](const PolyCurve2d& c) { return c.end_point(); })
        .meta("__len", loose([](const PolyCurve2d& c) { return static_cast<double>(c.size()); }))
        .method("get", raw(
                           [](lua_State* s) {
                               const auto* c = lua::to_object<PolyCurve2d>(s, 1);
                               const auto i = lua::detail::rounded_integer(luaL_checknumber(s, 2));
                               if (c == nullptr) {
                                   throw std::invalid_argument("PolyCurve expected");
                               }
                               // A negative index wraps to a large unsigned one, and at() then
                               // throws instead of reading outside the list.
                               return push_segment(
                                   s, c->segments.at(static_cast<std::size_t>(static_cast<std::uint32_t>(i))));
                           },
                           2))
        .method("fillet", lua::appending<PolyCurve2d>(
                              raw(&lua_fillet), [](const PolyCurve2d& c) -> const auto& { return c.segments; }))
        .identity_equality();
}

// Returned by reference, so that measuring the list copies no segments.
const std::vector<PolyCurve2d::Segment>& segments_of(const CreatePolyCurve& maker) {
    return maker.curve.segments;
}

// A form of the maker that may add segments, which count against the script's memory.
template <class F>
lua::Overload adding_segments(F form) {
    return lua::appending<CreatePolyCurve>(std::move(form), &segments_of);
}

void register_builder(lua::Namespace& geo) {
    // line_along and arc_along are given no place or heading, so these come from what earlier
    // calls left in the maker. get and curve do the same thing: their lambdas return by value, so
    // a line added to the maker later does not appear in a curve already taken.
    Class<CreatePolyCurve>(geo, "PolyCurveMakerState")
        .constructor([] { return CreatePolyCurve{}; })
        .method("set_start", value_or_table<Point>([](CreatePolyCurve& b, Point p) { b.set_start(p); }))
        .method("set_direction", value_or_table<Vector>([](CreatePolyCurve& b, Vector v) { b.set_direction(v); }))
        .method("line_to", adding_segments(value_or_table<Point>([](CreatePolyCurve& b, Point p) { b.line_to(p); })))
        .method("line_along", adding_segments([](CreatePolyCurve& b, float length) { b.line_along(length); }))
        .method("rotate_direction",
                [](CreatePolyCurve& b, double degrees) { b.rotate_direction(geo::v2::turn_in_radians(degrees)); })
        .method("arc_along", adding_segments([](CreatePolyCurve& b, float radius, float degrees) {
                    // Scripts give degrees and the maker takes radians, with the sign kept: 90
                    // becomes about 1.5708.
                    b.arc_along(radius, degrees * geo::v2::degrees_to_radians);
                }))
        .method("get", [](const CreatePolyCurve& b) { return b.curve; })
        .method("curve", [](const CreatePolyCurve& b) { return b.curve; })
        .identity_equality();
}

}  // namespace

std::size_t held_extra(const PolyCurve2d& curve) {
    return lua::extra_bytes(curve.segments);
}

// The maker's figure is that of its curve, and the curve's is that of its segment list. A further
// member that owns memory has to be added to these sums to be counted.
std::size_t held_extra(const CreatePolyCurve& maker) {
    return lua::extra_bytes(maker.curve);
}

// Also used by the vg types in lua_scene.cpp, so that points and vectors print alike in both
// namespaces.
std::string point_text(float x, float y) {
    return "{" + lua::format_number(x) + "," + lua::format_number(y) + "}";
}

// The four steps fill one geo namespace of this state; a script can name the types once this has
// run.
void register_curve_types(lua_State* state) {
    lua::Namespace geo(state, "geo");
    register_values(geo);
    register_segments(geo);
    register_curve(geo);
    register_builder(geo);
}

}  // namespace qvx::gs::vg

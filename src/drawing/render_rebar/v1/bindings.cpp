/*
 * Makes the geometry classes, the renderer and Qt's painter path callable from Lua, and counts
 * what scripts make them hold. A glue function such as `line` calls a method of a global object;
 * the form registered for it runs the C++ member, and wrappers count the growth or return the
 * object for chaining. Shape scripts work on references into the renderer, so their changes reach
 * its own axis and dimensions. Path scripts have their coordinates checked before the path
 * changes.
 */
#include "bindings.h"

#include <QPainterPath>
#include <cmath>
#include <stdexcept>
#include <string>

#include "angles.h"
#include "drawing.h"
#include "qvx/lua/binder.h"
#include "qvx/model/cad/v1/barmark.h"

namespace quorvex::model::cad::v1 {
namespace {

namespace lua = qvx::lua;
namespace geo = qvx::geo;
using qvx::units::Angle;

// A member that returns the object it was called on, as a chain of calls expects (`t:line(1):line(2)`).
template <class F>
lua::Overload returning_self(F f) {
    lua::Overload form = lua::form(std::move(f));
    // The wrapped call's own results are dropped: the copy of slot 1 pushed last is the single
    // result Lua takes. The call must therefore leave the object in slot 1.
    form.call = [call = std::move(form.call)](lua_State* s) {
        call(s);
        lua_pushvalue(s, 1);
        return 1;
    };
    return form;
}

// A member that lends Lua an object that the renderer owns: `get(self)` gives it.
template <class Self, class F>
lua::Overload lending(F get, int arity) {
    // `get` also receives the Lua state, so that it can read further arguments, as `at` does with
    // its index. Its result is handed on by reference and must not be a local object. The arity
    // counts the object itself: 1 for `base_curve`, 2 for `at`.
    lua::Overload form = lua::raw(
        [get](lua_State* s) {
            Self* self = lua::to_object<Self>(s, 1);
            if (self == nullptr) {
                throw std::invalid_argument("called on a value of another type");
            }
            lua::push_reference(s, get(s, *self));
            return 1;
        },
        arity);
    return form;
}

using Turtle = geo::make_polycurve_3d;

// What a curve of the bar axis holds, as counted against the script's memory: its definition, the view the chain
// evaluates it through and its place in the chain take about 750 bytes, lines and arcs alike.
constexpr std::size_t bytes_per_axis_curve = 768;

// A step of the turtle, which may add a curve to the axis.
template <class F>
lua::Overload stepping(F step) {
    // The figure is the total for the axis as it stands, not the growth of one step: 10 curves
    // give 10 * 768 = 7680 bytes.
    return lua::counting<Turtle>(returning_self(std::move(step)), [](const Turtle& t) {
        return static_cast<std::size_t>(t.target().size()) * bytes_per_axis_curve;
    });
}

const std::vector<DimensionRecord>& records_of(const Dimensions& dimensions) {
    return dimensions.records();
}

void register_geometry(lua::Namespace& globals) {
    // These all return the turtle, so `t:line(1):rotate_xy(0.5):line(2)` works on one axis.
    // rotate_xy takes plain radians, while the turn in `line` is an Angle.
    lua::Class<Turtle>(globals, "make_polycurve_3d")
        .method("line", stepping([](Turtle& t, double length) { t.line(length); }),
                stepping([](Turtle& t, double length, const Angle& turn) { t.line(length, turn); }))
        .method("arc", stepping([](Turtle& t, const geo::Point3d& end, const geo::Point3d& mid) { t.arc(end, mid); }),
                stepping([](Turtle& t, double length, double radius) { t.arc(length, radius); }))
        .method("rotate_xy", returning_self([](Turtle& t, double radians) { t.rotate_xy(radians); }));
    lua::Class<geo::Point3d>(globals, "Point3d")
        .call_constructor([] { return geo::Point3d(); }, [](double x, double y) { return geo::Point3d(x, y, 0); },
                          [](double x, double y, double z) { return geo::Point3d(x, y, z); })
        .property("x", [](const geo::Point3d& p) { return p.x(); }, [](geo::Point3d& p, double v) { p.x() = v; })
        .property("y", [](const geo::Point3d& p) { return p.y(); }, [](geo::Point3d& p, double v) { p.y() = v; })
        .property("z", [](const geo::Point3d& p) { return p.z(); }, [](geo::Point3d& p, double v) { p.z() = v; });
    lua::Class<geo::Curve3d>(globals, "Curve3d")
        .method("start_point", [](const geo::Curve3d& c) { return c.startPoint(); })
        .method("end_point", [](const geo::Curve3d& c) { return c.endPoint(); });
    lua::Class<geo::Line3d>(globals, "Line3d").base<geo::Curve3d>();
    lua::Class<geo::PolyCurve3d>(globals, "PolyCurve3d")
        .base<geo::Curve3d>()
        .method("at", lending<geo::PolyCurve3d>(
                          [](lua_State* s, geo::PolyCurve3d& curve) -> geo::Curve3d& {
                              // lua_tonumber would also take a string such as "2", so the type is
                              // tested first; a missing index fails here too.
                              if (lua_type(s, 2) != LUA_TNUMBER) {
                                  throw std::invalid_argument("no matching function for call to 'PolyCurve3d:at'");
                              }
                              const int index = lua::detail::rounded_integer(lua_tonumber(s, 2));
                              // Indices run from 0, not from Lua's 1: on an axis of 3 curves 0 to
                              // 2 are accepted, and 3 makes axis_curve throw.
                              return const_cast<geo::Curve3d&>(axis_curve(curve, index));
                          },
                          2));
}

void register_angle(lua::Namespace& globals) {
    // An angle is handled in radians however it was made: degrees(90) gives about 1.5708. Lua
    // evaluates a > b as b < a, so `__lt` and `__le` serve all four order comparisons.
    lua::Class<Angle>(globals, "angle")
        .function("degrees", [](double x) { return Angle(x * degrees_to_radians); })
        .function("radians", [](double x) { return Angle(x); })
        .meta("__add", [](const Angle& a, const Angle& b) { return Angle(a.radians() + b.radians()); })
        .meta("__sub", [](const Angle& a, const Angle& b) { return Angle(a.radians() - b.radians()); })
        .meta("__mul", [](const Angle& a, double f) { return Angle(a.radians() * f); })
        .meta("__div", [](const Angle& a, double f) { return Angle(a.radians() / f); })
        .meta("__lt", [](const Angle& a, const Angle& b) { return a.radians() < b.radians(); })
        .meta("__le", [](const Angle& a, const Angle& b) { return a.radians() <= b.radians(); });
}

// A dimension of the renderer's, which the script's memory counts.
template <class F>
lua::Overload dimensioning(F form) {
    // Without the written `const auto&` the lambda would return a copy of the whole list.
    return lua::appending<BarmarkRenderer>(
        std::move(form), [](const BarmarkRenderer& r) -> const auto& { return r.dimensions().records(); });
}

void register_renderer(lua::Namespace& globals) {
    lua::Class<BarmarkRenderer>(globals, "BarmarkRenderer")
        .method("base_curve", lending<BarmarkRenderer>(
                                  [](lua_State*, BarmarkRenderer& r) -> geo::PolyCurve3d& {
                                      // The cast is needed because base_curve() gives a const
                                      // reference. Scripts add to the axis through `geometry`; on
                                      // this curve they get `at` and the end points.
                                      return const_cast<geo::PolyCurve3d&>(r.base_curve());
                                  },
                                  1))
        .method("geometry",
                lending<BarmarkRenderer>(
                    [](lua_State*, BarmarkRenderer& r) -> geo::make_polycurve_3d& { return r.geometry(); }, 1))
        .method("dimensions", lending<BarmarkRenderer>(
                                  [](lua_State*, BarmarkRenderer& r) -> Dimensions& { return r.dimensions(); }, 1))
        .method("set_base_line", [](BarmarkRenderer& r, std::int32_t index) { r.set_base_line(index); })
        .method("linear_dimension", dimensioning([](BarmarkRenderer& r, std::int32_t index, const std::string& text) {
                    r.linear_dimension(index, text);
                }),
                dimensioning([](BarmarkRenderer& r, const geo::Point3d& from, const geo::Point3d& to,
                                const std::string& text) { r.linear_dimension(from, to, text); }))
        .method("fillet",
                lua::appending<BarmarkRenderer>([](BarmarkRenderer& r, std::int32_t first, std::int32_t second,
                                                   double radius) { r.fillet(first, second, radius); },
                                                [](const BarmarkRenderer& r) -> const auto& { return r.fillets(); }));
    // These records join those of linear_dimension, which goes through the renderer's own
    // Dimensions. A script can give neither style nor side; the curve form works the side out from
    // the turn.
    lua::Class<Dimensions>(globals, "Dimensions")
        .method("line",
                lua::appending<Dimensions>([](Dimensions& d, const geo::Point3d& from, const geo::Point3d& to,
                                              const std::string& text) { d.line(from, to, text); },
                                           &records_of),
                lua::appending<Dimensions>([](Dimensions& d, const geo::PolyCurve3d& curve, std::int32_t index,
                                              const std::string& text) { d.line(curve, index, text); },
                                           &records_of));
}

// A painter path leaves out, without a word, a point that is no finite number or lies too far out to be drawn:
// a symbol's script fails at such a value instead, and the picture is not drawn without the piece.
void check_drawable(double value, const char* what) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument(std::string(what) + " must be finite");
    }
    if (!(std::abs(value) < largest_path_coordinate)) {
        throw std::invalid_argument(std::string(what) + " reaches too far to be drawn");
    }
}

// An edge can pass the bound where its parts do not: with a bound L, x = 0.6 L and w = 0.6 L put
// the right edge at 1.2 L.
void check_drawable(const QRectF& box, const char* what) {
    for (const double value : {box.left(), box.top(), box.right(), box.bottom()}) {
        check_drawable(value, what);
    }
}

// Both coordinates are checked before the path is touched, so a refused point leaves it unchanged;
// line_to keeps the same order.
void move_to(QPainterPath& path, double x, double y) {
    check_drawable(x, "start point");
    check_drawable(y, "start point");
    path.moveTo(x, y);
}

void line_to(QPainterPath& path, double x, double y) {
    check_drawable(x, "line end");
    check_drawable(y, "line end");
    path.lineTo(x, y);
}

void add_rect(QPainterPath& path, double x, double y, double w, double h) {
    const QRectF rect(x, y, w, h);
    // The sides need their own check: from x = -0.9 L a width of 1.8 L ends at 0.9 L, so the edges
    // alone would pass.
    check_drawable(w, "rectangle");
    check_drawable(h, "rectangle");
    check_drawable(rect, "rectangle");
    path.addRect(rect);
}

// The whole path is moved, or left as it was where a point would move beyond what can be drawn.
void translate(QPainterPath& path, double dx, double dy) {
    check_drawable(dx, "shift");
    check_drawable(dy, "shift");
    // A shift within the bound can still carry a point past it, as 0.8 L moved by 0.5 L lands at
    // 1.3 L, so a moved copy is measured before it replaces the path.
    QPainterPath moved = path.translated(dx, dy);
    if (!moved.isEmpty()) {
        check_drawable(moved.boundingRect(), "shifted path");
    }
    path = std::move(moved);
}

}  // namespace

// Sums what the record's text and style hold; a new member with memory of its own must be added
// here to be counted.
std::size_t held_extra(const DimensionRecord& record) {
    return lua::extra_bytes(record.text) + lua::extra_bytes(record.style);
}

void register_renderer_module(lua_State* state) {
    // Only classes are published here; the global `renderer` that shape_glue calls on must be set
    // before a glue function runs.
    lua::Namespace globals(state);
    register_geometry(globals);
    register_angle(globals);
    register_renderer(globals);
}

void register_path_module(lua_State* state) {
    lua::Namespace globals(state);
    // Every element a symbol's path grows by counts against the script's memory.
    const auto path_bytes = [](const QPainterPath& p) {
        // Capacity is taken rather than the element count, so reserved room counts too: space for
        // 64 elements counts as 64 when 10 are filled.
        return static_cast<std::size_t>(p.capacity()) * sizeof(QPainterPath::Element);
    };
    lua::Class<QPainterPath>(globals, "QPainterPath")
        .method("moveTo", lua::counting<QPainterPath>(&move_to, path_bytes))
        .method("lineTo", lua::counting<QPainterPath>(&line_to, path_bytes))
        .method("addRect", lua::counting<QPainterPath>(&add_rect, path_bytes))
        .method("translate", &translate);
}

// Each function looks `renderer` up when called, so the global may be set after this chunk has
// run. `line` and `arc` pass the turtle back, which lets a script write `line(1):line(2)`.
// param_to_text ignores P and returns T unchanged.
const char* const shape_glue = R"(
function set_base_line(curve_index) return renderer:set_base_line(curve_index) end
function line(...) return renderer:geometry():line(...) end
function arc(...) return renderer:geometry():arc(...) end
function linear_dimension(...) return renderer:linear_dimension(...) end
function fillet(...) return renderer:fillet(...) end
function param_to_text(P, T) return T end
)";

// `p` is looked up at each call, so setting the global to another path redirects these functions.
const char* const symbol_glue = R"(
function moveTo(...) return p:moveTo(...) end
function lineTo(...) return p:lineTo(...) end
function addRect(...) return p:addRect(...) end
function translate(...) return p:translate(...) end
)";

}  // namespace quorvex::model::cad::v1

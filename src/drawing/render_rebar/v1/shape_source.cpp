#include <cmath>
#include <lua.hpp>
#include <numbers>
#include <optional>
#include <string>

#include "angles.h"
#include "bindings.h"
#include "qvx/lua/binder.h"
#include "qvx/model/cad/picture_support.h"
#include "qvx/model/cad/v1/script_state.h"
#include "scripts.h"

namespace quorvex::model::cad::v1 {
namespace {

using qvx::geo::Curve3d;
using qvx::geo::Point3d;
using qvx::geo::Vector3d;
using qvx::model::cad::rounded_as_given;
using qvx::model::cad::whole_number_text;

void set_number(lua_State* state, const char* name, const bond::nullable<double>& value) {
    if (value.has_value()) {
        lua_pushnumber(state, *value);
        lua_setglobal(state, name);
    }
}

void set_parameters(lua_State* state, const RebarParams& params, const std::string& suffix) {
    const std::pair<const char*, const bond::nullable<double>*> values[] = {
        {"A", &params.a}, {"B", &params.b}, {"C", &params.c}, {"D", &params.d},
        {"E", &params.e}, {"F", &params.f}, {"R", &params.r}};
    for (const auto& [name, value] : values) {
        set_number(state, (name + suffix).c_str(), *value);
    }
}

// A stored value that is no number counts as absent: it would turn every later point into NaN and leave the
// picture blank.
bool has_number(const bond::nullable<double>& value) {
    return value.has_value() && std::isfinite(*value);
}

double stored(const bond::nullable<double>& value) {
    return has_number(value) ? *value : 0.0;
}

// The radius an arc object is drawn with: negative (turning left) when its angle is negative.
double drawn_radius(const GeometryObject& object) {
    const bool reversed = object.angle.has_value() && *object.angle < 0;
    return reversed ? -*object.radius : *object.radius;
}

// The curve an object drew, or nothing when it added none (a line of no length, an arc the geometry refused).
std::optional<int> draw_object(qvx::geo::make_polycurve_3d& turtle, const qvx::geo::PolyCurve3d& base,
                               const GeometryObject& object) {
    const int before = base.size();
    const bool arc = object.type == kArc && has_number(object.length) && has_number(object.radius);
    if (arc) {
        turtle.arc(*object.length, drawn_radius(object));
    } else if (object.type == kLine || object.type == kArc) {
        turtle.line(stored(object.length), qvx::units::Angle(stored(object.angle)));
    } else if (object.type == kKink) {
        // Within one revolution first, exactly: turned to radians by the factor, a kink of many revolutions
        // points some way off.
        const double degrees = std::fmod(stored(object.angle), 360.0);
        turtle.line(stored(object.length), qvx::units::Angle(degrees * degrees_to_radians));
    }
    if (base.size() > before) {
        return before;
    }
    return std::nullopt;
}

struct ArcMiddle {
    Point3d point;
    Vector3d tangent;
    int side;  ///< 1 unless the arc turns left by more than 0.001 degrees
};

ArcMiddle arc_middle(const Curve3d& curve) {
    ArcMiddle m{};
    curve.eval(curve.domain().mid(), m.point, m.tangent);
    Point3d point;
    Vector3d start;
    Vector3d end;
    curve.eval(curve.domain().start(), point, start);
    curve.eval(curve.domain().end(), point, end);
    m.side = turn_degrees(start, end) <= 0.001 ? 1 : 0;
    return m;
}

void add_arc_dimensions(BarmarkRenderer& renderer, const Rebar& bar, const GeometryObject& object, int index) {
    const Curve3d& curve = *renderer.base_curve().at(index);
    Dimensions& dimensions = renderer.dimensions();
    if (has_number(object.angle)) {
        // The bend, whichever way the arc turns, rounded as the degrees it was given in. The exact factor is taken
        // here: by the drawing's own one, a hair below it, every half degree read a degree short.
        const std::optional<std::string> degrees =
            whole_number_text(rounded_as_given(std::abs(*object.angle) * (180 / std::numbers::pi)));
        if (degrees && *degrees != "90") {
            const ArcMiddle m = arc_middle(curve);
            dimensions.line(m.point - m.tangent, m.point + m.tangent, *degrees + "\u00b0", m.side);
        }
    }
    if (has_number(object.radius)) {
        const double r = std::abs(*object.radius);
        const std::optional<std::string> millimetres = whole_number_text(rounded_as_given(r * 1000));
        if (millimetres && std::abs(r - (bar.standard_bend_diameter / 2 + bar.bar_diameter / 2)) > 1e-6) {
            Point3d start;
            Vector3d d;
            curve.eval(curve.domain().start(), start, d);
            // Towards the centre of the arc as drawn.
            Vector3d n(d.y(), -d.x(), 0);
            if (drawn_radius(object) < 0) {
                n = n * -1;
            }
            Point3d middle;
            Vector3d unused;
            curve.eval(curve.domain().mid(), middle, unused);
            dimensions.line(middle, start + n * r, *millimetres, 0, "dotted");
        }
    }
}

void add_labels(BarmarkRenderer& renderer, const GeometryObject& object, int index) {
    for (const GeometryLabel& label : object.labels) {
        if (label.type == cad::Radius || label.type == cad::Angle) {
            continue;
        }
        if (object.type == kLine) {
            renderer.linear_dimension(index, label.text);
        } else if (object.type == kArc) {
            const ArcMiddle m = arc_middle(*renderer.base_curve().at(index));
            renderer.dimensions().line(m.point - m.tangent, m.point + m.tangent, label.text, m.side);
        }
    }
}

}  // namespace

void run_shape_script(BarmarkRenderer& renderer, const Rebar& bar, const std::filesystem::path& script) {
    ScriptState lua;
    register_renderer_module(lua);
    set_parameters(lua, bar.parameters_exact, "");
    set_parameters(lua, bar.parameters_rounded, "_rounded");
    set_number(lua, "out_of_plane_bend_diameter", bar.out_of_plane_bend_diameter);
    qvx::lua::push_reference(lua, renderer);
    lua_setglobal(lua, "renderer");
    lua.run_string(shape_glue);
    lua.run_file(script);
}

void build_from_geometry(BarmarkRenderer& renderer, const Rebar& bar) {
    const auto& objects = bar.geometry.objects;
    std::vector<std::optional<int>> curves;
    curves.reserve(objects.size());
    for (const GeometryObject& object : objects) {
        curves.push_back(draw_object(renderer.geometry(), renderer.base_curve(), object));
    }
    // Dimensions refer to the curve each object drew; an object that drew none has no dimension.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!curves[i]) {
            continue;
        }
        if (objects[i].type == kArc) {
            add_arc_dimensions(renderer, bar, objects[i], *curves[i]);
        }
        add_labels(renderer, objects[i], *curves[i]);
    }
}

}  // namespace quorvex::model::cad::v1

#pragma once
// The Lua interface of the first-generation scripts: the classes of a shape script and the painter path of
// a hook or end-treatment script, each with the glue chunk of short global functions run after them.

struct lua_State;

namespace quorvex::model::cad::v1 {

/// Publishes make_polycurve_3d, Point3d, Curve3d, Line3d, PolyCurve3d, angle, BarmarkRenderer and Dimensions
/// as globals.
void register_renderer_module(lua_State* state);

/// Publishes QPainterPath (moveTo, lineTo, addRect and translate, all with plain numbers) as a global.
void register_path_module(lua_State* state);

/// set_base_line, line, arc, linear_dimension and fillet on the global `renderer`, and param_to_text.
extern const char* const shape_glue;
/// moveTo, lineTo, addRect and translate on the global path `p`.
extern const char* const symbol_glue;

}  // namespace quorvex::model::cad::v1

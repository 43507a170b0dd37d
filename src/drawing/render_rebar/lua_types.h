#pragma once
// The Lua interface of the curves (table `geo`) and of the scene values (table `vg`).

#include <string>

#include "qvx/gs/vg/scene.h"

struct lua_State;

namespace qvx::gs::vg {

/// Creates the global table `geo` with the curve types: Point2d, Vector, Line, Arc, PolyCurve and
/// PolyCurveMakerState.
void register_curve_types(lua_State* state);

/// Creates the global table `vg` with the scene value types and their factories.
void register_scene_types(lua_State* state);

/// "{x,y}", each number as "%g".
std::string point_text(float x, float y);

}  // namespace qvx::gs::vg

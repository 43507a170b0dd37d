#pragma once
// The Lua interface of the curves (table `geo`) and of the scene values (table `vg`).

#include <cstddef>
#include <string>

#include "qvx/geo/v2/curves.h"
#include "qvx/gs/vg/scene.h"

struct lua_State;

namespace qvx::gs::vg {

/// Creates the global table `geo` with the curve types: Point2d, Vector, Line, Arc, PolyCurve and
/// PolyCurveMakerState.
void register_curve_types(lua_State* state);

/// Creates the global table `vg` with the scene value types and their factories.
void register_scene_types(lua_State* state);

/// The C++ memory that a value holds beyond its own size (its lists and long texts), which counts against a
/// script's memory while the script holds the value.
std::size_t held_extra(const DimensionStyle& style);
std::size_t held_extra(const Text& text);
std::size_t held_extra(const LinearDimension& dimension);
std::size_t held_extra(const Axes& axes);
std::size_t held_extra(const Callout& callout);
std::size_t held_extra(const Path& path);
std::size_t held_extra(const Group& group);
std::size_t held_extra(const Scene& scene);
std::size_t held_extra(const PolyCurve2d& curve);
std::size_t held_extra(const CreatePolyCurve& maker);

/// "{x,y}", each number as "%g".
std::string point_text(float x, float y);

}  // namespace qvx::gs::vg

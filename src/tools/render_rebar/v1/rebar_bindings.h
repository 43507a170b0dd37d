#pragma once
// The Lua vocabulary of the render-rebar scripts: the bar records of the CAD schema as global classes.

struct lua_State;

namespace qvx::render_rebar {

/// Publishes as globals of `state`: `nullable_double`, `GeometryLabel`, `vector_of_GeometryLabel`,
/// `vector_of_GeometryObject`, `GeometryObject`, `RebarGeometry`, `Hook` and `Rebar`.
///
/// - The classes with a constructor are called as it (`Rebar()`), giving a record with the schema's defaults.
/// - `Rebar`: `A` to `F` are the exact parameters `a` to `f`, and `shape_code`; they read nil until set and
///   cannot be made absent again. `standard_bend_diameter` is a number, `geometry` the record in place.
///   `start_hook` and `end_hook` read as copies (nil without a hook); assigning one sets the rebar's hook.
/// - `GeometryObject`: `type` (the constants `kLine`, `kArc`, `kKink` of the class), `length`, `angle` and
///   `radius` (`nullable_double`s in place: set one through its `value`) and `labels`.
/// - `GeometryLabel`: `type` (the constants `Length`, `Radius`, `Angle`) and `text`. `Hook`: `length`,
///   `total_length`, `angle` and `type`. `RebarGeometry`: `objects`.
/// - The two lists only take copies with `push_back` and empty with `clear`. `objects` and `labels` read as
///   the list in place; assigning a list to them copies it in.
/// - `nullable_double`: `hasvalue()`, `empty()` and `value`, which reads 0 while no value is set.
void register_rebar_classes(lua_State* state);

}  // namespace qvx::render_rebar

#pragma once
// The globals of a shape script: the parameters, the master curve and the drawing commands.

#include "cad_types.h"
#include "shape_state.h"
#include "units_format_types.h"

struct lua_State;

namespace qvx::model::cad {

/// Sets the bar's parameters (`A` ... `R`, `A_rounded` ... `R_rounded`, nil when absent), the bend globals,
/// `mastercurve`, `angle`, the hook angles and the commands that record into `state`.
void set_shape_globals(lua_State* lua, ShapeScriptState& state, const ::quorvex::model::cad::Rebar& bar,
                       const ::quorvex::model::cad::CreateImageOptions& options,
                       const ::qvx::units::FormatOptionsCollection& formats);

/// `text`, or the value (metres) in the collection's length format when the options ask for formatted values
/// and the collection has one. A value that is not finite gives `text`.
std::string param_to_text(double value, const std::string& text,
                          const ::quorvex::model::cad::CreateImageOptions& options,
                          const ::qvx::units::FormatOptionsCollection& formats);

}  // namespace qvx::model::cad

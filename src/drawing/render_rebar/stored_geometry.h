#pragma once

#include <optional>
#include <string>

#include "cad_types.h"
#include "shape_state.h"

namespace qvx::model::cad {

/// The first stored length of a line or radius of an arc that is a number but reaches beyond single precision, in
/// which the bar is drawn; none when every one fits. Such a bar has no picture: left out, its leg would turn it into another shape.
std::optional<double> beyond_single_precision(const ::quorvex::model::cad::RebarGeometry& geometry);

/// Draws the bar's stored geometry objects into `state`, with their length and angle labels; every joint
/// gets its angle when `label_every_kink`, else only kinks with an angle label. An arc whose turn is not
/// finite or beyond a thousand full turns adds no segment. Answers why the bar has no picture where its path
/// would leave single precision somewhere (two legs that fit, one after the other, may end beyond it): drawn
/// only up to there, a bent bar would read as another shape. Nothing when the bar was drawn.
std::optional<std::string> draw_stored_geometry(ShapeScriptState& state, const ::quorvex::model::cad::RebarGeometry& geometry,
                          bool label_every_kink);

}  // namespace qvx::model::cad

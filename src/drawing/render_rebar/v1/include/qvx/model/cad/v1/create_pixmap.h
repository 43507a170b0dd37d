#pragma once
// The first-generation picture of one bar.

#include <string>

#include "cad_types.h"

namespace quorvex::model::cad::v1 {

/// The PNG picture of `bar`. Its axis comes from the shape script `code`/shapes/<shape code>.lua, or from the
/// bar's stored geometry objects when there is none (or the shape code could name a file outside the
/// folder); every kink between two straight lines is rounded with half the standard bend diameter (5 mm
/// below 1e-5). Hooks (`code`/hooks/<type>.lua) and end treatments (`code`/end_treatment/<name>.lua) are
/// drawn at the ends when their scripts exist. The picture is `options.width` metres wide (at least 0.01)
/// at `options.dpi` (at least 72), turned by a quarter turn when the axis is higher than wide.
///
/// Raises std::runtime_error with Lua's message when a script fails (also for a dimension of a curve the axis
/// does not have), "no world geometry to render" when the axis is empty or a point, std::out_of_range for a
/// fillet of a curve it does not have, and what a drawing step raises; no partial picture is returned.
std::string create_pixmap(const Rebar& bar, const std::string& code, const CreateImageOptions& options);

}  // namespace quorvex::model::cad::v1

#pragma once
// Pictures of reinforcement: one bar with its dimensions, hooks and end treatments, and the cut plan of one
// fabric sheet. Both return the encoded image: JPEG (quality 95, on white) when the options' `image_format`
// is exactly "jpg" or "jpeg", else PNG on a transparent background. They may be called from several
// threads at once; without a display they paint on Qt's offscreen platform.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cad_types.h"
#include "qvx/bin_packing/records.h"
#include "units_format_types.h"

namespace qvx::model::cad {

/// The picture of `bar`, drawn by the shape script `code_folder`/shapes/<shape code>.lua, or from the bar's
/// stored geometry when there is no such script (or its code could name a file outside the folder). Hooks and
/// end treatments are drawn by the templates of the same folder (see docs/bar-pictures.md). The picture is
/// `options.width` metres wide at `options.dpi` (at least 0.01 m and 72 dpi); a drawing higher than wide is
/// turned by a quarter turn. Empty when there is nothing to draw. A failing script is logged and what it drew
/// before failing is used; a dimension or fillet request for a segment past the curve throws
/// std::out_of_range. A script that runs beyond 5 s or 256 MiB throws std::runtime_error naming the shape ("No
/// picture of shape 25: Script <file>: the script went beyond its time").
std::string create_pixmap(const ::quorvex::model::cad::Rebar& bar, const std::string& code_folder,
                          const ::quorvex::model::cad::CreateImageOptions& options,
                          const ::qvx::units::FormatOptionsCollection& formats);

/// Why the shape script `script` cannot be read to draw a picture where something stands at its name
/// ("Permission denied", "Is a directory", "not a regular file", "larger than the 16777216 bytes it may take");
/// nothing where it can, or where nothing stands there.
std::optional<std::string> shape_script_unreadable(const std::filesystem::path& script);

/// A 400 x 400 picture of the sheet with the placed pieces, each labelled with its name in its lower corner.
/// Reads `dpi`, `image_format` and `show_coordinate_system` of the options. Empty when the sheet or a piece
/// reaches beyond single precision (about 3.4e38 in the records' unit), which the picture is drawn in.
std::string create_pixmap_fabric_cut(const ::quorvex::model::bin_packing::ReferenceRectangle& sheet,
                                     const std::vector<::quorvex::model::bin_packing::RectsOutput>& pieces,
                                     const ::quorvex::model::cad::CreateImageOptions& options);

}  // namespace qvx::model::cad

#pragma once
// The scripts of a code folder that draw one bar: the shape script or the stored geometry for the axis, and
// the hook and end-treatment symbols.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cad_types.h"
#include "drawing.h"
#include "qvx/model/cad/v1/barmark.h"

namespace quorvex::model::cad::v1 {

/// `code` / `folder` / `name` + ".lua" when something is there; nothing for a name that could leave the
/// folder (absolute, with a ".." part or a NUL). Errors of the file system other than "not found" raise.
std::optional<std::filesystem::path> find_script(const std::string& code, const char* folder, const std::string& name);

/// Runs `run`, a run of `script`, naming the script in what it raises: "Script <path>: <message>", of the same
/// type for a run beyond its budget (qvx::lua::LimitExceeded) and std::runtime_error for any other failure, as
/// the error of a function the script called names no script.
void naming_script(const std::filesystem::path& script, const std::function<void()>& run);

/// Runs the shape script in a fresh state with the renderer module, the bar's parameters and `renderer`.
void run_shape_script(BarmarkRenderer& renderer, const Rebar& bar, const std::filesystem::path& script);

/// Builds the axis and its dimensions from the bar's stored geometry objects.
void build_from_geometry(BarmarkRenderer& renderer, const Rebar& bar);

/// A hook's values for its script.
struct HookGlobals {
    double angle = 0;
    std::string type;
};

/// Runs the symbol script and returns its drawing, placed at `at` and pointing along `direction`; nothing
/// when the script is missing.
std::optional<DrawItem> symbol_item(const std::optional<std::filesystem::path>& script, const qvx::geo::Point3d& at,
                                    const qvx::geo::Vector3d& direction, const std::optional<HookGlobals>& hook);

}  // namespace quorvex::model::cad::v1

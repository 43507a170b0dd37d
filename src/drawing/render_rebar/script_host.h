#pragma once
// Running the Lua scripts of a code folder: prepared states, the file runner and the group templates.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cad_types.h"
#include "qvx/gs/vg/scene.h"
#include "qvx/lua/state.h"
#include "qvx/model/cad/picture_support.h"
#include "template_cache.h"

namespace qvx::model::cad {

/// A Lua state with the standard libraries and the tables `geo` and `vg`.
class PreparedState : public lua::State {
  public:
    PreparedState();
};

/// Whether a script file may be there: anything but "not found" and an undeterminable type.
bool script_exists(const std::filesystem::path& file);

/// Runs the file in the state and answers whether it ran to its end; a failure to load or run is logged, and
/// what the script did before it stays.
bool run_script_file(lua_State* state, const std::filesystem::path& file);

/// Runs a template file, with `globals` set, that draws into `group` with `addRect`, `moveTo` and `lineTo`, in
/// stroke 0. A missing file or a group without strokes is logged and leaves the group as it is. A template that
/// ran whole before with the same text and globals, and reached nothing outside itself (`lua::watch_outside`),
/// is not run again: its paths are appended as it drew them.
void load_group_template(gs::vg::Group& group, const std::filesystem::path& file,
                         const std::vector<TemplateGlobal>& globals);

/// The template "end_treatment" / name + ".lua", with the global `TYPE` = name.
void load_end_treatment_template(gs::vg::Group& group, const std::string& name, const std::string& code_folder);

/// The template "hooks" / "hook.lua", with the hook's globals `ANGLE` and `TYPE`.
void load_hook_template(gs::vg::Group& group, const ::quorvex::model::cad::Hook& hook, bool at_start,
                        const std::string& code_folder);

}  // namespace qvx::model::cad

#pragma once
// The templates that draw hooks and end treatments into a group.

#include <filesystem>
#include <string>
#include <vector>

#include "cad_types.h"
#include "qvx/gs/vg/scene.h"
#include "template_cache.h"

namespace qvx::model::cad {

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

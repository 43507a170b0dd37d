#include "script_host.h"

#include <lua.hpp>
#include <vector>

#include "insertion.h"
#include "lua_types.h"
#include "qvx/geo/v2/curves.h"
#include "qvx/log/log.h"
#include "qvx/lua/binder.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;

// What one template run draws: rectangles at once, lines into the current curve.
struct TemplateDrawing {
    vg::Group& group;
    vg::CreatePolyCurve builder;
    std::vector<vg::PolyCurve2d> finished;

    void finish_curve() {
        if (builder.curve.size() > 0) {
            finished.push_back(builder.curve);
        }
    }
};

void set_drawing_globals(lua_State* state, TemplateDrawing& drawing) {
    using lua::Loose;
    lua::set_function(state, "addRect", lua::loose([&drawing](Loose x, Loose y, Loose w, Loose h) {
                          vg::Path path;
                          path.rect = vg::Rect{{static_cast<float>(x.value), static_cast<float>(y.value)},
                                               {static_cast<float>(w.value), static_cast<float>(h.value)},
                                               std::nullopt};
                          path.stroke = 0;
                          drawing.group.paths.push_back(std::move(path));
                      }));
    lua::set_function(state, "moveTo", lua::loose([&drawing](Loose x, Loose y) {
                          drawing.finish_curve();
                          drawing.builder.set_start({static_cast<float>(x.value), static_cast<float>(y.value)});
                      }));
    lua::set_function(state, "lineTo", lua::loose([&drawing](Loose x, Loose y) {
                          drawing.builder.line_to({static_cast<float>(x.value), static_cast<float>(y.value)});
                      }));
}

}  // namespace

PreparedState::PreparedState() {
    vg::register_curve_types(get());
    vg::register_scene_types(get());
}

bool script_exists(const std::filesystem::path& file) {
    std::error_code error;
    const auto type = std::filesystem::status(file, error).type();
    return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none &&
           type != std::filesystem::file_type::unknown;
}

void run_script_file(lua_State* state, const std::filesystem::path& file) {
    const std::string error = lua::run_file(state, file);
    if (!error.empty()) {
        QVX_LOG(3) << "Script " << file.string() << ": " << error;
    }
}

void load_group_template(vg::Group& group, lua_State* state, const std::filesystem::path& file) {
    if (!script_exists(file)) {
        QVX_LOG(3) << "missing template=" << file.string();
        return;
    }
    if (group.strokes.empty()) {
        QVX_LOG(3) << "group has no strokes";
        return;
    }
    TemplateDrawing drawing{group, {}, {}};
    set_drawing_globals(state, drawing);
    run_script_file(state, file);
    drawing.finish_curve();
    for (const auto& curve : drawing.finished) {
        vg::append_curve(group, curve, 0);
    }
    // The globals hold the drawing, which ends here.
    for (const char* name : {"addRect", "moveTo", "lineTo"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
}

void load_end_treatment_template(vg::Group& group, const std::string& name, const std::string& code_folder) {
    const auto file = script_path(code_folder, "end_treatment", name);
    if (!file) {
        QVX_LOG(3) << "missing template=" << name;
        return;
    }
    QVX_LOG(0) << "end_treatment template: " << file->string();
    PreparedState state;
    lua_pushlstring(state, name.data(), name.size());
    lua_setglobal(state, "TYPE");
    load_group_template(group, state, *file);
}

void load_hook_template(vg::Group& group, const ::quorvex::model::cad::Hook& hook, bool at_start,
                        const std::string& code_folder) {
    const auto file = script_path(code_folder, "hooks", "hook");
    if (!file) {
        QVX_LOG(3) << "missing template=hooks/hook.lua (no code folder)";
        return;
    }
    QVX_LOG(0) << "hook template: " << file->string();
    PreparedState state;
    set_hook_globals(hook, at_start, state);
    load_group_template(group, state, *file);
}

}  // namespace qvx::model::cad

#include "group_templates.h"

#include <lua.hpp>
#include <variant>

#include "insertion.h"
#include "lua_types.h"
#include "qvx/geo/v2/curves.h"
#include "qvx/log/log.h"
#include "qvx/lua/binder.h"
#include "qvx/model/cad/drawing_cost.h"
#include "qvx/model/cad/line_cut.h"
#include "qvx/model/cad/picture_support.h"
#include "script_host.h"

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

// A form that draws into `list`, which counts against the run's memory.
template <class E, class F>
lua::Overload drawing_into(std::vector<E>& list, F form) {
    return lua::appending_for_run(std::move(form), [&list]() -> const std::vector<E>& { return list; });
}

// The drawing's float of a number the script gave; one that is no number there, or lies beyond the floats, fails
// the script at this call, so that what it drew before stays and the rest is not drawn at NaN.
float finite_float(lua::Loose number, const char* what) {
    const auto value = static_cast<float>(number.value);
    geo::v2::require_finite(value, what);
    return value;
}

void set_drawing_globals(lua_State* state, TemplateDrawing& drawing) {
    using lua::Loose;
    lua::set_function(state, "addRect",
                      drawing_into(drawing.group.paths, lua::loose([&drawing](Loose x, Loose y, Loose w, Loose h) {
                          vg::Path path;
                          path.rect = vg::Rect{{finite_float(x, "rectangle"), finite_float(y, "rectangle")},
                                               {finite_float(w, "rectangle"), finite_float(h, "rectangle")},
                                               std::nullopt};
                          path.stroke = 0;
                          drawing.group.paths.push_back(std::move(path));
                      })));
    lua::set_function(state, "moveTo", drawing_into(drawing.finished, lua::loose([&drawing](Loose x, Loose y) {
                          // Checked before the current curve is finished, so that a refused move keeps it once.
                          const vg::Point start{finite_float(x, "start point"), finite_float(y, "start point")};
                          drawing.finish_curve();
                          drawing.builder.set_start(start);
                      })));
    lua::set_function(state, "lineTo",
                      drawing_into(drawing.builder.curve.segments, lua::loose([&drawing](Loose x, Loose y) {
                          drawing.builder.line_to({static_cast<float>(x.value), static_cast<float>(y.value)});
                      })));
}

void set_globals(lua_State* state, const std::vector<TemplateGlobal>& globals) {
    for (const auto& global : globals) {
        if (const auto* number = std::get_if<double>(&global.value)) {
            lua_pushnumber(state, *number);
        } else {
            const auto& text = std::get<std::string>(global.value);
            lua_pushlstring(state, text.data(), text.size());
        }
        lua_setglobal(state, global.name.c_str());
    }
}

// A template's line that reaches some 1e9 of its units out is left out of the picture, though it crosses it, and the
// hook with it. What lies farther out than this, far beyond the bar the units are a fifth of, is cut away, so that
// such a line is drawn as one of this reach is.
constexpr double farthest_units = 1e6;

// The lines of `curve` as far as they lie within reach; one wholly beyond it is left out.
vg::PolyCurve2d within_reach(const vg::PolyCurve2d& curve) {
    const QRectF reach(QPointF(-farthest_units, -farthest_units), QPointF(farthest_units, farthest_units));
    const auto point = [](const QPointF& p) { return vg::Point{static_cast<float>(p.x()), static_cast<float>(p.y())}; };
    vg::PolyCurve2d cut;
    for (const auto& segment : curve.segments) {
        const auto* line = std::get_if<vg::Line2d>(&segment);
        if (!line) {
            cut.segments.push_back(segment);
        } else if (const auto piece = cut_line({line->start.x, line->start.y}, {line->end.x, line->end.y}, reach)) {
            cut.segments.push_back(vg::Line2d{point(piece->first), point(piece->second)});
        }
    }
    return cut;
}

// What a template run gave, and whether it reached outside its text and globals.
struct TemplateRun {
    ScriptRun::Outcome outcome;
    bool reached_outside = false;
};

// Runs a template that draws into `group`, with `globals` set; `script` is its text as read already, if any.
TemplateRun run_template(vg::Group& group, const std::filesystem::path& file,
                         std::shared_ptr<const ScriptFile> script, const std::vector<TemplateGlobal>& globals) {
    TemplateDrawing drawing{group, {}, {}};
    // The run ends first, taking the globals that hold the drawing with it.
    ScriptRun run;
    set_globals(run.state(), globals);
    set_drawing_globals(run.state(), drawing);
    TemplateRun result{run.run_file(file, std::move(script)), false};
    result.reached_outside = run.reached_outside();
    drawing.finish_curve();
    for (const auto& curve : drawing.finished) {
        vg::append_curve(group, within_reach(curve), 0);
    }
    return result;
}

std::size_t characters_of(const std::vector<std::string>& lines) {
    std::size_t characters = 0;
    for (const auto& line : lines) {
        characters += line.size();
    }
    return characters;
}

// What drawing `path` costs: its pieces, and the characters of its texts.
DrawingCost drawing_cost(const vg::Path& path) {
    constexpr std::size_t rectangle_sides = 4;
    constexpr std::size_t dimension_segments = 4;
    DrawingCost cost{(path.line ? 1 : 0) + (path.rect ? rectangle_sides : 0) + (path.circle ? 1 : 0) +
                         (path.arc ? 1 : 0) + (path.polyline ? path.polyline->size() : 0) +
                         (path.polygon ? path.polygon->size() : 0) + (path.segments ? path.segments->size() : 0),
                     0};
    if (path.linear_dimension) {
        cost += {dimension_segments, path.linear_dimension->text.size()};
    }
    if (path.text) {
        cost.characters += path.text->text.size();
    }
    if (path.callout) {
        cost += {dimension_segments, characters_of(path.callout->tail_lines) + characters_of(path.callout->side_lines) +
                                         characters_of(path.callout->opposite_lines)};
    }
    for (const vg::Path& hole : path.holes) {
        cost += drawing_cost(hole);
    }
    return cost;
}

// Takes the paths from `first` on out of `group` and fails the picture, naming `file`, where drawing them would
// go beyond the memory of the template that drew them.
void require_drawable_paths(vg::Group& group, std::size_t first, const std::filesystem::path& file) {
    const auto drawn = group.paths.begin() + static_cast<std::ptrdiff_t>(first);
    DrawingCost cost;
    for (auto path = drawn; path != group.paths.end(); ++path) {
        cost += drawing_cost(*path);
    }
    if (drawing_bytes(cost) > script_budget.memory_bytes) {
        group.paths.erase(drawn, group.paths.end());
        require_drawable(cost, file, script_budget.memory_bytes);
    }
}

}  // namespace

void load_group_template(vg::Group& group, const std::filesystem::path& file,
                         const std::vector<TemplateGlobal>& globals) {
    const auto script = read_script(file);
    if (!script && !script_exists(file)) {
        QVX_LOG(3) << "missing template=" << file.string();
        return;
    }
    if (group.strokes.empty()) {
        QVX_LOG(3) << "group has no strokes";
        return;
    }
    if (script) {
        if (auto paths = template_cache().find(script->text, globals)) {
            group.paths.insert(group.paths.end(), paths->begin(), paths->end());
            return;
        }
    }
    const std::size_t first_new = group.paths.size();
    const TemplateRun run = run_template(group, file, script, globals);
    require_drawable_paths(group, first_new, file);
    // A failed run is not kept, so that its error is logged again; nor is one that drew on anything but its text
    // and globals (a file, the clock, the environment), as the next run may draw otherwise.
    if (run.outcome.whole && run.outcome.ran && !run.reached_outside) {
        template_cache().keep(run.outcome.ran->text, globals,
                              {group.paths.begin() + static_cast<std::ptrdiff_t>(first_new), group.paths.end()});
    }
}

void load_end_treatment_template(vg::Group& group, const std::string& name, const std::string& code_folder) {
    const auto file = script_path(code_folder, "end_treatment", name);
    if (!file) {
        QVX_LOG(3) << "missing template=" << name;
        return;
    }
    QVX_LOG(0) << "end_treatment template: " << file->string();
    load_group_template(group, *file, {{"TYPE", name}});
}

void load_hook_template(vg::Group& group, const ::quorvex::model::cad::Hook& hook, bool at_start,
                        const std::string& code_folder) {
    const auto file = script_path(code_folder, "hooks", "hook");
    if (!file) {
        QVX_LOG(3) << "missing template=hooks/hook.lua (no code folder)";
        return;
    }
    QVX_LOG(0) << "hook template: " << file->string();
    load_group_template(group, *file, hook_globals(hook, at_start));
}

}  // namespace qvx::model::cad
